/*
 * Turns published display values into one oscillator's telemetry frame. updateFromProcessor only
 * gathers the values and update does the arithmetic, so update can also run on values made by
 * hand. The smoothed level and the last cutoff carry over between calls, which ties transient and
 * motion to the call rate.
 */
#include "ui/panels/OscVisualizerHost.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
float valueOf (const std::atomic<float>* raw)
{
    // A parameter id the tree doesn't know leaves a null pointer, which reads as 0.
    return raw != nullptr ? raw->load() : 0.0f;
}
} // namespace

OscVisualizerHost::OscVisualizerHost (int oscillator, juce::AudioProcessorValueTreeState& parameters)
    : oscillatorNumber (oscillator == 1 ? 1 : 2)
{
    const juce::String prefix = oscillatorNumber == 1 ? "OSC1_" : "OSC2_";
    fmAmount = parameters.getRawParameterValue ("FM_AMOUNT");
    warpAmount = parameters.getRawParameterValue (prefix + "WARP_AMOUNT");
    mutateAmount = parameters.getRawParameterValue (prefix + "MUTATE_AMOUNT");
    unisonSpread = parameters.getRawParameterValue (prefix + "UNISON_SPREAD");
    unisonVoices = parameters.getRawParameterValue (prefix + "UNISON_VOICES");
    resonance1 = parameters.getRawParameterValue ("FILTER1_RESONANCE");
    resonance2 = parameters.getRawParameterValue ("FILTER2_RESONANCE");
}

void OscVisualizerHost::updateFromProcessor (const MirewhelpAudioProcessor& processor)
{
    const auto& modulation = processor.getGlobalModulation();
    update ({modulation.getDisplayEnvelopes (0).amp,
             modulation.getModulatedCutoff (1),
             {modulation.getLfoPhase (0), modulation.getLfoPhase (1), modulation.getLfoPhase (2),
              modulation.getLfoPhase (3)}});
}

void OscVisualizerHost::update (const DisplayValues& published)
{
    auto& t = telemetry;

    const float envelope = juce::jlimit (0.0f, 1.0f, 1.4f * published.ampEnvelope);
    // A NaN passes through jlimit, so it is caught here; once in the running average it would
    // never leave.
    smoothedLevel = 0.85f * smoothedLevel + 0.15f * (std::isfinite (envelope) ? envelope : 0.0f);
    t.level = smoothedLevel;
    // An envelope jumping from 0 to full raises the level by 0.15, then 0.1275 and so on, flagging
    // six ticks at sensitivity 1.
    t.transient = smoothedLevel - previousLevel > 0.06f / keyFlashSensitivity ? 1.0f : 0.0f;
    previousLevel = smoothedLevel;

    t.lfoPhase1 = published.lfoPhases[0];
    t.lfoPhase2 = published.lfoPhases[1];
    t.lfoPhase3 = published.lfoPhases[2];
    t.lfoPhase4 = published.lfoPhases[3];

    t.fmAmount = valueOf (fmAmount);
    t.fmMagnitude = std::abs (t.fmAmount);
    t.warpAmount = valueOf (warpAmount);
    t.warpMagnitude = std::abs (t.warpAmount);
    t.mutateAmount = t.mutateMagnitude = valueOf (mutateAmount);
    t.unisonSpread = valueOf (unisonSpread);
    t.unisonVoices = (int32_t)valueOf (unisonVoices);

    // The pictures read 20 .. 20000 Hz.
    const float cutoff = std::isfinite (published.cutoffHz) ? juce::jlimit (20.0f, 20000.0f, published.cutoffHz) : 20000.0f;
    t.cutoffHz = cutoff;
    t.resonance = juce::jmax (valueOf (resonance1), valueOf (resonance2));
    // A jump of 5000 Hz gives 0.5; 10000 Hz or more gives 1.
    t.cutoffMotion = juce::jlimit (0.0f, 1.0f, std::abs (cutoff - previousCutoff) * 0.0001f);
    previousCutoff = cutoff;
}
