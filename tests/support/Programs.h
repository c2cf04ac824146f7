// The programs tests read written documents back with (pdftotext, pdfinfo, unzip).
#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QDebug>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The program's standard output; empty, with a warning, when it fails or does not finish.
inline QByteArray programOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// The text of a PDF file, page after page.
inline QString pdfText(const QString &path)
{
    return QString::fromUtf8(programOutput(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
}

// Each word pdftotext finds in a PDF file, with its box in pixels at 96 dpi, page after page.
inline QList<std::pair<QString, QRectF>> pdfWordBoxes(const QString &path)
{
    const QString boxes = QString::fromUtf8(programOutput(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    static const QRegularExpression word(
        QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)<"));
    QList<std::pair<QString, QRectF>> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(boxes))
        words.append(
            {match.captured(5),
             QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()) / 0.75,
                    QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()) / 0.75)});
    return words;
}

// One member of a zip package, or with no member all of them one after the other.
inline QByteArray zipMember(const QString &path, const QString &member = QString())
{
    QStringList arguments{QStringLiteral("-p"), path};
    if (!member.isEmpty())
        arguments.append(member);
    return programOutput(QStringLiteral("unzip"), arguments);
}

// One entry ("Pages", "Page size") of what pdfinfo says about a PDF file.
inline QString pdfInfo(const QString &path, const QString &key)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(programOutput(QStringLiteral("pdfinfo"), {path})))
        .captured(1)
        .trimmed();
}
