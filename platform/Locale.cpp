/*
 * Maps a QLocale to a Windows language id through a fixed table searched in order, and derives
 * from that id whether the Russian interface applies and which code page text uses. userLanguageId
 * and userAnsiCodePage pass the system locale through windowsLanguageId and then
 * isRussianInterfaceLanguage. useQtTranslations keeps the one Qt translator it installed in a
 * function-local static, so each call first takes the previous one out before perhaps installing
 * another.
 */
#include "platform/Locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>
#include <memory>

namespace platform {

namespace {

// One row of the table: a locale matches it when language and territory are equal and, unless the
// row's script is AnyScript, the script is equal too.
struct LanguageId {
    QLocale::Language language;
    QLocale::Script script;     // AnyScript: any script
    QLocale::Territory territory;
    int id;
};

// The first row of a language is its default, used when the locale names no region.
constexpr std::array languageIds{
    LanguageId{QLocale::English, QLocale::AnyScript, QLocale::UnitedStates, 1033},
    LanguageId{QLocale::English, QLocale::AnyScript, QLocale::UnitedKingdom, 2057},
    LanguageId{QLocale::English, QLocale::AnyScript, QLocale::Australia, 3081},
    LanguageId{QLocale::English, QLocale::AnyScript, QLocale::Canada, 4105},
    LanguageId{QLocale::English, QLocale::AnyScript, QLocale::NewZealand, 5129},
    LanguageId{QLocale::English, QLocale::AnyScript, QLocale::Ireland, 6153},
    LanguageId{QLocale::English, QLocale::AnyScript, QLocale::SouthAfrica, 7177},
    LanguageId{QLocale::English, QLocale::AnyScript, QLocale::India, 16393},
    LanguageId{QLocale::Russian, QLocale::AnyScript, QLocale::Russia, 1049},
    LanguageId{QLocale::Russian, QLocale::AnyScript, QLocale::Moldova, 2073},
    LanguageId{QLocale::Ukrainian, QLocale::AnyScript, QLocale::Ukraine, 1058},
    LanguageId{QLocale::Belarusian, QLocale::AnyScript, QLocale::Belarus, 1059},
    LanguageId{QLocale::Kazakh, QLocale::AnyScript, QLocale::Kazakhstan, 1087},
    LanguageId{QLocale::Armenian, QLocale::AnyScript, QLocale::Armenia, 1067},
    LanguageId{QLocale::Azerbaijani, QLocale::LatinScript, QLocale::Azerbaijan, 1068},
    LanguageId{QLocale::Azerbaijani, QLocale::CyrillicScript, QLocale::Azerbaijan, 2092},
    LanguageId{QLocale::Kyrgyz, QLocale::AnyScript, QLocale::Kyrgyzstan, 1088},
    LanguageId{QLocale::Tajik, QLocale::AnyScript, QLocale::Tajikistan, 1064},
    LanguageId{QLocale::Uzbek, QLocale::LatinScript, QLocale::Uzbekistan, 1091},
    LanguageId{QLocale::Uzbek, QLocale::CyrillicScript, QLocale::Uzbekistan, 2115},
    LanguageId{QLocale::Georgian, QLocale::AnyScript, QLocale::Georgia, 1079},
    LanguageId{QLocale::German, QLocale::AnyScript, QLocale::Germany, 1031},
    LanguageId{QLocale::German, QLocale::AnyScript, QLocale::Switzerland, 2055},
    LanguageId{QLocale::German, QLocale::AnyScript, QLocale::Austria, 3079},
    LanguageId{QLocale::French, QLocale::AnyScript, QLocale::France, 1036},
    LanguageId{QLocale::French, QLocale::AnyScript, QLocale::Belgium, 2060},
    LanguageId{QLocale::French, QLocale::AnyScript, QLocale::Canada, 3084},
    LanguageId{QLocale::French, QLocale::AnyScript, QLocale::Switzerland, 4108},
    LanguageId{QLocale::Spanish, QLocale::AnyScript, QLocale::Spain, 3082},
    LanguageId{QLocale::Spanish, QLocale::AnyScript, QLocale::Mexico, 2058},
    LanguageId{QLocale::Italian, QLocale::AnyScript, QLocale::Italy, 1040},
    LanguageId{QLocale::Portuguese, QLocale::AnyScript, QLocale::Brazil, 1046},
    LanguageId{QLocale::Portuguese, QLocale::AnyScript, QLocale::Portugal, 2070},
    LanguageId{QLocale::Dutch, QLocale::AnyScript, QLocale::Netherlands, 1043},
    LanguageId{QLocale::Polish, QLocale::AnyScript, QLocale::Poland, 1045},
    LanguageId{QLocale::Czech, QLocale::AnyScript, QLocale::CzechRepublic, 1029},
    LanguageId{QLocale::Slovak, QLocale::AnyScript, QLocale::Slovakia, 1051},
    LanguageId{QLocale::Bulgarian, QLocale::AnyScript, QLocale::Bulgaria, 1026},
    LanguageId{QLocale::Hungarian, QLocale::AnyScript, QLocale::Hungary, 1038},
    LanguageId{QLocale::Romanian, QLocale::AnyScript, QLocale::Romania, 1048},
    LanguageId{QLocale::Greek, QLocale::AnyScript, QLocale::Greece, 1032},
    LanguageId{QLocale::Turkish, QLocale::AnyScript, QLocale::Turkey, 1055},
    LanguageId{QLocale::Lithuanian, QLocale::AnyScript, QLocale::Lithuania, 1063},
    LanguageId{QLocale::Latvian, QLocale::AnyScript, QLocale::Latvia, 1062},
    LanguageId{QLocale::Estonian, QLocale::AnyScript, QLocale::Estonia, 1061},
    LanguageId{QLocale::Finnish, QLocale::AnyScript, QLocale::Finland, 1035},
    LanguageId{QLocale::Swedish, QLocale::AnyScript, QLocale::Sweden, 1053},
    LanguageId{QLocale::Danish, QLocale::AnyScript, QLocale::Denmark, 1030},
    LanguageId{QLocale::NorwegianBokmal, QLocale::AnyScript, QLocale::Norway, 1044},
    LanguageId{QLocale::Hebrew, QLocale::AnyScript, QLocale::Israel, 1037},
    LanguageId{QLocale::Arabic, QLocale::AnyScript, QLocale::SaudiArabia, 1025},
    LanguageId{QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China, 2052},
    LanguageId{QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan, 1028},
    LanguageId{QLocale::Japanese, QLocale::AnyScript, QLocale::Japan, 1041},
    LanguageId{QLocale::Korean, QLocale::AnyScript, QLocale::SouthKorea, 1042},
};

// The result when no row fits: 0x1000 is 4096.
constexpr int customUnspecified = 0x1000;

} // namespace

bool isRussianInterfaceLanguage(int languageId)
{
    // The whole id is compared, so other sub-languages of a listed language fall out: Azerbaijani
    // in Latin script (1068) and both Uzbek ids (1091 and 2115) give false.
    switch (languageId) {
    case 1049: // Russian
    case 1058: // Ukrainian
    case 1059: // Belarusian
    case 1087: // Kazakh
    case 1067: // Armenian
    case 2092: // Azerbaijani, Cyrillic
    case 1088: // Kyrgyz
    case 1064: // Tajik
        return true;
    default:
        return false;
    }
}

int windowsLanguageId(const QLocale &locale)
{
    // Neither the C locale nor a locale with no language has a row; both count as US English.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return 1033;
    const bool anyRegion = locale.territory() == QLocale::AnyTerritory;
    // Rows are scanned in table order, so an exact territory match returns at once, while the
    // fallback keeps the first row of the language. Example: German with no territory meets 1031
    // first, keeps it, finds no row for AnyTerritory and returns 1031; German in Luxembourg
    // matches no territory and, having a region, returns 0x1000.
    int fallback = customUnspecified;
    for (const LanguageId &row : languageIds) {
        if (row.language != locale.language())
            continue;
        // A row for one script skips locales in another: Azerbaijani in Cyrillic script passes
        // over the Latin row (1068) and stops at 2092.
        if (row.script != QLocale::AnyScript && row.script != locale.script())
            continue;
        if (row.territory == locale.territory())
            return row.id;
        // Only a locale without a region falls back to its language's default; one with an
        // unlisted region gets 0x1000.
        if (anyRegion && fallback == customUnspecified)
            fallback = row.id;
    }
    return fallback;
}

int userLanguageId() { return windowsLanguageId(QLocale::system()); }

// Example: a system locale of Russian in Russia gives 1049 and so 1251; English in the United
// Kingdom gives 2057 and 1252, as does any locale that maps to 0x1000.
int userAnsiCodePage() { return isRussianInterfaceLanguage(userLanguageId()) ? 1251 : 1252; }

void useQtTranslations(bool russian)
{
    // One translator at a time, so that choosing the language again replaces it.
    static std::unique_ptr<QTranslator> installed;
    // Taken out of the application before it is destroyed, so that the application holds no
    // pointer to a deleted translator.
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // With false nothing replaces it, and Qt's texts go back to English.
    if (!russian)
        return;
    auto translator = std::make_unique<QTranslator>();
    // The translator is kept only when both loading and installing succeed; otherwise it is
    // destroyed on return and `installed` stays empty, so a later call has nothing to remove.
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        installed = std::move(translator);
}

} // namespace platform
