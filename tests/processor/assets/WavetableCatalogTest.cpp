/*
 * Follows catalog entries through their life: registration, lazy load, refresh, loss of the file
 * and its return. The catalog's own sets and the realtime slots have to stay in step, so the tests
 * look at both and expect slot 1's table wherever a file-backed entry has nothing loaded. WAV
 * files are really written, changed and deleted in a temporary folder, because a refresh judges an
 * entry by what is on disk. Further tests cover a full slot table, the order of the listing and
 * the ids and groups of the built-in tables.
 */
#include <gtest/gtest.h>

#include "processor/assets/WavetableCatalog.h"
#include "processor/assets/WavetableLibraryScan.h"
#include "support/TempFolder.h"
#include "processor/assets/WavetableFixtures.h"

namespace
{
using Catalog = ORLUNE::WavetableCatalog;
using Entry = Catalog::Entry;

// A catalog whose first `builtIns` slots hold named, frameless stand-ins for the bank.
struct CatalogFixture
{
    // Sets without frames are enough, as the tests tell the built-in tables apart by pointer.
    explicit CatalogFixture (int builtIns = 34)
    {
        std::vector<std::shared_ptr<WavetableSet>> bank;
        for (int slot = 1; slot <= builtIns; ++slot)
        {
            auto set = std::make_shared<WavetableSet>();
            set->name = "Table " + std::to_string (slot);
            bank.push_back (set);
        }
        catalog.registerBuiltInTables (bank);
    }

    // Realtime slots are indexed from 0, catalog slots from 1, hence the shift; index 0 is slot 1,
    // the fallback.
    std::shared_ptr<const WavetableSet> realtime (int slot) const { return slots.getWavetableSet (slot - 1); }
    std::shared_ptr<const WavetableSet> fallback() const { return slots.getWavetableSet (0); }

    // Searches the listing, since getEntryForSlot() cannot find an entry whose slot is 0.
    std::vector<Entry> entriesWithId (const juce::String& stableId) const
    {
        std::vector<Entry> found;
        for (const auto& e : catalog.getSortedEntries())
            if (e.stableId == stableId)
                found.push_back (e);
        return found;
    }

    juce::CriticalSection setsMutex;
    ORLUNE::RealtimeWavetableSlots slots;
    // Built from the mutex and the slots, so it must be declared after them.
    Catalog catalog{setsMutex, slots};
};

Entry userEntry (const juce::File& file)
{
    return ORLUNE::WavetableLibraryScan::makeUserWavetableEntry (file);
}
} // namespace

TEST (WavetableCatalog, FileBackedEntryMovesThroughItsStates)
{
    CatalogFixture f;
    orlune::test::TempFolder folder;
    const auto wav = orlune::test::writeWavetableWav (folder / "Pad.wav", 2);
    const auto entry = userEntry (wav);

    // Cataloged: a slot after the bank, a placeholder set, the fallback in realtime.
    ASSERT_EQ (f.catalog.addOrRefreshFileBackedEntry (entry), 35);
    auto stored = f.catalog.getEntryForSlot (35);
    EXPECT_FALSE (stored.loaded);
    EXPECT_TRUE (stored.available);
    EXPECT_EQ (stored.sourceSignature, Catalog::makeSourceSignature (entry));
    EXPECT_EQ (f.catalog.getSet (35)->name, "Pad");
    EXPECT_TRUE (f.catalog.getSet (35)->frames.empty());
    EXPECT_EQ (f.realtime (35), f.fallback());

    // Resident after the lazy load.
    ASSERT_TRUE (f.catalog.ensureEntryLoaded (35));
    // Holding this pointer keeps the table alive, so the later comparison cannot match a new table
    // that was given the same address.
    const auto resident = f.realtime (35);
    ASSERT_NE (resident, f.fallback());
    EXPECT_EQ (resident->frames.size(), 2u);
    EXPECT_TRUE (f.catalog.getEntryForSlot (35).loaded);

    // An unchanged refresh keeps the table; a changed file shows the fallback until reloaded.
    EXPECT_EQ (f.catalog.addOrRefreshFileBackedEntry (entry), 35);
    EXPECT_EQ (f.realtime (35), resident);
    // Same path, now three frames. entry is passed again just as it was, so the refresh itself has
    // to notice that the file has changed.
    orlune::test::writeWavetableWav (wav, 3);
    EXPECT_EQ (f.catalog.addOrRefreshFileBackedEntry (entry), 35);
    EXPECT_EQ (f.realtime (35), f.fallback());
    EXPECT_FALSE (f.catalog.getEntryForSlot (35).loaded);
    ASSERT_TRUE (f.catalog.ensureEntryLoaded (35));
    EXPECT_EQ (f.realtime (35)->frames.size(), 3u);

    // Deleted: the refresh detaches it, returns the old slot, which plays the fallback.
    wav.deleteFile();
    // The refresh that finds the file gone still returns 35, the slot the entry has just lost; the
    // later ones return 0, as there is no slot left to report.
    EXPECT_EQ (f.catalog.addOrRefreshFileBackedEntry (entry), 35);
    EXPECT_EQ (f.realtime (35), f.fallback());
    EXPECT_EQ (f.catalog.getEntryForSlot (35).stableId, juce::String());
    EXPECT_FALSE (f.catalog.ensureEntryLoaded (35));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (f.catalog.addOrRefreshFileBackedEntry (entry), 0);
    auto detached = f.entriesWithId (entry.stableId);
    // Repeated refreshes keep the one detached entry rather than adding another.
    ASSERT_EQ (detached.size(), 1u);
    EXPECT_EQ (detached[0].slot, 0);
    EXPECT_TRUE (detached[0].missing);
    EXPECT_FALSE (detached[0].available);
    EXPECT_EQ (detached[0].unslottedSequence, Catalog::kFirstUnslottedSequence);

    // Back again: a new slot; slots are never reused.
    orlune::test::writeWavetableWav (wav, 2);
    // The new slot raises the number of sets to 36, while 35 stays behind, empty. The detached
    // entry is replaced, not kept beside the new one.
    EXPECT_EQ (f.catalog.addOrRefreshFileBackedEntry (entry), 36);
    EXPECT_EQ (f.entriesWithId (entry.stableId).size(), 1u);
    EXPECT_EQ (f.catalog.getNumSets(), 36);
}

TEST (WavetableCatalog, PackVersionIsPartOfTheSignature)
{
    CatalogFixture f;
    orlune::test::TempFolder folder;
    auto entry = userEntry (orlune::test::writeWavetableWav (folder / "A.wav"));
    entry.kind = Catalog::NativeFactory;
    entry.sourceVersion = "1.0";
    const int slot = f.catalog.addOrRefreshFileBackedEntry (entry);
    ASSERT_TRUE (f.catalog.ensureEntryLoaded (slot));

    // The file on disk is untouched: the manifest version alone changes the signature and so
    // unloads the table, while the entry keeps its slot.
    entry.sourceVersion = "1.1";
    EXPECT_TRUE (Catalog::makeSourceSignature (entry).endsWith ("|manifest=1.1"));
    EXPECT_EQ (f.catalog.addOrRefreshFileBackedEntry (entry), slot);
    EXPECT_FALSE (f.catalog.getEntryForSlot (slot).loaded);
    EXPECT_EQ (f.realtime (slot), f.fallback());
}

TEST (WavetableCatalog, LazyLoadFailuresKeepTheFallback)
{
    CatalogFixture f;
    orlune::test::TempFolder folder;

    // The file went away without a refresh: the entry keeps its slot but is marked missing.
    const auto gone = orlune::test::writeWavetableWav (folder / "Gone.wav");
    const int goneSlot = f.catalog.addOrRefreshFileBackedEntry (userEntry (gone));
    gone.deleteFile();
    // Here the load discovers the loss, not a refresh. The entry can still be found under its
    // slot, yet it already has a sequence number for unslotted entries. A file that is gone adds
    // no diagnostic line, unlike the unreadable ones below.
    EXPECT_FALSE (f.catalog.ensureEntryLoaded (goneSlot));
    const auto missing = f.catalog.getEntryForSlot (goneSlot);
    EXPECT_TRUE (missing.missing);
    EXPECT_FALSE (missing.available);
    EXPECT_EQ (missing.unslottedSequence, Catalog::kFirstUnslottedSequence);
    EXPECT_TRUE (f.catalog.getDiagnostics().isEmpty());

    // A malformed WAV is reported with its path and reason and stays cataloged for a retry.
    const auto broken = orlune::test::writeText (folder / "Broken.wav", "not audio at all");
    // Zero frames: readable as audio but shorter than 2048 samples, so it fails for another reason
    // than Broken.wav.
    const auto shortFile = orlune::test::writeWavetableWav (folder / "Short.wav", 0);
    for (const auto& file : {broken, shortFile})
    {
        const int slot = f.catalog.addOrRefreshFileBackedEntry (userEntry (file));
        EXPECT_FALSE (f.catalog.ensureEntryLoaded (slot));
        const auto entry = f.catalog.getEntryForSlot (slot);
        // Available and not missing, since the file does exist; only loaded tells that there is no
        // table yet.
        EXPECT_TRUE (entry.available);
        EXPECT_FALSE (entry.missing);
        EXPECT_FALSE (entry.loaded);
        EXPECT_EQ (f.realtime (slot), f.fallback());
    }
    const auto lines = f.catalog.getDiagnostics();
    ASSERT_EQ (lines.size(), 2);
    EXPECT_EQ (lines[0], "Could not read wavetable " + broken.getFullPathName() + ": not a readable audio file");
    EXPECT_EQ (lines[1], "Could not read wavetable " + shortFile.getFullPathName() + ": fewer than 2048 samples");

    // No entry, slot 0 and below: nothing to load.
    for (const int slot : {0, -1, 4000})
        EXPECT_FALSE (f.catalog.ensureEntryLoaded (slot)) << slot;
    EXPECT_TRUE (f.catalog.ensureEntryLoaded (1)); // built-in: already resident
}

TEST (WavetableCatalog, FullSlotTableLeavesNewFilesSlotless)
{
    // Leaves one free slot: Last takes 4096 and Extra finds none.
    CatalogFixture f (Catalog::kMaxSlots - 1);
    orlune::test::TempFolder folder;
    const auto last = userEntry (orlune::test::writeWavetableWav (folder / "Last.wav"));
    const auto extra = userEntry (orlune::test::writeWavetableWav (folder / "Extra.wav"));
    EXPECT_EQ (f.catalog.addOrRefreshFileBackedEntry (last), 4096);
    EXPECT_EQ (f.catalog.addOrRefreshFileBackedEntry (extra), 0);

    EXPECT_EQ (f.catalog.getDiagnostics(),
               juce::StringArray ("Wavetable slot capacity reached while registering Extra"));
    const auto sorted = f.catalog.getSortedEntries();
    ASSERT_GE (sorted.size(), 2u);
    EXPECT_EQ (sorted.back().stableId, extra.stableId);
    EXPECT_EQ (sorted.back().slot, 0);
    // Marked missing for want of a slot, although its file exists. Such an entry sorts behind all
    // slots, 4096 included.
    EXPECT_TRUE (sorted.back().missing);
    EXPECT_EQ (sorted[sorted.size() - 2].slot, 4096);
}

TEST (WavetableCatalog, ListingFollowsKindPathAndSlotOrder)
{
    CatalogFixture f (2);
    orlune::test::TempFolder folder;

    // Slots are handed out Zeta first, so Zeta lists before Alpha.
    auto zeta = userEntry (orlune::test::writeWavetableWav (folder / "Zeta.wav"));
    auto alpha = userEntry (orlune::test::writeWavetableWav (folder / "Alpha.wav"));
    zeta.categoryPath = juce::StringArray ("A", "B");
    alpha.categoryPath = juce::StringArray ("A/B"); // joins to the same text
    // Registered last and with a path that sorts after A, yet listed before the user tables: the
    // kind outranks both path and slot.
    auto factory = userEntry (orlune::test::writeWavetableWav (folder / "Factory.wav"));
    factory.kind = Catalog::NativeFactory;
    factory.categoryPath = juce::StringArray ("Z");
    // Never written to disk. It is registered first and shares Zeta's path, and is still listed
    // last.
    auto missing = userEntry (folder / "Missing.wav");
    missing.categoryPath = juce::StringArray ("A", "B");

    for (const auto& e : {missing, zeta, alpha, factory})
        f.catalog.addOrRefreshFileBackedEntry (e);
    EXPECT_EQ (f.catalog.addOrRefreshFileBackedEntry (Entry{}), 0); // no stable id

    juce::StringArray order;
    for (const auto& e : f.catalog.getSortedEntries())
        order.add (e.name);
    EXPECT_EQ (order.joinIntoString (","), "Table 1,Table 2,Factory,Zeta,Alpha,Missing");

    // An unknown slot gives a default entry whose available flag is true, so look at slot or
    // stableId, not at available, to learn whether an entry exists.
    for (const int slot : {0, -3, 99})
    {
        const auto none = f.catalog.getEntryForSlot (slot);
        EXPECT_EQ (none.slot, 0);
        EXPECT_TRUE (none.stableId.isEmpty());
        EXPECT_TRUE (none.available);
        EXPECT_FALSE (none.loaded || none.missing || none.builtIn);
        EXPECT_TRUE (f.catalog.getStableIdForSlot (slot).isEmpty());
    }
}

TEST (WavetableCatalog, BuiltInEntriesCarryTheirIdsAndGroups)
{
    struct Case
    {
        int slot;
        const char* stableId;
        const char* path;
        int kind;
    };
    // The rows take both ends of the last group, 25 and 34, and at least one slot of each other
    // group listed. Slot 1 has an id of its own; the others carry the slot number padded to two
    // digits, as in slot_02.
    const Case cases[] = {
        {1, "orlune.basic.shapes", "Basic", Catalog::BuiltInBasic},
        {2, "orlune.factory.procedural.slot_02", "Factory/Procedural/Classic / Analog", Catalog::BuiltInProcedural},
        {3, "orlune.factory.procedural.slot_03", "Factory/Procedural/Digital / FM", Catalog::BuiltInProcedural},
        {4, "orlune.factory.procedural.slot_04", "Factory/Procedural/Organic / Vocal", Catalog::BuiltInProcedural},
        {11, "orlune.factory.procedural.slot_11", "Factory/Procedural/Spectral / Motion", Catalog::BuiltInProcedural},
        {22, "orlune.factory.procedural.slot_22", "Factory/Procedural/Organic / Vocal", Catalog::BuiltInProcedural},
        {24, "orlune.factory.procedural.slot_24", "Factory/Procedural/Classic / Analog", Catalog::BuiltInProcedural},
        {25, "orlune.factory.procedural.slot_25", "Factory/Procedural/Frontier Suite", Catalog::BuiltInProcedural},
        {34, "orlune.factory.procedural.slot_34", "Factory/Procedural/Frontier Suite", Catalog::BuiltInProcedural},
    };

    CatalogFixture f;
    for (const auto& c : cases)
    {
        const auto entry = f.catalog.getEntryForSlot (c.slot);
        EXPECT_EQ (entry.stableId, c.stableId);
        // Compared as joined text. Group names such as Classic / Analog contain a slash
        // themselves, so this does not show where one level ends.
        EXPECT_EQ (entry.categoryPath.joinIntoString ("/"), c.path) << c.slot;
        EXPECT_EQ (entry.kind, c.kind);
        EXPECT_EQ (entry.name, "Table " + juce::String (c.slot));
        EXPECT_TRUE (entry.builtIn && entry.loaded && entry.available && !entry.missing);
        EXPECT_TRUE (entry.file == juce::File() && entry.sourceSignature.isEmpty());
        // Registration alone publishes the table: built-in slots need no ensureEntryLoaded() call
        // before they can play.
        EXPECT_EQ (f.realtime (c.slot), f.catalog.getSet (c.slot));
    }
}
