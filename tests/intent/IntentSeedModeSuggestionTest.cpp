#include <gtest/gtest.h>

#include "intent/IntentLexicon.h"
#include "intent/lexicon/LexiconRoleWords.h"
#include "intent/lexicon/SeedModeCues.h"

#include <optional>
#include <span>
#include <string>

using namespace orlune::intent;
using namespace orlune::intent::lexicon;

namespace
{
constexpr int create = 0, transform = 1, librarySeed = 2;

std::string describe (std::optional<int> mode)
{
    return mode ? std::to_string (*mode) : "none";
}
} // namespace

TEST (IntentSeedModeSuggestion, PhrasingDecidesBeforeContent)
{
    const struct
    {
        const char* prompt;
        std::optional<int> expected;
    } cases[] = {
        // Library cues come first, even before "create".
        {"something like a dark pad", librarySeed},
        {"sounds like rain", librarySeed},
        {"create something in the style of the old days", librarySeed},
        // Create cues come before transform cues and edits.
        {"make a brighter pad", create},
        {"new lead", create},
        {"Create a pad, more reverb", create},
        // Transform phrasing.
        {"make it brighter", transform},
        {"brighter", transform},
        {"turn up the cutoff", transform},
        {"no arp", transform},
        {"dry", transform},
        // An envelope stage of the current sound, whatever sound word follows it.
        {"cut the release short", transform},
        {"make the attack plucky", transform},
        // A bare sound or instrument word means Create, also in capitals and punctuation.
        {"a dark pad", create},
        {"Warm PAD!!", create},
        {"violin", create},
        // An adjustment word alone means Transform.
        {"more reverb", transform},
        {"add some shimmer", transform},
        // Nothing decides: descriptors are not sound words.
        {"dark", std::nullopt},
        {"tight", std::nullopt},
        {"hello", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ (describe (IntentLexicon::suggestSeedMode (juce::String::fromUTF8 (c.prompt))), describe (c.expected))
            << c.prompt;
}

// A sound word beside what it changes names a change, not a new sound: a filter sweep, a
// note that hits right away, a short reverb, a sound put in a cathedral. The edit words
// decide then, or nothing does; a sound word used as a sound still asks for one, and a request
// to make something ("i want a", "give me a") asks for a new sound unless all it names is such
// a change.
TEST (IntentSeedModeSuggestion, ASoundWordBesideWhatItChangesIsNoNewSound)
{
    const struct
    {
        const char* prompt;
        std::optional<int> expected;
    } cases[] = {
        {"i want it to hit right away", std::nullopt},
        {"it should hit immediately", std::nullopt},
        {"i need the notes to hit a bit quicker", transform},
        {"add a slow filter sweep", transform},
        {"add a filter sweep", transform},
        {"sweep the filter slowly", std::nullopt},
        {"a slow sweep of the cutoff", transform},
        {"add some pitch rise", transform},
        {"add a short reverb", transform},
        {"give the notes a short release", transform},
        {"put it in a cathedral", std::nullopt},
        {"like a cathedral reverb", transform},
        {"i want the filter to sweep", std::nullopt},
        // A request whose only object is such a change asks for the change.
        {"i want a slow sweep on the filter", transform},
        {"i need a gentle sweep of the cutoff", transform},
        {"give me a filter sweep", transform},
        // The same words naming the sound.
        {"orchestral hit", create},
        {"a big hit with reverb", create},
        {"noise sweep", create},
        {"a sweep", create},
        {"rising riser", create},
        {"a short pluck", create},
        {"cathedral choir pad", create},
        {"pad in a cathedral", create},
        {"bass with a filter sweep", create},
        {"hit with a short reverb", create},
        {"i want a pad with a filter sweep", create},
        {"give me a noise sweep", create},
        {"i want a sweep", create},
    };
    for (const auto& c : cases)
        EXPECT_EQ (describe (IntentLexicon::suggestSeedMode (c.prompt)), describe (c.expected)) << c.prompt;
}

// After a verb that changes what plays, "the strings", "this bass", "my piano" are the sound at
// hand: the change is no new sound. Width verbs ask for a change too. Without such a verb, the
// same words still ask for a new sound.
TEST (IntentSeedModeSuggestion, TheSoundAtHandAfterAChangeVerbIsNoNewSound)
{
    const struct
    {
        const char* prompt;
        std::optional<int> expected;
    } cases[] = {
        {"spread the strings out wide", transform},
        {"widen the pad a lot", transform},
        {"spread it wide", transform},
        {"brighten the piano a bit", transform},
        {"give this bass more bite", transform},
        {"darken my lead", std::nullopt},
        {"throw the organ in a big hall", std::nullopt},
        {"soften the bass a little", transform},
        // A sound named, no change verb before it.
        {"the strings", create},
        {"wide strings", create},
        {"a wide pad with a slow attack", create},
        {"strings in a big hall", create},
        // A verb, and then a new sound named after the sound at hand.
        {"make the strings wider and add a pad layer", transform},
        {"make a string pad", create},
    };
    for (const auto& c : cases)
        EXPECT_EQ (describe (IntentLexicon::suggestSeedMode (c.prompt)), describe (c.expected)) << c.prompt;
}

TEST (IntentSeedModeSuggestion, CueListsAreFramedWholeWordPhrases)
{
    EXPECT_EQ (kLibrarySeedCues.size(), 10u);
    EXPECT_EQ (kCreateCues.size(), 17u);
    EXPECT_EQ (kTransformCues.size(), 84u);
    EXPECT_EQ (kInstrumentWords.size(), 35u);
    EXPECT_EQ (kEditCues.size(), 34u);

    // A missing initialiser would leave an empty cue that matches every text.
    const auto framed = [] (std::string_view cue)
    {
        const juce::String text (cue.data(), cue.size());
        return cue.size() > 2 && " " + IntentLexicon::normalizeForMatching (text).trim() + " " == text;
    };
    for (const auto& list :
         {std::span<const std::string_view> (kLibrarySeedCues), std::span<const std::string_view> (kCreateCues),
          std::span<const std::string_view> (kTransformCues), std::span<const std::string_view> (kEditCues)})
        for (const auto cue : list)
            EXPECT_TRUE (framed (cue)) << '"' << cue << '"';

    for (const auto word : kInstrumentWords)
    {
        const juce::String text (word.data(), word.size());
        EXPECT_TRUE (!word.empty() && IntentLexicon::normalizeForMatching (text).trim() == text) << word;
        EXPECT_EQ (IntentLexicon::suggestSeedMode ("the " + text), create) << word;
    }
    EXPECT_EQ (kInstrumentWords[2], roles::kTineElectricPianoBrand);
    EXPECT_EQ (kInstrumentWords[3], roles::kReedElectricPianoBrand);
    EXPECT_EQ (kTransformCues.back(), " spread this ");
    EXPECT_EQ (kEditCues.back(), " arp ");
}
