// Edit masks: the first line of the input is a mask, the rest a text. Any mask parses; a text
// the program reads from what the edit shows, shown again, reads the same, and shows the same.

#include "FuzzSupport.h"
#include "formats/EditMask.h"

CORVINA_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [maskText, text] = fuzz::splitFirstLine(data, size);

    const formats::TEditMask mask = formats::parseEditMask(maskText);
    fuzz::expect(mask.isEmpty() == mask.positions.isEmpty(),
                 "a mask has character positions exactly when it is not empty", maskText);

    const QString shown = formats::maskedDisplayText(mask, text);
    if (!mask.isEmpty())
        fuzz::expect(shown.size() == mask.positions.size(), "the edit shows one character a position",
                     maskText);
    const QString read = formats::maskedText(mask, shown);
    const QString shownAgain = formats::maskedDisplayText(mask, read);
    fuzz::expect(formats::maskedText(mask, shownAgain) == read,
                 "a text read from the edit, shown again, reads the same",
                 maskText + QLatin1Char('\n') + read);
    if (!read.isEmpty())
        fuzz::expect(shownAgain == shown, "a text read from the edit shows as it was shown",
                     maskText + QLatin1Char('\n') + shown + QLatin1Char('\n') + shownAgain);
    // What the edit shows for what the user typed over the blanks reads without failing.
    formats::maskedText(mask, text);
    return 0;
}
