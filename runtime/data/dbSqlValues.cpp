#include "runtime/data/dbSqlValues.h"

#include "runtime/data/dbSchema.h"

#include <QLocale>

QString StoredText(const QString &typed)
{
    return HasNonLatinText(typed) ? QLocale::system().toUpper(typed) : typed;
}

QString TSqlValues::Text(const QString &typed) { return Value(StoredText(typed)); }

QString TSqlValues::Value(const QVariant &value)
{
    // Not a name a picture or file parameter (":" and a field name) could take.
    const QString placeholder = QStringLiteral(":_v%1").arg(m_values.size());
    m_values.append({placeholder, value});
    return placeholder;
}
