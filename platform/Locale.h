// The user's language: Windows language ids, the interface language, code page, Qt's texts.
#pragma once

#include <QLocale>

namespace platform {

// Windows language id (primary and sub-language together) of a locale; 1033 for the C locale,
// 4096 (custom, unspecified) for a language or region Windows has no id for.
int windowsLanguageId(const QLocale &locale);

// The user's default language id, from the system locale.
int userLanguageId();

// The eight languages whose users get the Russian interface (the whole id compared:
// Russian as used in Moldova, 2073, is not one of them).
bool isRussianInterfaceLanguage(int languageId);

// The code page of text written on Windows in the user's language: 1251 for the languages
// of the Russian interface, 1252 otherwise.
int userAnsiCodePage();

// Qt's own texts (standard buttons, file, print and find dialogs) in the interface language:
// Russian for the Russian interface, English otherwise. Without the translation files on the
// machine they stay English. Needs the application object.
void useQtTranslations(bool russian);

} // namespace platform
