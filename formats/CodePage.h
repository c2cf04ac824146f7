#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace formats {

// Text in one of the two Windows code pages the project files may come in: 1251 (Cyrillic);
// any other number is taken as 1252 (Western).
QString decodeWindowsCodePage(const QByteArray &bytes, int codePage);

// The bytes as UTF-8, or nothing when they are not valid UTF-8.
std::optional<QString> decodeUtf8Strictly(const QByteArray &bytes);

// Text files as Windows programs leave them: UTF-16 with its byte-order mark, UTF-8 with or
// without one, and otherwise bytes of the given Windows code page.
QString decodeText(const QByteArray &bytes, int fallbackCodePage);

} // namespace formats
