#pragma once

#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivParams.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/assets/SampleFileFixtures.h"
#include "processor/midilearn/MidiLearnManager.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "processor/sampletowavetable/SampleToWavetableConversions.h"
#include "processor/state/FxStateTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orlune::test
{
// A session that uses every kind of sound state kept beside the parameters: a stereo sample
// on oscillator 1 converted to the wavetable oscillator 1 plays, a Dedav design played on
// oscillator 2, a MIDI-learn binding, an FX chain of three modules (the reverb bypassed) with
// a modulation route into the delay's lane and a dynamic EQ whose owner a route is bound to,
// every module and other parameters away from their defaults.
struct WholeSession
{
    static constexpr const char* learnedParameter = "FILTER1_RESONANCE";
    static constexpr int learnedChannel = 3;
    static constexpr int learnedCc = 21;

    // The chain as built: type, lane and bypass per module.
    std::vector<RackEntry> chain;
    juce::String eqOwner;
};

// Waits for what a restore or a build leaves to the workers: the sample load of oscillator 1
// and `renders` Dedav renders, which the generation timer step then installs.
inline void awaitSessionWorkers (MirewhelpAudioProcessor& processor, int renders)
{
    using Slot = MirewhelpAudioProcessor::SampleSlotUIState;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return processor.getSampleSlotUIState (1).status != Slot::Loading; }, 60000));
    ASSERT_EQ (processor.getSampleSlotUIState (1).status, Slot::Loaded) << processor.getSampleSlotUIState (1).message;
    ASSERT_TRUE (waitForForgeRenders (processor, renders));
    processor.runGenerationTimerStep();
}

// Builds the session in `processor`; the sample file goes into `folder`. Fails the calling test
// when a step does not happen.
inline void buildWholeSession (MirewhelpAudioProcessor& processor, const TempFolder& folder, WholeSession& session)
{
    using UIState = MirewhelpAudioProcessor::SampleToWTUIState;

    // A stereo sample: one 100-sample cycle, a quieter shifted copy on the right.
    juce::AudioBuffer<float> pad (2, 4800);
    for (int i = 0; i < pad.getNumSamples(); ++i)
    {
        const double phase = 2.0 * std::numbers::pi * (i % 100) / 100.0;
        pad.setSample (0, i, (float)std::round (16000.0 * std::sin (phase)) / 32768.0f);
        pad.setSample (1, i, (float)std::round (8000.0 * std::sin (phase + 0.3)) / 32768.0f);
    }
    const auto file = folder / "pad.wav";
    writeWithFormat (file, "wav", pad, 48000.0);
    processor.loadSampleForOsc (1, file);
    awaitSessionWorkers (processor, 0);

    processor.requestSampleToWavetableConversion (1, ORLUNE::Conversion::SampleToWavetableMode::SingleCycle);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return processor.sampleConversions().getUIState (1).state != UIState::Converting; }, 60000));
    ASSERT_EQ (processor.sampleConversions().getUIState (1).state, UIState::Done) << processor.sampleConversions().getUIState (1).message;

    ORLUNE::OrluneForgePreset design;
    design.presetName = "Session Bell";
    for (auto& corner : design.corners)
        corner.recipe = "Metallic Bell";
    setRaw (processor, "osc2_forge_mode", 1.0f);
    ASSERT_GT (processor.requestForgeWavetableUpdateFromPreset (design, 2), 0);
    ASSERT_TRUE (waitForForgeRenders (processor, 1));
    processor.runGenerationTimerStep();

    // The learn takes the next controller message of an audio block.
    ASSERT_TRUE (processor.armMidiLearnForParameter (WholeSession::learnedParameter));
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (WholeSession::learnedChannel, WholeSession::learnedCc, 90), 0);
    juce::AudioBuffer<float> block (2, 32);
    processor.processBlock (block, midi);
    processor.getMidiLearnManager()->timerCallback();
    ASSERT_TRUE (processor.getMidiLearnBindingInfo (WholeSession::learnedParameter).bound);

    auto& rack = *processor.getZuzorudivEngine();
    const auto delay = processor.insertModuleAt (0, "Delay");
    const auto reverb = processor.insertModuleAt (1, "Reverb");
    ASSERT_TRUE (processor.insertModuleAt (2, "OrluneEQ").isNotEmpty());
    ASSERT_TRUE (delay.isNotEmpty() && reverb.isNotEmpty());
    processor.setModuleBypass (reverb, true);
    session.chain = mirrorOf (rack);
    const int delayLane = rack.getMirrorEntry (0).lane;
    const int reverbLane = rack.getMirrorEntry (1).lane;
    const int eqLane = rack.getMirrorEntry (2).lane;
    session.eqOwner = processor.createOrluneEQLogicalOwner (2, eqLane);
    ASSERT_TRUE (session.eqOwner.isNotEmpty());

    setRaw (processor, Orlune::ZuzorudivParams::makeLaneParamId (delayLane, "Delay", "mix").toRawUTF8(), 0.35f);
    setRaw (processor, Orlune::ZuzorudivParams::makeLaneParamId (delayLane, "Delay", "time").toRawUTF8(), 0.12f);
    setRaw (processor, Orlune::ZuzorudivParams::makeLaneParamId (reverbLane, "Reverb", "size").toRawUTF8(), 0.8f);
    setRaw (processor, Orlune::OrluneEQSchema::makeLaneParamId (eqLane, "b2_gain").toRawUTF8(), 4.5f);

    const int laneRoute = processor.addModulationRoute (1, 134, delayLane, {}, {});
    ASSERT_GE (laneRoute, 0);
    setRaw (processor, ("MOD" + juce::String (laneRoute + 1) + "_DEPTH").toRawUTF8(), 0.3f);
    const int eqRoute = processor.addModulationRoute (2, 0, -1, {}, {});
    ASSERT_GE (eqRoute, 0);
    setRaw (processor, ("MOD" + juce::String (eqRoute + 1) + "_OEQ_DST").toRawUTF8(), 7.0f);
    ASSERT_TRUE (processor.bindOrluneEQRouteOwner (eqRoute, session.eqOwner));

    setRaw (processor, "FILTER1_CUTOFF", 2400.0f);
    setRaw (processor, "OSC1_WT_POSITION", 0.25f);
    setRaw (processor, "OSC2_LEVEL", 0.6f);
}
} // namespace orlune::test
