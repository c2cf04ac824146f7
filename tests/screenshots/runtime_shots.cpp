// The runtime's picture for the README: the sample application's main window with its contacts
// grid filled. The real windows run offscreen on a copy of the sample; the rows are typed in
// through the sample's own forms, as a user enters them.
#include "Shots.h"

#include "tests/runtime/ProjectTest.h"

#include "runtime/controls/dbStringGridEx.h"

#include <QTabWidget>
#include <cstdio>

namespace {

// One row entered through the contact form; city and category are picked from look-up lists by
// their opening text, so they must match entries added before, and active false means the checkbox
// gets cleared.
struct Contact {
    QString lastName, firstName, phone, city, category;
    bool active;
};

class RuntimeShots : public ProjectTest {
public:
    // Starts the sample from a fresh copy, adds three cities and three categories, then five
    // contacts through their forms, and saves the main window only when no message appeared and
    // the grid has at least one row per contact plus one more.
    int run(const QString &out)
    {
        m_f = std::make_unique<RuntimeFixture>();
        if (!copyTree(shots::sampleFolder(), m_f->folder.path()))
            return fail("cannot copy the sample project");
        startPrepared();
        if (!m_f->host.messages.isEmpty())
            return fail("the sample did not start");

        showPage(QStringLiteral("Cities and categories"));
        const QList<std::pair<QString, QString>> cities{{QStringLiteral("Paris"), QStringLiteral("France")},
                                                        {QStringLiteral("Berlin"), QStringLiteral("Germany")},
                                                        {QStringLiteral("Lisbon"), QStringLiteral("Portugal")}};
        for (const auto &[name, country] : cities)
            addEntry("btnNewCity", "frmCity", {{"edCityName", name}, {"edCityCountry", country}},
                     "btnSaveCity");
        for (const QString &title : {QStringLiteral("Family"), QStringLiteral("Friends"),
                                     QStringLiteral("Work")})
            addEntry("btnNewCategory", "frmCategory", {{"edCategoryTitle", title}},
                     "btnSaveCategory");

        showPage(QStringLiteral("Contacts"));
        const QList<Contact> contacts{
            {"Smith", "Anna", "555-0101", "Paris", "Friends", true},
            {"Becker", "Jonas", "555-0102", "Berlin", "Work", true},
            {"Costa", "Maria", "555-0103", "Lisbon", "Family", false},
            {"Dupont", "Louis", "555-0104", "Paris", "Work", true},
            {"Brown", "Emma", "555-0105", "Berlin", "Friends", false},
        };
        for (const Contact &c : contacts)
            addContact(c);
        if (!m_f->host.messages.isEmpty())
            return fail(qPrintable(m_f->host.messageTexts().join(QLatin1Char('|'))));
        auto *grid = control<TdbStringGridEx>(nullptr, "grdContacts");
        if (!grid || grid->RowCount() < contacts.size() + 1)
            return fail("the contacts grid was not filled");
        return shots::save(m_main, out, QStringLiteral("runtime-main.png")) ? 0 : 1;
    }

private:
    static int fail(const char *what)
    {
        std::fprintf(stderr, "%s\n", what);
        return 1;
    }

    void showPage(const QString &caption)
    {
        auto *pages = control<QTabWidget>(nullptr, "pcMain");
        // Every tab with a matching caption is chosen in turn, so with duplicates the last wins
        // and an unknown caption changes nothing.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == caption)
                pages->setCurrentIndex(i);
    }

    // Steps down a look-up list with the arrow key until it shows the item that begins so.
    static void chooseWithKeys(QComboBox *list, const QString &start)
    {
        list->setFocus();
        // The loop runs at most count() plus one times, so a list without a matching item stops
        // after passing its end instead of pressing Down for ever.
        for (int i = 0; i <= list->count() && !list->currentText().startsWith(start); ++i)
            QTest::keyClick(list, Qt::Key_Down);
    }

    void addContact(const Contact &c)
    {
        // The handler is registered before btnNewContact is clicked, so it is in place when
        // frmContact appears; c is captured by copy and outlives this call.
        whenShown("frmContact", [=, this] {
            typeText(control<TdbEdit>("frmContact", "edLastName"), c.lastName);
            typeText(control<TdbEdit>("frmContact", "edFirstName"), c.firstName);
            typeText(control<TdbEdit>("frmContact", "edPhone"), c.phone);
            chooseWithKeys(control<TdbComboBox>("frmContact", "cbContactCity"), c.city);
            chooseWithKeys(control<TdbComboBox>("frmContact", "cbContactCategory"), c.category);
            // The form starts with the box checked.
            if (!c.active)
                QTest::mouseClick(control<TdbCheckBox>("frmContact", "chkContactActive"),
                                  Qt::LeftButton);
            click("frmContact", "btnSaveContact");
        });
        click(nullptr, "btnNewContact");
    }
};

} // namespace

// Each run owns its RuntimeShots, built inside take, after takePictures has made the application
// object.
int main(int argc, char *argv[])
{
    return shots::takePictures(argc, argv, "the runtime", [](const QString &out) {
        RuntimeShots shots;
        return shots.run(out);
    });
}
