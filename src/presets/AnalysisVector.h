#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace orlune
{
// Sound descriptors carried with a preset. The library reads, compares and writes them
// back but computes none of them; no range is enforced.
struct AnalysisVector
{
    float brightness = 0.0f;
    float movement = 0.0f;
    float noisiness = 0.0f;
    float bassEnergy = 0.0f;
    float polyphony = 0.0f;
    int lfoCount = 0;                  // LFOs in use
    int msegCount = 0;                 // multi-segment envelopes in use
    std::vector<int> macroUsed;        // the macros in use
    bool forgeUsed = false;            // the Dedav is in use
    std::vector<juce::String> wtSets;  // wavetable sets in use

    // True when every descriptor still has its zero, false or empty start value.
    bool isAllDefault() const noexcept
    {
        return brightness == 0.0f && movement == 0.0f && noisiness == 0.0f && bassEnergy == 0.0f
               && polyphony == 0.0f && lfoCount == 0 && msegCount == 0 && macroUsed.empty() && ! forgeUsed
               && wtSets.empty();
    }
};
} // namespace orlune
