#include "formats/CodePage.h"

#include <QStringDecoder>

#include <algorithm>

namespace formats {

namespace {

// Bytes 0x80 to 0xFF of code page 1251. Bytes Windows leaves undefined map to the code point
// of the same number, as Windows itself maps them.
constexpr char16_t cp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Bytes 0x80 to 0x9F of code page 1252; from 0xA0 on it is Latin-1.
constexpr char16_t cp1252Controls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString decodeWindowsCodePage(const QByteArray &bytes, int codePage)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            text += QChar(byte);
        else if (codePage == 1251)
            text += QChar(cp1251High[byte - 0x80]);
        else if (byte < 0xA0)
            text += QChar(cp1252Controls[byte - 0x80]);
        else
            text += QChar(byte);
    }
    return text;
}

std::optional<QString> decodeUtf8Strictly(const QByteArray &bytes)
{
    // A mark is the caller's to take off: one that follows it is text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                     | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodeText(const QByteArray &bytes, int fallbackCodePage, TTextDecoding *decoding)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes.mid(2));
        // A surrogate without its pair is no character: it becomes the replacement character
        // here, as every other undecodable unit does, so that the text writes and reads back
        // the same in any encoding.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
        if (decoding)
            *decoding = {};
        return text;
    }
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = marked ? bytes.mid(3) : bytes;
    const auto beyondAscii = [](const QByteArray &b) {
        return std::any_of(b.begin(), b.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    };
    if (auto whole = decodeUtf8Strictly(body)) {
        if (decoding)
            *decoding = {{}, marked || beyondAscii(body)};
        return *whole;
    }
    TTextDecoding read;
    read.utf8 = marked;
    // Byte 0x0A stands inside no UTF-8 sequence and is itself in every code page: the lines
    // split the same either way.
    QString text;
    text.reserve(body.size());
    int number = 1;
    for (qsizetype start = 0; start <= body.size(); ++number) {
        qsizetype end = body.indexOf('\n', start);
        if (end < 0)
            end = body.size();
        const QByteArray line = body.sliced(start, end - start);
        if (auto decoded = decodeUtf8Strictly(line)) {
            text += *decoded;
            read.utf8 = read.utf8 || beyondAscii(line);
        } else {
            text += decodeWindowsCodePage(line, fallbackCodePage);
            read.codePageLines.append(number);
        }
        if (end < body.size())
            text += QLatin1Char('\n');
        start = end + 1;
    }
    if (decoding)
        *decoding = std::move(read);
    return text;
}

} // namespace formats
