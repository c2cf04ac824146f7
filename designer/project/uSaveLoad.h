// The project files the designer writes and reads back: "tables.ini", "forms.xml", clipboard.
#pragma once

#include "platform/Paths.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class QWidget;
class TDesignPages;
class TTableEditor;
struct TImageList;

namespace formats {
struct TXmlElement;
}

// "tables.ini": the table model, written from the table grids and read back into them. Writing
// replaces the file at once; a project without tables leaves no file where there was none.
void SaveTablesIni(const QString &FileName, const TTableEditor &tables);
// Says in one message which rows of the table grids the file cannot hold (no type, no name, a
// name the database cannot take, a link to no other table, ...), which SaveTablesIni leaves
// out; the rows stay in the grids to be mended. Nothing when every row is kept.
// Whether to save: the user may say No, to mend the rows first.
bool ReportTablesRowsNotKept(const QString &FileName, const TTableEditor &tables,
                             QWidget *messageOwner);
// The bytes SaveTablesIni writes; none when no file is to be written.
std::optional<QByteArray> TablesIniBytes(const QString &FileName, const TTableEditor &tables);
// Creates a table panel per section. What a hand-edited or damaged file holds beyond what the
// designer writes is kept where it can be and told in one message naming the file.
void LoadTablesIni(const QString &FileName, TTableEditor &tables, QWidget *messageOwner);
// "forms.xml": the forms and their controls, one element per form page in page order. Saving
// replaces the file at once (a failed write leaves the previous file whole); a project without
// form pages leaves no file.
void SaveAllForms(const QString &FileName, const TDesignPages &pages);
// The bytes SaveAllForms writes; none when the file is to be removed. Throws platform::Error
// "Unable to write to <path>: <why>" for what the reader would refuse.
std::optional<QByteArray> FormsXmlBytes(const QString &FileName, const TDesignPages &pages);
// Saves the project in its folder: "tables.ini" and "forms.xml" (and the files `alongside`,
// the project file of Save As) are all made first and then replaced together, so that a
// failure anywhere leaves every one of them as it was.
void SaveProjectFiles(const QString &Folder, const TTableEditor &tables, const TDesignPages &pages,
                      QList<platform::FileReplacement> alongside = {});
// Creates a design page per form element, with all its controls; a missing file is a project
// without forms. A file that cannot be taken as it stands (not XML, cut short, a name that is
// invalid or taken) throws platform::Error naming the file and what is wrong, and leaves no
// form of it on the surface. What the designer does not keep (an attribute it does not store,
// an element of no control class, a page outside a page control, an element inside a control
// that holds none, each with what it holds, a value of no name an enumeration knows) is passed
// over and named in one message, so that the user can choose not to save.
void LoadFormsXml(const QString &FileName, TDesignPages &pages, QWidget *messageOwner = nullptr);
// The control elements of the container's children into `element`, or of `singleControl`
// alone, each with everything inside it.
void SaveControlsXml(QWidget *container, formats::TXmlElement &element,
                     QWidget *singleControl = nullptr);
// Creates the controls of the element's children inside the container, with the stored names
// unless skipNames is set, moved inside their containers when pasting; then their tab order.
void LoadControlsXml(QWidget *container, const formats::TXmlElement &element, bool skipNames,
                     bool pasting, const TImageList &buttonIcons);
// A pasted control goes back inside its parent's outer bounds as far as it fits.
void KeepInsideParent(QWidget *control);

// The clipboard document of a control: the root "clipboard" holding the control's element.
QString ControlToClipboardXml(QWidget *control);
// Pastes a clipboard document into the container; any other text is passed over. Whether it
// pasted anything. When a name or the text is refused, or the controls would nest deeper than
// a form holds, nothing of the paste stays and platform::Error says why. What the designer
// does not keep is left out and named in one message, as on opening.
bool ClipboardXmlToControls(QWidget *container, const QString &text, bool skipNames,
                            const TImageList &buttonIcons);
