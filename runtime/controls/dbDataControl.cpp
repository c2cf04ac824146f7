#include "runtime/controls/dbDataControl.h"

#include "platform/ExceptionHandler.h"
#include "formats/TableModel.h"
#include "platform/Paths.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbControls.h"
#include "runtime/controls/dbPictureControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "runtime/data/dbSchema.h"
#include "runtime/data/dbSearchQuery.h"
#include "runtime/data/dbSqlValues.h"

#include <QFileInfo>

namespace {

const QString null = QStringLiteral("NULL");
const QString filenameSuffix = QStringLiteral("_filename");

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// An edit box and a memo show their field's text the same way.
template <typename Box> void loadText(Box &box, const TRecordLoad &load)
{
    for (const QVariant &value : load.fieldValues(box.dbTable, box.dbField))
        box.setText(CapitalizeNonLatin(value.toString()));
}

} // namespace

TdbDataControl::~TdbDataControl() = default;

std::optional<TSearchCondition> TdbDataControl::dbSearchCondition() const { return std::nullopt; }

std::optional<QVariant> TRecordRow::value(const QString &name) const
{
    const qsizetype at = names.indexOf(name);
    if (at < 0)
        return std::nullopt;
    return values.at(at);
}

QVariantList TRecordLoad::fieldValues(const QString &fieldTable, const QString &field) const
{
    const QString qualified = fieldTable + QLatin1Char('.') + field;
    const bool ownTable = fieldTable == table;
    QVariantList found;
    for (qsizetype i = 0; i < row.names.size(); ++i) {
        const QString &name = row.names.at(i);
        if ((ownTable && field == name) || qualified == name)
            found.append(row.values.at(i));
    }
    return found;
}

void TRecordSave::addText(const QString &field, const QString &text)
{
    if (!text.isEmpty())
        columns.append({field, values.Text(text)});
    else if (!inserting)
        columns.append({field, null});
}

void TRecordSave::addLink(const QString &table, int id)
{
    const QString column = QStringLiteral("id_") + table;
    if (id != -1)
        columns.append({column, QString::number(id)});
    else if (!inserting)
        columns.append({column, null});
}

void TRecordSave::addContent(TdbDataControl *control, const QString &field,
                             const QByteArray &content, const QString &name)
{
    saved.append(control);
    // A picture that could not be loaded has no bytes: no content is stored for it.
    const QVariant blob =
        content.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(content);
    columns.append({field, values.Value(blob)});
    columns.append({field + filenameSuffix, values.Value(name)});
}

void TRecordSave::addNoContent(const QString &field)
{
    if (inserting)
        return;
    columns.append({field, null});
    columns.append({field + filenameSuffix, null});
}

// ---- Edit boxes ------------------------------------------------------------------------------

void TdbEdit::dbReset() { setText(QString()); }

void TdbEdit::dbLoad(const TRecordLoad &load) { loadText(*this, load); }

void TdbEdit::dbSetDefault(TSQLConnection &) { setText(dbDefaultValue); }

void TdbEdit::dbSave(TRecordSave &save) { save.addText(dbField, text()); }

std::optional<TPlaceholderValue> TdbEdit::dbPlaceholder() const
{
    return TPlaceholderValue{text(), true};
}

// A masked box searches by what was typed, without the mask's blanks around it.
std::optional<TSearchCondition> TdbEdit::dbSearchCondition() const
{
    if (text().isEmpty())
        return std::nullopt;
    return TSearchCondition::typed(objectName(), dbTable, dbField, dbFilter,
                                   hasEditMask() ? text().trimmed() : text());
}

void TdbMemo::dbLoad(const TRecordLoad &load) { loadText(*this, load); }

void TdbMemo::dbSetDefault(TSQLConnection &) { setText(dbDefaultValue); }

void TdbMemo::dbSave(TRecordSave &save) { save.addText(dbField, text()); }

std::optional<TPlaceholderValue> TdbMemo::dbPlaceholder() const
{
    return TPlaceholderValue{text(), true};
}

// A memo's text is matched with LIKE, whatever its filter.
std::optional<TSearchCondition> TdbMemo::dbSearchCondition() const
{
    if (text().isEmpty())
        return std::nullopt;
    return TSearchCondition::typed(objectName(), dbTable, dbField, QStringLiteral("="), text());
}

// The counter comes in the record's "record_count"; a new record takes the table's next one.
void TdbEditCount::dbLoad(const TRecordLoad &load)
{
    const std::optional<QVariant> value = load.row.value(QStringLiteral("record_count"));
    if (dbTable == load.table && value)
        setText(value->toString());
}

void TdbEditCount::dbSetDefault(TSQLConnection &connection)
{
    setText(QString::number(GetNextCounterValue(connection, dbTable)));
}

void TdbEditCount::dbSave(TRecordSave &save)
{
    if (save.inserting)
        dbSetDefault(save.connection);
    // A counter is a number; anything else in the box is bound, never written as SQL.
    bool isNumber = false;
    const int counter = text().toInt(&isNumber);
    save.columns.append({QStringLiteral("record_count"),
                         isNumber ? QString::number(counter) : save.values.Value(text())});
}

std::optional<TPlaceholderValue> TdbEditCount::dbPlaceholder() const
{
    return TPlaceholderValue{text(), true};
}

// Its counter field names its table, which a table alone would not join.
std::optional<TSearchCondition> TdbEditCount::dbSearchCondition() const
{
    if (text().isEmpty())
        return std::nullopt;
    return TSearchCondition::equals(objectName(), dbTable, formats::counterFieldName, text());
}

// ---- Choices ---------------------------------------------------------------------------------

void TdbCheckBox::dbLoad(const TRecordLoad &load)
{
    for (const QVariant &value : load.fieldValues(dbTable, dbField)) {
        if (value.isNull())
            setState(TCheckBoxState::cbGrayed);
        else if (value.toInt() == 1)
            setState(TCheckBoxState::cbChecked);
        else if (value.toInt() == 0)
            setState(TCheckBoxState::cbUnchecked);
    }
}

void TdbCheckBox::dbSetDefault(TSQLConnection &) { setState(dbDefaultState); }

void TdbCheckBox::dbSave(TRecordSave &save) { save.columns.append({dbField, SqlValue()}); }

std::optional<TPlaceholderValue> TdbCheckBox::dbPlaceholder() const
{
    return TPlaceholderValue{SqlValue()};
}

std::optional<TSearchCondition> TdbCheckBox::dbSearchCondition() const
{
    const TCheckBoxState current = state();
    if (current == TCheckBoxState::cbGrayed)
        return std::nullopt;
    return TSearchCondition::flag(objectName(), dbTable, dbField,
                                  current == TCheckBoxState::cbChecked);
}

// A look-up shows the record its link column names; a record without a link shows the default.
void TdbComboBox::dbLoad(const TRecordLoad &load)
{
    const std::optional<QVariant> value = load.row.value(QStringLiteral("id_") + dbTable);
    if (!value)
        return;
    if (value->isNull())
        setCurrentIndex(dbDefaultID);
    else
        setDbItemID(value->toInt());
}

void TdbComboBox::dbSetDefault(TSQLConnection &) { setCurrentIndex(dbDefaultID); }

void TdbComboBox::dbSave(TRecordSave &save) { save.addLink(dbTable, dbItemID()); }

std::optional<TPlaceholderValue> TdbComboBox::dbPlaceholder() const
{
    return TPlaceholderValue{QString::number(dbItemID())};
}

std::optional<TSearchCondition> TdbComboBox::dbSearchCondition() const
{
    const int id = dbItemID();
    if (id == -1)
        return std::nullopt;
    return TSearchCondition::link(objectName(), dbTable, dbField, id);
}

// ---- Dates -----------------------------------------------------------------------------------

void TdbDateTimePicker::dbReset()
{
    setChecked(true);
    setDateTime(QDateTime::currentDateTime());
    setChecked(false);
}

// A date of the record's own table; the day also goes to the calendar or picker it names.
void TdbDateTimePicker::dbLoad(const TRecordLoad &load)
{
    if (dbTable != load.table)
        return;
    for (const QVariant &value : load.fieldValues(dbTable, dbField)) {
        if (value.isNull())
            break;
        setChecked(true);
        setDbStringDateTime(value.toString());
        QObject *linked =
            dbCalendarControl.isEmpty() ? nullptr : load.form.Components.Find(dbCalendarControl);
        if (auto *calendar = qobject_cast<TdbMonthCalendar *>(linked)) {
            calendar->setSelectedDate(DateTime().date());
        } else if (auto *other = qobject_cast<TdbDateTimePicker *>(linked)) {
            other->setDateTime(QDateTime(DateTime().date(), other->DateTime().time(), Qt::UTC));
        }
    }
}

void TdbDateTimePicker::dbSetDefault(TSQLConnection &)
{
    setDateTime(QDateTime::currentDateTime());
    setChecked(dbDefaultChecked);
}

// A time picker takes its day from the calendar it names; a DATE or TIME field keeps only its
// own part. The picker shows what is stored.
void TdbDateTimePicker::dbSave(TRecordSave &save)
{
    if (!Checked()) {
        save.columns.append({dbField, null});
        return;
    }
    QDateTime value = DateTime();
    if (Kind() == TDateTimeKind::dtkTime && !dbCalendarControl.isEmpty()) {
        QObject *calendar = save.owner.Components.Find(dbCalendarControl);
        if (auto *month = qobject_cast<TdbMonthCalendar *>(calendar))
            value.setDate(month->selectedDate());
        else if (auto *other = qobject_cast<TdbDateTimePicker *>(calendar))
            value.setDate(other->DateTime().date());
    }
    const QString type = GetCachedFieldType(dbTable, dbField);
    if (type == QLatin1String("DATE"))
        value.setTime(QTime(0, 0));
    else if (type == QLatin1String("TIME"))
        value.setDate(QDate(1899, 12, 30));
    setDateTime(value);
    save.columns.append({dbField, save.values.Value(dbStringDateTime())});
}

std::optional<TPlaceholderValue> TdbDateTimePicker::dbPlaceholder() const
{
    if (!Checked())
        return TPlaceholderValue{null};
    return TPlaceholderValue{quoted(Kind() == TDateTimeKind::dtkTime ? dbGetTime() : dbGetDate())};
}

// Only a date picker asks for a day; a time picker still reaches its table.
std::optional<TSearchCondition> TdbDateTimePicker::dbSearchCondition() const
{
    if (!Checked())
        return std::nullopt;
    if (Kind() != TDateTimeKind::dtkDate)
        return TSearchCondition::joinOnly(objectName(), dbTable, dbField);
    return TSearchCondition::date(objectName(), dbTable, dbField, dbFilter, dbGetDate(),
                                  GetCachedFieldType(dbTable, dbField), true);
}

void TdbMonthCalendar::dbLoad(const TRecordLoad &load)
{
    if (dbTable != load.table)
        return;
    for (const QVariant &value : load.fieldValues(dbTable, dbField))
        setDbStringDateTime(value.isNull() ? QString() : value.toString());
}

void TdbMonthCalendar::dbSetDefault(TSQLConnection &) { setSelectedDate(QDate::currentDate()); }

void TdbMonthCalendar::dbSave(TRecordSave &save)
{
    save.columns.append({dbField, save.values.Value(dbStringDateTime())});
}

std::optional<TPlaceholderValue> TdbMonthCalendar::dbPlaceholder() const
{
    return TPlaceholderValue{quoted(dbGetDate())};
}

std::optional<TSearchCondition> TdbMonthCalendar::dbSearchCondition() const
{
    return TSearchCondition::date(objectName(), dbTable, dbField, dbFilter, dbGetDate(),
                                  GetCachedFieldType(dbTable, dbField), false);
}

// ---- Pictures and files ----------------------------------------------------------------------

void TdbImageDataBase::dbReset()
{
    Clear();
    dbImageIsChanged = false;
}

// The picture's name comes from the field's "_filename" column, the qualified one winning over
// the bare one. A picture its format cannot decode is reported, and the rest of the record
// still loads.
void TdbImageDataBase::dbLoad(const TRecordLoad &load)
{
    const TRecordRow &row = load.row;
    const QString qualified = dbTable + QLatin1Char('.') + dbField;
    for (qsizetype i = 0; i < row.names.size(); ++i) {
        const QString &name = row.names.at(i);
        const QVariant &value = row.values.at(i);
        if (!((dbTable == load.table && dbField == name) || qualified == name) || value.isNull()
            || value.typeId() != QMetaType::QByteArray)
            continue;
        for (const QString &nameColumn : {dbField + filenameSuffix, qualified + filenameSuffix}) {
            const qsizetype at = row.names.indexOf(nameColumn);
            if (at >= 0)
                dbFileName = row.values.at(at).toString();
        }
        platform::runGuarded([&] { LoadPictureFromStream(value.toByteArray(), dbFileName); });
    }
}

void TdbImageDataBase::dbSetDefault(TSQLConnection &) { Clear(); }

// An INSERT leaves out a picture not given; an UPDATE writes only a changed one, NULL for a
// deleted one.
void TdbImageDataBase::dbSave(TRecordSave &save)
{
    if (!save.inserting && !dbImageIsChanged)
        return;
    if (dbFileName.isEmpty())
        save.addNoContent(dbField);
    else
        save.addContent(this, dbField, Picture().data, dbFileName);
}

void TdbImageDataBase::dbClearSaved() { Clear(); }

void TdbFileToDatabase::dbReset() { ClearEx(); }

// The box works on the record that holds the file: the shown one, or for a file of a linked
// table the record its link column names.
void TdbFileToDatabase::dbLoad(const TRecordLoad &load)
{
    const TRecordRow &row = load.row;
    const bool ownTable = dbTable == load.table;
    const QString qualified = dbTable + QLatin1Char('.') + dbField + filenameSuffix;
    int holder = load.id;
    if (!ownTable) {
        const qsizetype link = row.names.indexOf(QStringLiteral("id_") + dbTable);
        holder = link >= 0 && !row.values.at(link).isNull() ? row.values.at(link).toInt() : -1;
    }
    for (qsizetype i = 0; i < row.names.size(); ++i) {
        const QString &name = row.names.at(i);
        if (!((ownTable && dbField + filenameSuffix == name) || qualified == name)
            || row.values.at(i).isNull())
            continue;
        dbFileName = row.values.at(i).toString();
        setText(StoredFileName(dbFileName));
        dbID = holder;
        RightButton()->setEnabled(true);
    }
}

void TdbFileToDatabase::dbSetDefault(TSQLConnection &) { ClearEx(); }

// A new record cannot go without the file it was given; a stored one keeps its own when the
// chosen file has gone since.
void TdbFileToDatabase::dbSave(TRecordSave &save)
{
    if (!save.inserting && !dbFileIsChanged)
        return;
    if (dbFileName.isEmpty())
        save.addNoContent(dbField);
    else if (save.inserting || QFileInfo(dbFileName).isFile())
        save.addContent(this, dbField, platform::readWholeFile(dbFileName), dbFileName);
}

void TdbFileToDatabase::dbClearSaved() { ClearEx(); }

// ---- Grids -----------------------------------------------------------------------------------

// A grid of the form runs its own query under the opener's parent record and makes current
// the record the shown one links to.
void TdbStringGridEx::dbLoad(const TRecordLoad &load)
{
    if (dbListFields.isEmpty() || dbGeneralTable.isEmpty())
        return;
    dbParentTable = load.opener.dbParentTable;
    dbParentTableId = load.opener.dbParentTableId;
    dbListControls.clear();
    dbExecute();
    const std::optional<QVariant> link = load.row.value(QStringLiteral("id_") + dbGeneralTable);
    if (link && !link->isNull())
        setDbItemID(link->toInt());
}

void TdbStringGridEx::dbSetDefault(TSQLConnection &)
{
    dbFillColumnsName();
    if (dbAutoExecute)
        dbExecute();
}

void TdbStringGridEx::dbSave(TRecordSave &save)
{
    if (!dbGeneralTable.isEmpty())
        save.addLink(dbGeneralTable, dbItemID());
}

std::optional<TSearchCondition> TdbStringGridEx::dbSearchCondition() const
{
    const int id = dbItemID();
    if (id == -1)
        return std::nullopt;
    return TSearchCondition::link(objectName(), dbGeneralTable, QStringLiteral("id"), id);
}
