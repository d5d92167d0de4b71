#include "intent/planner/PlannerCues.h"

namespace orlune::intent::planner
{
namespace
{
bool listHas (const juce::StringArray& list, const char* word)
{
    return list.contains (word, true);
}
} // namespace

bool descriptorPresent (const OrluneIntentSpec& spec, const char* word)
{
    return listHas (spec.descriptors, word) || listHas (spec.fxDescriptors, word)
           || listHas (spec.performanceDescriptors, word) || listHas (spec.genreContext, word);
}

bool descriptorPresentAny (const OrluneIntentSpec& spec, Words words)
{
    for (const auto* word : words)
        if (descriptorPresent (spec, word))
            return true;
    return false;
}

bool promptContainsAny (const OrluneIntentSpec& spec, Words words)
{
    if (words.size() == 0)
        return false;
    const auto text = spec.redactedPrompt.toLowerCase();
    for (const auto* word : words)
        if (text.contains (juce::String (word).toLowerCase()))
            return true;
    return false;
}

bool hasEdgeCue (const OrluneIntentSpec& spec)
{
    return descriptorPresentAny (spec, {"neuro", "glitch", "stutter", "industrial", "aggressive", "distorted"})
           || spec.aggression > 0.58f || spec.metallic > 0.46f;
}

bool hasPsyMovementCue (const OrluneIntentSpec& spec)
{
    return descriptorPresentAny (spec, {"psy", "psychedelic", "psytrance", "hitech", "moving", "movement", "evolving",
                                        "wobble", "wobbling", "modulated"});
}

bool promptAsksForDry (const OrluneIntentSpec& spec)
{
    if (promptContainsAny (spec, {"minimal", "upfront", "no space", "without space"}))
        return true;
    return promptContainsAny (spec, {"close"})
           && ! promptContainsAny (spec, {"close echo", "close delay", "close space", "close reverb"});
}

bool hasDrySuppressor (const OrluneIntentSpec& spec)
{
    return descriptorPresentAny (spec, {"dry", "no-delay", "no-reverb", "no-space", "less-wet", "minimal", "upfront", "close"})
           || promptAsksForDry (spec);
}
} // namespace orlune::intent::planner
