#pragma once

#include <QString>

class QWidget;

// The project files the designer writes into the project folder and reads back.
// "tables.ini": the table model.
void SaveTablesIni(const QString &FileName);
void LoadTablesIni(const QString &FileName);
// "forms.xml": the forms and their controls.
void SaveAllForms(const QString &FileName);
void LoadFormsXml(const QString &FileName);
// Copies the runtime and the SQLite library into the project folder.
void BuilderProject(const QString &Folder, QWidget *messageOwner);
