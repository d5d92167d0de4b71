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

// The base values of a style: "room", "hall" ("generic_reverb", a reverb asked for without a
// space named, too), "plate", "cathedral" and "ambient" (whose tone is brighter when
// `brightOverWarm`); any other name, "supporting" included, gets the general values.
ReverbStyleValues reverbStyleBase (const juce::String& style, bool brightOverWarm);

// The mix a style is heard at in variation slot 0..3: its base, a little more for a wet prompt
// (`wet` 0..1) and the slot's offset, within 0.04 and 0.35 (0.45 for "ambient").
float reverbStyleMix (const ReverbStyleValues& values, const juce::String& style, float wet, int slot);

// The mix offset of variation slot 0..3, which the delay styles share.
float styleMixOffset (int slot);

// The REVERB_MIX that makes an engine (0 Legacy, 1..3) play its wet at `heardMix`. Legacy takes
// the mix as its wet level and its output stage applies the mix again, so it plays its wet at
// the square of the mix it is given (0.21 at 0.044, some 30 dB under the held note); the other
// engines play it at the mix itself.
float reverbMixHeardAt (int engine, float heardMix);

// Keeps size, low decay and character inside what a reverb engine (0 Legacy, 1 Event Horizon,
// 2 Prism, 3 Singularity) allows; `longTail` and `shimmer` open some limits. Low decay and
// character are first limited to 1.
void limitReverbStyleForEngine (ReverbStyleValues& values, int engine, bool longTail, bool shimmer);
} // namespace orlune::intent
