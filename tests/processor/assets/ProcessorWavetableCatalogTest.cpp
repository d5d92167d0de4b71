#include <gtest/gtest.h>

#include "core/OrluneDataPaths.h"
#include "core/ParamIDs.h"
#include "dsp/generators/WavetableGenerator.h"
#include "processor/PluginProcessor.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/assets/WavetableFixtures.h"
#include "processor/assets/WavetableLibrary.h"
#include "support/ProcessCpuTime.h"

namespace
{
// Removes the factory catalog, the user library and the tables converted from samples around
// a test, so each starts empty.
struct EmptyLibraries
{
    EmptyLibraries() { clear(); }
    ~EmptyLibraries() { clear(); }

    static void clear()
    {
        orlune::OrluneDataPaths::getWavetableCatalogDir().deleteRecursively();
        orlune::OrluneDataPaths::getUserLibraryDir().deleteRecursively();
        orlune::OrluneDataPaths::getGeneratedWavetableRoot().deleteRecursively();
    }
};

int wavetableParameter (MirewhelpAudioProcessor& p, const char* id)
{
    return juce::roundToInt (p.getValueTreeState().getRawParameterValue (id)->load());
}
} // namespace

TEST (ProcessorWavetableCatalog, ConstructionPublishesTheBuiltInBankQuickly)
{
    EmptyLibraries libraries;

    // The best of three, so tests running beside this one do not decide the figure. The
    // process's CPU time counts the work on every thread the construction uses, and is the
    // figure a machine loaded by other builds cannot stretch; an idle machine meets the
    // limit in wall-clock time too.
    double bestWall = 1.0e9, bestCpu = 1.0e9;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        const auto cpuStart = orlune::test::processCpuMilliseconds();
        MirewhelpAudioProcessor timed;
        bestCpu = std::min (bestCpu, orlune::test::processCpuMilliseconds() - cpuStart);
        bestWall = std::min (bestWall, juce::Time::getMillisecondCounterHiRes() - wallStart);
    }
    std::printf ("processor construction with empty libraries: %.1f ms (%.1f ms of CPU)\n", bestWall, bestCpu);
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__) // sanitizers slow everything down
    EXPECT_LT (std::min (bestWall, bestCpu), 1000.0);
#endif

    MirewhelpAudioProcessor processor;

    const auto& tables = WavetableGenerator::getBuiltInTables();
    for (int slot = 1; slot <= 34; ++slot)
    {
        const auto entry = processor.getWavetableCatalogEntryForSlot (slot);
        EXPECT_EQ (entry.name, tables[(size_t)slot - 1].name);
        const auto set = processor.getWavetableSet (slot - 1);
        ASSERT_NE (set, nullptr);
        EXPECT_EQ (set->name, tables[(size_t)slot - 1].name);
        EXPECT_EQ (set->frames.size(), slot == 1 ? 4u : 64u);
    }
    EXPECT_EQ (processor.getWavetableStableIdForSlot (1), "orlune.basic.shapes");
    EXPECT_EQ (processor.getWavetableStableIdForSlot (34), "orlune.factory.procedural.slot_34");
    EXPECT_TRUE (processor.getWavetableStableIdForSlot (35).isEmpty());
    EXPECT_EQ (processor.getWavetableCatalogEntries().size(), 34u);
    EXPECT_TRUE (processor.getWavetableLibrary().getCatalog().getDiagnostics().isEmpty());

    EXPECT_EQ (processor.getWavetableSet (4096), nullptr);
    EXPECT_EQ (processor.getWavetableSet (-1), nullptr);
    EXPECT_EQ (processor.getWavetableSet (500), processor.getWavetableSet (0));

    // The scan made the user folders.
    EXPECT_TRUE (orlune::OrluneDataPaths::getUserLibraryDir().getChildFile ("Wavetables").isDirectory());
    EXPECT_TRUE (orlune::OrluneDataPaths::getUserLibraryDir().getChildFile ("Dedav").isDirectory());
}

TEST (ProcessorWavetableCatalog, FactoryThenUserFilesFollowTheBankAndCanBeSelected)
{
    EmptyLibraries libraries;
    const auto pack = orlune::OrluneDataPaths::getWavetableCatalogDir().getChildFile ("Pack");
    orlune::test::writeText (pack.getChildFile ("manifest.json"), R"({"packId": "pack", "version": "1"})");
    orlune::test::writeWavetableWav (pack.getChildFile ("Keys.wav"), 3);
    const auto userWav = orlune::test::writeWavetableWav (
        orlune::OrluneDataPaths::getUserLibraryDir().getChildFile ("Wavetables/Mine.wav"), 2);
    orlune::test::writeText (orlune::OrluneDataPaths::getUserLibraryDir().getChildFile ("Dedav/A.orluneforge"), "{}");

    MirewhelpAudioProcessor processor;
    EXPECT_EQ (processor.getWavetableStableIdForSlot (35), "native:pack:file:Keys.wav");
    EXPECT_EQ (processor.getWavetableStableIdForSlot (36), "user:wavetable:" + userWav.getFullPathName());
    EXPECT_EQ (processor.getWavetableLibrary().getUserWavetableFiles(), std::vector<juce::File> {userWav});
    EXPECT_EQ (processor.getWavetableLibrary().getUserForgePresetFiles().size(), 1u);
    EXPECT_EQ (processor.getWavetableSet (34), processor.getWavetableSet (0)); // not read yet

    // A slot beyond the list selects its last entry.
    processor.selectWavetableForOscFromUI (1, 500);
    EXPECT_EQ (wavetableParameter (processor, ParamIDs::OSC1_WT_TABLE), 36);
    EXPECT_EQ (processor.getWavetableStableIdForOsc (1), "user:wavetable:" + userWav.getFullPathName());
    EXPECT_EQ (processor.getWavetableSet (35)->frames.size(), 2u);

    processor.selectWavetableForOscFromUI (7, 35); // any oscillator other than 1 is oscillator 2
    EXPECT_EQ (wavetableParameter (processor, ParamIDs::OSC2_WT_TABLE), 35);
    EXPECT_EQ (processor.getWavetableStableIdForOsc (2), "native:pack:file:Keys.wav");
    EXPECT_EQ (processor.getWavetableSet (34)->frames.size(), 3u);

    // Slot 0 cannot be loaded: nothing changes.
    processor.selectWavetableForOscFromUI (1, 0);
    EXPECT_EQ (wavetableParameter (processor, ParamIDs::OSC1_WT_TABLE), 36);
    EXPECT_EQ (processor.getWavetableStableIdForOsc (1), "user:wavetable:" + userWav.getFullPathName());

    processor.setWavetableStableIdForOsc (2, {});
    EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("OSC2_WT_STABLE_ID"));
    EXPECT_TRUE (processor.getGeneratedWavetableIdForOsc (1).isEmpty());
}
