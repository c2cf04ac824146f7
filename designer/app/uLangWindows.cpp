/*
 * Applies the interface language once at start-up. SetLanguage always fills Lang with English
 * texts and sets Qt's translations for the locale; only for a Russian-speaking locale does it then
 * rewrite captions in the main window, the About and offer windows, the counter and foreign-key
 * dialogs, and the button-action and grid auto-query editors, and finally refill Lang in Russian.
 * Windows are built with English captions, so other locales need nothing more. Each retitle
 * function writes through its window's public widget pointers, so all of them must already exist.
 */
#include "designer/app/uLangWindows.h"

#include "designer/app/DesignerWindows.h"
#include "designer/app/IDE.h"
#include "designer/app/frm_About.h"
#include "designer/app/frm_DevelopDB.h"
#include "designer/base/uLang.h"
#include "designer/editors/frm_ButtonAction.h"
#include "designer/editors/frm_GridAutoQuery.h"
#include "designer/tables/frm_Counter.h"
#include "designer/tables/frm_ForeignKey.h"
#include "platform/Locale.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace designer {

namespace {

// Only captions change here; the actions' connections stay as the main window made them.
void retitleMainWindow(TfrmMain &m)
{
    m.mnFile->setTitle(QStringLiteral("Файл"));
    m.mniNewProject->setText(QStringLiteral("Новый проект"));
    m.mniOpenProject->setText(QStringLiteral("Открыть проект"));
    m.mniSave->setText(QStringLiteral("Сохранить"));
    m.mniSaveAs->setText(QStringLiteral("Сохранить как..."));
    m.mniCloseProject->setText(QStringLiteral("Закрыть проект"));
    m.mniClose->setText(QStringLiteral("Выход"));
    m.mniForum->setText(QStringLiteral("Форум"));
    m.mnProject->setTitle(QStringLiteral("Проект"));
    m.mniRun->setText(QStringLiteral("Запустить"));
    m.mniAbout->setText(QStringLiteral("О Программе..."));
    m.lbTreeCaption->setText(QStringLiteral(" Структура компонентов"));
    m.lbInspectorCaption->setText(QStringLiteral(" Свойство компонентов"));
    // The tables tab is found through its page widget rather than a fixed index, so the order of
    // the form pages does not matter.
    m.PageControl->setTabText(m.PageControl->indexOf(m.TabSheetTables),
                              QStringLiteral("Таблицы базы данных"));
    // A button's caption brings its own mnemonic key, none here: the button keeps its key.
    const QKeySequence newTableKey = m.bNewTable->shortcut();
    m.bNewTable->setText(QStringLiteral("+ Новая таблица"));
    // This must follow setText: a caption without an ampersand leaves the button with no shortcut,
    // and a key set before the caption would be lost.
    m.bNewTable->setShortcut(newTableKey);
    // The Russian video lessons take the default item's place, and its bold mark.
    QFont font = m.mniForum->font();
    // One font copy serves both items: unbolded for the forum item, then bolded for the Russian
    // video item, so the two differ only in weight.
    font.setBold(false);
    m.mniForum->setFont(font);
    font.setBold(true);
    m.mniHelpVideo->setFont(font);
    m.mniHelpVideo->setVisible(true);
    // The default video item is hidden, not removed, so its action and connection remain.
    m.mniVideo->setVisible(false);
}

// Only the title changes; the version and link labels keep their text.
void retitleAbout(TfrmAbout &a) { a.setWindowTitle(QStringLiteral("О программе...")); }

void retitleDevelopDB(TfrmDevelopDB &d)
{
    d.bThanks->setText(QStringLiteral("Нет, спасибо."));
    d.bLearnMore->setText(QStringLiteral("Подробней..."));
    d.lbOffer->setText(QStringLiteral("Если Вам необходима база данных, и у вас нет времени, "
                                      "чтобы создать ее самостоятельно, мы создадим ее для вас."));
    // Both links keep the connection made in the constructor; only caption and address change, the
    // home page to the Russian product address while the forum keeps the same forum address.
    TfrmDevelopDB::SetLink(d.lnkHomePage, QStringLiteral("Сайт программы"),
                           QStringLiteral(CORVINA_PRODUCT_RU_URL));
    TfrmDevelopDB::SetLink(d.lnkForum, QStringLiteral("Форум поддержки"),
                           QStringLiteral(CORVINA_FORUM_URL));
}

// The table editor's two dialogs.
void retitleCounter(TfrmCounter &c)
{
    c.setWindowTitle(QStringLiteral("Счетчик"));
    // Only the title and the start-value label are translated.
    c.lbBeginValue->setText(QStringLiteral("Начальное значение"));
}

void retitleForeignKey(TfrmForeignKey &f)
{
    f.setWindowTitle(QStringLiteral("Связь"));
    f.lbParentTable->setText(QStringLiteral("Выберите родительскую таблицу для связи"));
    f.lbIntegrity->setText(QStringLiteral(
        "Удалять записи из таблицы, если удаляется родительская запись (поддержка целостности)."));
}

// The sort lists and the result rows' column titles of both query editors.
void retitleSortAndResult(QComboBox &sort, QComboBox &ascDesc, QTableWidget &result)
{
    // Items 0 and 1 are renamed in place; an index the list does not hold is ignored by
    // setItemText. Both lists are then set to their first item, so a re-titled editor starts with
    // no sort and ascending.
    sort.setItemText(0, QStringLiteral("Нет"));
    sort.setCurrentIndex(0);
    ascDesc.setItemText(0, QStringLiteral("По возрастанию"));
    ascDesc.setItemText(1, QStringLiteral("По уменьшению"));
    ascDesc.setCurrentIndex(0);
    result.setHorizontalHeaderLabels({QStringLiteral("Имя поля"), QStringLiteral("Заголовок")});
}

// The button action editor: its captions and list items; the OK buttons, the links and the
// report outputs stay as they are.
void retitleButtonAction(TfrmButtonAction &b)
{
    b.setWindowTitle(QStringLiteral("Действие для кнопки"));
    b.lbSelectButtonAction->setText(QStringLiteral("Выберите действие для кнопки"));
    b.GroupBoxSearch1->setTitle(QStringLiteral(" 1. Выберите компоненты участвующие в поиске "));
    b.GroupBoxSearch2->setTitle(QStringLiteral(" 2. Выберите таблицу базы данных для поиска "));
    b.GroupBoxSearch3->setTitle(QStringLiteral(" 3. Формирование результата"));
    b.lbSelectFields->setText(
        QStringLiteral("Выберите поля из таблиц, необходимые в результате поиска"));
    b.lbSort->setText(QStringLiteral("Сортировать"));
    b.GroupBoxSearch4->setTitle(
        QStringLiteral(" 4. Выберите компонент таблицы, в который будет помещен результат"));
    b.GroupBoxShowRecord2->setTitle(QStringLiteral(" 1. Выберите компонент таблицы "));
    b.GroupBoxShowRecord1->setTitle(QStringLiteral(" 2. Выберите форму для показа записи "));
    b.GroupBoxShowForm->setTitle(QStringLiteral("Выберите форму для показа"));
    b.GroupBoxSaveRecord1->setTitle(
        QStringLiteral(" 1. Выберите компоненты, участвующие в сохранении записи "));
    b.GroupBoxSaveRecord2->setTitle(
        QStringLiteral(" 2. Выберите таблицу базы данных для сохранения записи "));
    b.GroupBoxNewRecord->setTitle(QStringLiteral("Выберите форму для добавления записи"));
    b.GroupBoxDelete->setTitle(QStringLiteral("Выберите компонент таблицы"));
    b.chbConformDelete->setText(QStringLiteral("Запрашивать подтверждение перед удалением записи"));
    b.GroupBoxToExcel->setTitle(QStringLiteral("Выберите компонент таблицы"));
    b.lbCloseForm->setText(QStringLiteral("Для этого действия настройки не предусмотрены."));
    b.GroupBoxReport->setTitle(QStringLiteral(" SQL запрос "));
    b.GroupBoxQuery->setTitle(QStringLiteral(" SQL запрос "));
    b.lbSQLTitles->setText(QStringLiteral("Введите заголовки через запятую (необязательно)"));
    b.lbSQLTableGrid->setText(QStringLiteral(
        "Выберите компонент таблицы, в который будет помещен результат SQL запроса "
        "(необязательно)"));
    b.lbSelectReport->setText(QStringLiteral("Выберите файл отчета"));
    b.lbSelectReportGrid->setText(QStringLiteral("Выберите компонент таблицы (если неообходимо)"));
    b.lbOpenIn->setText(QStringLiteral("Открыть в"));
    // A local TLang is filled in Russian for the action list because Lang is still English here:
    // SetLanguage refills Lang in Russian only after every window has been re-titled.
    TLang russian;
    SetRussianTexts(russian);
    b.SetActionItems(russian);
    retitleSortAndResult(*b.cbSortSearch, *b.cbSortAscDesc, *b.vlstFieldsSearch);
}

// The grid auto-query editor; its OK button stays as it is.
void retitleGridAutoQuery(TfrmGridAutoQuery &g)
{
    g.setWindowTitle(QStringLiteral("Настройка компонента таблицы"));
    g.GroupBoxTableQuery->setTitle(QStringLiteral(" Выберите таблицу базы данных для запроса "));
    g.GroupBoxResult->setTitle(QStringLiteral(" Формирование результата "));
    g.lbFields->setText(QStringLiteral("Выберите поля из таблицы, необходимые в результате поиска"));
    g.lbSort->setText(QStringLiteral("Сортировать"));
    g.chbAutoExec->setText(
        QStringLiteral("Включить автовыполнение запроса (показать все записи таблицы)"));
    retitleSortAndResult(*g.cbSortSearch, *g.cbSortAscDesc, *g.vlstFields);
}

} // namespace

void SetLanguage(TDesignerWindows &windows)
{
    // Lang is filled in English for every locale, before the language check.
    SetEnglishTexts(Lang);
    // Qt's own translations follow the same check, and this call comes before the early return so
    // English interfaces get it too.
    platform::useQtTranslations(IsRussianSpeakingLocale());
    if (!IsRussianSpeakingLocale())
        return;
    // Every window pointer is dereferenced, so all seven must be set before this call.
    retitleMainWindow(*windows.main);
    retitleAbout(*windows.about);
    retitleDevelopDB(*windows.developDB);
    retitleCounter(*windows.counter);
    retitleForeignKey(*windows.foreignKey);
    retitleButtonAction(*windows.buttonAction);
    retitleGridAutoQuery(*windows.gridAutoQuery);
    // Last, so the re-titling above ran while Lang was still English; the button-action editor
    // gets its Russian items from its own TLang for this reason.
    SetRussianTexts(Lang);
}

} // namespace designer
