#pragma once

#include "intent/PanelGenerationRig.h"

#include <functional>
#include <vector>

// A Create's candidates measured slot by slot, for comparing a prompt with a word against the
// same prompt without it: each slot's variation is the same, so the word alone differs.
namespace orlune::test
{
// Each candidate of a Create of the prompt, previewed whole and heard, measured in slot
// order; the start's sound plays again afterwards.
inline std::vector<double> measureEachCreatedSlot (const juce::String& prompt,
                                                   const std::function<double (const Heard&)>& measure)
{
    std::vector<double> values;
    const auto result = PanelGenerationRig::generate (prompt, false);
    for (const auto& candidate : result.candidates)
    {
        PanelGenerationRig::preview (candidate, false);
        values.push_back (measure (listen (PanelGenerationRig::processor())));
    }
    PanelGenerationRig::backToStart();
    return values;
}

inline double centroidOf (const Heard& heard)
{
    return heard.centroidHz;
}
} // namespace orlune::test
