#include "core/OrluneDataPaths.h"
#include "core/ParamIDs.h"
#include "dsp/voice/sampling/SampleFixtures.h"
#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/sampletowavetable/HeldSampleConversion.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "processor/sampletowavetable/SampleToWavetableConversions.h"
#include "processor/state/undo/UndoHistory.h"
#include "processor/wavetables/GeneratedWavetableRegistry.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>

using ORLUNE::Conversion::SampleToWavetableMode;
using UIState = MirewhelpAudioProcessor::SampleToWTUIState;
using namespace orlune::test;

namespace
{
// Each test starts and ends without generated tables on disk.
struct EmptyGeneratedCache
{
    EmptyGeneratedCache() { clear(); }
    ~EmptyGeneratedCache() { clear(); }
    static void clear() { orlune::OrluneDataPaths::getGeneratedWavetableRoot().deleteRecursively(); }
};

std::shared_ptr<ORLUNE::Sampling::SampleAsset> toneAsset()
{
    auto asset = makeSampleAsset (1, 44100, 44100.0, [] (int, int i)
                                  { return (float)std::sin (2.0 * std::numbers::pi * (i % 100) / 100.0); });
    asset->displayName = "Tone.wav";
    asset->contentHash = "0f0f";
    asset->assetId = "0f0f";
    return asset;
}

float raw (MirewhelpAudioProcessor& p, const char* id)
{
    return p.getValueTreeState().getRawParameterValue (id)->load();
}

// Requests a conversion of oscillator 1's sample and waits for its result.
UIState convert (MirewhelpAudioProcessor& p, SampleToWavetableMode mode)
{
    p.requestSampleToWavetableConversion (1, mode);
    EXPECT_EQ (p.sampleConversions().getUIState (1).state, UIState::Converting);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return p.sampleConversions().getUIState (1).state != UIState::Converting; }, 60000));
    return p.sampleConversions().getUIState (1);
}

std::vector<std::vector<float>> framesOf (const std::shared_ptr<const WavetableSet>& set)
{
    return set != nullptr ? set->frames : std::vector<std::vector<float>>{};
}

} // namespace

// A conversion leaves the oscillator on the new table: wavetable engine, position 0, Dedav mode
// off, no mutated table, its stable id and assignment in the sound state. The same region again
// selects the same table: one slot, one registry entry, one catalog entry.
TEST (ProcessorSampleToWavetable, ConvertSelectsTheTableAndFindsItAgain)
{
    EmptyGeneratedCache cache;
    MirewhelpAudioProcessor p;
    p.setSampleAssetForOsc (1, toneAsset(), nullptr);
    setRaw (p, ParamIDs::OSC1_WT_POSITION, 0.5f);
    ASSERT_TRUE (p.applyWavetableMutation (1, MirewhelpAudioProcessor::MutationSeedPolicy::FreshRandom));
    setRaw (p, ParamIDs::OSC1_ENGINE_TYPE, 0.0f);

    const auto created = convert (p, SampleToWavetableMode::SingleCycle);
    ASSERT_EQ (created.state, UIState::Done) << created.message;
    const auto name = juce::String::fromUTF8 ("Tone \xe2\x80\x94 SC");
    EXPECT_EQ (created.message, "Created generated WT: " + name);
    EXPECT_EQ (created.displayName, name);
    EXPECT_EQ (created.progress, 1.0f);
    EXPECT_EQ (p.getSampleSlotUIState (1).message, created.message);

    const int slot = p.generatedWavetables().slotOf (created.generatedId);
    EXPECT_GT (slot, 34);
    EXPECT_EQ (juce::roundToInt (raw (p, ParamIDs::OSC1_WT_TABLE)), slot);
    EXPECT_EQ (raw (p, ParamIDs::OSC1_ENGINE_TYPE), 1.0f);
    EXPECT_EQ (raw (p, ParamIDs::OSC1_WT_POSITION), 0.0f);
    EXPECT_EQ (raw (p, ParamIDs::OSC1_FORGE_MODE), 0.0f);
    EXPECT_FALSE ((bool)p.getValueTreeState().state.getProperty ("OSC1_IS_MUTATED"));
    {
        const juce::ScopedLock lock (p.getWavetableSetsMutex());
        EXPECT_EQ (p.resolveVisualizerWavetableSetForOsc_NoLock (1), p.getWavetableSet (slot - 1))
            << "the oscillator plays the generated table, not a mutated copy";
    }
    EXPECT_EQ (p.getWavetableStableIdForOsc (1), "generated:sample:" + created.generatedId);

    const auto state = p.getValueTreeState().state.getChildWithName ("GeneratedWavetables");
    ASSERT_TRUE (state.isValid());
    EXPECT_EQ (state.getNumChildren(), 2);
    EXPECT_EQ (state.getChild (0).getProperty ("generatedId").toString(), created.generatedId);
    EXPECT_EQ (state.getChild (1).getType().toString(), "OscGeneratedWT");
    EXPECT_EQ ((int)state.getChild (1).getProperty ("osc"), 1);

    const auto again = convert (p, SampleToWavetableMode::SingleCycle);
    EXPECT_EQ (again.message, "Selected existing generated WT: " + name);
    EXPECT_EQ (p.generatedWavetables().slotOf (again.generatedId), slot);
    EXPECT_EQ (p.generatedWavetables().entries().size(), 1u);
    int entries = 0;
    for (const auto& entry : p.getWavetableCatalogEntries())
        entries += entry.stableId == "generated:sample:" + created.generatedId ? 1 : 0;
    EXPECT_EQ (entries, 1);
}

// A request without a sample fails at once; "Cancel Conversion" shows at once, the stopped job
// writes nothing and the oscillator keeps its table.
TEST (ProcessorSampleToWavetable, NoSampleAndCancel)
{
    EmptyGeneratedCache cache;
    MirewhelpAudioProcessor p;
    p.requestSampleToWavetableConversion (2, SampleToWavetableMode::SingleCycle);
    EXPECT_EQ (p.sampleConversions().getUIState (2).state, UIState::Failed);
    EXPECT_EQ (p.sampleConversions().getUIState (2).message, "Load a sample first.");

    HeldConversion held;
    p.sampleConversions().setHooks (held.hooks());
    p.setSampleAssetForOsc (1, toneAsset(), nullptr);
    setRaw (p, ParamIDs::OSC1_WT_TABLE, 5.0f);

    p.requestSampleToWavetableConversion (1, SampleToWavetableMode::Texture64);
    ASSERT_TRUE (held.converting.wait (10000));
    p.cancelSampleToWavetableConversion (1);
    EXPECT_EQ (p.sampleConversions().getUIState (1).state, UIState::Cancelled);
    EXPECT_EQ (p.sampleConversions().getUIState (1).message, "Conversion cancelled.");
    EXPECT_EQ (p.getSampleSlotUIState (1).message, "Conversion cancelled.");
    held.release.store (true);

    pumpMessagesFor (500);
    EXPECT_EQ (p.sampleConversions().getUIState (1).state, UIState::Cancelled);
    EXPECT_EQ (juce::roundToInt (raw (p, ParamIDs::OSC1_WT_TABLE)), 5);
    EXPECT_TRUE (p.generatedWavetables().entries().empty());
    EXPECT_FALSE (orlune::OrluneDataPaths::getGeneratedWavetableRoot().exists());
}

// With every one of the 4096 sets handed out, a finished conversion registers nothing and the
// oscillator keeps its table.
TEST (ProcessorSampleToWavetable, FullSlotTableRefusesRegistration)
{
    EmptyGeneratedCache cache;
    MirewhelpAudioProcessor p;
    auto table = std::make_shared<WavetableSet>();
    table->loadFromFloatVector (std::vector<float> (2048, 0.1f), "Filler");
    for (int i = 0; p.getWavetableCatalogEntryForSlot (MirewhelpAudioProcessor::kMaxWavetableSlots).slot == 0; ++i)
    {
        MirewhelpAudioProcessor::GeneratedWavetableDescriptor filler;
        filler.generatedId = "filler" + juce::String (i);
        ASSERT_GT (p.registerGeneratedWavetable (filler, table), 0);
    }

    MirewhelpAudioProcessor::SampleToWTJobResult result;
    result.osc = 1;
    result.status = 0;
    result.descriptor.generatedId = "fresh";
    result.descriptor.displayName = "Fresh";
    result.table = table;
    p.handleSampleToWTCompletion (result);

    EXPECT_EQ (p.sampleConversions().getUIState (1).state, UIState::Failed);
    EXPECT_EQ (p.sampleConversions().getUIState (1).message, "Could not register generated WT. Wavetable index range may be full.");
    EXPECT_EQ (p.generatedWavetables().slotOf ("fresh"), 0);
    EXPECT_EQ (juce::roundToInt (raw (p, ParamIDs::OSC1_WT_TABLE)), 1);
}

// Converting over slot 5 and saving stores the generated table's stable id: a fresh processor
// restoring the sound plays the generated table, not slot 5.
TEST (ProcessorSampleToWavetable, ConvertedTableSurvivesSaveAndRestore)
{
    EmptyGeneratedCache cache;
    juce::MemoryBlock blob;
    std::vector<std::vector<float>> generatedFrames;
    {
        MirewhelpAudioProcessor p;
        p.selectWavetableForOscFromUI (1, 5);
        p.setSampleAssetForOsc (1, toneAsset(), nullptr);
        const auto done = convert (p, SampleToWavetableMode::Texture64);
        ASSERT_EQ (done.state, UIState::Done) << done.message;
        generatedFrames = framesOf (p.getWavetableSet (p.generatedWavetables().slotOf (done.generatedId) - 1));
        blob = sessionBlob (p);
    }

    MirewhelpAudioProcessor fresh;
    fresh.setStateInformation (blob.getData(), (int)blob.getSize());
    const int slot = juce::roundToInt (raw (fresh, ParamIDs::OSC1_WT_TABLE));
    EXPECT_NE (slot, 5);
    EXPECT_EQ (framesOf (fresh.getWavetableSet (slot - 1)), generatedFrames);
    EXPECT_TRUE (fresh.getGeneratedWavetableIdForOsc (1).isNotEmpty());
}

// A table chosen on another thread (host automation) is saved with its own stable id, even
// before the message thread has followed the change.
TEST (ProcessorSampleToWavetable, HostThreadTableChangeIsSavedWithItsStableId)
{
    MirewhelpAudioProcessor p;
    p.selectWavetableForOscFromUI (1, 5);
    std::thread host ([&] { setRaw (p, ParamIDs::OSC1_WT_TABLE, 7.0f); });
    host.join();

    const auto blob = sessionBlob (p);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int)blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("OSC1_WT_STABLE_ID"), p.getWavetableStableIdForSlot (7));
    EXPECT_EQ (p.getWavetableStableIdForSlot (7), "orlune.factory.procedural.slot_07");

    // Once the processor's timer has followed the change on the message thread, the live state
    // names it too (a loaded machine may delay the timer).
    EXPECT_TRUE (pumpMessagesUntil ([&] { return p.getWavetableStableIdForOsc (1) == "orlune.factory.procedural.slot_07"; },
                                    10000));
}

// A conversion still running when the sound is replaced (a host restore, a preset load
// through the preset manager, an undo) never changes the restored sound: the restore cancels
// it, the worker stops at its next check and writes nothing, and no result reaches the
// oscillator.
TEST (ProcessorSampleToWavetable, AConversionStartedBeforeARestoreNeverChangesTheRestoredSound)
{
    enum class Replacement
    {
        HostRestore,
        PresetLoad,
        Undo
    };
    for (const auto replacement : {Replacement::HostRestore, Replacement::PresetLoad, Replacement::Undo})
    {
        SCOPED_TRACE ((int)replacement);
        EmptyGeneratedCache cache;
        TempFolder folder;
        MirewhelpAudioProcessor p;
        HeldConversion held;
        p.sampleConversions().setHooks (held.hooks());
        p.setSampleAssetForOsc (1, toneAsset(), nullptr);
        setRaw (p, ParamIDs::OSC1_WT_TABLE, 5.0f);
        const auto sound = p.createCanonicalFullSoundState();
        const auto blob = sessionBlob (p);
        if (replacement == Replacement::Undo)
        {
            p.beginNonParameterUndoTransaction ("Table");
            setRaw (p, ParamIDs::OSC1_WT_TABLE, 9.0f);
            p.endNonParameterUndoTransaction();
            ASSERT_EQ (p.soundState().undoHistory().getUndoStack().size(), 1u);
        }

        p.requestSampleToWavetableConversion (1, SampleToWavetableMode::Texture64);
        ASSERT_TRUE (held.converting.wait (10000));
        switch (replacement)
        {
            case Replacement::HostRestore: p.setStateInformation (blob.getData(), (int)blob.getSize()); break;
            case Replacement::PresetLoad:
            {
                const auto file = writeStateFile (folder / "Before.orlpreset", sound);
                const auto preset = orlune::PresetStorage::loadMeta (file);
                juce::String error;
                ASSERT_TRUE (p.getPresetManager().tryLoadPreset (preset, orlune::ABSlot::A, &error)) << error;
                break;
            }
            case Replacement::Undo: p.soundState().undoHistory().undo(); break;
        }
        ASSERT_EQ (juce::roundToInt (raw (p, ParamIDs::OSC1_WT_TABLE)), 5);
        EXPECT_EQ (p.sampleConversions().getUIState (1).state, UIState::Cancelled);
        const auto restored = p.createCanonicalFullSoundBlob();

        held.release.store (true);
        pumpMessagesFor (500);
        EXPECT_EQ (juce::roundToInt (raw (p, ParamIDs::OSC1_WT_TABLE)), 5);
        EXPECT_TRUE (p.getGeneratedWavetableIdForOsc (1).isEmpty());
        EXPECT_TRUE (p.generatedWavetables().entries().empty());
        EXPECT_EQ (p.sampleConversions().getUIState (1).state, UIState::Cancelled);
        EXPECT_EQ (p.createCanonicalFullSoundBlob(), restored);
        EXPECT_FALSE (orlune::OrluneDataPaths::getGeneratedWavetableRoot().exists());
    }
}
