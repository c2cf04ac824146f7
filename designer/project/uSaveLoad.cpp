#include "designer/project/uSaveLoad.h"

// The table model, the forms and the runtime copy are not written yet: a saved project holds
// its project file and report folder only.
void SaveTablesIni(const QString &) {}
void LoadTablesIni(const QString &) {}
void SaveAllForms(const QString &) {}
void LoadFormsXml(const QString &) {}
void BuilderProject(const QString &, QWidget *) {}
