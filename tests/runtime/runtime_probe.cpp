// The runtime started on a project folder for another program's test: it builds every form as
// the runtime does, carries out the steps given on the command line and prints what the user
// would have seen, one line per event, then "done". Messages, input boxes, file dialogs and
// started programs are answered by the test host, never shown.
//
//   runtime_probe <folder> [step ...]
//
// Steps, each run after the one before it returns (or, when it opens a form modally, inside
// that form):
//   click:<form>.<button>      a mouse click on a button; form "main" is the main window
//   type:<form>.<control>=<t>  the text typed key by key into an edit or memo
//   key:<form>.<control>=<k>   keys pressed on a control, as QKeySequence names them ("Space",
//                              "Down, Down"): a check box toggled, a list's next item chosen
//   tab:<form>.<pages>=<t>     a mouse click on the tab of a page control with that caption
//   close:<form>               closes a shown form
//   yes / no                   the answer to the next question
//   input:<text>               the answer to the next input box
//   save:<path> / open:<path>  the answer to the next save or open dialog
//   row:<form>.<grid>=<n>      a mouse click on data row n (from 1) of a grid
//   grid:<form>.<grid>         prints the grid's rows, the titles first
//   shown                      prints the forms shown at that moment
//   text:<form>.<control>      prints the text a box or list shows
//   picture:<form>.<control>   prints a picture control's picture: its size and the SHA-1 of
//                              the picture file's bytes it was read from
// A control may be followed by "/" and the object name of a widget inside it
// ("click:frmContact.imgContactPhoto/ToolButtonOpen"): the pointer rests on the control first,
// as a user's does, so that what shows on hovering is there to click.
//
// Output lines: "forms\t<names>", "message\t<text>", "opened\t<document>",
// "started\t<program>", "modal\t<window>", "grid\t<cell>\t<cell>..." (one per row),
// "shown\t<names>", "text\t<text>", "picture\t<width>x<height>\t<sha1 hex>" (empty: "picture\tnone"),
// "error\t<why>", "done".
#include "platform/Components.h"
#include "platform/ExceptionHandler.h"
#include "platform/Paths.h"
#include "platform/Picture.h"
#include "runtime/app/RuntimeWindows.h"
#include "runtime/app/main.h"
#include "runtime/controls/dbComponents.h"
#include "runtime/controls/dbPictureControls.h"
#include "runtime/controls/dbStringGridEx.h"
#include "tests/support/TestHost.h"
#include "tests/support/Typing.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

TfrmMainCorvinaRun *g_main = nullptr;
TestHost *g_host = nullptr;
QStringList g_steps;

void print(const QString &kind, const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    line.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    std::fputs(qPrintable(kind + QLatin1Char('\t') + line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

TFormOwner *formNamed(const QString &name)
{
    if (name == QLatin1String("main"))
        return g_main;
    for (TFormOwner *owner : g_main->Forms())
        if (owner->Name().compare(name, Qt::CaseInsensitive) == 0)
            return owner;
    return nullptr;
}

QObject *controlNamed(const QString &path)
{
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    TFormOwner *owner = formNamed(path.left(dot));
    QObject *found = owner ? owner->Components.Find(path.mid(dot + 1)) : nullptr;
    if (!found)
        print(QStringLiteral("error"), QStringLiteral("no control ") + path);
    return found;
}

// A control, or with "/" a widget inside it, which the pointer then rests on.
QWidget *widgetNamed(const QString &path)
{
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    auto *control = qobject_cast<QWidget *>(controlNamed(path.left(slash)));
    if (!control || slash < 0)
        return control;
    QTest::mouseMove(control);
    // A picture's toolbar lies over the picture, a widget beside it.
    QWidget *scope = control;
    if (auto *picture = qobject_cast<TdbImageDataBase *>(control))
        scope = picture->ToolBar();
    auto *inner = scope ? scope->findChild<QWidget *>(path.mid(slash + 1)) : nullptr;
    if (!inner)
        print(QStringLiteral("error"), QStringLiteral("no widget ") + path);
    return inner;
}

// The test host's records are printed as they grow, so that what a step showed comes before
// what the next one shows.
void flushRecords()
{
    static qsizetype messages = 0, opened = 0, started = 0, modal = 0;
    for (; messages < g_host->messages.size(); ++messages)
        print(QStringLiteral("message"), g_host->messages.at(messages).text);
    for (; opened < g_host->openedDocuments.size(); ++opened)
        print(QStringLiteral("opened"), g_host->openedDocuments.at(opened));
    for (; started < g_host->startedPrograms.size(); ++started)
        print(QStringLiteral("started"), g_host->startedPrograms.at(started));
    for (; modal < g_host->modalWindows.size(); ++modal)
        print(QStringLiteral("modal"), g_host->modalWindows.at(modal));
}

[[noreturn]] void finish()
{
    flushRecords();
    print(QStringLiteral("done"), QString());
    // The forms may still run their modal loops; the database has committed every statement.
    std::_Exit(0);
}

void runStep(const QString &step)
{
    const qsizetype equals = step.indexOf(QLatin1Char('='));
    const qsizetype colon = step.indexOf(QLatin1Char(':'));
    if (step.startsWith(QLatin1String("click:"))) {
        if (QWidget *button = widgetNamed(step.mid(6)))
            QTest::mouseClick(button, Qt::LeftButton);
    } else if (step.startsWith(QLatin1String("type:")) || step.startsWith(QLatin1String("key:"))) {
        if (QWidget *widget = widgetNamed(step.mid(colon + 1, equals - colon - 1))) {
            QWidget *target = widget->focusProxy() ? widget->focusProxy() : widget;
            if (step.startsWith(QLatin1String("type:"))) {
                typeText(target, step.mid(equals + 1));
            } else {
                const QKeySequence keys(step.mid(equals + 1));
                for (int i = 0; i < keys.count(); ++i)
                    QTest::keyClick(target, keys[i].key(), keys[i].keyboardModifiers());
            }
        }
    } else if (step.startsWith(QLatin1String("tab:"))) {
        if (auto *pages = qobject_cast<QTabWidget *>(widgetNamed(step.mid(4, equals - 4)))) {
            QTabBar *bar = pages->tabBar();
            for (int i = 0; i < bar->count(); ++i)
                if (bar->tabText(i) == step.mid(equals + 1))
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        }
    } else if (step.startsWith(QLatin1String("row:"))) {
        if (auto *grid = qobject_cast<TdbStringGridEx *>(controlNamed(step.mid(4, equals - 4)))) {
            const QModelIndex cell = grid->model()->index(step.mid(equals + 1).toInt() - 1, 0);
            grid->scrollTo(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        }
    } else if (step.startsWith(QLatin1String("grid:"))) {
        if (auto *grid = qobject_cast<TdbStringGridEx *>(controlNamed(step.mid(5))))
            for (int row = 0; row < grid->RowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < grid->ColCount(); ++column)
                    cells.append(grid->Cells(column, row));
                print(QStringLiteral("grid"), cells.join(QLatin1Char('\t')));
            }
    } else if (step.startsWith(QLatin1String("picture:"))) {
        if (auto *image = qobject_cast<TImage *>(controlNamed(step.mid(8)))) {
            const TPicture &picture = image->Picture();
            print(QStringLiteral("picture"),
                  picture.isEmpty()
                      ? QStringLiteral("none")
                      : QStringLiteral("%1x%2\t%3")
                            .arg(picture.image.width())
                            .arg(picture.image.height())
                            .arg(QString::fromLatin1(
                                QCryptographicHash::hash(picture.data, QCryptographicHash::Sha1)
                                    .toHex())));
        }
    } else if (step.startsWith(QLatin1String("text:"))) {
        QWidget *widget = widgetNamed(step.mid(5));
        if (auto *list = qobject_cast<QComboBox *>(widget))
            print(QStringLiteral("text"), list->currentText());
        else if (auto *box = qobject_cast<QLineEdit *>(widget))
            print(QStringLiteral("text"), box->text());
        else if (widget)
            print(QStringLiteral("error"), QStringLiteral("no text in ") + step.mid(5));
    } else if (step == QLatin1String("shown")) {
        QStringList shown;
        for (TFormOwner *owner : g_main->Forms())
            if (owner->FormWidget()->isVisible())
                shown.append(owner->Name());
        print(QStringLiteral("shown"), shown.join(QLatin1Char(',')));
    } else if (step.startsWith(QLatin1String("close:"))) {
        if (TFormOwner *owner = formNamed(step.mid(6)))
            owner->FormWidget()->close();
    } else if (step == QLatin1String("yes")) {
        g_host->messageAnswers.push_back(platform::Answer::Yes);
    } else if (step == QLatin1String("no")) {
        g_host->messageAnswers.push_back(platform::Answer::No);
    } else if (step.startsWith(QLatin1String("input:"))) {
        g_host->inputAnswers.push_back(step.mid(6));
    } else if (step.startsWith(QLatin1String("save:"))) {
        g_host->saveAnswers.push_back(step.mid(5));
    } else if (step.startsWith(QLatin1String("open:"))) {
        g_host->fileAnswers.push_back(step.mid(5));
    } else {
        print(QStringLiteral("error"), QStringLiteral("unknown step ") + step);
    }
}

// Each step is queued before the one before it runs, so that a step after a click that opens
// a form modally runs inside that form's loop.
void next(int index)
{
    flushRecords();
    if (index >= g_steps.size())
        finish();
    QTimer::singleShot(0, [index] { next(index + 1); });
    runStep(g_steps.at(index));
}

} // namespace

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: runtime_probe <folder> [step ...]\n", stderr);
        return 2;
    }
    const QStringList arguments = QCoreApplication::arguments();
    platform::setExeFolder(arguments.at(1));
    g_steps = arguments.mid(2);
    TestHost host;
    g_host = &host;
    // Forms shown modally run for real so that steps reach them; every other window answers.
    TRuntimeWindows windows;
    g_main = windows.main.get();
    windows.main->show();
    QStringList names;
    for (TFormOwner *owner : g_main->Forms())
        names.append(owner->Name());
    print(QStringLiteral("forms"), names.join(QLatin1Char(',')));
    QTimer::singleShot(0, [] { next(0); });
    return app.exec();
}
