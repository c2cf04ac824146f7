// Starting the runtime on a project must cost little more than creating the same widgets from
// memory, and grow linearly with the controls of a form. Prints, for generated projects of 1, 10
// and 40 forms of 50 controls and for one form of 4,000 controls, the runtime's start-up (its
// windows created and the main window shown, every form built) and a plain Qt program creating
// the same widgets, run in turn, and their ratio round by round as median and range (goal: at
// most 1.3 at 40 forms, and the 4,000-control form no worse than the 50-control ones). Run with
// QT_QPA_PLATFORM=offscreen where there is no display.

#include "BareLoop.h"
#include "Timing.h"
#include "platform/Paths.h"
#include "runtime/app/RuntimeWindows.h"
#include "runtime/app/main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int runs = 7;

const QByteArray tablesIni = "[cities]\r\nisdictionary=1\r\n-name=TEXT\r\n"
                             "[people]\r\nisdictionary=0\r\n-name=TEXT\r\n_note=TEXT\r\n"
                             "_active=BOOLEAN\r\n_born=DATE\r\n>id_cities=cities\r\n";

// A form's controls repeat this pattern of ten: what a data-entry form mostly holds.
enum class Kind { Label, Edit, Combo, Check, Date, Memo, Button };
const Kind pattern[] = {Kind::Label, Kind::Edit,  Kind::Label, Kind::Edit, Kind::Label,
                        Kind::Combo, Kind::Check, Kind::Date,  Kind::Memo, Kind::Button};

struct Placed {
    Kind kind;
    QRect geometry;
};

// The controls of a form of `count` controls, in rows of ten.
std::vector<Placed> layoutOf(int count)
{
    std::vector<Placed> controls;
    for (int i = 0; i < count; ++i)
        controls.push_back({pattern[i % 10], QRect(8 + 96 * (i % 10), 8 + 28 * (i / 10), 88, 21)});
    return controls;
}

QByteArray controlXml(const Placed &c, int formIndex, int i, int tabOrder)
{
    const QByteArray name = QByteArray::number(formIndex) + '_' + QByteArray::number(i);
    const QByteArray common = " Left=\"" + QByteArray::number(c.geometry.x()) + "\" Top=\""
                            + QByteArray::number(c.geometry.y()) + "\" Width=\""
                            + QByteArray::number(c.geometry.width()) + "\" Height=\""
                            + QByteArray::number(c.geometry.height())
                            + "\" dbAnchors=\"2211\" FontName=\"Tahoma\" FontSize=\"8\" "
                              "FontColor=\"0\" FontStyle=\"0\"";
    const QByteArray tab = " TabOrder=\"" + QByteArray::number(tabOrder) + "\" TabStop=\"True\"";
    switch (c.kind) {
    case Kind::Label:
        return "<TdbLabel Name=\"lbl" + name + "\"" + common + " Caption=\"Field " + name + ":\"/>";
    case Kind::Edit:
        return "<TdbEdit Name=\"ed" + name + "\"" + common + tab
             + " ReadOnly=\"False\" dbTable=\"people\" dbField=\"name\" Color=\"-16777211\" "
               "dbDefaultValue=\"\" dbEditMask=\"\" dbFilter=\"%s%\"/>";
    case Kind::Combo:
        return "<TdbComboBox Name=\"cb" + name + "\"" + common + tab
             + " dbTable=\"cities\" dbField=\"name\" dbDefaultID=\"0\" DropDownCount=\"8\" "
               "dbSort=\"True\"/>";
    case Kind::Check:
        return "<TdbCheckBox Name=\"chk" + name + "\"" + common + tab
             + " dbTable=\"people\" dbField=\"active\" Caption=\"Active\" AllowGrayed=\"True\" "
               "dbDefaultState=\"cbGrayed\"/>";
    case Kind::Date:
        return "<TdbDateTimePicker Name=\"dtp" + name + "\"" + common + tab
             + " dbTable=\"people\" dbField=\"born\" dbCalendarControl=\"\" "
               "dbDefaultChecked=\"False\" DateFormat=\"dfShort\" dbFilter=\"=\" Format=\"\" "
               "Kind=\"dtkDate\"/>";
    case Kind::Memo:
        return "<TdbMemo Name=\"mm" + name + "\"" + common + tab
             + " ReadOnly=\"False\" dbTable=\"people\" dbField=\"note\" Color=\"-16777211\" "
               "dbDefaultValue=\"\"/>";
    case Kind::Button:
        return "<TdbButton Name=\"btn" + name + "\"" + common + tab
             + " Caption=\"Save\" dbActionType=\"adbSaveRecord\" dbReportOpenIn=\"rpoPreview\" "
               "dbListControls=\"\" dbListFields=\"\" dbListFieldsNames=\"\" dbResultControl=\"\" "
               "dbGeneralTable=\"people\" dbFormName=\"\" dbSQL=\"\" dbReportFile=\"\" "
               "dbSortField=\"\" dbIconName=\"Save\" dbConfirmDelete=\"False\" dbSortAsc=\"True\"/>";
    }
    return {};
}

QByteArray formsXml(int forms, int controlsPerForm)
{
    const std::vector<Placed> controls = layoutOf(controlsPerForm);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n";
    for (int f = 0; f < forms; ++f) {
        const QByteArray element = f == 0 ? "frmMain" : "frmForm" + QByteArray::number(f);
        xml += "<" + element + " Caption=\"Form " + QByteArray::number(f)
             + "\" Width=\"1000\" Height=\"" + QByteArray::number(16 + 28 * (controlsPerForm / 10))
             + "\" Color=\"-16777201\" Sizeable=\"True\">\n";
        int tabOrder = 0;
        for (int i = 0; i < controlsPerForm; ++i) {
            const Placed &c = controls[size_t(i)];
            xml += controlXml(c, f, i, c.kind == Kind::Label ? 0 : tabOrder++) + '\n';
        }
        xml += "</" + element + ">\n";
    }
    return xml + "</main>\n";
}

// The limit: the same widgets of Qt's own classes with the same texts, fonts, colours, sizes
// and icons, created from a list in memory, the first form a shown main window and the others
// windows of their own, as the runtime makes them.
class BareProgram {
public:
    BareProgram(int forms, int controlsPerForm) : m_controls(layoutOf(controlsPerForm))
    {
        m_icon.fill(Qt::darkGreen);
        for (int f = 0; f < forms; ++f) {
            QWidget *area = nullptr;
            if (f == 0) {
                m_main = std::make_unique<QMainWindow>();
                m_main->setCentralWidget(area = new QWidget);
                m_main->resize(1000, 16 + 28 * (controlsPerForm / 10));
            } else {
                m_forms.push_back(std::make_unique<QDialog>());
                area = m_forms.back().get();
                area->resize(1000, 16 + 28 * (controlsPerForm / 10));
            }
            for (const Placed &c : m_controls)
                create(c, area);
        }
        m_main->show();
        QApplication::processEvents();
    }

private:
    void create(const Placed &c, QWidget *parent)
    {
        QWidget *w = nullptr;
        switch (c.kind) {
        case Kind::Label: w = new QLabel(QStringLiteral("Field 0_0:"), parent); break;
        case Kind::Edit: w = new QLineEdit(parent); break;
        case Kind::Combo: w = new QComboBox(parent); break;
        case Kind::Check: {
            auto *check = new QCheckBox(QStringLiteral("Active"), parent);
            check->setTristate(true);
            check->setCheckState(Qt::PartiallyChecked);
            w = check;
            break;
        }
        case Kind::Date: {
            w = new QWidget(parent);
            auto *layout = new QHBoxLayout(w);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(new QCheckBox(w));
            auto *edit = new QDateTimeEdit(QDateTime::currentDateTime(), w);
            edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
            edit->setCalendarPopup(true);
            edit->setEnabled(false);
            layout->addWidget(edit, 1);
            break;
        }
        case Kind::Memo: w = new QPlainTextEdit(parent); break;
        case Kind::Button: {
            auto *button = new QPushButton(QIcon(m_icon), QStringLiteral("Save"), parent);
            w = button;
            break;
        }
        }
        w->setGeometry(c.geometry);
        QFont font(QStringLiteral("Tahoma"), 8);
        font.setBold(false);
        font.setItalic(false);
        w->setFont(font);
        QPalette palette = w->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (const QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(group, role, Qt::black);
        w->setPalette(palette);
        if (c.kind == Kind::Label)
            w->resize(w->sizeHint());
        w->show();
    }

    std::vector<Placed> m_controls;
    QPixmap m_icon{16, 16};
    std::unique_ptr<QMainWindow> m_main;
    std::vector<std::unique_ptr<QDialog>> m_forms;
};

struct Case {
    const char *name;
    int forms;
    int controlsPerForm;
    std::unique_ptr<QTemporaryDir> folder;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::vector<Case> cases;
    cases.push_back({"1 form x 50 controls", 1, 50, nullptr});
    cases.push_back({"10 forms x 50 controls", 10, 50, nullptr});
    cases.push_back({"40 forms x 50 controls", 40, 50, nullptr});
    cases.push_back({"1 form x 4,000 controls", 1, 4000, nullptr});
    for (Case &c : cases) {
        c.folder = std::make_unique<QTemporaryDir>();
        if (!writeBenchFile(c.folder->filePath(QStringLiteral("tables.ini")), tablesIni)
            || !writeBenchFile(c.folder->filePath(QStringLiteral("forms.xml")),
                               formsXml(c.forms, c.controlsPerForm)))
            return 1;
    }

    // Each case is the runtime and the bare program; a round runs them all, starting one case
    // further on each time. What a run built is destroyed outside the timing.
    bool wrong = false;
    std::vector<std::function<void()>> runsOf;
    std::unique_ptr<TRuntimeWindows> runtime;
    std::unique_ptr<BareProgram> bare;
    for (Case &c : cases) {
        runsOf.push_back([&c, &runtime, &wrong] {
            platform::setExeFolder(c.folder->path());
            runtime = std::make_unique<TRuntimeWindows>();
            runtime->main->show();
            QApplication::processEvents();
            wrong |= runtime->main->Forms().size() != c.forms
                  || runtime->main->Components.Count() != c.controlsPerForm;
        });
        runsOf.push_back([&c, &bare] { bare = std::make_unique<BareProgram>(c.forms, c.controlsPerForm); });
    }
    // The first start creates each database; it is not counted.
    for (size_t i = 0; i < runsOf.size(); i += 2) {
        runsOf[i]();
        runtime.reset();
    }
    std::vector<std::vector<double>> times(runsOf.size());
    for (int round = 0; round < runs; ++round)
        for (size_t i = 0; i < runsOf.size(); ++i) {
            const size_t which = (i + size_t(round)) % runsOf.size();
            times[which].push_back(millisecondsOf(runsOf[which]));
            runtime.reset();
            bare.reset();
            QApplication::processEvents();
        }
    platform::setExeFolder(QString());
    if (wrong) {
        std::fprintf(stderr, "a start did not build every form and control\n");
        return 1;
    }

    std::printf("Start-up of generated projects against the same widgets from memory; cases in "
                "turn\n");
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::vector<double> &start = times[2 * i];
        const std::vector<double> &limit = times[2 * i + 1];
        std::printf("%s:\n", cases[i].name);
        printSpread("runtime start-up", start, "ms");
        printSpread("same widgets from memory", limit, "ms");
        // What the runtime does beyond the widgets (its own windows, the files, the database)
        // is much the same for every project: at one small form it outweighs the form.
        std::vector<double> beyond;
        for (size_t run = 0; run < start.size() && run < limit.size(); ++run)
            beyond.push_back(start[run] - limit[run]);
        printSpread("start-up beyond the limit", beyond, "ms");
        printRatio("start-up/limit", start, limit, 1.3);
    }
    return 0;
}
