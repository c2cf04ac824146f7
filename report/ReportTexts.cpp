/*
 * Builds the two tables of interface texts, English and Russian, and hands out the one the program
 * has selected. Each builder function fills a table field by field, and the fixed-length arrays
 * are filled from lists of C strings through fill, whose size check makes a list of the wrong
 * length fail to compile. reportTexts reads a file-scope flag on every call and builds each table
 * lazily in a function-local static, so the Russian table exists only once it is asked for.
 * bandKindTitle indexes whichever table is current by band kind.
 */
#include "report/ReportTexts.h"

#include <iterator>

namespace report {

namespace {

// A list of texts, as many as the table has room for (a list of another length does not
// compile).
template <size_t N>
void fill(QString (&target)[N], const char *const (&source)[N])
{
    // N is deduced from both arrays at once, so target and source always have the same length and
    // the loop never runs past either; QString::fromUtf8 decodes the literals, which the Russian
    // lists need because their source bytes are UTF-8.
    for (size_t i = 0; i < N; ++i)
        target[i] = QString::fromUtf8(source[i]);
}

// Builds the English table; any field not assigned here stays an empty QString, so a field added
// to TReportTexts and forgotten here shows as an empty caption rather than failing to build.
TReportTexts englishTexts()
{
    TReportTexts t;
    t.previewCaption = QStringLiteral("Preview");
    t.print = QStringLiteral("Print");
    t.exportMenu = QStringLiteral("Export");
    t.zoomIn = QStringLiteral("Zoom in");
    t.zoomOut = QStringLiteral("Zoom out");
    t.wholePage = QStringLiteral("Whole page");
    t.pageWidth = QStringLiteral("Page width");
    t.firstPage = QStringLiteral("First page");
    t.previousPage = QStringLiteral("Previous page");
    t.nextPage = QStringLiteral("Next page");
    t.lastPage = QStringLiteral("Last page");
    t.close = QStringLiteral("Close");
    // %1 is the page and %2 the page count, so filling them with 3 and 12 gives "Page 3 of 12".
    t.pageOfPages = QStringLiteral("Page %1 of %2");
    // Ends in a space because the status line puts the texts that failed right after it.
    t.cannotEvaluate = QStringLiteral("Cannot evaluate: ");
    t.error = QStringLiteral("Error");
    t.unableToPrintTo = QStringLiteral("Unable to print to %1");
    t.printing = QStringLiteral("Printing");
    t.exportTo = QStringLiteral("Export to %1");
    t.exporting = QStringLiteral("Exporting");
    t.preparing = QStringLiteral("Preparing the report");
    t.reportCaption = QStringLiteral("Report");
    t.problemsLead =
        QStringLiteral("Some texts of the report cannot be evaluated and print nothing:");
    t.andMore = QStringLiteral("... and %1 more");
    // Eight names in the order of TExportFormat, one per slot of exportFormats; reordering them
    // without reordering that enum would label one filter with another's name.
    const char *const formats[] = {"PDF file",          "HTML file",
                             "RTF file",          "Excel workbook",
                             "OpenDocument text", "OpenDocument spreadsheet",
                             "JPEG image",        "TIFF image"};
    fill(t.exportFormats, formats);

    t.designerCaption = QStringLiteral("Report designer");
    t.reportFiles = QStringLiteral("Report");
    // The ampersand marks the letter Qt underlines as the menu's keyboard mnemonic; a doubled
    // ampersand would show a literal one.
    t.fileMenu = QStringLiteral("&File");
    t.newReport = QStringLiteral("&New");
    t.openReport = QStringLiteral("&Open...");
    t.saveReport = QStringLiteral("&Save");
    t.saveReportAs = QStringLiteral("Save &as...");
    t.previewReport = QStringLiteral("&Preview");
    t.closeDesigner = QStringLiteral("&Close");
    t.editMenu = QStringLiteral("&Edit");
    t.deleteSelection = QStringLiteral("&Delete");
    t.insertMenu = QStringLiteral("&Insert");
    t.bandMenu = QStringLiteral("&Band");
    t.band = QStringLiteral("Band");
    t.selectTool = QStringLiteral("Select");
    t.memoTool = QStringLiteral("Memo");
    t.lineTool = QStringLiteral("Line");
    t.rectangleTool = QStringLiteral("Rectangle");
    t.pictureTool = QStringLiteral("Picture");
    t.pageMenu = QStringLiteral("&Page");
    t.pageSetup = QStringLiteral("Page &setup");
    t.fields = QStringLiteral("Fields");
    t.insertField = QStringLiteral("Insert field");
    t.openReportDialog = QStringLiteral("Open report");
    t.saveReportDialog = QStringLiteral("Save report");
    t.saveNewReport = QStringLiteral("Save changes to the new report?");
    t.saveChangesTo = QStringLiteral("Save changes to %1?");
    t.selectMemoOrBand = QStringLiteral("Select a memo or a band to put the field in.");
    t.openPictureDialog = QStringLiteral("Open picture");
    t.pictureFiles = QStringLiteral("Pictures");
    t.allFiles = QStringLiteral("All files");
    t.pictureTooLarge = QStringLiteral("The picture \"%1\" is too large");
    t.notAPicture = QStringLiteral("\"%1\" is not a picture");
    // Ten titles, one per TBandKind value from ReportTitle to Child; TBandKind::Unknown has no
    // entry, and bandKindTitle relies on that to return an empty title for it.
    const char *const bands[] = {"Report title", "Page header",  "Header",         "Master data",
                           "Footer",       "Group header", "Group footer",   "Report summary",
                           "Page footer",  "Child"};
    fill(t.bandKinds, bands);
    // The band classes with no TBandKind of their own; entries 1 to 5 name the data bands of
    // levels 1 to 5 in dataBandLevel's numbering, between column header and column footer.
    const char *const otherBands[] = {"Column header", "Detail data", "Subdetail data",
                                      "Data band 4",   "Data band 5", "Data band 6",
                                      "Column footer"};
    fill(t.otherBands, otherBands);

    t.objectTitle = QStringLiteral("Object");
    t.bandTitle = QStringLiteral("Band");
    t.pageTitle = QStringLiteral("Page");
    // Starts with a space because it follows a number directly, as in "10 mm".
    t.millimetres = QStringLiteral(" mm");
    t.noColour = QStringLiteral("none");
    t.noColourHint = QStringLiteral("None");
    t.customPaper = QStringLiteral("Custom");
    t.landscape = QStringLiteral("Landscape");
    t.paper = QStringLiteral("Paper");
    t.width = QStringLiteral("Width");
    t.height = QStringLiteral("Height");
    t.leftMargin = QStringLiteral("Left margin");
    t.rightMargin = QStringLiteral("Right margin");
    t.topMargin = QStringLiteral("Top margin");
    t.bottomMargin = QStringLiteral("Bottom margin");
    t.name = QStringLiteral("Name");
    t.dataSet = QStringLiteral("Data set");
    t.condition = QStringLiteral("Condition");
    t.startNewPage = QStringLiteral("Start new page");
    t.text = QStringLiteral("Text");
    t.font = QStringLiteral("Font");
    t.size = QStringLiteral("Size");
    t.bold = QStringLiteral("Bold");
    t.italic = QStringLiteral("Italic");
    t.underline = QStringLiteral("Underline");
    t.textColour = QStringLiteral("Text colour");
    t.horizontal = QStringLiteral("Horizontal");
    t.vertical = QStringLiteral("Vertical");
    t.shape = QStringLiteral("Shape");
    t.fill = QStringLiteral("Fill");
    t.frame = QStringLiteral("Frame");
    t.frameColour = QStringLiteral("Frame colour");
    t.frameWidth = QStringLiteral("Frame width");
    t.displayFormat = QStringLiteral("Format");
    t.stretch = QStringLiteral("Stretch");
    t.wordWrap = QStringLiteral("Word wrap");
    t.alignLeft = QStringLiteral("Left");
    t.alignRight = QStringLiteral("Right");
    t.alignCenter = QStringLiteral("Center");
    t.alignBlock = QStringLiteral("Block");
    t.alignTop = QStringLiteral("Top");
    t.alignBottom = QStringLiteral("Bottom");
    // Vertical centre uses the same word as horizontal centre; they are separate fields because
    // each group follows its own enum's order.
    t.alignMiddle = QStringLiteral("Center");
    // Only the first five TShapeKind values get titles; skDiagonal1 and skDiagonal2 come after
    // them in the enum and have no slot in shapes.
    const char *const shapes[] = {"Rectangle", "Round rectangle", "Ellipse", "Triangle", "Diamond"};
    fill(t.shapes, shapes);
    t.frameLeft = QStringLiteral("Left");
    t.frameRight = QStringLiteral("Right");
    t.frameTop = QStringLiteral("Top");
    t.frameBottom = QStringLiteral("Bottom");
    return t;
}

// Fills the same fields as englishTexts in the same order, so the two can be compared entry by
// entry; the menu mnemonics fall on Cyrillic letters.
TReportTexts russianTexts()
{
    TReportTexts t;
    t.previewCaption = QStringLiteral("Предварительный просмотр");
    t.print = QStringLiteral("Печать");
    t.exportMenu = QStringLiteral("Экспорт");
    t.zoomIn = QStringLiteral("Увеличить");
    t.zoomOut = QStringLiteral("Уменьшить");
    t.wholePage = QStringLiteral("Страница целиком");
    t.pageWidth = QStringLiteral("По ширине страницы");
    t.firstPage = QStringLiteral("Первая страница");
    t.previousPage = QStringLiteral("Предыдущая страница");
    t.nextPage = QStringLiteral("Следующая страница");
    t.lastPage = QStringLiteral("Последняя страница");
    t.close = QStringLiteral("Закрыть");
    t.pageOfPages = QStringLiteral("Страница %1 из %2");
    t.cannotEvaluate = QStringLiteral("Не удается вычислить: ");
    t.error = QStringLiteral("Ошибка");
    t.unableToPrintTo = QStringLiteral("Не удается напечатать на %1");
    t.printing = QStringLiteral("Печать");
    t.exportTo = QStringLiteral("Экспорт: %1");
    t.exporting = QStringLiteral("Экспорт");
    t.preparing = QStringLiteral("Подготовка отчета");
    t.reportCaption = QStringLiteral("Отчет");
    t.problemsLead =
        QStringLiteral("Некоторые тексты отчета не удается вычислить, они не печатаются:");
    t.andMore = QStringLiteral("... и еще %1");
    // Must keep the same order as the English list and TExportFormat, since both tables are
    // indexed alike.
    const char *const formats[] = {"Файл PDF",          "Файл HTML",
                             "Файл RTF",          "Книга Excel",
                             "Текст OpenDocument", "Таблица OpenDocument",
                             "Изображение JPEG",  "Изображение TIFF"};
    fill(t.exportFormats, formats);

    t.designerCaption = QStringLiteral("Дизайнер отчетов");
    t.reportFiles = QStringLiteral("Отчет");
    t.fileMenu = QStringLiteral("&Файл");
    t.newReport = QStringLiteral("&Новый");
    t.openReport = QStringLiteral("&Открыть...");
    t.saveReport = QStringLiteral("&Сохранить");
    t.saveReportAs = QStringLiteral("Сохранить &как...");
    t.previewReport = QStringLiteral("&Предварительный просмотр");
    t.closeDesigner = QStringLiteral("&Закрыть");
    t.editMenu = QStringLiteral("&Правка");
    t.deleteSelection = QStringLiteral("&Удалить");
    t.insertMenu = QStringLiteral("&Вставка");
    t.bandMenu = QStringLiteral("&Бэнд");
    t.band = QStringLiteral("Бэнд");
    t.selectTool = QStringLiteral("Выбор");
    t.memoTool = QStringLiteral("Текст");
    t.lineTool = QStringLiteral("Линия");
    t.rectangleTool = QStringLiteral("Прямоугольник");
    t.pictureTool = QStringLiteral("Рисунок");
    t.pageMenu = QStringLiteral("&Страница");
    t.pageSetup = QStringLiteral("&Параметры страницы");
    t.fields = QStringLiteral("Поля");
    t.insertField = QStringLiteral("Вставить поле");
    t.openReportDialog = QStringLiteral("Открыть отчет");
    t.saveReportDialog = QStringLiteral("Сохранить отчет");
    t.saveNewReport = QStringLiteral("Сохранить изменения в новом отчете?");
    t.saveChangesTo = QStringLiteral("Сохранить изменения в %1?");
    t.selectMemoOrBand = QStringLiteral("Выберите текст или бэнд, куда вставить поле.");
    t.openPictureDialog = QStringLiteral("Открыть рисунок");
    t.pictureFiles = QStringLiteral("Рисунки");
    t.allFiles = QStringLiteral("Все файлы");
    t.pictureTooLarge = QStringLiteral("Рисунок \"%1\" слишком велик");
    t.notAPicture = QStringLiteral("\"%1\" не является рисунком");
    // Same TBandKind order as the English list; the third entry is the Header band and the fourth
    // MasterData.
    const char *const bands[] = {"Заголовок отчета", "Заголовок страницы", "Заголовок данных",
                           "Данные",           "Подвал данных",      "Заголовок группы",
                           "Подвал группы",    "Подвал отчета",      "Подвал страницы",
                           "Дочерний"};
    fill(t.bandKinds, bands);
    const char *const otherBands[] = {"Заголовок колонки", "Детальные данные",
                                      "Поддетальные данные", "Данные 4-го уровня",
                                      "Данные 5-го уровня", "Данные 6-го уровня",
                                      "Подвал колонки"};
    fill(t.otherBands, otherBands);

    t.objectTitle = QStringLiteral("Объект");
    t.bandTitle = QStringLiteral("Бэнд");
    t.pageTitle = QStringLiteral("Страница");
    t.millimetres = QStringLiteral(" мм");
    t.noColour = QStringLiteral("нет");
    t.noColourHint = QStringLiteral("Нет");
    t.customPaper = QStringLiteral("Другой");
    t.landscape = QStringLiteral("Альбомная");
    t.paper = QStringLiteral("Бумага");
    t.width = QStringLiteral("Ширина");
    t.height = QStringLiteral("Высота");
    t.leftMargin = QStringLiteral("Левое поле");
    t.rightMargin = QStringLiteral("Правое поле");
    t.topMargin = QStringLiteral("Верхнее поле");
    t.bottomMargin = QStringLiteral("Нижнее поле");
    t.name = QStringLiteral("Имя");
    t.dataSet = QStringLiteral("Набор данных");
    t.condition = QStringLiteral("Условие");
    t.startNewPage = QStringLiteral("С новой страницы");
    t.text = QStringLiteral("Текст");
    t.font = QStringLiteral("Шрифт");
    t.size = QStringLiteral("Размер");
    t.bold = QStringLiteral("Жирный");
    t.italic = QStringLiteral("Курсив");
    t.underline = QStringLiteral("Подчеркнутый");
    t.textColour = QStringLiteral("Цвет текста");
    t.horizontal = QStringLiteral("По горизонтали");
    t.vertical = QStringLiteral("По вертикали");
    t.shape = QStringLiteral("Фигура");
    t.fill = QStringLiteral("Заливка");
    t.frame = QStringLiteral("Рамка");
    t.frameColour = QStringLiteral("Цвет рамки");
    t.frameWidth = QStringLiteral("Толщина рамки");
    t.displayFormat = QStringLiteral("Формат");
    t.stretch = QStringLiteral("Растягивать");
    t.wordWrap = QStringLiteral("Перенос слов");
    t.alignLeft = QStringLiteral("Влево");
    t.alignRight = QStringLiteral("Вправо");
    t.alignCenter = QStringLiteral("По центру");
    t.alignBlock = QStringLiteral("По ширине");
    t.alignTop = QStringLiteral("Вверху");
    t.alignBottom = QStringLiteral("Внизу");
    t.alignMiddle = QStringLiteral("По центру");
    const char *const shapes[] = {"Прямоугольник", "Скругленный прямоугольник", "Эллипс",
                                  "Треугольник", "Ромб"};
    fill(t.shapes, shapes);
    t.frameLeft = QStringLiteral("Слева");
    t.frameRight = QStringLiteral("Справа");
    t.frameTop = QStringLiteral("Сверху");
    t.frameBottom = QStringLiteral("Снизу");
    return t;
}

// Set by useRussianReportTexts and read afresh on each reportTexts call, so changing it affects
// later calls, while references already handed out keep pointing at the table they got.
bool russianInUse = false;

} // namespace

const TReportTexts &reportTexts()
{
    // Each table is filled once, on first use.
    static const TReportTexts english = englishTexts();
    // Both tables live in function-local statics: C++ initialises each one once, on the first call
    // that reaches it, and the references returned stay valid for the rest of the program.
    if (!russianInUse)
        return english;
    // Built only the first time the flag is found set; a program that never switches to Russian
    // never builds this table.
    static const TReportTexts russian = russianTexts();
    return russian;
}

// Takes effect on the next reportTexts call; switching back to English makes calls return the
// English table again, and the Russian one stays built.
void useRussianReportTexts(bool russian) { russianInUse = russian; }

// Looks up the title in the current table; the range check turns TBandKind::Unknown (index 10,
// past the ten titles) and any out-of-range value into an empty string, while MasterData, index 3,
// gives "Master data" in English.
QString bandKindTitle(TBandKind kind)
{
    const int index = int(kind);
    return index >= 0 && index < int(std::size(reportTexts().bandKinds))
               ? reportTexts().bandKinds[index]
               : QString();
}

} // namespace report
