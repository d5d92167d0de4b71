#include "processor/ProcessorTestSupport.h"
#include "processor/mutation/ZOZFlux.h"

#include <gtest/gtest.h>

using orlune::test::setRaw;
using orlune::test::waitForGenerationWorker;
using orlune::test::restore;

namespace
{
// A processor whose ZOZ-flux spacing reads a clock the test sets.
struct FluxRig
{
    MirewhelpAudioProcessor processor;
    uint32_t now = 1000;

    FluxRig()
    {
        processor.zozFlux().setMillisecondClock ([this] { return now; });
    }

    juce::ValueTree state() { return processor.getValueTreeState().state; }
    std::atomic<float>& raw (const char* id) { return *processor.getValueTreeState().getRawParameterValue (id); }

    // The timer's step at time t.
    void tickAt (uint32_t t)
    {
        now = t;
        processor.runGenerationTimerStep();
    }

    // Waits until every queued mutation is done, then installs one result.
    void settle()
    {
        ASSERT_TRUE (waitForGenerationWorker (processor,
                                              [] (const auto& c) { return c.pendingZOZFlux == 0 && !c.workerBusy; }));
        processor.runGenerationTimerStep();
    }
};
} // namespace

// Switched on without a seed, the first poll draws a non-zero seed, stores it in the sound
// state and queues a mutation; a mode outside 0..7 is written back to the parameter as 2.
TEST (ProcessorZOZFlux, TheFirstPollDrawsASeedAndMendsTheMode)
{
    FluxRig rig;
    setRaw (rig.processor, "OSC1_DNAFLUX_ENABLE", 1.0f);
    rig.raw ("OSC1_DNAFLUX_MODE").store (9.0f); // a value the choice cannot hold

    rig.tickAt (1000);
    EXPECT_EQ (rig.raw ("OSC1_DNAFLUX_MODE").load(), 2.0f);
    const auto seed = (juce::int64)rig.state().getProperty ("OSC1_DNAFLUX_SEED", 0);
    EXPECT_NE (seed, 0);
    EXPECT_TRUE (rig.processor.zozFlux().isZOZFluxActive (1));
    const auto record = rig.processor.zozFlux().getZOZFluxLastRequest (1);
    EXPECT_EQ (record.mode, 2);
    EXPECT_EQ (record.seed, seed);
    EXPECT_EQ (record.requestTimeMs, 1000u);
    EXPECT_FALSE (rig.processor.zozFlux().isZOZFluxActive (2));

    rig.settle();
    const auto table = rig.processor.zozFlux().getZOZFluxWavetableForOsc (1);
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->name, "Basic Shapes (M)");

    // A reforge draws another seed.
    EXPECT_EQ (rig.processor.ensureZOZFluxReadyForOsc (1, true), 2);
    EXPECT_NE ((juce::int64)rig.state().getProperty ("OSC1_DNAFLUX_SEED", 0), seed);
    EXPECT_EQ (rig.processor.ensureZOZFluxReadyForOsc (2, false), -1);
    EXPECT_EQ (rig.processor.ensureZOZFluxReadyForOsc (3, false), -1);
}

// Turning an SMF control within 40 ms of the last request waits: at most one request per
// 40 ms, and the last value is always requested in the end.
TEST (ProcessorZOZFlux, ControlChangesAreSpacedByFortyMilliseconds)
{
    FluxRig rig;
    setRaw (rig.processor, "OSC2_DNAFLUX_ENABLE", 1.0f);
    rig.tickAt (1000); // draws the seed, requests at 1000
    rig.settle();
    ASSERT_TRUE (rig.processor.zozFlux().isZOZFluxActive (2));

    struct Step
    {
        uint32_t time;
        float density;
        uint32_t requestedAt;   // the record's time after the poll
        float requestedDensity; // and its density
    };
    const Step steps[] = {
        {1010, 1.2f, 1000, 1.0f}, {1020, 1.4f, 1000, 1.0f}, {1039, 1.6f, 1000, 1.0f},
        {1040, 1.8f, 1040, 1.8f}, {1050, 1.9f, 1040, 1.8f}, {1060, 1.9f, 1040, 1.8f},
        {1080, 1.9f, 1080, 1.9f}, {1200, 1.9f, 1080, 1.9f}, // unchanged: nothing more
    };
    for (const auto& step : steps)
    {
        setRaw (rig.processor, "OSC2_DNAFLUX_SMF_DENSITY", step.density);
        rig.now = step.time;
        rig.processor.zozFlux().pollZOZFluxForOsc (2, step.time);
        const auto record = rig.processor.zozFlux().getZOZFluxLastRequest (2);
        EXPECT_EQ (record.requestTimeMs, step.requestedAt) << step.time;
        EXPECT_FLOAT_EQ (record.smfDensity, step.requestedDensity) << step.time;
    }
}

// With the source switched to Dedav, the oscillator's Dedav table is mutated even while the
// oscillator does not play it; switching ZOZ flux off removes the table.
TEST (ProcessorZOZFlux, TheDedavSourceIsMutatedOutsideDedavMode)
{
    FluxRig rig;
    ASSERT_EQ (rig.raw ("osc1_forge_mode").load(), 0.0f);
    setRaw (rig.processor, "OSC1_DNAFLUX_SOURCE_FORGE", 1.0f);
    setRaw (rig.processor, "OSC1_DNAFLUX_ENABLE", 1.0f);
    rig.tickAt (1000);
    rig.settle();

    const auto table = rig.processor.zozFlux().getZOZFluxWavetableForOsc (1);
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->name, "Dedav 1 (M)");
    EXPECT_EQ (table->frames.size(), 1u);

    setRaw (rig.processor, "OSC1_DNAFLUX_ENABLE", 0.0f);
    rig.tickAt (1100);
    EXPECT_FALSE (rig.processor.zozFlux().isZOZFluxActive (1));
    EXPECT_EQ (rig.processor.zozFlux().getZOZFluxWavetableForOsc (1), nullptr);
}

// A ZOZ-flux amount lock makes sense only while the switch is on and the table is active.
TEST (ProcessorZOZFlux, KeySealLocksFollowTheActiveTable)
{
    FluxRig rig;
    auto& keySeal = rig.processor.getKeySealController();
    const auto eligible = [&keySeal] { return keySeal.isTargetEligible ("OSC1_DNAFLUX_AMOUNT", 60); };

    setRaw (rig.processor, "OSC1_DNAFLUX_ENABLE", 1.0f);
    EXPECT_FALSE (eligible());
    rig.tickAt (1000);
    EXPECT_TRUE (eligible());
    setRaw (rig.processor, "OSC1_DNAFLUX_ENABLE", 0.0f);
    EXPECT_FALSE (eligible());
}

// The flux mutates the table the oscillator plays now: after a table change, and after a
// restore of a sound with another table and the same flux settings, the next mutation starts
// from the new table and its result replaces the old one.
TEST (ProcessorZOZFlux, TheFluxFollowsTableChangesAndRestores)
{
    FluxRig rig;
    auto& p = rig.processor;
    const auto fluxFollows = [&p] (int slot)
    {
        const auto table = p.getWavetableSet (slot - 1);
        const auto source = p.zozFlux().getZOZFluxSourceForOsc (1);
        ASSERT_NE (table, nullptr);
        ASSERT_NE (source, nullptr);
        EXPECT_EQ (source->frames, table->frames) << "slot " << slot;
        const auto flux = p.zozFlux().getZOZFluxWavetableForOsc (1);
        ASSERT_NE (flux, nullptr);
        EXPECT_EQ (flux->name, table->name + " (M)") << "slot " << slot;
    };

    setRaw (p, "OSC1_WT_TABLE", 3.0f);
    setRaw (p, "OSC1_DNAFLUX_ENABLE", 1.0f);
    rig.tickAt (1000);
    rig.settle();
    fluxFollows (3);
    const auto seed = rig.state().getProperty ("OSC1_DNAFLUX_SEED");

    setRaw (p, "OSC1_WT_TABLE", 7.0f);
    p.runGenerationTimerStep(); // within 40 ms of the last request: waits
    EXPECT_EQ (p.zozFlux().getZOZFluxLastRequest (1).requestTimeMs, 1000u);
    rig.tickAt (1050);
    rig.settle();
    fluxFollows (7);

    // The restored sound names its table by slot only, with the same seed and controls.
    auto other = p.createCanonicalFullSoundState();
    other.removeProperty ("OSC1_WT_STABLE_ID", nullptr);
    other.getChildWithProperty ("id", "OSC1_WT_TABLE").setProperty ("value", 12.0f, nullptr);
    ASSERT_TRUE (restore (p, other));
    EXPECT_EQ (rig.state().getProperty ("OSC1_DNAFLUX_SEED"), seed);
    rig.tickAt (1100);
    rig.settle();
    fluxFollows (12);
}
