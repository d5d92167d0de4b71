#include "dsp/voice/SynthVoice.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"
#include "support/ProcessCpuTime.h"
#include "support/TempFolder.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <cmath>

using orlune::test::setRaw;
using orlune::test::sessionBlob;
using orlune::test::waitForForgeRenders;
using ORLUNE::OrluneForgePreset;

namespace
{
OrluneForgePreset designNamed (const char* name, const char* recipe = "Metallic Bell")
{
    OrluneForgePreset design;
    design.presetName = name;
    for (auto& corner : design.corners)
        corner.recipe = recipe;
    return design;
}

juce::String forgeJson (MirewhelpAudioProcessor& processor, int osc)
{
    return processor.getValueTreeState().state.getProperty (osc == 1 ? "OSC1_FORGE_JSON" : "OSC2_FORGE_JSON").toString();
}

juce::String designNameIn (const juce::String& json)
{
    return OrluneForgePreset::fromVar (juce::JSON::parse (json)).presetName;
}

juce::String tableName (const std::shared_ptr<const WavetableSet>& table)
{
    return table != nullptr ? juce::String (table->name) : juce::String ("<none>");
}

void restore (MirewhelpAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int)block.getSize());
}
} // namespace

// A request for both oscillators stores the design for both, writes both JSON properties and,
// once rendered, the timer installs one 256-frame table on both, in the processor and in
// every voice. Request ids count up from 1.
TEST (ProcessorForge, ARequestForBothInstallsOneTableOnBoth)
{
    MirewhelpAudioProcessor processor;
    EXPECT_EQ (tableName (processor.forgeTables().getForgeWavetableForOsc (1)), "Dedav 1");
    EXPECT_EQ (tableName (processor.forgeTables().getForgeWavetableForOsc (2)), "Dedav 2");
    EXPECT_EQ (processor.forgeTables().getForgeWavetableForOsc (1)->frames.size(), 1u);

    const int id = processor.requestForgeWavetableUpdateFromPreset (designNamed ("Both"), 3);
    EXPECT_EQ (id, 1);
    EXPECT_EQ (processor.forgeTables().getLiveForgePreset (1).presetName, "Both");
    EXPECT_EQ (processor.forgeTables().getLiveForgePreset (2).presetName, "Both");
    EXPECT_EQ (designNameIn (forgeJson (processor, 1)), "Both");
    EXPECT_EQ (forgeJson (processor, 1), forgeJson (processor, 2));

    ASSERT_TRUE (waitForForgeRenders (processor, 1));
    processor.runGenerationTimerStep();
    EXPECT_EQ (processor.forgeTables().getLastCompletedForgeRequestId(), id);

    const auto table = processor.forgeTables().getForgeWavetableForOsc (1);
    EXPECT_EQ (tableName (table), "Live Dedav Both");
    EXPECT_EQ (table->frames.size(), 256u);
    EXPECT_EQ (processor.forgeTables().getForgeWavetableForOsc (2), table);

    auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getVoice (7));
    ASSERT_NE (voice, nullptr);
    EXPECT_EQ (voice->getForgeWavetableOsc (0).getInstalledWavetable(), table.get());
    EXPECT_EQ (voice->getForgeWavetableOsc (1).getInstalledWavetable(), table.get());

    EXPECT_EQ (processor.requestForgeWavetableUpdateFromPreset (designNamed ("Next"), 1), id + 1);
}

// One tick installs at most one finished render; renders of different oscillators arrive on
// consecutive ticks, oldest first.
TEST (ProcessorForge, ATickInstallsAtMostOneRender)
{
    MirewhelpAudioProcessor processor;
    const int first = processor.requestForgeWavetableUpdateFromPreset (designNamed ("One"), 1);
    const int second = processor.requestForgeWavetableUpdateFromPreset (designNamed ("Two"), 2);
    ASSERT_TRUE (waitForForgeRenders (processor, 2));

    processor.runGenerationTimerStep();
    EXPECT_EQ (processor.forgeTables().getLastCompletedForgeRequestId(), first);
    EXPECT_EQ (tableName (processor.forgeTables().getForgeWavetableForOsc (1)), "Live Dedav 1");
    EXPECT_EQ (tableName (processor.forgeTables().getForgeWavetableForOsc (2)), "Dedav 2");

    processor.runGenerationTimerStep();
    EXPECT_EQ (processor.forgeTables().getLastCompletedForgeRequestId(), second);
    EXPECT_EQ (tableName (processor.forgeTables().getForgeWavetableForOsc (2)), "Live Dedav 2");
}

// A restore abandons the renders of the sound it replaces: the one in flight stops and is
// never installed, and the restored sound's stored designs play as the restore returns.
TEST (ProcessorForge, ARestoreAbandonsRendersOfTheOldSound)
{
    MirewhelpAudioProcessor source;
    source.updateForgeJSON (2, juce::JSON::toString (designNamed ("Restored").toVar()));
    const auto saved = sessionBlob (source);

    MirewhelpAudioProcessor processor;
    processor.requestForgeWavetableUpdateFromPreset (designNamed ("Old", "Spectral Lattice Resonator"), 1);
    ASSERT_TRUE (orlune::test::waitForGenerationWorker (processor,
                                                        [] (const auto& c) { return c.pendingForge == 0; }));
    restore (processor, saved);
    EXPECT_EQ (tableName (processor.forgeTables().getForgeWavetableForOsc (2)), "Live Dedav 2");
    // The old render stops at its next frame (or, finished just before, waits as a stale
    // result the timer drops).
    ASSERT_TRUE (orlune::test::waitForGenerationWorker (
        processor, [] (const auto& c) { return c.pendingForge == 0 && !c.workerBusy; }));
    for (int tick = 0; tick < 3; ++tick)
        processor.runGenerationTimerStep();

    EXPECT_EQ (tableName (processor.forgeTables().getForgeWavetableForOsc (1)), "Dedav 1");
    EXPECT_EQ (tableName (processor.forgeTables().getForgeWavetableForOsc (2)), "Live Dedav 2");
    EXPECT_EQ (processor.forgeTables().getLastCompletedForgeRequestId(), 2);
    EXPECT_EQ (processor.forgeTables().getLiveForgePreset (2).presetName, "Restored");
}

// Stored designs that do not parse, or a state without them, request nothing; a suspended
// request returns 0 and stores nothing.
TEST (ProcessorForge, OnlyParsableStoredDesignsAreRendered)
{
    MirewhelpAudioProcessor source;
    source.updateForgeJSON (1, "{not json");
    const auto saved = sessionBlob (source);

    MirewhelpAudioProcessor processor;
    restore (processor, saved);
    EXPECT_EQ (processor.requestForgeWavetableUpdateFromPreset (designNamed ("Probe"), 2), 1);

    processor.forgeTables().setForgeRequestsSuspended (true);
    EXPECT_EQ (processor.requestForgeWavetableUpdateFromPreset (designNamed ("Refused"), 3), 0);
    EXPECT_EQ (processor.forgeTables().getLiveForgePreset (1).presetName, "Untitled");
    EXPECT_EQ (designNameIn (forgeJson (processor, 2)), "Probe");
    processor.forgeTables().setForgeRequestsSuspended (false);
    EXPECT_EQ (processor.requestForgeWavetableUpdateFromPreset (designNamed ("Again"), 1), 2);
}

// A user design file: one that is not JSON (or nests too deeply) changes nothing, not even
// the engine or the Dedav mode; a good one switches the oscillator to its Dedav table and
// re-renders both oscillators.
TEST (ProcessorForge, UserDesignFiles)
{
    orlune::test::TempFolder folder;
    const auto broken = folder / "Broken.orluneforge";
    broken.replaceWithText ("OrluneForgePreset: nope");
    // Nested deeper than any design: refused before parsing, never a stack overflow.
    const auto deep = folder / "Deep.orluneforge";
    deep.replaceWithText (juce::String::repeatedString ("[", 200000));
    const auto good = folder / "Good.orluneforge";
    good.replaceWithText (juce::JSON::toString (designNamed ("From File").toVar(), true));

    MirewhelpAudioProcessor processor;
    setRaw (processor, "OSC2_ENGINE_TYPE", 0.0f);
    processor.updateForgeJSON (1, juce::JSON::toString (designNamed ("Kept").toVar()));
    auto* engine = processor.getValueTreeState().getRawParameterValue ("OSC2_ENGINE_TYPE");
    auto* forgeMode = processor.getValueTreeState().getRawParameterValue ("osc2_forge_mode");

    processor.loadUserForgePreset (broken, 2);
    processor.loadUserForgePreset (deep, 2);
    processor.loadUserForgePreset (folder / "Missing.orluneforge", 2);
    EXPECT_EQ (engine->load(), 0.0f);
    EXPECT_EQ (forgeMode->load(), 0.0f);
    EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("OSC2_FORGE_JSON"));
    EXPECT_EQ (processor.forgeTables().getForgeJobCounts().pendingForge + processor.forgeTables().getForgeJobCounts().completedForge, 0);

    processor.loadUserForgePreset (good, 2);
    EXPECT_EQ (engine->load(), 1.0f);
    EXPECT_EQ (forgeMode->load(), 1.0f);
    EXPECT_EQ (designNameIn (forgeJson (processor, 2)), "From File");
    // Both play their designs as the load returns; nothing is left for the worker.
    EXPECT_EQ (processor.forgeTables().getForgeJobCounts().pendingForge + processor.forgeTables().getForgeJobCounts().completedForge, 0);
    EXPECT_EQ (processor.forgeTables().getLastCompletedForgeRequestId(), 2);
    EXPECT_EQ (tableName (processor.forgeTables().getForgeWavetableForOsc (1)), "Live Dedav 1");
    EXPECT_EQ (tableName (processor.forgeTables().getForgeWavetableForOsc (2)), "Live Dedav 2");
    EXPECT_EQ (processor.forgeTables().getLiveForgePreset (1).presetName, "Kept");
    EXPECT_EQ (processor.forgeTables().getLiveForgePreset (2).presetName, "From File");
}

// Tearing the processor down while the worker renders (a Dedav design of slow recipes, and
// ZOZ-flux mutations queued behind it) stops the worker within its current frame.
TEST (ProcessorForge, TeardownWhileRenderingJoinsTheWorker)
{
    for (int round = 0; round < 2; ++round)
    {
        auto processor = std::make_unique<MirewhelpAudioProcessor>();
        // Oscillator 1's mutations start from a long table.
        std::vector<float> flat ((size_t)1024 * WavetableSet::kFrameSize);
        for (size_t i = 0; i < flat.size(); ++i)
            flat[i] = std::sin ((float)i * 0.0123f);
        auto longTable = std::make_shared<WavetableSet>();
        longTable->loadFromFloatVector (flat, std::string ("Long"));
        processor->wavetableMutation().installMutatedWavetable (1, std::move (longTable));

        processor->requestForgeWavetableUpdateFromPreset (designNamed ("Slow", "Spectral Lattice Resonator"), 3);
        ORLUNE::ZOZFluxSettings settings;
        settings.mode = 3;
        settings.seed = 5;
        processor->requestZOZFluxRegenerate (1, settings);
        processor->requestZOZFluxRegenerate (2, settings);
        // The first round tears down during the Dedav render, the second during a mutation.
        ASSERT_TRUE (orlune::test::waitForGenerationWorker (*processor,
                                                            [round] (const auto& c)
                                                            {
                                                                return c.workerBusy && c.pendingForge == 0
                                                                       && c.completedForge == round;
                                                            }));

        // A worker that went on rendering would spend seconds of CPU time as well as of wall
        // time; the CPU time is the figure a loaded machine cannot stretch.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto cpuStart = orlune::test::processCpuMilliseconds();
        processor.reset();
        const auto wallMs = juce::Time::getMillisecondCounterHiRes() - start;
        const auto cpuMs = orlune::test::processCpuMilliseconds() - cpuStart;
        EXPECT_LT (std::min (wallMs, cpuMs), 1000.0 * orlune::test::wallClockLimit (2.0))
            << wallMs << " ms of wall time, " << cpuMs << " ms of CPU time";
    }
}
