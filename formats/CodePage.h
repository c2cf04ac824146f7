// Decoding project text files: UTF-16, UTF-8, and the Windows code pages 1251 and 1252.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace formats {

// Text in one of the two Windows code pages the project files may come in: 1251 (Cyrillic);
// any other number is taken as 1252 (Western).
QString decodeWindowsCodePage(const QByteArray &bytes, int codePage);

// The bytes as UTF-8, or nothing when they are not valid UTF-8.
std::optional<QString> decodeUtf8Strictly(const QByteArray &bytes);

// How decodeText read a text without a UTF-16 mark: the numbers (from 1) of the lines it read
// in the code page, and whether the text shows itself UTF-8 otherwise (a UTF-8 mark, or a line
// of UTF-8 beyond ASCII), which makes those lines strays rather than the file's own encoding.
struct TTextDecoding {
    QList<int> codePageLines;
    bool utf8 = false;
};

// Text files as Windows programs leave them: UTF-16 with its byte-order mark, UTF-8 with or
// without one, and otherwise bytes of the given Windows code page. Without a UTF-16 mark each
// line is decoded on its own: a line that is valid UTF-8 stays UTF-8, and only a line that is
// not is read in the code page, so that one stray byte does not garble the rest of the file.
QString decodeText(const QByteArray &bytes, int fallbackCodePage,
                   TTextDecoding *decoding = nullptr);

} // namespace formats
