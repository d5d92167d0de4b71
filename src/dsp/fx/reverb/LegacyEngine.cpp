/*
 * Maps the module's settings onto JUCE's reverb and runs it in place, leaving the blend with the
 * dry signal to the caller.
 */
#include "dsp/fx/reverb/LegacyEngine.h"

namespace Zuzorudiv
{
LegacyEngine::LegacyEngine()
{
    parameters.roomSize = 0.5f;
    parameters.damping = 0.5f;
    parameters.wetLevel = 0.33f;
    parameters.dryLevel = 0.4f;
    parameters.width = 1.0f;
    parameters.freezeMode = 0.0f;
    reverb.setParameters (parameters); // juce::Reverb starts at 44100 Hz
}

void LegacyEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    reverb.prepare (spec);
}

void LegacyEngine::reset()
{
    reverb.reset();
}

void LegacyEngine::updateParameters (const ReverbEngineParameters& p)
{
    // Keeps the values handed to JUCE within 0..1.
    const auto unit = [] (float x) { return std::clamp (x, 0.0f, 1.0f); };
    parameters.roomSize = unit (p.size);
    parameters.damping = unit (p.tone);
    parameters.wetLevel = unit (p.mix);
    // The dry signal is added later by OrluneReverb's output stage; a level above 0 here would add
    // it twice.
    parameters.dryLevel = 0.0f;
    parameters.width = unit (p.width);
    parameters.freezeMode = p.freeze ? 1.0f : 0.0f;
    reverb.setParameters (parameters);
    bypassed = p.bypass;
}

void LegacyEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto channels = context.getOutputBlock().getNumChannels();
    // While bypassed the reverb is not run, so its tail stays frozen in place.
    if (! bypassed && (channels == 1 || channels == 2))
        reverb.process (context);
}
} // namespace Zuzorudiv
