#pragma once

#include <juce_core/juce_core.h>

// The values a planned reverb style gives the reverb, shared by every body stage that voices
// one: the audible mapping's overlay and the analogue classics. Pure functions.
namespace orlune::intent
{
struct ReverbStyleValues
{
    float lowDecay, character, mixBase, width, tone, preDelay, ducking, size;
};

// The base values of a style: "room", "hall", "plate", "cathedral" and "ambient" (whose tone
// is brighter when `brightOverWarm`); any other name, "supporting" included, gets the general
// values.
ReverbStyleValues reverbStyleBase (const juce::String& style, bool brightOverWarm);

// Keeps size, low decay and character inside what a reverb engine (0 Legacy, 1 Event Horizon,
// 2 Prism, 3 Singularity) allows; `longTail` and `shimmer` open some limits. Low decay and
// character are first limited to 1.
void limitReverbStyleForEngine (ReverbStyleValues& values, int engine, bool longTail, bool shimmer);
} // namespace orlune::intent
