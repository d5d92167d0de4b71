#pragma once

#include "dsp/fx/reverb/ReverbEngine.h"

namespace Zuzorudiv
{
// Reverb algorithm 0: JUCE's comb-and-all-pass reverb (juce::Reverb), fully wet. Its wet level is the
// module's mix, so the wet signal heard is mix x mix. Renders one- and two-channel blocks;
// other channel counts pass untouched.
class LegacyEngine : public IEngine
{
public:
    LegacyEngine();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParameters (const ReverbEngineParameters& parameters) override;

private:
    juce::dsp::Reverb reverb;
    juce::Reverb::Parameters parameters;
    bool bypassed = false;
};
} // namespace Zuzorudiv
