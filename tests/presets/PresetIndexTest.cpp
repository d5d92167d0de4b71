/*
 * Runs PresetIndex over real folders in a temporary library and checks the entries it merges.
 * Scans and rescans finish asynchronously: a test starts one, pumps the message loop until
 * ChangeCounter has seen the change message, and only then reads getEntries. The tests cover the
 * order of the merged entries, which files are read again, what happens when rescans overlap or
 * the index is destroyed during a scan, and which pack folders are accepted.
 */
#include "presets/PresetIndex.h"

#include "presets/PresetFixtures.h"
#include "presets/PresetStorage.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>


namespace
{
using orlune::PresetIndex;
using orlune::PresetInfo;
using orlune::PresetSourceType;
using orlune::test::TempFolder;
using orlune::test::writeStateFile;

// Counts the index's change messages.
struct ChangeCounter : juce::ChangeListener
{
    // The counter registers itself for its whole lifetime. It must be declared after the index, so
    // that it is destroyed first and can still unregister.
    explicit ChangeCounter (PresetIndex& i) : index (i) { index.addChangeListener (this); }
    ~ChangeCounter() override { index.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    // `expected` is the total since the counter was made, not the number of further changes. That
    // is why the tests wait for 1, then 2, then 3.
    bool waitForChanges (int expected) { return orlune::test::pumpMessagesUntil ([&] { return count >= expected; }); }

    PresetIndex& index;
    int count = 0;
};

// A library with factory, user and two packs, plus the files that must not be found
// or must be flagged.
struct Library
{
    Library()
    {
        writeStateFile (root / "FactoryPresets/Factory Lead.orlpreset");
        writeStateFile (root / "Presets/User Pad.orlpreset");
        // Two PARAM children share the id "A", so the file parses but must be flagged.
        writeStateFile (root / "Presets/Dupes.orlpreset", orlune::test::makeState ({ "A", "A" }));
        (root / "Presets/Broken.orlpreset").replaceWithText ("<PARAMS_V2 <<");
        // This one lies a folder deeper than the scan looks, so it must not turn up.
        writeStateFile (root / "Presets/Nested/Deep.orlpreset");
        writeStateFile (root / "Packs/Alpha/Alpha One.orlpreset");
        writeStateFile (root / "Packs/Beta/Beta One.orlpreset");
        // The folders have to exist by now, because this call collects the pack folders.
        index.useLibraryFolders (root.get());
    }

    std::vector<juce::String> names() const { return orlune::test::namesOf (index.getEntries()); }

    // The pointer goes into the index's own entries, so look the name up again after each scan and
    // don't keep the result. The first entry of that name wins.
    const PresetInfo* find (const juce::String& name) const
    {
        for (const auto& entry : index.getEntries())
            if (entry.name == name)
                return &entry;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the index goes before the folder it scans. Keep
    // root above index.
    TempFolder root;
    PresetIndex index;
};

TEST (PresetIndex, FullScanGivesSourcesPackIdsAndStatuses)
{
    Library lib;
    ChangeCounter changes (lib.index);
    lib.index.startFullScan();
    ASSERT_TRUE (changes.waitForChanges (1));

    // By these rows, status 1 is a good file, 2 one that could not be parsed and 3 one with a
    // duplicate id. Flagged files stay in the index with a message.
    const struct
    {
        const char* name;
        PresetSourceType source;
        const char* packId;
        int status;
        const char* message;
    } expected[] = {
        { "Factory Lead", PresetSourceType::Factory, "FactoryCore", 1, "" },
        { "User Pad", PresetSourceType::User, "User", 1, "" },
        { "Dupes", PresetSourceType::User, "User", 3, "Preset contains duplicate PARAM id 'A'." },
        { "Broken", PresetSourceType::User, "User", 2, "Preset XML could not be parsed." },
        { "Alpha One", PresetSourceType::Pack, "Alpha", 1, "" },
        { "Beta One", PresetSourceType::Pack, "Beta", 1, "" },
    };

    EXPECT_EQ (lib.index.getEntries().size(), std::size (expected)) << "the sub-folder preset is not scanned";
    for (const auto& e : expected)
    {
        const auto* entry = lib.find (e.name);
        ASSERT_NE (entry, nullptr) << e.name;
        EXPECT_EQ (entry->source, e.source) << e.name;
        EXPECT_EQ (entry->packId, e.packId) << e.name;
        EXPECT_EQ (entry->scanStatus, e.status) << e.name;
        EXPECT_EQ (entry->scanMessage, e.message) << e.name;
    }

    // Merge order: factory, then user, then the packs.
    EXPECT_EQ (lib.index.getEntries().front().name, "Factory Lead");
    // Only the source is checked, since either pack may come last.
    EXPECT_EQ (lib.index.getEntries().back().source, PresetSourceType::Pack);
}

TEST (PresetIndex, MissingFoldersGiveAnEmptyIndexAndTheUserFolderIsCreated)
{
    const TempFolder root;
    PresetIndex index;
    index.useLibraryFolders (root.get());
    // The folder is there before any scan, so useLibraryFolders itself creates it.
    EXPECT_TRUE ((root / "Presets").isDirectory());
    EXPECT_TRUE (index.packDirs.empty());

    // A scan that finds nothing still sends its change message, or this wait would time out.
    ChangeCounter changes (index);
    index.startFullScan();
    ASSERT_TRUE (changes.waitForChanges (1));
    EXPECT_TRUE (index.getEntries().empty());
}

TEST (PresetIndex, FilesDifferingOnlyInCaseAreTwoEntries)
{
    Library lib;
    // This needs a file system that tells case apart. On one that doesn't, both writes land on the
    // same file.
    writeStateFile (lib.root / "Presets/pad.orlpreset");
    writeStateFile (lib.root / "Presets/Pad.orlpreset");

    ChangeCounter changes (lib.index);
    lib.index.startFullScan();
    ASSERT_TRUE (changes.waitForChanges (1));
    EXPECT_NE (lib.find ("pad"), nullptr);
    EXPECT_NE (lib.find ("Pad"), nullptr);
}

TEST (PresetIndex, RescansReplaceOnlyTheirSourceAndAppendIt)
{
    Library lib;
    ChangeCounter changes (lib.index);
    lib.index.startFullScan();
    ASSERT_TRUE (changes.waitForChanges (1));

    // Order inside one folder is the file system's, so compare the pack id per position.
    const auto packIdsInOrder = [&lib]
    {
        juce::StringArray ids;
        for (const auto& entry : lib.index.getEntries())
            ids.add (entry.packId);
        return ids.joinIntoString (",");
    };
    // Packs come in the file system's order too.
    const auto packOrder = lib.index.getEntries()[4].packId + "," + lib.index.getEntries()[5].packId;
    // Positions 4 and 5 follow one factory and three user entries. The order found here is reused
    // below, because a rescan of another source must not change it.
    ASSERT_TRUE (packOrder == "Alpha,Beta" || packOrder == "Beta,Alpha") << packOrder;
    EXPECT_EQ (packIdsInOrder(), "FactoryCore,User,User,User," + packOrder);

    writeStateFile (lib.root / "Presets/Saved Later.orlpreset");
    lib.index.rescanSourceAsync (PresetSourceType::User, {});
    ASSERT_TRUE (changes.waitForChanges (2));
    // The three old user entries are taken out and the four found now go to the end, so the packs
    // move up behind the factory entry.
    EXPECT_EQ (packIdsInOrder(), "FactoryCore," + packOrder + ",User,User,User,User");
    EXPECT_NE (lib.find ("Saved Later"), nullptr);

    writeStateFile (lib.root / "Packs/Alpha/Alpha Two.orlpreset");
    lib.index.rescanSourceAsync (PresetSourceType::Pack, "Alpha");
    ASSERT_TRUE (changes.waitForChanges (3));
    // Only Alpha is replaced. Beta and the users close up, and both Alpha entries are appended.
    EXPECT_EQ (packIdsInOrder(), "FactoryCore,Beta,User,User,User,User,Alpha,Alpha");
    EXPECT_NE (lib.find ("Alpha Two"), nullptr);

    // Installed and the online catalog are not scanned here: the rescan only removes.
    const auto before = lib.names();
    lib.index.rescanSourceAsync (PresetSourceType::Installed, {});
    // The change message comes even though no entry was there to remove.
    ASSERT_TRUE (changes.waitForChanges (4));
    EXPECT_EQ (lib.names(), before);
}

// A rescan reads again only the files whose state file or sidecar changed in size or
// modification time; a file rescan (after a save) touches that one entry alone.
TEST (PresetIndex, RescansReadOnlyChangedFilesAndAFileRescanOnlyThatFile)
{
    Library lib;
    ChangeCounter changes (lib.index);
    lib.index.startFullScan();
    ASSERT_TRUE (changes.waitForChanges (1));
    const auto before = lib.names();

    // The same size and time: the scan keeps what it read; another size: it reads again.
    const auto pad = lib.root / "Presets/User Pad.orlpreset";
    // The name in the sidecar replaces the one taken from the file name, so the entry's name shows
    // which version of the sidecar was read.
    const auto sidecar = orlune::PresetStorage::metaFileFor (pad);
    const auto writeName = [&] (const juce::String& name, juce::Time time)
    {
        // A failed ASSERT in a lambda leaves only the lambda, and the test goes on after the call.
        ASSERT_TRUE (sidecar.replaceWithText ("{\"name\": \"" + name + "\"}"));
        // Writing the file changes its time, so the time is set back afterwards. That leaves the
        // size as the only thing that can differ.
        ASSERT_TRUE (sidecar.setLastModificationTime (time));
    };
    const auto time = juce::Time (2024, 5, 1, 12, 0);
    writeName ("Alpha", time);
    lib.index.startFullScan();
    ASSERT_TRUE (changes.waitForChanges (2));
    ASSERT_NE (lib.find ("Alpha"), nullptr);

    // "Omega" is as long as "Alpha", so size and time both match what the index has seen and the
    // old name must stay.
    writeName ("Omega", time);
    lib.index.rescanSourceAsync (PresetSourceType::User, {});
    ASSERT_TRUE (changes.waitForChanges (3));
    EXPECT_NE (lib.find ("Alpha"), nullptr) << "an unchanged file is not read again";

    // Two characters more change the size while the time stays the same, which is enough for a new
    // read.
    writeName ("Omega 2", time);
    lib.index.startFullScan();
    ASSERT_TRUE (changes.waitForChanges (4));
    EXPECT_NE (lib.find ("Omega 2"), nullptr);

    // A file rescan replaces its entry in place, adds a new file, drops a deleted one.
    writeName ("Renamed", juce::Time (2024, 6, 1, 12, 0));
    lib.index.rescanFileAsync (pad, PresetSourceType::User, "User");
    ASSERT_TRUE (changes.waitForChanges (5));
    auto names = lib.names();
    // The same number of entries shows that the renamed one replaced the old one and was not added
    // beside it.
    EXPECT_EQ (names.size(), before.size());
    EXPECT_NE (lib.find ("Renamed"), nullptr);

    const auto added = writeStateFile (lib.root / "Presets/Saved Now.orlpreset");
    lib.index.rescanFileAsync (added, PresetSourceType::User, "User");
    ASSERT_TRUE (changes.waitForChanges (6));
    ASSERT_NE (lib.find ("Saved Now"), nullptr);
    EXPECT_EQ (lib.find ("Saved Now")->source, PresetSourceType::User);
    EXPECT_EQ (lib.names().size(), before.size() + 1);

    ASSERT_TRUE (added.deleteFile());
    // The file is already gone when the rescan runs, and that is how the index learns to drop the
    // entry.
    lib.index.rescanFileAsync (added, PresetSourceType::User, "User");
    ASSERT_TRUE (changes.waitForChanges (7));
    EXPECT_EQ (lib.find ("Saved Now"), nullptr);
    EXPECT_EQ (lib.names().size(), before.size());
}

TEST (PresetIndex, FavoritesAndRecentsRescanNothing)
{
    Library lib;
    ChangeCounter changes (lib.index);
    lib.index.rescanSourceAsync (PresetSourceType::Favorites, {});
    lib.index.rescanSourceAsync (PresetSourceType::Recents, {});
    // No message is expected, so there is nothing to wait for. The loop runs for a while so that a
    // wrong one could arrive and be counted.
    orlune::test::pumpMessagesFor (200);
    EXPECT_EQ (changes.count, 0);
    EXPECT_TRUE (lib.index.getEntries().empty());
}

TEST (PresetIndex, OnlyTheLatestOfTwoQuickRescansIsMerged)
{
    Library lib;
    ChangeCounter changes (lib.index);
    lib.index.startFullScan();
    ASSERT_TRUE (changes.waitForChanges (1));

    // Both files are on disk before either rescan starts. Whether each shows up therefore depends
    // only on which rescan is merged.
    writeStateFile (lib.root / "Presets/Not Yet.orlpreset");
    writeStateFile (lib.root / "Packs/Beta/Beta Two.orlpreset");
    lib.index.rescanSourceAsync (PresetSourceType::User, {});
    lib.index.rescanSourceAsync (PresetSourceType::Pack, "Beta");

    ASSERT_TRUE (changes.waitForChanges (2));
    // The wait above returns as soon as the count reaches 2. Pumping on gives a late message from
    // the first rescan the chance to be counted.
    orlune::test::pumpMessagesFor (200);
    EXPECT_EQ (changes.count, 2) << "the first rescan's results are dropped";
    EXPECT_NE (lib.find ("Beta Two"), nullptr);
    // The dropped rescan is not made up for, so the new user file stays out of the entries here.
    EXPECT_EQ (lib.find ("Not Yet"), nullptr);
}

TEST (PresetIndex, DestroyingTheIndexWithAScanInFlightIsSafe)
{
    const TempFolder root;
    // With 200 files the scan should still be running when the index goes out of scope.
    for (int i = 0; i < 200; ++i)
        writeStateFile (root / ("Presets/P" + juce::String (i) + ".orlpreset"));

    // Destroyed while the thread is still scanning.
    {
        PresetIndex index;
        index.useLibraryFolders (root.get());
        index.startFullScan();
    }
    // Anything the destroyed index left in the message queue is delivered now, and it must not
    // reach the dead object.
    orlune::test::pumpMessagesFor (100);

    // Destroyed after the results were posted but before they were delivered.
    {
        PresetIndex index;
        index.useLibraryFolders (root.get());
        index.startFullScan();
        // Sleeping blocks this thread without running the message loop, so results posted
        // meanwhile stay queued until the index is gone.
        juce::Thread::sleep (1000);
    }
    orlune::test::pumpMessagesFor (100);

    // A new index still scans normally afterwards.
    PresetIndex index;
    index.useLibraryFolders (root.get());
    ChangeCounter changes (index);
    index.startFullScan();
    ASSERT_TRUE (changes.waitForChanges (1));
    EXPECT_EQ (index.getEntries().size(), 200u);
}

TEST (PresetIndex, PackFoldersLinkedOutOfPacksAreRefused)
{
    Library lib;
    const TempFolder outside;
    writeStateFile (outside / "Elsewhere/Stray.orlpreset");

    const auto packs = lib.root / "Packs";
    // The link is the argument and the folder it is called on is the target, so "Linked Out" lies
    // in Packs but leads outside the library.
    ASSERT_TRUE ((outside / "Elsewhere").createSymbolicLink (packs.getChildFile ("Linked Out"), true));
    ASSERT_TRUE (packs.getChildFile ("Alpha").createSymbolicLink (packs.getChildFile ("Alpha Alias"), true));
    // The Library constructor collected the pack folders before the links existed, so they have to
    // be collected again.
    lib.index.useLibraryFolders (lib.root.get());

    juce::StringArray packNames;
    for (const auto& dir : lib.index.packDirs)
        packNames.add (dir.getFileName());
    packNames.sort (false);
    // "Alpha Alias" is a link too but stays, because its target is inside Packs. What counts is
    // where a link leads, not that it is one. The names are sorted first, as the folders come in
    // no fixed order.
    EXPECT_EQ (packNames, (juce::StringArray { "Alpha", "Alpha Alias", "Beta" }));
}
} // namespace
