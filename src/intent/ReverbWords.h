#pragma once

#include "intent/IntentLexicon.h"
#include "intent/OrluneIntentTypes.h"

#include <initializer_list>

// The words that ask a new sound for its reverb beyond the word "reverb" itself, read by the
// planner's reverb style and the compiler's reverb voicing alike. Whole-word tests of the
// spec's redacted prompt; pure functions, any thread.
namespace orlune::intent
{
namespace reverbwords
{
inline bool saysAny (const OrluneIntentSpec& spec, std::initializer_list<const char*> terms)
{
    const auto text = IntentLexicon::normalizeForMatching (spec.redactedPrompt);
    for (const auto* term : terms)
        if (IntentLexicon::containsTerm (text, term))
            return true;
    return false;
}
} // namespace reverbwords

// The sound is to be drenched in its reverb: "drenched", "soaked", "swimming in reverb",
// "lots of reverb", "very wet" and the like.
inline bool promptAsksToBeDrenched (const OrluneIntentSpec& spec)
{
    return reverbwords::saysAny (spec, {"drenched", "drenching", "soaked", "soaking", "drowned", "drowning",
                                        "swimming in", "bathed in", "lots of reverb", "loads of reverb", "tons of reverb",
                                        "heavy reverb", "heaps of reverb", "very wet", "super wet", "really wet",
                                        "dripping with reverb"});
}

// The prompt names one of the reverb engines' spaces ("event horizon", "singularity",
// "black hole", "cosmic wash" ...), which only a reverb plays.
inline bool promptNamesAReverbSpace (const OrluneIntentSpec& spec)
{
    return reverbwords::saysAny (spec,
                                 {"event horizon", "singularity", "black hole", "blackhole", "cosmic wash", "ambient cloud"});
}
} // namespace orlune::intent
