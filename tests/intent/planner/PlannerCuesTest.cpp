/*
 * Checks the small cue predicates that read a spec's descriptor lists, prompt text and numeric
 * traits. Descriptors are compared as whole entries and prompt words as substrings, both without
 * regard to case. The edge, movement and dry cues are then tried with values placed right at the
 * border between yes and no.
 */
#include <gtest/gtest.h>

#include "intent/IntentSpecFixtures.h"
#include "intent/planner/PlannerCues.h"

using namespace orlune::intent;
using namespace orlune::intent::planner;
using orlune::test::specFor;

TEST (PlannerCues, DescriptorsMatchIgnoringCaseInAnyOfTheFourLists)
{
    auto spec = specFor (SoundType::pad);
    EXPECT_FALSE (descriptorPresent (spec, "dry"));

    spec.fxDescriptors = {"dry"};
    EXPECT_TRUE (descriptorPresent (spec, "Dry"));
    spec.fxDescriptors.clear();
    spec.performanceDescriptors = {"LEGATO"};
    EXPECT_TRUE (descriptorPresent (spec, "legato"));
    spec.genreContext = {"trance"};
    EXPECT_TRUE (descriptorPresent (spec, "Trance"));
    // Canonical intents are not among the searched lists, so even an exact entry there is not
    // found.
    spec.canonicalIntents = {"suppress.reverb"};
    EXPECT_FALSE (descriptorPresent (spec, "suppress.reverb"));
    // Whole entries only.
    spec.descriptors = {"dry_weight"};
    EXPECT_FALSE (descriptorPresent (spec, "dry"));
}

TEST (PlannerCues, PromptWordsAreLowerCasedSubstrings)
{
    const auto spec = specFor (SoundType::pad, "A PSYCHEDELIC Pad");
    const CueSubject subject (spec);
    EXPECT_TRUE (promptContainsAny (subject, {"psy"}));
    // "c pad" spans the gap between two words, so a needle is matched against the whole text; "psy
    // pad" fails below because its letters are not adjacent in the prompt.
    EXPECT_TRUE (promptContainsAny (subject, {"nothing", "c pad"}));
    EXPECT_TRUE (promptContainsAny (subject, {"PSYCH"}));
    EXPECT_FALSE (promptContainsAny (subject, {}));
    EXPECT_FALSE (promptContainsAny (subject, {"psy pad"}));
}

TEST (PlannerCues, EdgeAndMovementCues)
{
    auto spec = specFor (SoundType::bass);
    // Both values sit exactly on their limits and give no cue, so the comparisons are strict. Then
    // 0.581 passes for aggression alone, 0.461 for metallic alone, and finally the genre entry
    // suffices with both values below their limits.
    spec.aggression = 0.58f;
    spec.metallic = 0.46f;
    EXPECT_FALSE (hasEdgeCue (spec));
    spec.aggression = 0.581f;
    EXPECT_TRUE (hasEdgeCue (spec));
    spec.aggression = 0.5f;
    spec.metallic = 0.461f;
    EXPECT_TRUE (hasEdgeCue (spec));
    spec.metallic = 0.0f;
    spec.genreContext = {"Industrial"};
    EXPECT_TRUE (hasEdgeCue (spec));

    // The same word counts when given in the list but not when it stands in the prompt.
    EXPECT_FALSE (hasPsyMovementCue (specFor (SoundType::pad, "evolving pad")));
    EXPECT_TRUE (hasPsyMovementCue (specFor (SoundType::pad, {}, {"evolving"})));
    EXPECT_TRUE (hasPsyMovementCue (specFor (SoundType::pad, {}, {"hitech"})));
}

TEST (PlannerCues, DrySuppressorReadsDescriptorsAndCloseWords)
{
    // "close" stops counting when reverb, echo or delay follows it, and this is judged per
    // occurrence: "close reverb and close echo" stays false. The rows with a descriptor keep the
    // neutral prompt "wide pad", so their result rests on the descriptor.
    const struct
    {
        const char* prompt;
        const char* descriptor;
        bool dry;
    } cases[] = {
        {"close-miked pluck", nullptr, true},
        {"pluck with close reverb", nullptr, false},
        {"close reverb and close echo", nullptr, false},
        {"closer, close delay", nullptr, false},
        {"Upfront lead", nullptr, true},
        {"pad without space", nullptr, true},
        {"minimalist keys", nullptr, true},
        {"wide pad", nullptr, false},
        {"wide pad", "less-wet", true},
        {"wide pad", "No-Space", true},
        {"wide pad", "wet", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.prompt);
        auto spec = specFor (SoundType::pad, c.prompt);
        if (c.descriptor != nullptr)
            spec.fxDescriptors = {c.descriptor};
        EXPECT_EQ (hasDrySuppressor (CueSubject (spec)), c.dry);
    }
}
