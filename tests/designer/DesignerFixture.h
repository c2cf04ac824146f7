// The designer's windows started for a test, with the documents folder in a temporary place.
#pragma once

#include "designer/app/DesignerWindows.h"
#include "designer/app/IDE.h"
#include "designer/base/uProjectInfo.h"
#include "platform/Paths.h"
#include "tests/support/TestHost.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The designer's windows started as the program starts them, with the documents folder in a
// temporary place. The promotional window is recorded and answered without being shown, so
// that no test waits on it.
class DesignerFixture {
public:
    DesignerFixture()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        platform::setDocumentsFolder(path(QStringLiteral("Documents")));
        // The designer's folder, with the runtime that Save As and Run copy.
        platform::setExeFolder(QStringLiteral(CORVINA_DESIGNER_FOLDER));
        host.onModal = [](QDialog &dialog) -> std::optional<int> {
            if (dialog.objectName() == QLatin1String("frmDevelopDB"))
                return QDialog::Rejected;
            return std::nullopt;
        };
        windows = std::make_unique<TDesignerWindows>();
        main()->show();
    }
    ~DesignerFixture()
    {
        // What a test left unsaved is not asked about.
        ProjectInfo.IsSaved = true;
        windows.reset();
        platform::setDocumentsFolder(QString());
        platform::setExeFolder(QString());
    }

    TfrmMain *main() const { return windows->main.get(); }
    QString path(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    TestHost host;
    std::unique_ptr<TDesignerWindows> windows;
};
