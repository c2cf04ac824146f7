#include "report/ReportModel.h"

#include <algorithm>

namespace report {

bool TXmlNode::operator==(const TXmlNode &other) const
{
    return name == other.name && attributes == other.attributes && text == other.text
        && std::equal(children.begin(), children.end(), other.children.begin(),
                      other.children.end());
}

TReportTemplate newReportTemplate()
{
    TReportTemplate report;
    report.pages.append(TReportPage());
    report.childOrder = "p";
    return report;
}

qsizetype attributeIndex(const TAttributes &attributes, const QString &name)
{
    for (qsizetype i = 0; i < attributes.size(); ++i)
        if (attributes[i].first == name)
            return i;
    return -1;
}

QString attributeValue(const TAttributes &attributes, const QString &name,
                       const QString &fallback)
{
    const qsizetype at = attributeIndex(attributes, name);
    return at < 0 ? fallback : attributes[at].second;
}

void setAttributeValue(TAttributes &attributes, const QString &name, const QString &value)
{
    if (const qsizetype at = attributeIndex(attributes, name); at >= 0)
        attributes[at].second = value;
    else
        attributes.append({name, value});
}

} // namespace report
