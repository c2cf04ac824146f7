#pragma once

#include <QString>

class QWidget;
class TTableEditor;

// The project files the designer writes into the project folder and reads back.
// "tables.ini": the table model, written from the table grids and read back into them. Writing
// replaces the file at once; a project without tables leaves no file where there was none.
void SaveTablesIni(const QString &FileName, const TTableEditor &tables);
// Creates a table panel per section. What a hand-edited or damaged file holds beyond what the
// designer writes is kept where it can be and told in one message naming the file.
void LoadTablesIni(const QString &FileName, TTableEditor &tables, QWidget *messageOwner);
// "forms.xml": the forms and their controls.
void SaveAllForms(const QString &FileName);
void LoadFormsXml(const QString &FileName);
