#include "core/OrluneDataPaths.h"
#include "core/ParamIDs.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/sampletowavetable/SampleToWavetableCacheWriter.h"
#include "processor/assets/WavetableLibrary.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/sampletowavetable/SampleToWavetableConversions.h"
#include "processor/wavetables/GeneratedWavetableRegistry.h"
#include "processor/assets/WavetableCatalog.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using Descriptor = MirewhelpAudioProcessor::GeneratedWavetableDescriptor;
using UIState = MirewhelpAudioProcessor::SampleToWTUIState;
using namespace orlune::test;

namespace
{
const juce::String kId ("9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a9a");

struct EmptyGeneratedCache
{
    EmptyGeneratedCache() { clear(); }
    ~EmptyGeneratedCache() { clear(); }
    static void clear() { orlune::OrluneDataPaths::getGeneratedWavetableRoot().deleteRecursively(); }
};

std::shared_ptr<WavetableSet> tableOf (int frames, float value)
{
    auto set = std::make_shared<WavetableSet>();
    set->loadFromFloatVector (std::vector<float> ((size_t)frames * 2048, value), "T");
    return set;
}

// Writes a two-frame table of id kId into the cache, as a conversion would.
ORLUNE::GeneratedWT::SampleToWavetableCacheWriter::WriteResult writeCachedTable (float value = 0.5f)
{
    ORLUNE::Conversion::ConvertResult result;
    result.status = ORLUNE::Conversion::ConvertStatus::Succeeded;
    result.frames.assign (2 * 2048, value);
    result.metadata.generatedId = kId;
    result.metadata.displayName = "Cached";
    result.metadata.frameCount = 2;
    ORLUNE::Sampling::SampleAsset source;
    return ORLUNE::GeneratedWT::SampleToWavetableCacheWriter::write (
        orlune::OrluneDataPaths::getGeneratedWavetableRoot(), source, {}, result);
}

int catalogEntriesFor (MirewhelpAudioProcessor& p, const juce::String& id)
{
    int n = 0;
    for (const auto& entry : p.getWavetableCatalogEntries())
        n += entry.stableId == "generated:sample:" + id ? 1 : 0;
    return n;
}

// The live sound as saved with kId on oscillator 1: its stable id, "GeneratedWavetables" naming
// the table (its WAV at `cachePath`) and assigning it.
juce::ValueTree withGeneratedAssignment (MirewhelpAudioProcessor& p, const juce::String& cachePath)
{
    auto state = p.getValueTreeState().copyState();
    state.setProperty ("OSC1_WT_STABLE_ID", "generated:sample:" + kId, nullptr);
    juce::ValueTree container ("GeneratedWavetables");
    juce::ValueTree record ("GeneratedWavetable");
    Descriptor d;
    d.generatedId = kId;
    d.cacheRelativePath = cachePath;
    d.frameCount = 2;
    d.writeInto (record);
    container.appendChild (record, nullptr);
    juce::ValueTree assignment ("OscGeneratedWT");
    assignment.setProperty ("osc", 1, nullptr);
    assignment.setProperty ("generatedId", kId, nullptr);
    assignment.setProperty ("assigned", true, nullptr);
    container.appendChild (assignment, nullptr);
    state.removeChild (state.getChildWithName ("GeneratedWavetables"), nullptr);
    state.appendChild (container, nullptr);
    return state;
}

int tableParameter (MirewhelpAudioProcessor& p)
{
    return juce::roundToInt (p.getValueTreeState().getRawParameterValue (ParamIDs::OSC1_WT_TABLE)->load());
}
} // namespace

// A processor started after a conversion registers the cached table again; registering one id
// twice keeps one slot and the first table.
TEST (ProcessorGeneratedWavetables, StartUpScanAndRepeatedRegistration)
{
    EmptyGeneratedCache cache;
    ASSERT_TRUE (writeCachedTable().ok);

    MirewhelpAudioProcessor p;
    const int slot = p.generatedWavetables().slotOf (kId);
    ASSERT_GT (slot, 0);
    const auto entry = p.getWavetableCatalogEntryForSlot (slot);
    EXPECT_EQ (entry.stableId, "generated:sample:" + kId);
    EXPECT_EQ (entry.name, "Cached");
    EXPECT_EQ (entry.kind, ORLUNE::WavetableCatalog::GeneratedFromSample);
    EXPECT_EQ (entry.categoryPath, juce::StringArray ("Generated", "From Samples"));
    EXPECT_EQ (p.getWavetableSet (slot - 1)->frames.size(), 2u);

    Descriptor other;
    other.generatedId = "other";
    const auto first = tableOf (1, 0.25f);
    const int otherSlot = p.registerGeneratedWavetable (other, first);
    EXPECT_EQ (p.registerGeneratedWavetable (other, tableOf (1, -0.25f)), otherSlot);
    EXPECT_EQ (p.getWavetableSet (otherSlot - 1), first);
    EXPECT_EQ (catalogEntriesFor (p, "other"), 1);
    EXPECT_EQ (p.generatedWavetables().entries().size(), 2u);
}

// A table whose WAV is gone is recorded missing with a detached catalog entry; with the file
// back, a rescan gives it a slot and the catalog still one entry.
TEST (ProcessorGeneratedWavetables, MissingWavIsDetachedUntilRescan)
{
    EmptyGeneratedCache cache;
    const auto written = writeCachedTable();
    ASSERT_TRUE (written.ok);
    ASSERT_TRUE (written.wavFile.deleteFile());

    MirewhelpAudioProcessor p;
    ASSERT_EQ (p.generatedWavetables().entries().size(), 1u);
    EXPECT_TRUE (p.generatedWavetables().entries()[0].descriptor.missing);
    EXPECT_EQ (p.generatedWavetables().slotOf (kId), 0);
    for (const auto& entry : p.getWavetableCatalogEntries())
    {
        if (entry.stableId == "generated:sample:" + kId)
        {
            EXPECT_TRUE (entry.slot == 0 && entry.missing);
        }
    }
    EXPECT_EQ (catalogEntriesFor (p, kId), 1);

    ASSERT_TRUE (writeCachedTable().ok);
    p.scanUserLibraries();
    const int slot = p.generatedWavetables().slotOf (kId);
    EXPECT_GT (slot, 0);
    EXPECT_FALSE (p.generatedWavetables().entries()[0].descriptor.missing);
    EXPECT_EQ (p.generatedWavetables().entries().size(), 1u);
    EXPECT_EQ (catalogEntriesFor (p, kId), 1);
    EXPECT_EQ (p.getWavetableCatalogEntryForSlot (slot).stableId, "generated:sample:" + kId);
}

// A "metadata.json" that is no JSON object is skipped with a diagnostic line; cache paths that
// lead outside the cache count as absent, so the table is recorded missing.
TEST (ProcessorGeneratedWavetables, UnreadableMetadataAndCraftedPaths)
{
    EmptyGeneratedCache cache;
    const auto root = orlune::OrluneDataPaths::getGeneratedWavetableRoot();
    ASSERT_TRUE (root.getChildFile ("broken").createDirectory());
    ASSERT_TRUE (root.getChildFile ("broken/metadata.json").replaceWithText ("[1, 2, 3]"));

    // A real WAV outside the cache, named by a crafted metadata file.
    const auto outside = orlune::OrluneDataPaths::getSampleDataRoot().getChildFile ("Samples/User/x/outside.wav");
    ASSERT_TRUE (writeCachedTable().ok);
    ASSERT_TRUE (outside.getParentDirectory().createDirectory());
    ASSERT_TRUE (root.getChildFile (kId).getChildFile ("Cached.wav").copyFileTo (outside));
    auto crafted = juce::JSON::parse (root.getChildFile (kId + "/metadata.json").loadFileAsString());
    crafted.getDynamicObject()->setProperty ("cacheRelativePath", "Generated/Wavetables/../../Samples/User/x/outside.wav");
    ASSERT_TRUE (root.getChildFile (kId + "/metadata.json").replaceWithText (juce::JSON::toString (crafted)));

    MirewhelpAudioProcessor p;
    EXPECT_TRUE (p.getWavetableLibrary().getCatalog().getDiagnostics().joinIntoString ("\n").contains (
        root.getChildFile ("broken/metadata.json").getFullPathName()));
    ASSERT_EQ (p.generatedWavetables().entries().size(), 1u);
    EXPECT_TRUE (p.generatedWavetables().entries()[0].descriptor.missing);

    // A link inside the cache to the file outside.
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("link.wav"), true));
    struct Case
    {
        juce::String path;
        bool resolves;
    };
    const Case cases[] = {
        {"Generated/Wavetables/" + kId + "/Cached.wav", true},
        {"./Generated/Wavetables/" + kId + "/Cached.wav", true},
        {outside.getFullPathName(), false},
        {"Generated/Wavetables/../../Samples/User/x/outside.wav", false},
        {"Samples/User/x/outside.wav", false},
        {"Generated/Wavetables/link.wav", false},
        {"Generated/Wavetables/" + kId, false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        Descriptor d;
        d.cacheRelativePath = c.path;
        EXPECT_EQ (p.resolveGeneratedWavetableFileFromDescriptor (d) != juce::File(), c.resolves) << c.path;
    }
}

// Restore of a generated assignment whose table has no slot: on the wavetable engine it falls
// back to Basic Shapes; with Dedav mode on it keeps the table; either way the assignment stays.
TEST (ProcessorGeneratedWavetables, MissingGeneratedTableOnRestore)
{
    EmptyGeneratedCache cache;
    for (const bool dedav : {false, true})
    {
        MirewhelpAudioProcessor p;
        setRaw (p, ParamIDs::OSC1_WT_TABLE, 5.0f);
        setRaw (p, ParamIDs::OSC1_FORGE_MODE, dedav ? 1.0f : 0.0f);
        ASSERT_TRUE (restore (p, withGeneratedAssignment (p, "Generated/Wavetables/" + kId + "/gone.wav")));

        const auto ui = p.sampleConversions().getUIState (1);
        EXPECT_EQ (ui.state, 7);
        EXPECT_EQ (ui.generatedId, kId);
        EXPECT_EQ (ui.message, dedav ? "Missing generated WT preserved for inactive Wavetable bay."
                                     : "Missing generated WT; using Basic Shapes.");
        EXPECT_EQ (tableParameter (p), dedav ? 5 : 1);
        EXPECT_EQ (p.getGeneratedWavetableIdForOsc (1), kId);

        const auto saved = p.createCanonicalFullSoundState().getChildWithName ("GeneratedWavetables");
        ASSERT_TRUE (saved.isValid());
        EXPECT_TRUE ((bool)saved.getChild (0).getProperty ("missing"));
        EXPECT_EQ (saved.getChild (1).getProperty ("generatedId").toString(), kId);
    }
}

// The stored stable id wins over the stored slot when the catalog can serve it; an unknown one
// is rewritten from the slot. With nothing to record no "GeneratedWavetables" is written.
TEST (ProcessorGeneratedWavetables, StableIdHydration)
{
    EmptyGeneratedCache cache;
    MirewhelpAudioProcessor p;
    EXPECT_FALSE (p.createCanonicalFullSoundState().getChildWithName ("GeneratedWavetables").isValid());

    struct Case
    {
        const char* storedId;
        int storedSlot, slot;
        const char* idAfter;
    };
    const Case cases[] = {
        {"orlune.factory.procedural.slot_07", 5, 7, "orlune.factory.procedural.slot_07"},
        {"user:wavetable:/nowhere.wav", 5, 5, "orlune.factory.procedural.slot_05"},
        {"", 9, 9, "orlune.factory.procedural.slot_09"},
    };
    for (const auto& c : cases)
    {
        auto state = p.getValueTreeState().copyState();
        state.setProperty ("OSC1_WT_STABLE_ID", c.storedId, nullptr);
        if (juce::String (c.storedId).isEmpty())
            state.removeProperty ("OSC1_WT_STABLE_ID", nullptr);
        for (auto param : state)
            if (param.getProperty ("id").toString() == ParamIDs::OSC1_WT_TABLE)
                param.setProperty ("value", c.storedSlot, nullptr);
        ASSERT_TRUE (restore (p, state));
        EXPECT_EQ (tableParameter (p), c.slot) << c.storedId;
        EXPECT_EQ (p.getWavetableStableIdForOsc (1), c.idAfter) << c.storedId;
    }
    EXPECT_FALSE (p.createCanonicalFullSoundState().getChildWithName ("GeneratedWavetables").isValid());
}

// A restored mutated table is rebuilt from its source slot and seed; without the mark the
// oscillator plays its library table.
TEST (ProcessorGeneratedWavetables, MutatedTableRebuiltOnRestore)
{
    MirewhelpAudioProcessor p;
    setRaw (p, ParamIDs::OSC1_WT_TABLE, 3.0f);
    for (const bool mutated : {true, false})
    {
        auto state = p.getValueTreeState().copyState();
        state.setProperty ("OSC1_IS_MUTATED", mutated, nullptr);
        state.setProperty ("OSC1_MUTATE_SRC_TABLE", 3, nullptr);
        state.setProperty ("OSC1_MUTATE_SEED", (juce::int64)42, nullptr);
        ASSERT_TRUE (restore (p, state));

        const juce::ScopedLock lock (p.getWavetableSetsMutex());
        const auto playing = p.resolveVisualizerWavetableSetForOsc_NoLock (1);
        EXPECT_EQ (playing == p.getWavetableSet (2), !mutated);
        EXPECT_EQ (playing == p.wavetableMutation().getMutatedWavetableForOsc (1), mutated);
    }
}

// Of two "GeneratedWavetables" records the last, the newest, is restored; the next save holds
// one.
TEST (ProcessorGeneratedWavetables, TheLastOfTwoRecordsIsRestored)
{
    EmptyGeneratedCache cache;
    const auto written = writeCachedTable();
    ASSERT_TRUE (written.ok);

    MirewhelpAudioProcessor p;
    auto state = withGeneratedAssignment (p, written.descriptor.cacheRelativePath);
    juce::ValueTree stale ("GeneratedWavetables");
    juce::ValueTree staleAssignment ("OscGeneratedWT");
    staleAssignment.setProperty ("osc", 1, nullptr);
    staleAssignment.setProperty ("generatedId", "stale", nullptr);
    staleAssignment.setProperty ("assigned", true, nullptr);
    stale.appendChild (staleAssignment, nullptr);
    state.addChild (stale, 0, nullptr);

    ASSERT_TRUE (restore (p, state));
    EXPECT_EQ (p.getGeneratedWavetableIdForOsc (1), kId);
    EXPECT_EQ (tableParameter (p), p.generatedWavetables().slotOf (kId));

    int records = 0;
    for (const auto& child : p.createCanonicalFullSoundState())
        records += child.hasType ("GeneratedWavetables") ? 1 : 0;
    EXPECT_EQ (records, 1);
}
