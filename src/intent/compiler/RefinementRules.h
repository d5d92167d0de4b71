#pragma once

#include "intent/compiler/RefinementIntents.h"

namespace orlune::intent
{
class RefinementWriter;

// What the refinement rules read and write through during one stage call.
struct RefinementContext
{
    const OrluneIntentSpec& spec;
    const VelmiraSuppressorFlags& suppressed;
    RefinementIntents intents;
    RefinementWriter& out;
};

// The rule groups of the refinement, in the order the stage applies them. Each row reads the
// values the rows before it left.
enum class RefinementRuleGroup
{
    reverbAmount,        // at most one row
    delayAmount,         // at most one row
    modulationAmount,    // less chorus or ensemble, less phaser
    sharpness,           // sharp or crisp wording, with a support write when it changed nothing
    alienCharacter,      // alien wording, with a support write when it changed nothing
    descriptors,         // one row per descriptor family
    wordsAndIntents,     // envelope words, filter words, distortion, pitch and wavetable motion, clean-up
    targetFallbacks,     // strong targets the descriptors did not already cover
    psychedelicFallback, // broad wording, one lane's bounded move
    powerfulFallback,
    repair,   // the first matching repair row of a dry or effect-free prompt
    fxRepair, // the repair rows of a prompt that wants delay or reverb
};

void applyRefinementRules (RefinementRuleGroup group, const RefinementContext& context);

// Whether a rule acts on a word of the prompt that the lexicon gave no descriptor for ("more
// treble", "less sub", "faster release", "add some grit"): such a Transform is a change the
// rules can make, not an unmapped one.
bool refinementRulesRecognise (const OrluneIntentSpec& spec);

// The positive effect contract of a prompt that wants delay or reverb: the mix rises by a
// lane's step to at least its floor (a mix at 0.94 or more takes the lane's ceiling), one
// secondary control of the effect moves, and a support write follows when nothing changed.
void applyPositiveFxContract (const RefinementContext& context, const VelmiraFxPlan& fxPlan);

// More or less reverb, `dB` × the lane's strength (at least 0.75) more or less of its wet against its dry,
// through the mix law of the engine the sound plays (ReverbShare). A reverb at mix 0 is
// raised by a nudge of 0.2 for the positive contract and the insert to voice. When the dry
// rises, the oscillator levels come down by as much, so that less reverb is no louder sound;
// more reverb is also a larger room (up to 0.8), the more so past a mix of half.
void stepReverbShare (const RefinementContext& context, float dB);

// A Reverb the sound's rack lacks, whose mix the rules raised above `seedMix`, is inserted by
// the preview with the candidate's values: on Legacy, which plays its wet at the square of its
// mix, the mix becomes the one that plays it at what the rules chose, at least the planned
// style's (a reverb named without a space plays as a hall) in the lane's variation, and the
// room at least the style's size.
void voiceInsertedReverb (const RefinementContext& context, const VelmiraFxPlan& fxPlan, float seedMix);
} // namespace orlune::intent
