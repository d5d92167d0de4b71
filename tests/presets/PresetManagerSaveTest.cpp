/*
 * Saves presets through a real processor and manager into a fresh library folder, then checks the
 * reported result against the files, the live state and the current preset. A typical test puts a
 * rig in a known state, attaches SaveReports to its manager, calls savePreset or runSaveWithGate,
 * and reads the result on the next line. That works because the completion callback has run by the
 * time the call returns; the index's rescan comes later and has to be waited for by pumping
 * messages. Failure tests also compare what was there before the save with what is there after it.
 */
#include "presets/PresetManagerRig.h"

#include "keyseal/KeySealIds.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

namespace
{
using orlune::PresetInfo;
using orlune::PresetSourceType;
using orlune::PresetStorage;
using orlune::test::PresetManagerRig;
using SaveStatus = PresetManager::SaveStatus;
using SaveResult = PresetManager::SaveResult;

// Every report of one save: the two manager-wide callbacks and the caller's.
struct SaveReports
{
    // Both callbacks capture this object's address, so it must stay where it is while saves report
    // to it. Constructing another SaveReports on the same manager replaces both callbacks; that is
    // how loops and helper lambdas below get a fresh count for each save.
    explicit SaveReports (PresetManager& manager)
    {
        manager.onPresetSaved = [this] (const juce::String& name) { saved.add (name); };
        manager.onSaveFinished = [this] (const SaveResult& result) { finished.push_back (result); };
    }

    // Each result is appended, so one object can serve several saves in a row; the latest is then
    // results.back(), not results[0].
    PresetManager::SaveCallback done()
    {
        return [this] (const SaveResult& result) { results.push_back (result); };
    }

    juce::StringArray saved;
    std::vector<SaveResult> finished;
    std::vector<SaveResult> results;
};

// Lists folders as well as files, at any depth and relative to the folder, so a stray directory
// shows up just like a stray preset.
juce::StringArray filesBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        names.add (file.getRelativePathFrom (folder));
    // The order of a directory search is up to the file system; sorting lets two listings be
    // compared directly.
    names.sort (false);
    return names;
}
} // namespace

TEST (PresetManagerSave, ATypedNameBecomesANewUserPreset)
{
    PresetManagerRig rig;
    SaveReports reports (rig.manager);
    rig.setNative ("FILTER1_CUTOFF", 321.0f);
    // Loaded and current state start as different trees. If they were equal, the isDirty check
    // after the save would pass even when the save left the tracker alone.
    rig.manager.getDirtyTracker().setLoadedState (juce::ValueTree ("Before"));
    rig.manager.getDirtyTracker().setCurrentState (juce::ValueTree ("Edited"));
    const auto undoSteps = rig.processor.soundState().undoHistory().getUndoStack().size();

    // The padding is deliberate: the file name, the reported name, the sidecar and the live name
    // are all expected without it.
    rig.manager.savePreset ("  Warm Pad  ", reports.done());

    // A fatal assertion, because the next line indexes the first result.
    ASSERT_EQ (reports.results.size(), 1u);
    const auto& result = reports.results[0];
    ASSERT_EQ (result.status, SaveStatus::Saved) << result.message;
    const auto file = rig.root / "Presets/Warm Pad.orlpreset";
    EXPECT_EQ (result.savedFile, file);
    EXPECT_EQ (result.presetName, "Warm Pad");
    EXPECT_TRUE (result.message.isEmpty());
    EXPECT_EQ (reports.saved, juce::StringArray ("Warm Pad"));
    ASSERT_EQ (reports.finished.size(), 1u);

    const auto meta = PresetStorage::loadMeta (file);
    EXPECT_TRUE ((rig.root / "Presets/Warm Pad.orlpreset.meta.json").existsAsFile());
    EXPECT_EQ (meta.name, "Warm Pad");
    EXPECT_EQ (meta.author, "User");
    EXPECT_EQ (meta.description, "Created with ORLUNE");
    EXPECT_EQ (meta.source, PresetSourceType::User);
    // The creation time is taken during the save, so it is compared with the present in either
    // direction, with five seconds of slack for a slow run.
    EXPECT_LE (std::abs (meta.createdUtc.toMilliseconds() - juce::Time::currentTimeMillis()), 5000);

    const auto saved = PresetStorage::loadStateTree (file);
    EXPECT_EQ (saved.getProperty ("uiPresetName").toString(), "Warm Pad");
    // The cutoff is set through its normalised 0 to 1 value and read back from a file, so it is
    // compared with a tolerance instead of exactly.
    EXPECT_NEAR ((float)saved.getChildWithProperty ("id", "FILTER1_CUTOFF").getProperty ("value"), 321.0f, 0.01f);
    EXPECT_EQ ((int)saved.getProperty ("cutoffEnvLawVersion"), 2) << "the preset plays back with the same law";

    EXPECT_EQ (rig.liveProperty ("uiPresetName").toString(), "Warm Pad");
    EXPECT_EQ (rig.manager.getCurrentPreset().stateFile, file);
    EXPECT_FALSE (rig.manager.getDirtyTracker().isDirty());
    EXPECT_EQ (rig.processor.soundState().undoHistory().getUndoStack().size(), undoSteps) << "saving is no undo step";

    // The index lists the new preset once its rescan is back.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return rig.manager.getIndex().getEntries().size() == 1; }));
}

TEST (PresetManagerSave, NamesThatCannotBeAFileInTheUserFolderAreRefusedBeforeAnythingIsWritten)
{
    PresetManagerRig rig;
    // A known live name and a library without its Presets folder make side effects visible: a
    // refused save that renamed the sound, or merely recreated the folder, would fail the checks
    // after the loop.
    rig.processor.getValueTreeState().state.setProperty ("uiPresetName", "Live", nullptr);
    (rig.root / "Presets").deleteRecursively();

    // Names are trimmed before they are judged, so " .. " is treated as ".." and " ..." as a name
    // with a leading dot. The path rule comes before the leading-dot rule, since "." and ".." get
    // the path message. The last two rows are both 222 bytes long: 222 single-byte letters, and
    // 111 characters of two UTF-8 bytes each, which shows that the limit counts bytes and not
    // characters.
    const std::pair<juce::String, const char*> cases[] = {
        {"", "Preset name is empty."},
        {" \t ", "Preset name is empty."},
        {"../Escape", "Preset name cannot contain / or \\ or be . or .."},
        {"Sub/Pad", "Preset name cannot contain / or \\ or be . or .."},
        {"/tmp/Pad", "Preset name cannot contain / or \\ or be . or .."},
        {"Back\\slash", "Preset name cannot contain / or \\ or be . or .."},
        {".", "Preset name cannot contain / or \\ or be . or .."},
        {"..", "Preset name cannot contain / or \\ or be . or .."},
        {" .. ", "Preset name cannot contain / or \\ or be . or .."},
        // A hidden file would never be listed by the library.
        {".hidden", "Preset name cannot start with a dot."},
        {" ...", "Preset name cannot start with a dot."},
        // Control characters have no place in a file or a list; a name whose files would
        // exceed the file system's 255-byte names cannot be written.
        {"Tab\tName", "Preset name cannot contain control characters such as tab or new line."},
        {"Two\nLines", "Preset name cannot contain control characters such as tab or new line."},
        {"Bell\a", "Preset name cannot contain control characters such as tab or new line."},
        {juce::String::repeatedString ("x", 222), "Preset name is too long for a file name."},
        {juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 111), "Preset name is too long for a file name."},
    };
    for (const auto& [name, message] : cases)
    {
        SaveReports reports (rig.manager);
        rig.manager.savePreset (name, reports.done());
        ASSERT_EQ (reports.results.size(), 1u) << name;
        EXPECT_EQ (reports.results[0].status, SaveStatus::InvalidName) << name;
        EXPECT_EQ (reports.results[0].message, message) << name;
        // A refusal reports a default-constructed File, so a caller can't mistake the intended
        // path for a written one.
        EXPECT_EQ (reports.results[0].savedFile, juce::File()) << name;
        EXPECT_EQ (reports.finished.size(), 1u) << name;
        EXPECT_TRUE (reports.saved.isEmpty()) << name;
    }

    EXPECT_TRUE (filesBelow (rig.root.get()).isEmpty()) << filesBelow (rig.root.get()).joinIntoString (", ");
    EXPECT_EQ (rig.liveProperty ("uiPresetName").toString(), "Live");
}

// Names that look like paths to the file system's helpers but are plain file names here.
TEST (PresetManagerSave, UnusualButSafeNamesStayInTheUserFolder)
{
    PresetManagerRig rig;
    // The longest name whose sidecar's staging file still fits 255 bytes.
    const auto longest = juce::String::repeatedString ("x", 221);
    // The last element points into the string held by longest, which therefore has to outlive the
    // loop.
    for (const auto* name : {"~root", "~", "Pad...", "Pad: 2 <new>", longest.toRawUTF8()})
    {
        SaveReports reports (rig.manager);
        rig.manager.savePreset (name, reports.done());
        ASSERT_EQ (reports.results[0].status, SaveStatus::Saved) << name << ": " << reports.results[0].message;
        // Joined as text on purpose: outside Windows, juce::File::getChildFile takes a name
        // starting with ~ for an absolute path, so the expected file would land outside the
        // folder.
        const juce::File expected ((rig.root / "Presets").getFullPathName() + "/" + name + ".orlpreset");
        EXPECT_EQ (reports.results[0].savedFile, expected) << name;
        EXPECT_TRUE (expected.existsAsFile()) << name;
        EXPECT_TRUE (juce::File (expected.getFullPathName() + ".meta.json").existsAsFile()) << name;
    }
}

TEST (PresetManagerSave, SavingUnderAnExistingNameReplacesThatPreset)
{
    PresetManagerRig rig;
    const auto old = rig.writePreset ("Presets/Bass.orlpreset", rig.soundWith ({{"FILTER1_CUTOFF", 100.0f}}));
    // The old sidecar gets values a fresh save would not write, so each later check can tell a
    // value that was carried over from one that was written anew.
    auto oldMeta = old;
    oldMeta.author = "Someone";
    // juce::Time counts months from 0, so this is the first of January 2001; a later year can only
    // come from the new save.
    oldMeta.createdUtc = juce::Time (2001, 0, 1, 0, 0);
    oldMeta.favorite = true;
    oldMeta.rating = 4.0;
    ASSERT_TRUE (PresetStorage::saveMeta (oldMeta));

    rig.setNative ("FILTER1_CUTOFF", 900.0f);
    SaveReports reports (rig.manager);
    rig.manager.savePreset ("Bass", reports.done());
    ASSERT_EQ (reports.results[0].status, SaveStatus::Saved);

    // Apart from the user's marks, the sidecar is that of a new preset: "Someone" gives way to
    // "User", and the 2001 date to the current one.
    const auto meta = PresetStorage::loadMeta (old.stateFile);
    EXPECT_EQ (meta.author, "User");
    EXPECT_GT (meta.createdUtc.getYear(), 2001);
    // The user's marks on the preset replaced stay with it.
    EXPECT_TRUE (meta.favorite);
    EXPECT_DOUBLE_EQ (meta.rating, 4.0);
    // The entry the manager keeps in memory must carry the mark too, not just the sidecar on disk.
    EXPECT_TRUE (rig.manager.getCurrentPreset().favorite);

    // A name new to the folder starts unmarked.
    rig.manager.savePreset ("Fresh", reports.done());
    // The same SaveReports has now collected two results, so the second is read from the back.
    ASSERT_EQ (reports.results.back().status, SaveStatus::Saved);
    EXPECT_FALSE (PresetStorage::loadMeta (rig.root / "Presets/Fresh.orlpreset").favorite);
    EXPECT_DOUBLE_EQ (PresetStorage::loadMeta (rig.root / "Presets/Fresh.orlpreset").rating, 0.0);
    // Bass is read after Fresh was saved: it holds the 900 that replaced its original 100.
    EXPECT_NEAR ((float)PresetStorage::loadStateTree (old.stateFile).getChildWithProperty ("id", "FILTER1_CUTOFF")
                     .getProperty ("value"),
                 900.0f, 0.01f);
}

TEST (PresetManagerSave, OverwriteKeepsTheEntryAndRefusesFactoryPresets)
{
    PresetManagerRig rig;
    auto user = rig.writePreset ("Presets/Keys.orlpreset", rig.soundWith ({{"FILTER1_CUTOFF", 100.0f}}));
    user.author = "Ada";
    user.description = "Soft keys";
    user.tags.genre = {"ambient"};
    user.createdUtc = juce::Time (2020, 4, 3, 2, 1);
    // Both times start equal and in the past. After the overwrite the creation time must be
    // unchanged and the modification time later.
    user.modifiedUtc = user.createdUtc;
    ASSERT_TRUE (PresetStorage::saveMeta (user));
    const auto factory = rig.writePreset ("FactoryPresets/Organ.orlpreset", rig.soundWith ({}), PresetSourceType::Factory);
    const auto factoryBytes = factory.stateFile.loadFileAsString();

    rig.setNative ("FILTER1_CUTOFF", 4000.0f);
    // Builds the request by hand because savePreset takes only a name, while an overwrite needs a
    // target entry. Operation 1 is the overwrite. The result is returned by value, as the reports
    // die with the call, and at(0) throws if no result arrived instead of reading past the end.
    const auto overwrite = [&] (const PresetInfo& target, int operation = 1)
    {
        SaveReports reports (rig.manager);
        PresetManager::PresetSaveRequest request;
        request.operation = operation;
        request.name = target.name;
        request.target = target;
        rig.manager.runSaveWithGate (request, reports.done());
        EXPECT_EQ (reports.finished.size(), 1u);
        return reports.results.at (0);
    };

    // The target's file exists, so the refusal rests on the entry's Factory source; the byte
    // comparison below shows the file was left as it was.
    const auto refused = overwrite (factory);
    EXPECT_EQ (refused.status, SaveStatus::Rejected);
    EXPECT_EQ (refused.operation, 1);
    EXPECT_EQ (refused.presetName, "Organ");
    EXPECT_EQ (refused.message, "Factory presets cannot be overwritten.");
    EXPECT_EQ (factory.stateFile.loadFileAsString(), factoryBytes);

    // Still a User entry, with only its path changed, so the save passes the factory rule and
    // stops at the missing file.
    auto gone = user;
    gone.stateFile = rig.root / "Presets/Gone.orlpreset";
    const auto missing = overwrite (gone);
    EXPECT_EQ (missing.status, SaveStatus::IoError);
    EXPECT_EQ (missing.message, "Target preset file does not exist.");

    // The target is one that can be overwritten, as the later save shows, so only the operation
    // number can cause this result.
    const auto unknown = overwrite (user, 9);
    EXPECT_EQ (unknown.status, SaveStatus::UnknownOperation);
    EXPECT_EQ (unknown.message, "Unknown preset save operation.");

    // Differs from the target's name, so the last check can tell whether the overwrite renamed the
    // live sound to "Keys".
    rig.processor.getValueTreeState().state.setProperty ("uiPresetName", "Live Name", nullptr);
    const auto done = overwrite (user);
    ASSERT_EQ (done.status, SaveStatus::Saved) << done.message;
    EXPECT_EQ (done.savedFile, user.stateFile);
    EXPECT_EQ (done.presetName, "Keys");

    const auto meta = PresetStorage::loadMeta (user.stateFile);
    EXPECT_EQ (meta.name, "Keys");
    EXPECT_EQ (meta.author, "Ada");
    EXPECT_EQ (meta.description, "Soft keys");
    EXPECT_EQ (meta.tags.genre, std::vector<juce::String> ({"ambient"}));
    EXPECT_EQ (meta.createdUtc, user.createdUtc);
    EXPECT_GT (meta.modifiedUtc, user.modifiedUtc);
    EXPECT_NEAR ((float)PresetStorage::loadStateTree (user.stateFile).getChildWithProperty ("id", "FILTER1_CUTOFF")
                     .getProperty ("value"),
                 4000.0f, 0.5f);
    EXPECT_EQ (rig.liveProperty ("uiPresetName").toString(), "Live Name") << "an overwrite keeps the live name";
    EXPECT_EQ (rig.manager.getCurrentPreset().author, "Ada");
}

TEST (PresetManagerSave, WriteFailuresAreClassifiedAndLeaveTheCurrentPreset)
{
    PresetManagerRig rig;
    const auto loaded = rig.writePreset ("Presets/Loaded.orlpreset", rig.soundWith ({}));
    // Loading first gives the current preset a known file; without it, the comparisons after each
    // failure would have nothing definite to hold on to.
    ASSERT_TRUE (rig.manager.tryLoadPreset (loaded, orlune::ABSlot::A, nullptr));

    // Every save made through this helper is expected to fail, so it also checks that
    // onPresetSaved stayed silent.
    const auto save = [&] (const juce::String& name)
    {
        SaveReports reports (rig.manager);
        rig.manager.savePreset (name, reports.done());
        EXPECT_TRUE (reports.saved.isEmpty()) << name;
        return reports.results.at (0);
    };

    // The sidecar path is taken by a folder: neither file is written (see below).
    ASSERT_TRUE ((rig.root / "Presets/No Meta.orlpreset.meta.json/keep").create().wasOk());
    const auto noMeta = save ("No Meta");
    EXPECT_EQ (noMeta.status, SaveStatus::IoError);
    EXPECT_EQ (noMeta.message, "Could not write preset metadata. "
                                   + (rig.root / "Presets/No Meta.orlpreset.meta.json").getFullPathName()
                                   + ": Is a directory.");
    EXPECT_EQ (rig.manager.getCurrentPreset().stateFile, loaded.stateFile);

    // Locks that do not compile fail the writer's validation.
    juce::ValueTree badLocks (ORLUNE::KeySeal::Ids::keySeal);
    // The node carries a version and nothing else. It is appended to the live state, so the save
    // picks it up with the rest of the sound.
    badLocks.setProperty (ORLUNE::KeySeal::Ids::version, 2, nullptr);
    rig.processor.getValueTreeState().state.appendChild (badLocks, nullptr);
    const auto invalid = save ("Broken Locks");
    EXPECT_EQ (invalid.status, SaveStatus::InvalidState);
    // Only the fixed start is compared; the rest is the validator's own text, shown if the check
    // fails.
    EXPECT_TRUE (invalid.message.startsWith ("Preset state failed pre-save validation: ")) << invalid.message;
    EXPECT_FALSE ((rig.root / "Presets/Broken Locks.orlpreset").exists());
    // The bad node has to go, or the next save could fail on validation and not on the folder.
    rig.processor.getValueTreeState().state.removeChild (badLocks, nullptr);

    // The user folder is a file.
    (rig.root / "Presets").deleteRecursively();
    (rig.root / "Presets").replaceWithText ("not a folder");
    const auto noFolder = save ("Anything");
    EXPECT_EQ (noFolder.status, SaveStatus::IoError);
    const auto folder = (rig.root / "Presets").getFullPathName();
    EXPECT_EQ (noFolder.message,
               "Could not create the user preset directory \"" + folder + "\". " + folder + " is a file, not a folder.");
    // The loaded preset's file went with the deleted folder, yet the entry stays current: a failed
    // save does not touch it.
    EXPECT_EQ (rig.manager.getCurrentPreset().stateFile, loaded.stateFile);
}

// A save whose sidecar could not be written left its state file behind: a new preset listed
// without its sidecar, or a preset replaced under its old sidecar, after the save said it
// failed. The state file is put back as it was, or removed when the save made it.
TEST (PresetManagerSave, AStateFileAndItsSidecarAreWrittenBothOrNeither)
{
    // existed says whether a state file is there before the save, and overwrite selects the
    // operation. In message, <sidecar> stands for the full sidecar path, which differs with each
    // rig's folder.
    struct Case
    {
        const char* what;
        bool existed;
        bool overwrite;
        const char* message;
    };
    const Case cases[] = {
        {"a new preset", false, false, "Could not write preset metadata. <sidecar>: Is a directory."},
        {"a new preset under an existing name", true, false, "Could not write preset metadata. <sidecar>: Is a directory."},
        {"an overwrite", true, true, "Could not update preset metadata. <sidecar>: Is a directory."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetManagerRig rig;
        const auto stateFile = rig.root / "Presets/Pad.orlpreset";
        PresetInfo existing;
        if (c.existed)
            existing = rig.writePreset ("Presets/Pad.orlpreset", rig.soundWith ({{"FILTER1_CUTOFF", 500.0f}}));
        const auto bytesBefore = orlune::test::fileBytes (stateFile);
        // Something in the sidecar's place: it cannot be written.
        ASSERT_TRUE ((rig.root / "Presets/Pad.orlpreset.meta.json/keep").create().wasOk());
        // Taken after the sidecar's place is blocked, so the blocking folder and its content are
        // in both listings and any difference comes from the save.
        const auto filesBefore = filesBelow (rig.root / "Presets");
        // The live cutoff now differs from the 500 in the existing file, so a state file left
        // replaced would not match the bytes read earlier.
        rig.setNative ("FILTER1_CUTOFF", 4000.0f);

        SaveReports reports (rig.manager);
        PresetManager::PresetSaveRequest request;
        // 1 overwrites the target; 0 saves under the request's name as savePreset does, even when
        // that name is taken.
        request.operation = c.overwrite ? 1 : 0;
        request.name = "Pad";
        request.target = existing;
        rig.manager.runSaveWithGate (request, reports.done());

        ASSERT_EQ (reports.results.size(), 1u);
        EXPECT_EQ (reports.results[0].status, SaveStatus::IoError);
        EXPECT_EQ (reports.results[0].message,
                   juce::String (c.message).replace ("<sidecar>", stateFile.getFullPathName() + ".meta.json"));
        EXPECT_EQ (stateFile.existsAsFile(), c.existed);
        EXPECT_EQ (orlune::test::fileBytes (stateFile), bytesBefore);
        EXPECT_EQ (filesBelow (rig.root / "Presets"), filesBefore) << "no staging file is left either";
        EXPECT_TRUE (reports.saved.isEmpty());
    }
}

// A new preset that could not be written leaves the live sound with the name it had (or none),
// so nothing names a preset that does not exist.
TEST (PresetManagerSave, AFailedWriteKeepsTheLiveName)
{
    struct Case
    {
        const char* what;
        const char* name;
        const char* blocker; // made a folder below the library, in the way of a file the save writes
        SaveStatus status;
    };
    const Case cases[] = {
        {"the state file's path is a folder", "Blocked State", "Presets/Blocked State.orlpreset/keep",
         SaveStatus::IoError},
        {"the sidecar's path is a folder", "Blocked Meta", "Presets/Blocked Meta.orlpreset.meta.json/keep",
         SaveStatus::IoError},
    };
    for (const bool hadName : {true, false})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (hadName ? ", a live name" : ", no live name"));
            PresetManagerRig rig;
            // A juce::ValueTree is a handle to shared data, so this copy edits the processor's
            // live state and later shows what the save did to it.
            auto live = rig.processor.getValueTreeState().state;
            if (hadName)
                live.setProperty ("uiPresetName", "Before", nullptr);
            else
                live.removeProperty ("uiPresetName", nullptr);
            // Creates the blocked path as a folder with a folder inside. An empty one would not do
            // as an obstacle, since juce::File::deleteFile can remove an empty folder but not a
            // filled one.
            ASSERT_TRUE ((rig.root / c.blocker).createDirectory().wasOk());

            SaveReports reports (rig.manager);
            rig.manager.savePreset (c.name, reports.done());
            ASSERT_EQ (reports.results.size(), 1u);
            EXPECT_EQ (reports.results[0].status, c.status) << reports.results[0].message;
            // Presence is checked apart from the text, because a missing property also reads as an
            // empty string.
            EXPECT_EQ (live.hasProperty ("uiPresetName"), hadName);
            EXPECT_EQ (rig.liveProperty ("uiPresetName").toString(), hadName ? "Before" : "");
        }
}
