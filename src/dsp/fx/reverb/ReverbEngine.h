#pragma once

#include <juce_dsp/juce_dsp.h>

namespace Zuzorudiv
{
// The settings the reverb module hands its algorithms each block, after modulation.
struct ReverbEngineParameters
{
    float preDelayMs = 0.0f; // 0..250, applied by the module
    float mix = 0.5f;        // 0..1, applied by the module (Legacy also uses it as wet level)
    float width = 1.0f;      // 0..1, applied by the module (Legacy also passes it on)
    bool bypass = false;     // an engine set to bypass leaves the block untouched
    bool freeze = false;     // infinite hold
    float size = 0.5f;       // room size and decay time
    float tone = 0.5f;       // high-frequency decay
    float lowDecay = 0.5f;   // low-frequency decay
    float character = 0.0f;  // the algorithm's own colour
    float ducking = 0.0f;    // wet attenuation by the input level, applied by the module
};

// One reverb algorithm of the reverb module. Engines render 100 % wet in place; the
// module does pre-delay, cross-fades, ducking, width and mix. prepare runs on the
// message thread while audio is stopped; the others on the audio thread.
class IEngine
{
public:
    virtual ~IEngine() = default;

    // Sizes the engine for the rate, sets its defaults and ends with reset().
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;

    // Clears every signal state; keeps the settings and the rate. Allocation-free.
    virtual void reset() = 0;

    // Replaces the block by the engine's wet output.
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context) = 0;

    // Takes the block's settings; the engine smooths them itself.
    virtual void updateParameters (const ReverbEngineParameters& parameters) = 0;
};
} // namespace Zuzorudiv
