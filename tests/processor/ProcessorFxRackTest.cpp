/*
 * Runs a whole MirewhelpAudioProcessor with effect modules in its rack and checks what its audio
 * block does with them. The rack tests insert modules by type name, set parameters whose ids carry
 * a lane number, call prepareToPlay, run blocks, then read back telemetry, the chain or the
 * rendered sound. A telemetry read takes its record away, so the number of reads has to fit the
 * number of blocks run. Module pointers are fetched after prepareToPlay. The tail length test
 * needs neither modules nor prepared audio.
 */
#include <gtest/gtest.h>

#include "dsp/fx/Dynamics.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/OrluneEQTelemetrySink.h"
#include "dsp/fx/ParallaxTelemetry.h"
#include "dsp/fx/RerareraTelemetry.h"
#include "dsp/fx/Phaser.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "support/AllocationCounter.h"

namespace
{
// Sets a parameter through its normalised range and returns the raw value it now holds.
float setParameter (MirewhelpAudioProcessor& processor, const juce::String& id, float value)
{
    auto& tree = processor.getValueTreeState();
    auto* parameter = tree.getParameter (id);
    EXPECT_NE (parameter, nullptr) << id;
    // EXPECT_NE records the failure but does not return, so a mistyped id still needs this guard
    // before the pointer is used.
    if (parameter == nullptr)
        return 0.0f;

    // The host-facing setter takes 0 to 1, so the value goes through the parameter's own range,
    // which may clamp or snap it. Callers therefore compare telemetry with the returned raw value,
    // not with the number they asked for.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    return tree.getRawParameterValue (id)->load();
}
} // namespace

// Follows one rack through its life: edits made before audio is prepared, a first block that must
// already use the lane's values, then edits made between blocks.
TEST (ProcessorFxRack, TheBlockRunsTheRackOnEachModulesLane)
{
    MirewhelpAudioProcessor processor;
    // The edits go through the ModularFXEngine interface, so this also checks that the processor
    // forwards them to its rack.
    ModularFXEngine& rackInterface = processor;

    EXPECT_EQ (rackInterface.insertModuleAt (0, "EQ"), "EQ_0");          // lane 0
    EXPECT_EQ (rackInterface.insertModuleAt (1, "Phaser"), "Phaser_1");  // lane 1
    EXPECT_EQ (rackInterface.insertModuleAt (2, "Delay"), "Delay_2");    // lane 2
    EXPECT_TRUE (rackInterface.insertModuleAt (3, "delay").isEmpty());   // names are exact
    rackInterface.openModuleEditor ("Phaser_1");

    // The ids name lane 1, the lane the phaser got when it was inserted.
    const auto rate = setParameter (processor, "zuzorudiv_1_phaser_rate", 2.5f);
    const auto depth = setParameter (processor, "zuzorudiv_1_phaser_depth", 0.4f);
    const auto feedback = setParameter (processor, "zuzorudiv_1_phaser_feedback", 0.3f);
    const auto mix = setParameter (processor, "zuzorudiv_1_phaser_mix", 0.6f);
    setParameter (processor, "zuzorudiv_0_phaser_rate", 7.0f); // another lane's value is not read

    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    auto* phaser = dynamic_cast<Phaser*> (processor.getZuzorudivEngine()->getEditorTargetModuleForType ("Phaser"));
    ASSERT_NE (phaser, nullptr);

    // The block's one 512-sample snapshot carries the lane's settings.
    const auto published = phaser->getSnapshots().getTelemetryRing().readOldest (
        [&] (const ORLUNE::Visualization::FXVisualizerTelemetry& t)
        {
            EXPECT_FLOAT_EQ (t.rateHz.load(), rate);
            EXPECT_FLOAT_EQ (t.depth.load(), depth);
            EXPECT_FLOAT_EQ (t.feedback.load(), feedback);
            EXPECT_FLOAT_EQ (t.mix.load(), mix);
        });
    // Without this check an empty ring would skip the lambda, and its four expectations would pass
    // by never running.
    EXPECT_TRUE (published);

    // Edits are forwarded and, with audio running, reach the chain with the next block.
    rackInterface.moveModule (1, 0);
    // Bypass and removal name the module by its id, which stays the same when a move changes
    // positions in the chain.
    rackInterface.setModuleBypass ("EQ_0", true);
    rackInterface.removeModule ("Phaser_1");
    processor.processBlock (buffer, midi);

    const auto* rack = processor.getZuzorudivEngine();
    // Three modules were accepted, as the lower-case name was refused, and one was removed: 3 - 1
    // = 2.
    ASSERT_EQ (rack->getActiveCount(), 2);
    EXPECT_EQ (rack->getChainEntry (0).id, "EQ_0");
    EXPECT_TRUE (rack->getChainEntry (0).bypass);
    EXPECT_EQ (rack->getChainEntry (1).id, "Delay_2");
    // The delay now sits at position 1 but keeps lane 2, so its parameters are still the ones with
    // 2 in their ids. Position and lane must not be mixed up.
    EXPECT_EQ (rack->getChainEntry (1).lane, 2);

    processor.releaseResources();
}

// The global routes move the rack's modules in the block that computes them: a route into a
// shared FX destination reaches every module of the type, a per-lane route only the module on
// its lane.
TEST (ProcessorFxRack, GlobalRoutesModulateTheRackInTheSameBlock)
{
    struct Case
    {
        const char* name;
        float destination;
        float depth;
        int lane; // -1: no lane bound
        // The mix published by the first block after the macro goes from 0 to 1; the parameter
        // itself stays at 0.6.
        float expectedMix;
    };
    // The module is on lane 0 with a mix of 0.6. Depth -1 with the macro full would take it below
    // zero, so it ends at 0; depth 1 would take it past the top, so it ends at 1. The route bound
    // to lane 3 misses the module and leaves 0.6.
    const Case cases[] = {
        {"shared destination", 72.0f, -1.0f, -1, 0.0f}, // "PhaserMix"
        {"the module's lane", 152.0f, 1.0f, 0, 1.0f},   // "Mx Phaser Mix"
        {"another lane", 152.0f, 1.0f, 3, 0.6f},
    };
    for (const auto& c : cases)
    {
        // A new processor for each case keeps the routes and the macro of the one before out of
        // it.
        MirewhelpAudioProcessor processor;
        ASSERT_EQ (processor.insertModuleAt (0, "Phaser"), "Phaser_0"); // lane 0
        setParameter (processor, "zuzorudiv_0_phaser_mix", 0.6f);
        setParameter (processor, "MOD1_SRC", 16.0f); // Macro 1, still at 0
        setParameter (processor, "MOD1_DST", c.destination);
        setParameter (processor, "MOD1_DEPTH", c.depth);
        // The lane binding is a property of the state tree, not a parameter, so setParameter
        // cannot set it. For -1 the property is left absent, which is how an unbound route looks.
        if (c.lane >= 0)
            processor.getValueTreeState().state.setProperty ("MOD1_LANE", c.lane, nullptr);

        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        auto* phaser = dynamic_cast<Phaser*> (processor.getZuzorudivEngine()->getEditorTargetModuleForType ("Phaser"));
        ASSERT_NE (phaser, nullptr);
        // Runs one block and takes the one record it published, so the ring is empty again and the
        // next call reads its own block. The starting -1 lies outside the expected mixes, so a
        // missing record cannot pass for a result.
        auto blockMix = [&]
        {
            processor.processBlock (buffer, midi);
            float mix = -1.0f;
            EXPECT_TRUE (phaser->getSnapshots().getTelemetryRing().readOldest (
                [&] (const ORLUNE::Visualization::FXVisualizerTelemetry& t) { mix = t.mix.load(); }));
            return mix;
        };

        // The route is already in place here, but a macro at 0 adds nothing, so the plain
        // parameter value must come through.
        EXPECT_FLOAT_EQ (blockMix(), 0.6f) << c.name;
        setParameter (processor, "MACRO1", 1.0f);
        // The very next block has to show the full change; a route applied one block late would
        // still give 0.6 here.
        EXPECT_NEAR (blockMix(), c.expectedMix, 1.0e-6f) << c.name;
        processor.releaseResources();
    }
}

// The rack works on what the voices rendered in the same block: an EQ with every band cut
// makes a held note quieter, not silent.
TEST (ProcessorFxRack, TheRackProcessesTheVoicesOutput)
{
    // Renders the same note with or without the EQ in a new processor, so the rack is the one
    // difference between the two levels.
    auto noteRms = [] (bool withEq)
    {
        MirewhelpAudioProcessor processor;
        orlune::test::useAnalogueEngines (processor);
        if (withEq)
        {
            EXPECT_EQ (processor.insertModuleAt (0, "EQ"), "EQ_0");
            for (const auto* band : {"zuzorudiv_0_eq_low_gain", "zuzorudiv_0_eq_mid_gain", "zuzorudiv_0_eq_high_gain"})
                setParameter (processor, band, 0.0f);
        }
        processor.prepareToPlay (48000.0, 512);
        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 57, 0.9f), 0);
        const auto out = orlune::test::render (processor, 24000, 512, notes);
        processor.releaseResources();
        // Leaves out the first 4800 samples, 0.1 s at 48 kHz, so the note's onset does not count,
        // and measures the remaining 19200 on channel 0.
        return out.getRMSLevel (0, 4800, 24000 - 4800);
    };

    const float dry = noteRms (false);
    const float cut = noteRms (true);
    // A silent dry render would make the comparison below meaningless, so the test stops here in
    // that case.
    ASSERT_GT (dry, 1.0e-3f);
    EXPECT_GT (cut, 1.0e-5f);
    // A factor of 0.8 is a drop of about 1.9 dB; together with the floor above it rules out both
    // an EQ that does nothing and one that mutes.
    EXPECT_LT (cut, 0.8f * dry) << "dry " << dry << ", through the EQ " << cut;
}

TEST (ProcessorFxRack, TheAudioBlockAllocatesNothing)
{
    MirewhelpAudioProcessor processor;
    // Lanes are handed out in this order, Distortion 0 up to Rerarera 7, and the ids below rely on
    // it: 4 is the delay, 5 the reverb. Reordering the list means renumbering them. Index 99 lies
    // past the end and is still accepted.
    for (const auto* type : { "Distortion", "EQ", "Chorus", "Phaser", "Delay", "Reverb", "Parallax", "Rerarera" })
        ASSERT_FALSE (processor.insertModuleAt (99, type).isEmpty());
    setParameter (processor, "zuzorudiv_4_delay_mix", 0.5f);
    setParameter (processor, "zuzorudiv_7_rerarera_mix", 0.5f);
    setParameter (processor, "zuzorudiv_7_rerarera_chance", 1.0f);
    setParameter (processor, "zuzorudiv_7_rerarera_rate", 1.0f);
    setParameter (processor, "zuzorudiv_5_reverb_algorithm", 2.0f);
    setParameter (processor, "zuzorudiv_5_reverb_mix", 0.5f);
    setParameter (processor, "zuzorudiv_6_parallax_mix", 0.5f);

    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // Ten blocks run uncounted first, so the count below covers steady running and not the start.
    for (int i = 0; i < 10; ++i)
        processor.processBlock (buffer, midi);

    // Both edits are made outside the counted scope, since the calling side may allocate, but the
    // first counted block has to take them up without allocating.
    setParameter (processor, "zuzorudiv_1_eq_mid_gain", 0.9f);
    processor.setModuleBypass ("Chorus_2", true);

    {
        const orlune::test::ScopedAllocationCount allocations;
        for (int i = 0; i < 100; ++i)
            processor.processBlock (buffer, midi);
        EXPECT_EQ (allocations.count(), 0u);
    }

    processor.releaseResources();
}

// The dynamics and the dynamic EQ take their lanes from the block's parameter push (the EQ
// through the lane snapshots), and the audio block still allocates nothing.
TEST (ProcessorFxRack, DynamicsAndTheDynamicEQReadTheirLanes)
{
    // Keeps the last response snapshot the EQ published and drops the paired samples. The copy is
    // part of what the EQ does while publishing, so it must not allocate either.
    struct LatestResponse : ORLUNE::DSP::OrluneEQTelemetrySink
    {
        void pushPairedSample (int, uint64_t, uint64_t, float, float, float, float) noexcept override {}
        void publishResponseSnapshot (const ORLUNE::DSP::OrluneEQResponseSnapshot& s) noexcept override { latest = s; }
        ORLUNE::DSP::OrluneEQResponseSnapshot latest;
    };

    MirewhelpAudioProcessor processor;
    ASSERT_EQ (processor.insertModuleAt (0, "OrluneEQ"), "OrluneEQ_0"); // lane 0
    ASSERT_EQ (processor.insertModuleAt (1, "Dynamics"), "Dynamics_1"); // lane 1
    const auto output = setParameter (processor, "zuzorudiv_0_oeq_output", -6.0f);
    const auto gain = setParameter (processor, "zuzorudiv_0_oeq_b2_gain", 4.5f);
    const auto threshold = setParameter (processor, "zuzorudiv_1_dyn_threshold", -30.0f);
    setParameter (processor, "zuzorudiv_0_dyn_threshold", -10.0f); // another lane's value is not read

    processor.prepareToPlay (48000.0, 512);
    auto* rack = processor.getZuzorudivEngine();
    auto* eq = dynamic_cast<ORLUNE::DSP::OrluneEQ*> (rack->getEditorTargetModuleForType ("OrluneEQ"));
    auto* dynamics = dynamic_cast<Dynamics*> (rack->getEditorTargetModuleForType ("Dynamics"));
    ASSERT_NE (eq, nullptr);
    ASSERT_NE (dynamics, nullptr);
    LatestResponse sink;
    // Bound before the first block, so that the snapshots published while the blocks run arrive in
    // the sink.
    eq->setTelemetryBinding (&sink, 0, 1, 2);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    {
        // There is no warm-up here: the first block after prepareToPlay, with its first push of
        // lane values, is counted too.
        const orlune::test::ScopedAllocationCount allocations;
        for (int i = 0; i < 20; ++i)
            processor.processBlock (buffer, midi);
        EXPECT_EQ (allocations.count(), 0u);
    }

    EXPECT_FLOAT_EQ (sink.latest.outputGain, output);
    // Parameter ids number the bands from 1 and the array from 0, so b2 is bands[1].
    EXPECT_FLOAT_EQ (sink.latest.bands[1].staticGain, gain);
    DynamicsTelemetry frame;
    // Reads the oldest record, not the newest. That is enough because the threshold was set before
    // the first block.
    EXPECT_TRUE (dynamics->getTelemetry().readOldest ([&] (const DynamicsTelemetry& t) { frame = t; }));
    EXPECT_FLOAT_EQ (frame.thresholdDb, threshold);
    processor.releaseResources();
}

// The getter returns false both without a module and without a record, so a caller can poll it at
// any of these stages.
TEST (ProcessorFxRack, ParallaxTelemetryComesFromTheModuleTheEditorShows)
{
    MirewhelpAudioProcessor processor;
    ORLUNE::Visualization::ParallaxTelemetry telemetry;
    EXPECT_FALSE (processor.getParallaxTelemetry (telemetry)); // no Parallax in the rack

    ASSERT_EQ (processor.insertModuleAt (0, "Parallax"), "Parallax_0");
    setParameter (processor, "zuzorudiv_0_parallax_mix", 0.5f);
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    EXPECT_FALSE (processor.getParallaxTelemetry (telemetry)); // nothing published yet

    processor.processBlock (buffer, midi);
    EXPECT_TRUE (processor.getParallaxTelemetry (telemetry));
    // The test leaves this parameter at its default. Telemetry carries it as a fraction of its
    // range: 6 / 25 = 0.24.
    EXPECT_FLOAT_EQ (telemetry.precedence, 6.0f / 25.0f);
    EXPECT_FALSE (processor.getParallaxTelemetry (telemetry)); // the one record was taken
    processor.releaseResources();
}

TEST (ProcessorFxRack, SpectralPrismRunsInTheRackWithoutAllocating)
{
    MirewhelpAudioProcessor processor;
    ASSERT_EQ (processor.insertModuleAt (0, "Prism"), "Prism_0");
    setParameter (processor, "zuzorudiv_0_prism_mix", 1.0f);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // One block has already run uncounted. The counter lives to the end of the test, but its value
    // is read before releaseResources, so what that call allocates is not judged.
    const orlune::test::ScopedAllocationCount allocations;
    for (int i = 0; i < 50; ++i)
        processor.processBlock (buffer, midi);
    EXPECT_EQ (allocations.count(), 0u);
    processor.releaseResources();
}

TEST (ProcessorFxRack, RerareraTelemetryComesFromTheModuleTheEditorShows)
{
    MirewhelpAudioProcessor processor;
    ORLUNE::Visualization::RerareraTelemetry telemetry;
    EXPECT_FALSE (processor.getRerareraTelemetry (telemetry)); // no Rerarera in the rack

    ASSERT_EQ (processor.insertModuleAt (0, "Rerarera"), "Rerarera_0");
    setParameter (processor, "zuzorudiv_0_rerarera_repeat", 5.0f);
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    EXPECT_FALSE (processor.getRerareraTelemetry (telemetry)); // nothing published yet

    // Two blocks leave two records, which is why two reads below succeed and the third fails.
    processor.processBlock (buffer, midi);
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (processor.getRerareraTelemetry (telemetry));
    // The parameter value 5 is published as 6, one higher. Sync is not set in this test, so the 1
    // below comes from its default.
    EXPECT_EQ (telemetry.repeats, 6);
    EXPECT_EQ (telemetry.syncEnabled, 1);
    EXPECT_TRUE (processor.getRerareraTelemetry (telemetry)); // one record per block
    EXPECT_FALSE (processor.getRerareraTelemetry (telemetry));
    processor.releaseResources();
}

// No module is inserted and audio is never prepared, so the tail comes from the lane parameters
// alone.
TEST (ProcessorFxRack, TailLengthFollowsTheLaneDelaysAndReverbs)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;
        double seconds;
    };
    // A mix of 0.0004 counts as none and gives 0. In the last case lane 1 is frozen but has no
    // mix, while lane 0 is mixed in but not frozen, so the answer is the plain 15 and not 30: a
    // freeze counts with the mix of its own lane.
    const Case cases[] = {
        { "nothing mixed in", {}, 0.0 },
        { "a delay mix below the threshold", { { "zuzorudiv_3_delay_mix", 0.0004f } }, 0.0 },
        { "a delay", { { "zuzorudiv_3_delay_mix", 0.2f } }, 20.0 },
        { "a reverb", { { "zuzorudiv_5_reverb_mix", 0.2f } }, 15.0 },
        { "a frozen reverb", { { "zuzorudiv_5_reverb_mix", 0.2f }, { "zuzorudiv_5_reverb_freeze", 1.0f } }, 30.0 },
        { "a freeze without mix", { { "zuzorudiv_1_reverb_freeze", 1.0f }, { "zuzorudiv_0_reverb_mix", 0.5f } }, 15.0 },
    };
    for (const auto& c : cases)
    {
        // Mixes set for an earlier case would lengthen the tail, so each case starts from
        // defaults.
        MirewhelpAudioProcessor processor;
        for (const auto& [id, value] : c.settings)
            setParameter (processor, id, value);
        EXPECT_EQ (processor.getTailLengthSeconds(), c.seconds) << c.name;
    }
}
