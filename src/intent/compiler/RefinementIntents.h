#pragma once

#include "intent/compiler/PromptPredicates.h"

#include <initializer_list>

namespace orlune::intent
{
struct VelmiraFxPlan;

// What a Transform prompt asks of the current sound, read once before the refinement writes
// anything. Each intent is one bit.
enum RefinementIntent : unsigned
{
    notHarshOrBright = 1u << 0,
    dryIntent = 1u << 1,
    distortionIntent = 1u << 2,
    pitchLfoIntent = 1u << 3,
    wavetableMotionIntent = 1u << 4,
    noChorusIntent = 1u << 5,
    noPhaserIntent = 1u << 6,
    removeArpIntent = 1u << 7,
    sharpIntent = 1u << 8,
    alienIntent = 1u << 9,
    bigSpaceCue = 1u << 10,
    wantDelay = 1u << 11,
    wantReverb = 1u << 12,
    wantFx = 1u << 13,
    psychedelicCue = 1u << 14,
    powerfulCue = 1u << 15,
    drierIntent = 1u << 16, // drier by a degree: less of the space, nothing taken out
    narrowerIntent = 1u << 17, // the stereo image drawn in ("pull the stereo image in")
    vibratoIntent = 1u << 18,  // a vibrato asked for (VibratoWords.h); the pitch row's drift then stays out
    atOnceIntent = 1u << 19,   // the note to speak at once ("hit right away", "come in instantly")
};

struct RefinementIntents
{
    unsigned bits = 0;

    bool has (unsigned intents) const noexcept { return (bits & intents) != 0; }
};

// The intents of the prompt, given its suppressions and the effects the candidate's plan
// already wants. Pure; any thread.
RefinementIntents detectRefinementIntents (const OrluneIntentSpec& spec, const VelmiraSuppressorFlags& suppressed,
                                           const VelmiraFxPlan& fxPlan);
} // namespace orlune::intent
