#pragma once

#include <QByteArray>
#include <QDebug>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The programs tests read written documents back with (pdftotext, pdfinfo, unzip).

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
