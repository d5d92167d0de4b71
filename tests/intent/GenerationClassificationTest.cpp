/*
 * Checks how a request is sorted before candidates are made: how many to aim for and how many
 * attempts to allow, which kind of change a Transform prompt asks for, and whether a prompt wants
 * an arp or sequence. The classifier reads the prompt together with a spec that holds canonical
 * intents and descriptors, so the tests vary the two separately to show which one decides. Its
 * result carries a contract token, a task type, the fewest candidates that must be published and a
 * broad intent class, and these have to agree with each other.
 */
#include "intent/GenerationClassification.h"

#include <gtest/gtest.h>

namespace orlune::intent
{
namespace
{
using Task = OrluneTransformTaskType;

TEST (GenerationClassification, RequestedCountsGiveTargetsAndAttemptBudgets)
{
    struct Case
    {
        int requested, target, budget;
    };
    // Targets are held to 1..4, so -3 gives 1 and 7 gives 4. The budgets fit three attempts per
    // candidate with a floor of 8: a target of 2 would give 6 and gets 8, while 3 gives 9.
    for (const auto& c : {Case{-3, 1, 8}, Case{0, 1, 8}, Case{1, 1, 8}, Case{2, 2, 8}, Case{3, 3, 9}, Case{4, 4, 12},
                          Case{7, 4, 12}})
    {
        const int target = targetCandidateCountFor (c.requested);
        EXPECT_EQ (target, c.target) << c.requested;
        EXPECT_EQ (attemptBudgetFor (target), c.budget) << c.requested;
    }
}

// Builds a spec by hand, so a prompt can be paired with intents or descriptors its words alone
// would not settle.
OrluneIntentSpec specOf (const juce::String& prompt, juce::StringArray canonicalIntents = {},
                         juce::StringArray descriptors = {})
{
    OrluneIntentSpec spec;
    spec.redactedPrompt = prompt;
    spec.canonicalIntents = std::move (canonicalIntents);
    spec.descriptors = std::move (descriptors);
    return spec;
}

TEST (GenerationClassification, TransformsAreClassifiedByCleanupTokenThenWordsThenSpec)
{
    // An empty token means that no cleanup or parameter contract was found. The minimum is 0 just
    // where the task is UnknownNoMutation, as there is no change to make.
    struct Case
    {
        const char* prompt;
        juce::StringArray canonicalIntents;
        juce::StringArray descriptors;
        const char* token;
        Task task;
        int minimum;
        const char* intentClass;
    };
    // Words and intent must agree for a removal. "no echo" with suppress.delay is a cleanup, but
    // without it the word echo still makes an effect change, while "turn off arp" without its
    // intent leaves nothing to do. An effect word also outranks a parameter: adding "with reverb"
    // keeps the release_shorter token but changes the task to FxDelta. "grittier" runs on its
    // descriptor alone, whereas the descriptor "Generated" does not count as one.
    const Case cases[]{
        {"turn off arp", {"remove.arp"}, {}, "remove_arp", Task::AtomicCleanup, 1, "atomic_transform"},
        {"Turn-off ARP!", {"remove.arp"}, {}, "remove_arp", Task::AtomicCleanup, 1, "atomic_transform"},
        // A removal needs its canonical intent.
        {"turn off arp", {}, {}, "", Task::UnknownNoMutation, 0, "transform"},
        {"no echo", {"suppress.delay"}, {}, "remove_delay", Task::AtomicCleanup, 1, "atomic_transform"},
        {"no echo", {}, {}, "", Task::FxDelta, 1, "transform"},
        // Articles and determiners may stand between a removal word and the effect.
        {"remove the reverb", {"suppress.reverb"}, {}, "remove_reverb", Task::AtomicCleanup, 1, "atomic_transform"},
        {"without any echo", {"suppress.delay"}, {}, "remove_delay", Task::AtomicCleanup, 1, "atomic_transform"},
        {"remove the long reverb", {"suppress.reverb"}, {}, "", Task::FxDelta, 1, "transform"},
        {"no chorus please", {"suppress.chorus"}, {}, "remove_chorus", Task::AtomicCleanup, 1, "atomic_transform"},
        {"make release shorter", {}, {}, "release_shorter", Task::ParameterDelta, 1, "transform"},
        {"make release shorter with reverb", {}, {}, "release_shorter", Task::FxDelta, 1, "transform"},
        {"longer release", {}, {}, "release_longer", Task::ParameterDelta, 1, "transform"},
        {"grittier", {}, {"gritty"}, "", Task::CreativeBroad, 1, "transform"},
        {"hmm", {}, {"Generated"}, "", Task::UnknownNoMutation, 0, "transform"},
    };
    for (const auto& c : cases)
    {
        const auto spec = specOf (c.prompt, c.canonicalIntents, c.descriptors);
        const auto result = classifyRequest (true, 4, c.prompt, spec);
        EXPECT_EQ (result.semanticContractType, c.token) << c.prompt;
        EXPECT_EQ (result.transformTaskType, c.task) << c.prompt;
        // The flag has to follow the task type for every row, so code that reads either one takes
        // the same path.
        EXPECT_EQ (result.atomicTransformIntent, c.task == Task::AtomicCleanup) << c.prompt;
        EXPECT_EQ (result.minimumPublicCandidateCount, c.minimum) << c.prompt;
        EXPECT_EQ (result.intentClass, c.intentClass) << c.prompt;
    }

    // A removal verb reaches its effect across an article, never across another word.
    const auto spaced = classifyRequest (true, 4, "turn off the arp", specOf ("turn off the arp", {"remove.arp"}));
    EXPECT_EQ (spaced.semanticContractType, "remove_arp");
    const auto apart =
        classifyRequest (true, 4, "turn off the fast arp", specOf ("turn off the fast arp", {"remove.arp"}));
    // The remove.arp intent is present here too, so the intent alone does not make a cleanup.
    EXPECT_TRUE (apart.semanticContractType.isEmpty());
    EXPECT_FALSE (apart.atomicTransformIntent);
}

TEST (GenerationClassification, CreatesKeepTheirTokenAndNeedTheWholeTarget)
{
    // The removal is only part of what this prompt asks for. The token is kept so the reverb wish
    // is not lost, but the task stays None and all 3 candidates are needed, where a Transform
    // cleanup settles for 1.
    const auto spec = specOf ("pad with no reverb", {"suppress.reverb"});
    const auto result = classifyRequest (false, 3, "pad with no reverb", spec);
    EXPECT_EQ (result.semanticContractType, "remove_reverb");
    EXPECT_EQ (result.transformTaskType, Task::None);
    EXPECT_FALSE (result.atomicTransformIntent);
    EXPECT_EQ (result.minimumPublicCandidateCount, 3);
    EXPECT_EQ (result.intentClass, "create");
}

TEST (GenerationClassification, ATransformPromptThatDescribesANewSoundSuggestsCreate)
{
    // The class stays "transform", as the request was made; only the task type carries the hint,
    // and the minimum of 0 means that no candidate is owed.
    const auto spec = specOf ("create a new warm pad", {}, {"warm"});
    const auto result = classifyRequest (true, 4, "create a new warm pad", spec);
    EXPECT_EQ (result.transformTaskType, Task::NewSoundInTransform);
    EXPECT_EQ (result.minimumPublicCandidateCount, 0);
    EXPECT_EQ (result.intentClass, "transform");
}

// A Transform whose sound word says what to change runs; one that names a new sound is sent
// to Create.
TEST (GenerationClassification, ATransformThatNamesASoundAsAChangeRuns)
{
    // The specs carry no intents or descriptors, so the wording alone has to decide.
    for (const auto* change : {"i want it to hit right away", "add a slow filter sweep", "add a filter sweep",
                               "sweep the filter slowly", "put it in a cathedral", "add a short reverb",
                               "it should hit immediately", "give the filter a slow sweep",
                               "give the cutoff a slow sweep", "put a gentle sweep on the filter",
                               "add a slow sweep to the filter", "can the filter sweep slowly",
                               "give the filter a nice gentle sweep", "give the cutoff a really slow sweep"})
    {
        const auto result = classifyRequest (true, 4, change, specOf (change));
        // The exact task may differ from prompt to prompt, so only the new-sound verdict is ruled
        // out; the minimum of 1 then rules out the unknown task, which would give 0.
        EXPECT_NE (result.transformTaskType, Task::NewSoundInTransform) << change;
        EXPECT_EQ (result.minimumPublicCandidateCount, 1) << change;
    }
    // The same sound words turn up here without a request to change something: "add a filter
    // sweep" runs above, while "bass with a filter sweep" names the sound to build.
    for (const auto* newSound : {"a dark pad", "orchestral hit", "noise sweep", "bass with a filter sweep",
                                 "a slow noise sweep"})
        EXPECT_EQ (classifyRequest (true, 4, newSound, specOf (newSound)).transformTaskType, Task::NewSoundInTransform)
            << newSound;
}

TEST (GenerationClassification, ArpOrSequenceRequests)
{
    EXPECT_TRUE (explicitlyRequestsArpOrSequence (specOf ("add a seq line")));
    EXPECT_TRUE (explicitlyRequestsArpOrSequence (specOf ("sequenced bass")));
    // The word "arpeggiated" alone does not count, although "sequenced" does.
    EXPECT_FALSE (explicitlyRequestsArpOrSequence (specOf ("arpeggiated")));
    // The sound type is enough by itself: "bright" says nothing about an arp.
    auto arpType = specOf ("bright");
    arpType.soundType = SoundType::arp;
    EXPECT_TRUE (explicitlyRequestsArpOrSequence (arpType));
}
} // namespace
} // namespace orlune::intent
