// The report file: reading and writing "*.fr3" templates, no widget code.
#pragma once

#include "report/ReportModel.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace report {

// Bytes that are not valid UTF-8 are read in the user's code page (a file declaring
// windows-1251 or windows-1252 is read in it), and the attribute values holding them are kept
// as those bytes for writing; content after the root element is kept in `trailing` and not
// read.
// Throws platform::Error with a message naming the file and, where known, the line, the
// element and the attribute, for a file that cannot be read, is not XML, is cut short, has no
// TfrxReport root, or holds values no report can have (sizes beyond limits, NaN, ...).
TReportTemplate readReportFile(const QString &fileName);
TReportTemplate readReportXml(const QByteArray &xml, const QString &sourceName);

// UTF-8 with an XML declaration (unchanged values read as code-page bytes go back as those
// bytes), the trailing bytes after the root; decimals written with "." (both are read); replaces the
// file atomically. Throws platform::Error "Unable to write to <path>: <why>".
void writeReportFile(const QString &fileName, const TReportTemplate &report);
QByteArray writeReportXml(const TReportTemplate &report);

// A colour attribute as templates write it (a number, "$" hexadecimal or a colour name);
// nothing when it is none of these.
std::optional<TColorValue> parseColorValue(const QString &text);

} // namespace report
