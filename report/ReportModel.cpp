/*
 * Supplies the report model's shared helpers: deep equality of XML nodes, the nesting level of a
 * data band class, a new template holding one page, and lookup and update of attributes kept as an
 * ordered list of name and value pairs, searched in order by name.
 */
#include "report/ReportModel.h"

#include <algorithm>
#include <iterator>

namespace report {

bool TXmlNode::operator==(const TXmlNode &other) const
{
    // The four-iterator std::equal compares children in order and treats lists of different
    // lengths as unequal.
    return name == other.name && attributes == other.attributes && text == other.text
        && std::equal(children.begin(), children.end(), other.children.begin(),
                      other.children.end());
}

int dataBandLevel(const QString &className)
{
    // A class's position in this list is its level, so "TfrxDetailData" gives 1; any other name
    // gives -1.
    static const char *const levels[] = {"TfrxMasterData", "TfrxDetailData",
                                         "TfrxSubdetailData", "TfrxDataBand4",
                                         "TfrxDataBand5", "TfrxDataBand6"};
    for (int level = 0; level < int(std::size(levels)); ++level)
        if (className == QLatin1String(levels[level]))
            return level;
    return -1;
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
    // The first match wins, so with duplicate names only the first is read or replaced.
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
    // An existing name keeps its place; a new one is appended, so attribute order is kept.
    if (const qsizetype at = attributeIndex(attributes, name); at >= 0)
        attributes[at].second = value;
    else
        attributes.append({name, value});
}

} // namespace report
