// A temporary project folder with the runtime's windows started on it.
#pragma once

#include "formats/IniFile.h"
#include "platform/Paths.h"
#include "runtime/app/RuntimeWindows.h"
#include "runtime/app/main.h"
#include "tests/support/Files.h"
#include "tests/support/TestHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A project folder in a temporary place that the runtime takes for its own folder, and the
// runtime's windows started on it the way the program starts them.
class RuntimeFixture {
public:
    // A project without forms: the main window keeps its own size and caption.
    RuntimeFixture()
    {
        platform::setExeFolder(folder.path());
        writeFile(QStringLiteral("forms.xml"), "<main/>");
    }
    ~RuntimeFixture()
    {
        windows.reset();
        platform::setExeFolder(QString());
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes) { writeBytes(path(name), bytes); }

    // The sample project's files, as a project folder holds them.
    void copySampleProject()
    {
        const QDir sample(QStringLiteral(CORVINA_SOURCE_DIR "/examples/Contacts"));
        copyFiles(sample, folder.path());
        copyFiles(QDir(sample.filePath(QStringLiteral("Report"))), path(QStringLiteral("Report")));
    }

    static void copyFiles(const QDir &from, const QString &to)
    {
        QVERIFY(QDir().mkpath(to));
        for (const QString &name : from.entryList(QDir::Files)) {
            const QString target = QDir(to).filePath(name);
            QFile::remove(target);
            QVERIFY(QFile::copy(from.filePath(name), target));
        }
    }

    void writeSetting(const QString &key, const QString &value)
    {
        formats::IniFile settings(path(QStringLiteral("settings.ini")));
        settings.writeString(QStringLiteral("Options"), key, value);
        settings.save();
    }

    formats::IniFile settings() const { return formats::IniFile(path(QStringLiteral("settings.ini"))); }

    TfrmMainCorvinaRun &start()
    {
        windows.reset();
        windows = std::make_unique<TRuntimeWindows>();
        windows->main->show();
        return *windows->main;
    }

    QTemporaryDir folder;
    TestHost host;
    std::unique_ptr<TRuntimeWindows> windows;
};
