/*
 * Writes factory packs and user folders into a temporary folder, runs the library scan over them
 * and checks what reaches the catalog: entries, slots, loaded tables and diagnostics. Each test
 * builds its own ScanFixture, puts its files under root and then scans, so a change on disk shows
 * up only after another scan. Factory results are read back through byStableId, while user
 * wavetables go through a separate scan call and are read back by slot. Two index bases meet here:
 * an entry's slot counts from 1, with 0 meaning no slot, while the slot table is read at slot - 1.
 */
#include <gtest/gtest.h>

#include "processor/assets/WavetableFixtures.h"
#include "processor/assets/WavetableLibraryScan.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <map>

namespace
{
using Catalog = ORLUNE::WavetableCatalog;
using Entry = Catalog::Entry;
using orlune::test::writeText;
using orlune::test::writeWavetableWav;

// One catalog with its lock, slot table and temporary folder. Nothing is scanned on construction,
// so a test can lay out its files first and can scan the same catalog several times to check what
// survives.
struct ScanFixture
{
    ScanFixture()
    {
        // The single built-in table takes slot 1, so the first file-backed entry gets slot 2. It
        // is also the table at index 0 that a detached slot falls back to.
        auto basic = std::make_shared<WavetableSet>();
        basic->name = "Basic Shapes";
        catalog.registerBuiltInTables ({basic});
    }

    void scan() { ORLUNE::WavetableLibraryScan::scanNativeFactoryManifests (catalog, root.get()); }

    // Keeps NativeFactory entries only, which leaves the built-in table out of the counts. If two
    // entries shared an id, the later one would replace the earlier, so a duplicate id cannot be
    // seen through this map; SurvivesDamagedManifests looks for those in the catalog itself.
    std::map<juce::String, Entry> byStableId() const
    {
        std::map<juce::String, Entry> entries;
        for (const auto& e : catalog.getSortedEntries())
            if (e.kind == Catalog::NativeFactory)
                entries[e.stableId] = e;
        return entries;
    }

    orlune::test::TempFolder root;
    juce::CriticalSection setsMutex;
    ORLUNE::RealtimeWavetableSlots slots;
    // Must stay below setsMutex and slots: members are constructed in declaration order, and the
    // catalog is built from both.
    Catalog catalog{setsMutex, slots};
};
} // namespace

TEST (WavetableLibraryScan, ManifestItemsAndDiscoveredFilesBecomeFactoryEntries)
{
    ScanFixture f;
    const auto pack = f.root / "Vendor/Pads";
    for (const char* wav : {"Warm/Soft.wav", "Bright.wav", "Leads/Lead.wav", "Other.wav", "A/B/z.wav", "y.wav",
                            "Deep/A/B/x.wav"})
        writeWavetableWav (pack.getChildFile (wav));
    // Sits one level above the pack and really exists, so the two items that point to it are
    // refused for where it lies and not because it is absent. "Warm/../../outside.wav" goes into
    // Warm, back to the pack and then up to Vendor, ending at the same file.
    writeWavetableWav (f.root / "Vendor/outside.wav");
    // Covers one rule per item. In the raw string "Leads\\Lead.wav" is JSON for a single
    // backslash, which has to end up as the path Leads/Lead.wav. The last two elements are not
    // objects; they add neither an entry nor a diagnostic.
    const auto manifest = writeText (pack.getChildFile ("manifest.json"), R"({
        "packId": "  pads  ", "version": 2,
        "items": [
            {"file": "./Warm/Soft.wav"},
            {"file": "Bright.WAV"},
            {"id": "lead1", "name": " Lead One ", "file": "Leads\\Lead.wav",
             "categoryPath": ["Factory", "native factory", " Leads ", " "], "version": ""},
            {"name": "Placeholder pad", "file": "Other.wav"},
            {"file": "  "},
            {"file": "../outside.wav"},
            {"file": "Warm/../../outside.wav"},
            {"categoryPath": [], "file": "Deep/A/B/x.wav"},
            {"category": ["Solo"], "file": "y.wav"},
            {"file": "Missing/Gone.wav"},
            42, [{"file": "y.wav"}]
        ]})");
    f.scan();

    const auto path = manifest.getFullPathName();
    // The comparison is exact, so the messages must come in manifest order. Missing/Gone.wav gets
    // no message: an absent file inside the pack is recorded as a missing entry instead.
    EXPECT_EQ (f.catalog.getDiagnostics(),
               juce::StringArray ("Skipping Native Factory scaffold placeholder item in: " + path,
                                  "Skipping Native Factory manifest item without file path in: " + path,
                                  "Skipping Native Factory manifest item whose file lies outside its pack folder "
                                  "(../outside.wav) in: " + path,
                                  "Skipping Native Factory manifest item whose file lies outside its pack folder "
                                  "(Warm/../../outside.wav) in: " + path));

    struct Expected
    {
        const char* stableId;
        const char* name;
        const char* category;
        const char* file; // relative to the pack
        const char* version;
        bool missing;
    };
    // An item without an id gets one from its path, and one without a version takes the pack's 2,
    // while an explicit empty version stays empty. Without a category the folder is used:
    // Warm/Soft.wav gives Warm, and a file at the pack's top gives Uncategorised. An empty
    // categoryPath also gives Uncategorised, even for Deep/A/B/x.wav. Lead One already names both
    // leading levels, so they are not added again, and its blank level is dropped. Other.wav
    // appears although its placeholder item was skipped, because discovery then finds the file;
    // A/B/z.wav is found the same way.
    const Expected expected[] = {
        {"native:pads:file:Warm/Soft.wav", "Soft", "Factory/Native Factory/Warm", "Warm/Soft.wav", "2", false},
        // The item's letter case differs from the file's: it finds the file, which is not
        // discovered a second time.
        {"native:pads:file:Bright.wav", "Bright", "Factory/Native Factory/Uncategorised", "Bright.wav", "2", false},
        {"native:pads:lead1", "Lead One", "Factory/native factory/Leads", "Leads/Lead.wav", "", false},
        {"native:pads:file:Other.wav", "Other", "Factory/Native Factory/Uncategorised", "Other.wav", "2", false},
        {"native:pads:file:Deep/A/B/x.wav", "x", "Factory/Native Factory/Uncategorised", "Deep/A/B/x.wav", "2",
         false},
        {"native:pads:file:y.wav", "y", "Factory/Native Factory/Solo", "y.wav", "2", false},
        {"native:pads:file:Missing/Gone.wav", "Gone", "Factory/Native Factory/Missing", "Missing/Gone.wav", "2",
         true},
        {"native:pads:file:A/B/z.wav", "z", "Factory/Native Factory/A/B", "A/B/z.wav", "2", false},
    };
    const auto entries = f.byStableId();
    // Catches entries that should not exist, which the loop below would not notice: seven files in
    // the pack plus the missing one make eight.
    EXPECT_EQ (entries.size(), std::size (expected));
    for (const auto& e : expected)
    {
        const auto found = entries.find (e.stableId);
        // Has to stop the test here, since the next line dereferences the iterator.
        ASSERT_NE (found, entries.end()) << e.stableId;
        const auto& entry = found->second;
        EXPECT_EQ (entry.name, e.name) << e.stableId;
        EXPECT_EQ (entry.categoryPath.joinIntoString ("/"), e.category) << e.stableId;
        EXPECT_EQ (entry.file, pack.getChildFile (e.file)) << e.stableId;
        EXPECT_EQ (entry.sourceVersion, e.version) << e.stableId;
        EXPECT_EQ (entry.missing, e.missing) << e.stableId;
        // A missing item is listed but holds no slot; an entry whose file exists must have one.
        EXPECT_EQ (entry.slot > 0, !e.missing) << e.stableId;
    }
}

TEST (WavetableLibraryScan, RefusedManifestsAreReportedAndPartlySkipped)
{
    ScanFixture f;
    const auto broken = writeText (f.root / "Broken/manifest.json", "{ not json");
    const auto array = writeText (f.root / "Array/manifest.json", "[1, 2]");
    const auto anonymous = writeText (f.root / "Anonymous/manifest.json", R"({"items": []})");
    // A pack without a packId is not searched for files either, so this valid WAV must not become
    // an entry.
    writeWavetableWav (f.root / "Anonymous/Unseen.wav");
    // Here items is an object instead of an array. That is reported but not fatal: the pack has an
    // id, so its files are still discovered.
    const auto bare = writeText (f.root / "Bare/manifest.json", R"({"packId": " bare ", "items": {}})");
    // Deep enough to overflow a recursive parser's stack: refused like any broken manifest.
    const auto deep = writeText (f.root / "Deep/manifest.json",
                                 R"({"packId": "deep", "items": )" + juce::String::repeatedString ("[", 200000));
    // As in Anonymous, a refused manifest must keep the WAV beside it out of the catalog.
    writeWavetableWav (f.root / "Deep/Unseen.wav");
    writeWavetableWav (f.root / "Bare/Sub/Seen.wav");
    f.scan();

    juce::StringArray expected ("Invalid Native Factory manifest JSON: " + broken.getFullPathName(),
                                "Invalid Native Factory manifest JSON: " + array.getFullPathName(),
                                "Invalid Native Factory manifest JSON: " + deep.getFullPathName(),
                                "Native Factory manifest missing packId: " + anonymous.getFullPathName(),
                                "Native Factory manifest has no items array; auto-discovering WAV files in: " +
                                    bare.getFullPathName());
    // Both lists are sorted because the order in which the packs are visited is not part of what
    // is tested.
    auto lines = f.catalog.getDiagnostics();
    lines.sort (false);
    expected.sort (false);
    EXPECT_EQ (lines.joinIntoString ("\n"), expected.joinIntoString ("\n"));

    const auto entries = f.byStableId();
    // Exactly one entry must exist before begin() is dereferenced. Of the three WAVs written, only
    // the one in Bare may get through.
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries.begin()->first, "native:bare:file:Sub/Seen.wav");
    EXPECT_EQ (entries.begin()->second.categoryPath.joinIntoString ("/"), "Factory/Native Factory/Sub");
}

// A manifest written where file names ignore letter case names its WAV in other letters; the
// item still finds the file, and the file is not found a second time.
TEST (WavetableLibraryScan, AnItemNamedInOtherLettersFindsItsWav)
{
    ScanFixture f;
    const auto wav = writeWavetableWav (f.root / "P/Sub/Warm Pad.wav");
    // Both the folder and the file name differ in letter case from the disk. On a file system that
    // tells case apart, opening this path directly would fail, so the scan has to match the names
    // itself.
    writeText (f.root / "P/manifest.json", R"({"packId": "p", "items": [{"file": "sub/WARM PAD.WAV"}]})");
    f.scan();

    const auto entries = f.byStableId();
    ASSERT_EQ (entries.size(), 1u);
    // The id uses the spelling on disk, not the manifest's, and so equals the id that discovery
    // would give the file. That is what keeps the file from appearing twice.
    EXPECT_EQ (entries.begin()->first, "native:p:file:Sub/Warm Pad.wav");
    EXPECT_EQ (entries.begin()->second.file, wav);
    EXPECT_FALSE (entries.begin()->second.missing);
    EXPECT_EQ (entries.begin()->second.name, "Warm Pad");
}

TEST (WavetableLibraryScan, NestedPacksAreScannedByBothManifests)
{
    ScanFixture f;
    writeText (f.root / "Outer/manifest.json", R"({"packId": "outer"})");
    // An empty items array still leaves discovery on, as does the absent one in the outer
    // manifest.
    writeText (f.root / "Outer/Inner/manifest.json", R"({"packId": "inner", "items": []})");
    writeWavetableWav (f.root / "Outer/Inner/Deep.wav");
    f.scan();

    const auto entries = f.byStableId();
    // One WAV gives two entries because the id joins the pack's id with the path relative to that
    // pack: Inner/Deep.wav seen from outer, Deep.wav seen from inner.
    EXPECT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries.count ("native:outer:file:Inner/Deep.wav"), 1u);
    EXPECT_EQ (entries.count ("native:inner:file:Deep.wav"), 1u);
}

// Only manifest items are refreshed when their file has gone; a discovered file that
// disappears keeps its slot and its loaded table until something refreshes it.
TEST (WavetableLibraryScan, RescanDetachesDeletedItemsOnly)
{
    ScanFixture f;
    const auto named = writeWavetableWav (f.root / "P/Named.wav");
    const auto found = writeWavetableWav (f.root / "P/Found.wav");
    writeText (f.root / "P/manifest.json", R"({"packId": "p", "items": [{"id": "n", "file": "Named.wav"},
                                                {"name": "Dummy", "file": "Named.wav"}]})");
    f.scan();
    const auto before = f.byStableId();
    const int namedSlot = before.at ("native:p:n").slot;
    const int foundSlot = before.at ("native:p:file:Found.wav").slot;
    // Both tables are loaded before the files go, so that the second scan has something to detach
    // or to keep.
    ASSERT_TRUE (f.catalog.ensureEntryLoaded (namedSlot));
    ASSERT_TRUE (f.catalog.ensureEntryLoaded (foundSlot));
    const auto foundTable = f.slots.getWavetableSet (foundSlot - 1);

    named.deleteFile();
    found.deleteFile();
    f.scan();
    const auto after = f.byStableId();
    EXPECT_EQ (after.at ("native:p:n").slot, 0);
    EXPECT_TRUE (after.at ("native:p:n").missing);
    // The detached slot now gives the same table as index 0, so whoever still reads that slot gets
    // the built-in shapes instead of a null set.
    EXPECT_EQ (f.slots.getWavetableSet (namedSlot - 1), f.slots.getWavetableSet (0));
    EXPECT_EQ (after.at ("native:p:file:Found.wav").slot, foundSlot);
    EXPECT_EQ (f.slots.getWavetableSet (foundSlot - 1), foundTable);
}

TEST (WavetableLibraryScan, MissingPlaceholderEntriesAreDroppedAtTheNextScan)
{
    ScanFixture f;
    // Starts from a user entry for a file that was never written, then changes its id and kind so
    // that it looks like a factory placeholder left in the catalog.
    auto stale = ORLUNE::WavetableLibraryScan::makeUserWavetableEntry (f.root / "gone/Dummy Pad.wav");
    stale.stableId = "native:old:dummy";
    stale.kind = Catalog::NativeFactory;
    f.catalog.addOrRefreshFileBackedEntry (stale);
    // Shows that the entry was accepted, so its absence below is the work of the scan.
    ASSERT_EQ (f.byStableId().count ("native:old:dummy"), 1u);

    f.scan();
    EXPECT_EQ (f.byStableId().count ("native:old:dummy"), 0u);
}

// Slots follow the order in which the file system lists the folder, whatever it is.
TEST (WavetableLibraryScan, UserWavetablesTakeSlotsInDirectoryOrder)
{
    ScanFixture f;
    for (const char* name : {"m.wav", "b.wav", "z.wav", "a.wav", "k.wav"})
        writeWavetableWav (f.root / name);
    // Neither the WAV in the subfolder nor the text file may be picked up: the user scan stays at
    // the top level, like the directory_iterator it is compared with.
    writeWavetableWav (f.root / "Sub/nested.wav");
    writeText (f.root / "notes.txt", "-");

    const auto files = ORLUNE::WavetableLibraryScan::scanUserWavetables (f.catalog, f.root.get());

    std::vector<juce::File> listed;
    for (const auto& item : std::filesystem::directory_iterator (f.root.get().getFullPathName().toStdString()))
        if (item.path().extension() == ".wav")
            listed.emplace_back (juce::String (item.path().string()));
    // Stops on a mismatch, because the loop below ties each position in the list to a slot number.
    ASSERT_EQ (files, listed);
    for (size_t k = 0; k < listed.size(); ++k)
    {
        // Slot 1 belongs to the built-in table, so the five files take slots 2 to 6.
        const auto entry = f.catalog.getEntryForSlot (2 + (int)k);
        EXPECT_EQ (entry.file, listed[k]);
        EXPECT_EQ (entry.stableId, "user:wavetable:" + listed[k].getFullPathName());
        EXPECT_EQ (entry.categoryPath.joinIntoString ("/"), "User/Wavetables");
        EXPECT_EQ (entry.kind, Catalog::UserWavetable);
    }

    // A user file deleted since keeps its slot and its loaded table at the next scan.
    const int goneSlot = 2;
    ASSERT_TRUE (f.catalog.ensureEntryLoaded (goneSlot));
    const auto goneTable = f.slots.getWavetableSet (goneSlot - 1);
    ASSERT_NE (goneTable, nullptr);
    // The first listed file is the one in slot 2, the slot loaded just above.
    listed.front().deleteFile();
    ORLUNE::WavetableLibraryScan::scanUserWavetables (f.catalog, f.root.get());
    EXPECT_EQ (f.catalog.getEntryForSlot (goneSlot).file, listed.front());
    EXPECT_EQ (f.slots.getWavetableSet (goneSlot - 1), goneTable);
}

// Damaged manifests never crash the scan, and the catalog keeps one entry per stable id
// with every slot backed by a set.
TEST (WavetableLibraryScan, SurvivesDamagedManifests)
{
    ScanFixture f;
    writeWavetableWav (f.root / "P/Sub/a.wav");
    writeWavetableWav (f.root / "P/b.wav");
    const juce::String original = R"({"packId": "p", "version": "1", "items": [
        {"id": "x", "name": "X", "file": "Sub/a.wav", "categoryPath": ["A", ["B"], {"c": 1}]},
        {"file": "b.wav", "category": "Solo", "version": 3}, {"file": "../../b.wav"}]})";

    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    juce::Random random (20240611);
    for (int round = 0; round < 300; ++round)
    {
        // Copied afresh each round, so damage does not add up in the text. The catalog is kept,
        // though, and entries from all the rounds pile up in it for the final check.
        juce::MemoryBlock bytes (original.toRawUTF8(), original.getNumBytesAsUTF8());
        // Overwrites one to six bytes with arbitrary values, zero and invalid UTF-8 included; two
        // writes may hit the same position.
        for (int k = 1 + random.nextInt (6); k > 0; --k)
            bytes[(size_t)random.nextInt ((int)bytes.getSize())] = (char)random.nextInt (256);
        (f.root / "P/manifest.json").replaceWithData (bytes.getData(), bytes.getSize());
        f.scan();
    }

    juce::StringArray ids;
    for (const auto& e : f.catalog.getSortedEntries())
    {
        EXPECT_FALSE (ids.contains (e.stableId)) << e.stableId;
        ids.add (e.stableId);
        // Entries without a slot, such as items whose damaged path names no file, have no set to
        // check.
        if (e.slot > 0)
        {
            EXPECT_NE (f.catalog.getSet (e.slot), nullptr);
        }
    }
}
