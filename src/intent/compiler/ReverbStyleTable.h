#pragma once

#include <juce_core/juce_core.h>

#include <optional>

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
// `brightOverWarm`); any other name, "supporting" included, gets the general values. A room
// the words size (`roomSize`, see roomSizeSaid) plays at that size, its low end decaying in
// proportion; a small room is the room's own size. A hall or a cathedral the words size
// (`roomSize` on the same scale, see spaceSizeSaidForStyle) plays larger or smaller than its
// own by the size word's step from a medium one: "a big hall" rings on past 2 s, "a small
// hall" under a plain one.
ReverbStyleValues reverbStyleBase (const juce::String& style, bool brightOverWarm,
                                   std::optional<float> roomSize = std::nullopt);

// The values a Transform plays a space the words name at on `engine` (0 Legacy, 1 Event
// Horizon, 2 Prism, 3 Singularity): the style's base at the size the words say (`said`, see
// spaceSizeSaidForStyle), within the engine's limits for a long tail; on Legacy, whose network
// rings the shortest at a size, a hall or a cathedral may grow to 0.90.
ReverbStyleValues largeSpaceOnEngine (const juce::String& style, bool brightOverWarm, std::optional<float> said,
                                      int engine);

// The nominal time, in seconds, the engine's network takes to fall 60 dB at `size` (its
// highs, as the tone damps them, sooner).
float reverbTailSeconds (int engine, float size);

// The mix a style is heard at in variation slot 0..3: its base, a little more for a wet prompt
// (`wet` 0..1) and the slot's offset, within 0.04 and 0.35 (0.45 for "ambient").
float reverbStyleMix (const ReverbStyleValues& values, const juce::String& style, float wet, int slot);

// The mix offset of variation slot 0..3, which the delay styles share.
float styleMixOffset (int slot);

// The REVERB_MIX that makes the Legacy engine play its wet at `heardMix`. Legacy takes the mix
// as its wet level and its output stage applies the mix again, so it plays its wet at the
// square of the mix it is given (0.21 at 0.044, some 30 dB under the held note).
float legacyReverbMixHeardAt (float heardMix);

// The reverb alone (the note's own release cut short) against the held note, in dB, that an
// engine (0 Legacy, 1 Event Horizon, 2 Prism, 3 Singularity) plays at `mix` and `size`: each
// engine's wet over its dry (the square of the mix for Legacy, the mix for the others, over
// one minus the mix) times the engine's own gain at that size, measured by ear in the
// prompt-to-patch rig (0.2 .. 1.2 s after the note-off against 0.9 .. 1.5 s held).
float reverbAloneDb (int engine, float mix, float size);

// The REVERB_MIX that makes an engine play its wet at the level a style's heard mix gives the
// Legacy engine at the style's Legacy size: the same reverb alone, in dB, at the engine's own
// size. Legacy gets legacyReverbMixHeardAt.
float reverbMixHeardAt (int engine, float heardMix, float legacySize, float engineSize);

// The REVERB_MIX at which an engine plays its wet `dB` louder against its dry than at `mix`
// (each engine's wet-over-dry law as reverbAloneDb has it), never over `ceiling`.
float reverbMixLouderBy (int engine, float mix, float dB, float ceiling);

// Keeps size, low decay and character inside what a reverb engine (0 Legacy, 1 Event Horizon,
// 2 Prism, 3 Singularity) allows; `longTail` (a long tail, or a space as large as a hall) and
// `shimmer` open some limits. Low decay and character are first limited to 1.
void limitReverbStyleForEngine (ReverbStyleValues& values, int engine, bool longTail, bool shimmer);
} // namespace orlune::intent
