// The form builder: the forms and controls of "forms.xml" made as the runtime's windows.
#pragma once

#include <QString>

class QWidget;
class TFormOwner;
class TRunProject;
namespace formats {
struct TXmlElement;
}

// Builds every form of a "forms.xml": the first form element configures the project's main
// window, each further one becomes a project form. Nothing is shown. Throws platform::Error
// when the file cannot be read or holds a control name the class library would refuse.
void CreateFormsFromXml(TRunProject &project, const QString &fileName);

// Creates the controls of the element's children inside `container`, recursively; the form
// owns them all.
void CreateControlsFromXml(TRunProject &project, TFormOwner &form, QWidget *container,
                           const formats::TXmlElement &element);
