// The host the designer's benchmarks install: nothing waits on a modal window while they run.
#pragma once

#include "platform/Host.h"

#include <QDialog>
#include <cstdio>

// The promotional window and every question are answered without being shown; Open is given
// the project file. Messages are counted, and echoed to stderr unless `echo` is off.
class QuietHost : public platform::Host {
public:
    platform::Answer message(const platform::MessageRequest &request) override
    {
        if (echo)
            std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        ++messages;
        return platform::Answer::Ok;
    }
    QString openFile(const platform::FileDialogRequest &) override { return projectFile; }
    int showModal(QDialog &) override { return 0; }
    int messages = 0;
    bool echo = true;
    QString projectFile;
};
