// The runtime tests' base: each test on a project of its own, its forms and rows at hand.
#pragma once

#include "RuntimeFixture.h"

#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbControls.h"
#include "tests/support/Typing.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <functional>

// A test class whose every test runs on a project of its own: the fixture folder with the given
// files, the runtime started on it, and ways to reach its forms, controls and rows.
class ProjectTest : public QObject {
protected:
    // The project's folder, before the runtime starts on it.
    void prepareProject(const QByteArray &tablesIni, const QByteArray &formsXml)
    {
        m_f = std::make_unique<RuntimeFixture>();
        m_f->writeFile(QStringLiteral("tables.ini"), tablesIni);
        m_f->writeFile(QStringLiteral("forms.xml"), formsXml);
    }

    void startProject(const QByteArray &tablesIni, const QByteArray &formsXml)
    {
        prepareProject(tablesIni, formsXml);
        startPrepared();
    }

    // The runtime on the prepared folder; it starts without a message.
    void startPrepared()
    {
        m_main = &m_f->start();
        QVERIFY2(m_f->host.messages.isEmpty(), qPrintable(m_f->host.messageTexts().join('|')));
    }

    TRunForm *form(const char *name) const
    {
        for (TFormOwner *owner : m_main->Forms())
            if (owner->Name() == QLatin1String(name))
                return dynamic_cast<TRunForm *>(owner);
        return nullptr;
    }

    // A control of a project form, or of the main window when formName is null.
    template <typename T> T *control(const char *formName, const char *name) const
    {
        TFormOwner *owner = formName ? static_cast<TFormOwner *>(form(formName)) : m_main;
        T *found = owner ? owner->Components.FindAs<T>(QString::fromLatin1(name)) : nullptr;
        if (!found)
            qWarning("no component %s", name);
        return found;
    }

    void click(const char *formName, const char *button) const
    {
        QTest::mouseClick(control<TdbButton>(formName, button), Qt::LeftButton);
    }

    // Runs `answer` once the form is shown modally; it is closed afterwards if still open,
    // so that no test waits on it.
    void whenShown(const char *formName, std::function<void()> answer) const
    {
        TRunForm *shown = form(formName);
        QVERIFY(shown);
        QTimer::singleShot(0, shown, [shown, answer] {
            if (!shown->isVisible())
                return;
            answer();
            if (shown->isVisible())
                shown->close();
        });
    }

    // Opens an edit form with its New button on the main window, types the texts into its
    // edits and saves.
    void addEntry(const char *newButton, const char *formName,
                  const QList<std::pair<const char *, QString>> &texts, const char *saveButton)
    {
        whenShown(formName, [=, this] {
            for (const auto &[edit, text] : texts)
                typeText(control<TdbEdit>(formName, edit), text);
            click(formName, saveButton);
        });
        click(nullptr, newButton);
    }

    void execute(const QString &sql) const { m_main->SQLConnection.Execute(sql); }

    // Every row of a query as texts, NULL as "<NULL>".
    QList<QStringList> rows(const QString &sql) const
    {
        QList<QStringList> result;
        QSqlQuery query = m_main->SQLConnection.Open(sql);
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.isNull(i) ? QStringLiteral("<NULL>") : query.value(i).toString());
            result.append(row);
        }
        return result;
    }

    std::unique_ptr<RuntimeFixture> m_f;
    TfrmMainCorvinaRun *m_main = nullptr;
};
