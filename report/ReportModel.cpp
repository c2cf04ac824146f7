#include "report/ReportModel.h"

namespace report {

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
