#pragma once

#include <juce_core/juce_core.h>

// The envelope shapes the sound state keeps per envelope ("AMP_MSEG_JSON" and the others):
// a packed object {"env": shape, "lfo": shape} with the shape played as an envelope and the
// one looped as an LFO; older states hold a single shape object instead. Pure text
// transformations; any thread.
namespace ORLUNE::MsegUtils
{
// The packed object of an envelope-side and an LFO-side shape text, in the JSON writer's
// multi-line form. A side whose text is empty or not JSON is null.
juce::String pack (const juce::String& envJson, const juce::String& lfoJson);

// One side of a stored value: for a packed object the "lfo" member when `wantLfo`, else
// "env", or the other member when the chosen one is missing, null or an object without
// members (an array is taken as it is). Any other text, a single shape included, comes back
// unchanged.
juce::String extract (const juce::String& stored, bool wantLfo);
} // namespace ORLUNE::MsegUtils
