/*
 * Drives preset loading end to end, from a file written to a temporary folder to the sound that
 * plays and the bookkeeping around it: current preset, A/B slot, load history, dirty baseline and
 * undo stack. Successful loads are followed through undo and redo, and failed ones must leave the
 * sound's snapshot key as it was. Two tests build the manager on a bare parameter tree, where it
 * replaces the state itself instead of going through the processor. The last test measures how
 * much entity decoding a saved file asks of the XML reader and compares that with the parser's
 * bounds.
 */
#include "presets/PresetManagerRig.h"

#include "core/MsegUtils.h"
#include "core/ShallowParsing.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "keyseal/KeySealIds.h"
#include "presets/HistoricalGrainMigration.h"
#include "keyseal/SmallSoundProcessor.h"
#include "keyseal/TargetRegistry.h"
#include "processor/state/StateTestSupport.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace
{
using orlune::ABSlot;
using orlune::PresetInfo;
using orlune::test::PresetManagerRig;

// Returns the eight labels in macro order. A label missing from the state shows up as an empty
// string, so it cannot pass for its default text.
juce::StringArray macroLabels (const juce::ValueTree& state)
{
    juce::StringArray labels;
    for (int n = 1; n <= 8; ++n)
        labels.add (state.getProperty ("MACRO" + juce::String (n) + "_LABEL").toString());
    return labels;
}
} // namespace

TEST (PresetManagerLoad, LoadReplacesTheSoundAsOneUndoStepWithBookkeeping)
{
    PresetManagerRig rig;
    auto state = rig.soundWith ({{"FILTER1_CUTOFF", 432.0f}});
    state.setProperty ("MACRO3_LABEL", "Wobble", nullptr);
    const auto preset = rig.writePreset ("Presets/Bright Keys.orlpreset", state);

    // Gives the tracker a state unrelated to the preset, so the clean result after the load
    // depends on the load setting a new baseline.
    rig.manager.getDirtyTracker().setCurrentState (juce::ValueTree ("Edited"));
    const auto before = rig.processor.captureUndoSnapshot();
    // Filled in beforehand to show that a successful load clears the caller's string and does not
    // merely leave it alone.
    juce::String error = "stale";

    // Slot B is requested because a new manager is on slot A; only then do the slot checks below
    // show that the load moved it.
    ASSERT_TRUE (rig.manager.tryLoadPreset (preset, ABSlot::B, &error)) << rig.manager.getLastError();
    EXPECT_TRUE (error.isEmpty());
    EXPECT_TRUE (rig.manager.getLastError().isEmpty());
    EXPECT_NEAR (rig.nativeValue ("FILTER1_CUTOFF"), 432.0f, 0.01f);

    const auto& live = rig.processor.getValueTreeState().state;
    EXPECT_EQ (live.getProperty ("uiPresetName").toString(), "Bright Keys");
    EXPECT_EQ (rig.manager.getCurrentPresetName(), "Bright Keys");
    // Only MACRO3_LABEL was set in the preset by this test, and it survives; the other seven read
    // as their numbered defaults.
    EXPECT_EQ (macroLabels (live), juce::StringArray ({"MACRO 1", "MACRO 2", "Wobble", "MACRO 4", "MACRO 5", "MACRO 6",
                                                       "MACRO 7", "MACRO 8"}));

    EXPECT_EQ (rig.manager.getCurrentSlot(), ABSlot::B);
    EXPECT_TRUE (rig.manager.getABState().getSlot (ABSlot::B).hasState);
    EXPECT_EQ (rig.manager.getABState().getSlot (ABSlot::B).name, "Bright Keys");
    EXPECT_FALSE (rig.manager.getABState().getSlot (ABSlot::A).hasState);
    ASSERT_EQ (rig.manager.getHistory().getEntries().size(), 1u);
    EXPECT_EQ (rig.manager.getHistory().getEntries()[0].name, "Bright Keys");
    EXPECT_FALSE (rig.manager.getDirtyTracker().isDirty());
    EXPECT_EQ (rig.manager.getCurrentPreset().stateFile, preset.stateFile);

    // Exactly one step, and it leads back to the sound before the load.
    ASSERT_EQ (rig.processor.soundState().undoHistory().getUndoStack().size(), 1u);
    EXPECT_EQ (rig.processor.soundState().undoHistory().getUndoStack()[0].key, before.key);
    ASSERT_TRUE (orlune::test::waitForStateLoadClear (rig.processor));
    rig.processor.soundState().undoHistory().undo();
    EXPECT_EQ (rig.processor.captureUndoSnapshot().key, before.key);
}

// An undo of a load brings back the preset the sound comes from and its loaded state as the
// dirty baseline (clean while its sound is as loaded); the A/B slots and the history keep the
// loads as they were made, and a redo brings the undone preset back.
TEST (PresetManagerLoad, AfterAnUndoOfALoadTheBookkeepingIsThatOfThePresetThatPlays)
{
    PresetManagerRig rig;
    const auto first = rig.writePreset ("Presets/First.orlpreset", rig.soundWith ({{"FILTER1_CUTOFF", 700.0f}}));
    const auto second = rig.writePreset ("Presets/Second.orlpreset", rig.soundWith ({{"FILTER1_CUTOFF", 900.0f}}));
    auto& history = rig.processor.soundState().undoHistory();
    // Reads the tracker afresh on each call, so the same lambda tells which preset is the baseline
    // after the undo and again after the redo.
    const auto baselineName = [&rig]
    { return rig.manager.getDirtyTracker().getLoadedState().getProperty ("uiPresetName").toString(); };

    // Each load, undo and redo in this test is allowed to clear before the next change to the
    // state begins.
    ASSERT_TRUE (rig.manager.tryLoadPreset (first, ABSlot::A, nullptr));
    ASSERT_TRUE (orlune::test::waitForStateLoadClear (rig.processor));
    ASSERT_TRUE (rig.manager.tryLoadPreset (second, ABSlot::A, nullptr));
    ASSERT_TRUE (orlune::test::waitForStateLoadClear (rig.processor));

    history.undo();
    ASSERT_TRUE (orlune::test::waitForStateLoadClear (rig.processor));
    ASSERT_NEAR (rig.nativeValue ("FILTER1_CUTOFF"), 700.0f, 0.01f);
    EXPECT_EQ (rig.manager.getCurrentPreset().stateFile, first.stateFile);
    EXPECT_EQ (baselineName(), "First");
    EXPECT_FALSE (rig.manager.getDirtyTracker().isDirty()) << "the sound is the preset as loaded";
    // The slot still names the second load although the first preset is playing again, which is
    // the difference between a record of loads and the baseline checked above.
    EXPECT_EQ (rig.manager.getABState().getSlot (ABSlot::A).name, "Second");
    ASSERT_EQ (rig.manager.getHistory().getEntries().size(), 2u);
    EXPECT_EQ (rig.manager.getCurrentSlot(), ABSlot::A);

    history.redo();
    ASSERT_TRUE (orlune::test::waitForStateLoadClear (rig.processor));
    EXPECT_EQ (rig.manager.getCurrentPreset().stateFile, second.stateFile);
    EXPECT_EQ (baselineName(), "Second");
    EXPECT_FALSE (rig.manager.getDirtyTracker().isDirty());
}

TEST (PresetManagerLoad, PresetsFromBeforeTheGrainEngineGetGrainDefaults)
{
    PresetManagerRig rig;
    auto old = rig.soundWith ({{"OSC2_GRAIN_SEED", 0.9f}});
    // Counts down because removing a child shifts the later ones forward; going up would skip the
    // child after each removal. One grain parameter stays behind, to tell filling gaps from
    // overwriting.
    for (int i = old.getNumChildren(); --i >= 0;)
    {
        const auto id = old.getChild (i).getProperty ("id").toString();
        if (id.contains ("GRAIN") && id != "OSC2_GRAIN_SEED")
            old.removeChild (i, nullptr);
    }
    const auto preset = rig.writePreset ("Presets/Old.orlpreset", old);

    // Values the live sound holds that the old preset says nothing about.
    rig.setNative ("OSC1_GRAIN_SIZE_MS", 300.0f);
    rig.setNative ("OSC1_GRAIN_COHERENCE", 0.1f);
    rig.setNative ("MOD5_GRAIN_DST", 3.0f);

    ASSERT_TRUE (rig.manager.tryLoadPreset (preset, ABSlot::A, nullptr)) << rig.manager.getLastError();
    // The live values 300, 0.1 and 3 differ from the expected 90, 0.72 and 0, so a value left over
    // from the previous sound would show.
    EXPECT_NEAR (rig.nativeValue ("OSC1_GRAIN_SIZE_MS"), 90.0f, 0.01f);
    EXPECT_NEAR (rig.nativeValue ("OSC1_GRAIN_COHERENCE"), 0.72f, 1e-6f);
    EXPECT_EQ (rig.nativeValue ("MOD5_GRAIN_DST"), 0.0f);
    EXPECT_NEAR (rig.nativeValue ("OSC2_GRAIN_SEED"), 0.9f, 1e-6f) << "a grain value the preset has is kept";
}

TEST (PresetManagerLoad, HistoryKeepsOneEntryPerRepeatAndTheNewestTwenty)
{
    PresetManagerRig rig;
    const auto same = rig.writePreset ("Presets/Same.orlpreset", rig.soundWith ({{"FILTER1_CUTOFF", 500.0f}}));
    // Loading the same preset twice in a row must leave one entry, not two.
    ASSERT_TRUE (rig.manager.tryLoadPreset (same, ABSlot::A, nullptr));
    ASSERT_TRUE (rig.manager.tryLoadPreset (same, ABSlot::A, nullptr));
    EXPECT_EQ (rig.manager.getHistory().getEntries().size(), 1u);

    std::vector<juce::String> loaded;
    // With the entry from above, 21 more loads make 22 in all, two more than the history holds.
    // The two oldest, "Same" and "P1", drop out.
    for (int i = 1; i <= 21; ++i)
    {
        const auto name = "P" + juce::String (i);
        // The cutoff rises by 10 each time, from 1010 to 1210, so no two of these presets hold the
        // same sound.
        const auto preset = rig.writePreset ("Presets/" + name + ".orlpreset",
                                             rig.soundWith ({{"FILTER1_CUTOFF", 1000.0f + (float)i * 10.0f}}));
        ASSERT_TRUE (rig.manager.tryLoadPreset (preset, ABSlot::A, nullptr)) << name;
        loaded.push_back (name);
    }

    std::vector<juce::String> names;
    for (const auto& entry : rig.manager.getHistory().getEntries())
        names.push_back (entry.name);
    // Oldest first: of the 21 names the last 20 are expected, "P2" to "P21".
    EXPECT_EQ (names, std::vector<juce::String> (loaded.end() - 20, loaded.end()));
}

// A sidecar with an empty name still lets its preset load, under the state file's name; the
// sidecar reader itself keeps reporting the empty name.
TEST (PresetManagerLoad, AnEmptySidecarNameFallsBackToTheFileName)
{
    PresetManagerRig rig;
    const auto preset = rig.writePreset ("Presets/Nameless Pad.orlpreset", rig.soundWith ({}),
                                         orlune::PresetSourceType::User, "");
    // Makes sure the premise holds: if the reader itself filled in a name, the load below would
    // not exercise the fallback.
    ASSERT_TRUE (preset.name.isEmpty());

    ASSERT_TRUE (rig.manager.tryLoadPreset (preset, ABSlot::A, nullptr)) << rig.manager.getLastError();
    EXPECT_EQ (rig.manager.getCurrentPresetName(), "Nameless Pad");
    EXPECT_EQ (rig.manager.getCurrentPreset().name, "Nameless Pad");
    EXPECT_EQ (rig.manager.getHistory().getEntries().back().name, "Nameless Pad");
}

TEST (PresetManagerLoad, FailuresReportTheirReasonAndLeaveTheSoundAsItWas)
{
    PresetManagerRig rig;
    // An otherwise ordinary sound with a lock section of version 2 added. The file parses, so the
    // failure comes later, when the locks are compiled.
    auto lockedState = rig.soundWith ({});
    juce::ValueTree badLocks (ORLUNE::KeySeal::Ids::keySeal);
    badLocks.setProperty (ORLUNE::KeySeal::Ids::version, 2, nullptr);
    lockedState.appendChild (badLocks, nullptr);

    auto missing = rig.writePreset ("Presets/Gone.orlpreset", rig.soundWith ({}));
    // The file is deleted after its metadata was read, so the entry still looks complete. The next
    // two cases are copies of it that differ only in the path.
    missing.stateFile.deleteFile();
    auto folder = missing;
    folder.stateFile = rig.root / "Presets";
    auto noPath = missing;
    noPath.stateFile = juce::File();
    auto unreadable = rig.writePreset ("Presets/Broken.orlpreset", rig.soundWith ({}));
    unreadable.stateFile.replaceWithText ("<PARAMS_V2 <<");
    auto deep = rig.writePreset ("Presets/Deep.orlpreset", rig.soundWith ({}));
    // 200,000 nested elements that are never closed. The load has to give an ordinary parse error
    // here and not exhaust the stack.
    deep.stateFile.replaceWithText ("<PARAMS_V2>" + juce::String::repeatedString ("<a>", 200000));

    struct Case
    {
        const char* what;
        PresetInfo preset;
        juce::String message;
    };
    // The messages tell how far a load got: a bad path is refused first, then text that does not
    // parse, then a state with the wrong root, and last locks that do not compile. Each expected
    // text is compared whole.
    const Case cases[] = {
        {"file missing", missing, "The selected preset file is missing or invalid."},
        {"a folder", folder, "The selected preset file is missing or invalid."},
        {"no path", noPath, "The selected preset file is missing or invalid."},
        {"not XML", unreadable, "The selected preset file could not be loaded. Preset XML could not be parsed."},
        {"nested 200,000 deep", deep, "The selected preset file could not be loaded. Preset XML could not be parsed."},
        {"another root", rig.writePreset ("Presets/Other.orlpreset", orlune::test::makeState ({"A"}, "SOMETHING")),
         "Preset load failed at BINARY_STATE_CONVERSION: Preset binary state could not be converted to the expected "
         "APVTS XML root."},
        {"locks that do not compile", rig.writePreset ("Presets/Locks.orlpreset", lockedState),
         "Preset load failed at KEYSEAL_PREPARE_SYNC: Key Seal compile: unsupported schema version 2."},
    };

    // Taken once for all cases, so a change made by one failed load would also show in the cases
    // after it.
    const auto before = rig.processor.captureUndoSnapshot().key;
    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_FALSE (rig.manager.tryLoadPreset (c.preset, ABSlot::B, &error)) << c.what;
        // The reason must reach the caller's string and the manager's last error alike, with the
        // same wording.
        EXPECT_EQ (error, c.message) << c.what;
        EXPECT_EQ (rig.manager.getLastError(), c.message) << c.what;
        EXPECT_EQ (rig.processor.captureUndoSnapshot().key, before) << c.what;
        EXPECT_TRUE (rig.processor.soundState().undoHistory().getUndoStack().empty()) << c.what;
        EXPECT_TRUE (rig.manager.getHistory().getEntries().empty()) << c.what;
        // The loads ask for slot B, so staying on A shows that a failure does not select the
        // requested slot.
        EXPECT_EQ (rig.manager.getCurrentSlot(), ABSlot::A) << c.what;
        orlune::test::waitForStateLoadClear (rig.processor);
    }

    // Another transaction holds the state authority on this thread.
    const auto good = rig.writePreset ("Presets/Good.orlpreset", rig.soundWith ({}));
    // The load that follows uses a sound preset, so the refusal can come only from the authority
    // being held. The token is returned afterwards because the processor is still in use until the
    // test ends.
    const auto token = rig.processor.beginStateAuthorityTransaction (MirewhelpAudioProcessor::StateAuthorityTransactionKind::Undo);
    juce::String error;
    EXPECT_FALSE (rig.manager.tryLoadPreset (good, ABSlot::A, &error));
    EXPECT_EQ (error, "Preset load could not acquire state authority.");
    rig.processor.finishStateAuthorityTransaction (token);
}

// The host's restore wins, but the preset had already replaced the user's sound: one undo
// step leads back to the sound from before the load.
TEST (PresetManagerLoad, ALoadSupersededByAHostRestoreKeepsTheStepBackToThePreviousSound)
{
    PresetManagerRig rig;
    // Three different cutoffs tell the sounds apart: 333 is the user's, 700 the preset's and 2500
    // the host's.
    rig.setNative ("FILTER1_CUTOFF", 333.0f);
    const auto before = rig.processor.captureUndoSnapshot().key;
    const auto preset = rig.writePreset ("Presets/Lead.orlpreset", rig.soundWith ({{"FILTER1_CUTOFF", 700.0f}}));
    const auto hostSound = orlune::test::toBlob (rig.soundWith ({{"FILTER1_CUTOFF", 2500.0f}}));

    juce::String error;
    {
        orlune::test::SupersedeWhenLive parkHostRestore (rig.processor, hostSound);
        EXPECT_FALSE (rig.manager.tryLoadPreset (preset, ABSlot::B, &error));
        // Confirms that the host's restore really was triggered during the load. Without this
        // check, a load that failed for another reason could look like a superseded one.
        EXPECT_TRUE (parkHostRestore.fired);
    }
    EXPECT_EQ (error, "Preset load superseded by newer session state.");
    EXPECT_TRUE (rig.manager.getHistory().getEntries().empty());
    EXPECT_NEAR (rig.nativeValue ("FILTER1_CUTOFF"), 2500.0f, 0.01f) << "the host's sound wins";

    ASSERT_EQ (rig.processor.soundState().undoHistory().getUndoStack().size(), 1u);
    // The step holds the user's 333 and not the preset's 700, so one undo passes over the
    // superseded preset.
    EXPECT_EQ (rig.processor.soundState().undoHistory().getUndoStack()[0].key, before);
    ASSERT_TRUE (orlune::test::waitForStateLoadClear (rig.processor));
    rig.processor.soundState().undoHistory().undo();
    EXPECT_EQ (rig.processor.captureUndoSnapshot().key, before);
    EXPECT_NEAR (rig.nativeValue ("FILTER1_CUTOFF"), 333.0f, 0.01f);
}

// A Key Seal edit is a tracked change: the sound is dirty until the next load.
TEST (PresetManagerLoad, ALockEditAfterALoadMakesTheSoundDirty)
{
    MirewhelpAudioProcessor processor;
    auto& manager = processor.getPresetManager();
    orlune::test::TempFolder folder;
    // The file holds the processor's current sound, so loading it changes little and the later
    // dirty state can be put down to the lock edit.
    const auto file = orlune::test::writeStateFile (folder / "Keys.orlpreset", processor.createCanonicalFullSoundState());

    ASSERT_TRUE (manager.tryLoadPreset (orlune::PresetStorage::loadMeta (file), ABSlot::A, nullptr));
    EXPECT_FALSE (manager.getDirtyTracker().isDirty());

    const auto target = ORLUNE::KeySeal::TargetRegistry::findByPersistentId ("OSC1_FINE")->id;
    // The lock edit waits until the load has cleared, which keeps it apart from the load's own
    // changes.
    ASSERT_TRUE (orlune::test::waitForStateLoadClear (processor));
    ASSERT_TRUE (processor.getKeySealController().setLock (60, target, ORLUNE::KeySeal::LockMode::Relative, 0.5f));
    EXPECT_TRUE (manager.getDirtyTracker().isDirty());
}

// Without the processor behind the parameter tree the manager writes the state itself.
TEST (PresetManagerLoad, WithoutTheProcessorTheStateIsReplacedDirectly)
{
    orlune::test::keyseal::SmallSoundProcessor sound;
    orlune::test::TempFolder folder;
    PresetManager manager (sound.parameters, folder.get());
    int replaced = 0;
    // Counts the callback by reference; exactly one call is expected for one successful load.
    manager.onStateReplaced = [&] { ++replaced; };

    auto state = sound.parameters.copyState();
    // Only the copy is changed, so the live parameter can reach 42 in no other way than through
    // the load.
    state.getChildWithProperty ("id", "OSC1_FINE").setProperty ("value", 42.0f, nullptr);
    const auto preset = orlune::PresetStorage::loadMeta (orlune::test::writeStateFile (folder / "Small.orlpreset", state));

    ASSERT_TRUE (manager.tryLoadPreset (preset, ABSlot::B, nullptr)) << manager.getLastError();
    EXPECT_EQ (replaced, 1);
    EXPECT_FLOAT_EQ (sound.parameters.getRawParameterValue ("OSC1_FINE")->load(), 42.0f);
    EXPECT_TRUE (ORLUNE::Granular::containsParameter (sound.parameters.state, "OSC1_GRAIN_SIZE_MS"));
    EXPECT_EQ (sound.parameters.state.getProperty ("uiPresetName").toString(), "Small");
    EXPECT_EQ (manager.getCurrentSlot(), ABSlot::B);
    EXPECT_EQ (manager.getHistory().getEntries().size(), 1u);

    const auto other = orlune::PresetStorage::loadMeta (
        orlune::test::writeStateFile (folder / "Other.orlpreset", orlune::test::makeState ({"OSC1_FINE"}, "OTHER")));
    // The parameter tree's own root type decides what is accepted. The message names both roots
    // here, unlike the processor's path, which reports a failed conversion for the same mistake.
    EXPECT_FALSE (manager.tryLoadPreset (other, ABSlot::A, nullptr));
    EXPECT_EQ (manager.getLastError(),
               "The selected preset file could not be loaded. Preset state root is 'OTHER', expected 'PARAMS_V2'.");
    EXPECT_EQ (sound.parameters.state.getType().toString(), "PARAMS_V2");
}

// Without the processor the state went to the parameter tree as stored: "nan" left the cutoff
// NaN and "inf" at 20 kHz, the top of its range. A value that is no number gives the default.
TEST (PresetManagerLoad, WithoutTheProcessorAStoredValueThatIsNoNumberGivesTheDefault)
{
    orlune::test::keyseal::SmallSoundProcessor sound;
    orlune::test::TempFolder folder;
    PresetManager manager (sound.parameters, folder.get());
    auto* cutoff = sound.parameters.getParameter ("FILTER1_CUTOFF");
    // The default is stored normalised, so it is converted to the cutoff's own units; the ASSERT
    // fixes it at 1000 before any damaged value is tried.
    const auto defaultCutoff = cutoff->convertFrom0to1 (cutoff->getDefaultValue());
    ASSERT_FLOAT_EQ (defaultCutoff, 1000.0f);

    // Covers spellings that text-to-number conversion may accept as NaN or infinity, with signs
    // and mixed case. "1e999" looks like a plain number but lies beyond the range of a double,
    // which ends near 1.8e308.
    for (const juce::String stored : {"nan", "NaN", "-nan", "nan(1)", "inf", "INF", "+Infinity", "-inf", "1e999", "-1e999"})
    {
        SCOPED_TRACE (stored.toStdString());
        // Moves the live cutoff to 300 on each pass, away from the default. A load that skipped
        // the damaged value would leave 300 and fail.
        sound.setRaw ("FILTER1_CUTOFF", 300.0f);
        auto state = sound.parameters.copyState();
        state.getChildWithProperty ("id", "FILTER1_CUTOFF").setProperty ("value", stored, nullptr);
        state.getChildWithProperty ("id", "OSC1_FINE").setProperty ("value", 42.0f, nullptr);
        const auto preset = orlune::PresetStorage::loadMeta (orlune::test::writeStateFile (folder / "Damaged.orlpreset", state));

        ASSERT_TRUE (manager.tryLoadPreset (preset, ABSlot::A, nullptr)) << manager.getLastError();
        EXPECT_FLOAT_EQ (sound.parameters.getRawParameterValue ("FILTER1_CUTOFF")->load(), defaultCutoff);
        // Checked next to the raw value because the parameter object and the tree's raw value are
        // read separately and must agree.
        EXPECT_FLOAT_EQ (cutoff->getValue(), cutoff->getDefaultValue());
        EXPECT_FLOAT_EQ (sound.parameters.getRawParameterValue ("OSC1_FINE")->load(), 42.0f) << "the rest loads";
    }
}

namespace
{
// What JUCE's XML reader spends on the escaped attribute values of a file the app wrote: each
// value's entities times its length in bytes (what the shallow scan bounds), the largest and
// the sum. The app's writer quotes every value with '"' and escapes that character inside.
struct EntityWork
{
    std::uint64_t largest = 0, total = 0;
};

// Walks the file's text once, from one opening quote to the next, without an XML parser. It relies
// on the writer escaping quotes inside values: otherwise a value would end early and its work
// would be counted too low.
EntityWork attributeEntityWork (const juce::File& file)
{
    const auto bytes = file.loadFileAsString().toStdString();
    EntityWork work;
    for (size_t at = bytes.find ("=\""); at != std::string::npos; at = bytes.find ("=\"", at))
    {
        // Skips the equals sign and the quote, so start is the first byte of the value and end is
        // its closing quote. An empty value has start equal to end.
        const auto start = at + 2;
        const auto end = bytes.find ('"', start);
        if (end == std::string::npos)
            break;
        // An entity begins with one ampersand, and a literal ampersand is itself escaped, so
        // counting ampersands counts entities.
        const auto entities = (std::uint64_t) std::count (bytes.begin() + (long) start, bytes.begin() + (long) end, '&');
        // The length includes the closing quote. For a&lt;b that is 6 + 1 = 7 bytes and one
        // entity, so the work is 7; a value without entities costs 0.
        const auto value = entities * (std::uint64_t) (end - start + 1);
        work.largest = std::max (work.largest, value);
        work.total += value;
        // Continues behind the closing quote, so that quote is not taken for the start of another
        // value.
        at = end + 1;
    }
    return work;
}

// An envelope shape of `count` points in the JSON writer's multi-line form, as the editor
// stores one.
juce::String shapeOfPoints (int count)
{
    juce::Array<juce::var> points, segments;
    for (int i = 0; i < count; ++i)
    {
        auto point = std::make_unique<juce::DynamicObject>();
        // The factors are chosen with many digits, so each number takes up plenty of text once it
        // is written as JSON.
        point->setProperty ("t", 0.0123456789 * i);
        point->setProperty ("l", 0.987654321 - 0.00321 * (i % 300));
        point->setProperty ("c", -0.456789 + 0.001 * i);
        // The var takes a counted reference to the object, so the unique_ptr has to release it;
        // otherwise both would delete it.
        points.add (juce::var (point.release()));
        // Segments lie between points, so there is one fewer: 256 points give 255 segments, with
        // values running from 0 to 6.
        if (i > 0)
            segments.add (i % 7);
    }
    auto shape = std::make_unique<juce::DynamicObject>();
    shape->setProperty ("points", points);
    shape->setProperty ("segments", segments);
    return juce::JSON::toString (juce::var (shape.release()), false);
}
} // namespace

// An attribute value of 100,000 escaped elements held JUCE's reader for half a minute: such a
// preset is refused at once, in the browser's scan and when it is loaded, with the reason
// unreadable files give. A preset the app writes with every Dedav design, MSEG and route filled
// stays far below the bound and loads.
TEST (PresetManagerLoad, AValueThatWouldStallTheReaderIsRefusedAtOnceAndAFullPresetLoads)
{
    PresetManagerRig rig;

    auto stalling = rig.writePreset ("Presets/Stalling.orlpreset", rig.soundWith ({}));
    // Each repeat is 19 bytes with 4 entities. 100,000 of them make 400,000 entities in 1,900,000
    // bytes, so entities times length comes to about 760 billion for one attribute.
    stalling.stateFile.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMS_V2 uiPresetName=\""
                                        + juce::String::repeatedString ("&lt;a&gt;&lt;/a&gt;", 100000) + "\"/>\n");
    // One clock runs over both the refused load and the rescan, so the time limit below applies to
    // the two together.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    juce::String error;
    EXPECT_FALSE (rig.manager.tryLoadPreset (stalling, ABSlot::A, &error));
    EXPECT_EQ (error, "The selected preset file could not be loaded. Preset XML could not be parsed.");
    ASSERT_TRUE (rig.rescan (1));
    const auto scanned = rig.manager.getIndex().getEntries().front();
    EXPECT_EQ (scanned.scanStatus, orlune::PresetScanStatus::XmlUnreadable);
    EXPECT_EQ (scanned.scanMessage, "Preset XML could not be parsed.");
    // The limit is given in seconds and the clock counts milliseconds, hence the factor of 1000.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, orlune::test::wallClockLimit (1.0) * 1000.0);
    stalling.stateFile.deleteFile();
    orlune::test::waitForStateLoadClear (rig.processor);

    auto& live = rig.processor.getValueTreeState().state;
    ORLUNE::OrluneForgePreset design;
    design.presetName = "Every Corner Tweaked To The Last Parameter";
    for (auto& corner : design.corners)
    {
        corner.recipe = "Metallic Bell";
        // Long names, long decimals and 64 tweaks in each corner make the design's JSON large, and
        // its quotes have to be escaped when it is stored in an attribute.
        for (int id = 0; id < 64; ++id)
            corner.tweaks.push_back ({ id, "generator_parameter_" + juce::String (id), 0.123456789f * (float) id });
    }
    const auto designJson = juce::JSON::toString (design.toVar());
    live.setProperty ("OSC1_FORGE_JSON", designJson, nullptr);
    live.setProperty ("OSC2_FORGE_JSON", designJson, nullptr);
    // The step grid's longest run, 128 steps, drawn as two points each, on both sides.
    const auto shape = shapeOfPoints (256);
    for (const char* property : { "AMP_MSEG_JSON", "FILTER_MSEG_JSON", "MOD1_MSEG_JSON", "MOD2_MSEG_JSON" })
        live.setProperty (property, ORLUNE::MsegUtils::pack (shape, shape), nullptr);
    // The first argument wraps after 25, so slot 25 starts again at 1, while the second runs from
    // 1 to 32 and no pair repeats. Expecting the returned index to equal the loop counter shows
    // that the slots fill in order.
    for (int slot = 0; slot < 32; ++slot)
        ASSERT_EQ (rig.processor.addModulationRoute (1 + slot % 25, 1 + slot, -1, {}, {}), slot);

    bool saved = false;
    // An empty message counts as success. The flag is checked directly after the call, so the
    // callback must have run by the time savePreset returns.
    rig.manager.savePreset ("Everything", [&] (const auto& result) { saved = result.message.isEmpty(); });
    ASSERT_TRUE (saved);
    const auto file = rig.root / "Presets/Everything.orlpreset";
    const auto work = attributeEntityWork (file);
    const auto parseStarted = juce::Time::getMillisecondCounterHiRes();
    // Parses with JUCE directly to show that the reader copes with the file. The time is only
    // printed, not checked, because the bounds below are on the counted work.
    EXPECT_NE (juce::parseXML (file.loadFileAsString()), nullptr);
    std::cout << "a full preset: " << file.getSize() << " bytes, entity work " << work.largest << " in its largest value, "
              << work.total << " in all, read by JUCE in " << juce::Time::getMillisecondCounterHiRes() - parseStarted
              << " ms\n";
    // A quarter of each bound is the most a full preset may use, which leaves room for it to grow
    // fourfold before the parser would refuse it. The largest single value and the sum have
    // separate bounds.
    EXPECT_LT (work.largest, orlune::parsing::kMaxAttributeEntityWork / 4);
    EXPECT_LT (work.total, orlune::parsing::kMaxTextEntityWork / 4);

    const auto state = orlune::PresetStorage::loadStateTree (file);
    ASSERT_TRUE (state.isValid());
    // Exact equality shows that escaping and reading back keep the design's quotes and line breaks
    // as they were.
    EXPECT_EQ (state.getProperty ("OSC1_FORGE_JSON").toString(), designJson);
    ASSERT_TRUE (rig.manager.tryLoadPreset (orlune::PresetStorage::loadMeta (file), ABSlot::A, &error)) << error;
}
