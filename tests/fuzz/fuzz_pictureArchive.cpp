// The picture package: the entries read before any damage, written as a new package, read
// back as the same names and bytes, with no damage.

#include "FuzzSupport.h"
#include "formats/PictureArchive.h"
#include "platform/Error.h"

#include <QFile>

namespace {

// Reads entries one at a time until next() gives none. If a platform::Error is thrown, whether
// while opening or at a later entry, the entries already appended are kept and the flag is set, so
// a damaged package still yields what came before the damage.
QList<TPictureEntry> readEntries(const QString &path, bool *damaged)
{
    QList<TPictureEntry> entries;
    *damaged = false;
    try {
        TPictureArchiveReader reader(path);
        while (auto entry = reader.next())
            entries.append(*entry);
    } catch (const platform::Error &) {
        *damaged = true;
    }
    return entries;
}

} // namespace

CORVINA_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputFile(QStringLiteral("graphics.dll"), data, size);
    bool damaged = false;
    const QList<TPictureEntry> entries = readEntries(path, &damaged);
    // Damage alone does not end the run: the entries read before it are still written and checked.
    // Only an input with no readable entry at all has nothing to write.
    if (entries.isEmpty())
        return 0;

    const QString writtenPath = fuzz::scratchFile(QStringLiteral("written.dll"));
    // The last run's output is removed so the writer never starts over an earlier package.
    QFile::remove(writtenPath);
    try {
        writePictureArchive(writtenPath, entries);
    } catch (const platform::Error &e) {
        fuzz::fail("the entries that were read can be written", e.message());
    }
    // The same flag is reused; readEntries clears it first, so it now tells only about the reread.
    const QList<TPictureEntry> again = readEntries(writtenPath, &damaged);
    fuzz::expect(!damaged, "what the writer wrote reads without damage");
    // fail aborts, so the loop below never indexes past the end of again.
    fuzz::expect(again.size() == entries.size(), "written back, every entry reads",
                 QStringLiteral("%1 of %2").arg(again.size()).arg(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        fuzz::expect(again[i].name == entries[i].name, "an entry keeps its name", entries[i].name);
        fuzz::expect(again[i].data == entries[i].data, "an entry keeps its bytes", entries[i].name);
    }
    return 0;
}
