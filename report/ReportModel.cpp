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

QString attributeValue(const TAttributes &attributes, const QString &name,
                       const QString &fallback)
{
    for (const auto &attribute : attributes)
        if (attribute.first == name)
            return attribute.second;
    return fallback;
}

void setAttributeValue(TAttributes &attributes, const QString &name, const QString &value)
{
    for (auto &attribute : attributes)
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    attributes.append({name, value});
}

} // namespace report
