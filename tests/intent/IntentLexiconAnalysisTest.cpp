/*
 * Tests how the lexicon turns a prompt into a sound type, polyphony, numeric targets and lists of
 * descriptors and intents. Most of it is one table of prompts, run by a single loop that compares
 * only what a case states. The remaining tests cover what surrounds the matching: blank prompts,
 * the excerpt, the genre defaults and the cap on how much text is read. kTargets ties the target
 * names used in the table to the result's fields and their starting values, and both the table
 * loop and the blank-prompt test rely on it.
 */
#include <gtest/gtest.h>

#include "intent/IntentLexicon.h"
#include "intent/PromptText.h"
#include "intent/lexicon/GenreDefaults.h"
#include "intent/lexicon/LexiconTables.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace orlune::intent;

namespace
{
using Words = std::vector<std::string>;

// Copied into a standard vector so that whole lists compare in order and a failure prints both.
Words wordsOf (const juce::StringArray& list)
{
    Words words;
    for (const auto& s : list)
        words.push_back (s.toStdString());
    return words;
}

// The comparison is case-sensitive, so an expected word must be spelled exactly as the lexicon
// writes it.
bool has (const juce::StringArray& list, const char* word)
{
    return list.contains (word);
}

// Pairs a name with a pointer to the result's member, so that tests can loop over the targets and
// still name the one that failed.
struct TargetField
{
    const char* name;
    float IntentLexiconResult::*field;
    // The value the target keeps when no word of the prompt moves it; a blank prompt returns it
    // too.
    float initial;
};

// A target missing from this table escapes both the allTargets check and the blank-prompt check,
// so a new result field needs a row here. The names are the keys that the cases below use.
const TargetField kTargets[] = {
    {"brightness", &IntentLexiconResult::brightness, 0.5f}, {"movement", &IntentLexiconResult::movement, 0.0f},
    {"bassEnergy", &IntentLexiconResult::bassEnergy, 0.0f}, {"noisiness", &IntentLexiconResult::noisiness, 0.0f},
    {"aggression", &IntentLexiconResult::aggression, 0.0f}, {"warmth", &IntentLexiconResult::warmth, 0.5f},
    {"width", &IntentLexiconResult::width, 0.5f},           {"wetness", &IntentLexiconResult::wetness, 0.2f},
    {"pluckiness", &IntentLexiconResult::pluckiness, 0.0f}, {"sustain", &IntentLexiconResult::sustain, 0.5f},
    {"analog", &IntentLexiconResult::analog, 0.0f},         {"digital", &IntentLexiconResult::digital, 0.0f},
    {"metallic", &IntentLexiconResult::metallic, 0.0f},     {"formant", &IntentLexiconResult::formant, 0.0f}};

float targetNamed (const IntentLexiconResult& r, std::string_view name)
{
    for (const auto& t : kTargets)
        if (name == t.name)
            return r.*t.field;
    // A misspelled name in a case throws and so fails the test, instead of comparing some other
    // value.
    throw std::runtime_error ("no target " + std::string (name));
}

IntentLexiconResult analyse (const juce::String& prompt)
{
    // Each call uses a fresh lexicon, so no case can depend on an earlier one.
    return IntentLexicon{}.analyse (prompt);
}

// One prompt and what the lexicon must read in it. Lists given are compared whole and in
// order; targets given are compared within 1e-5; `allTargets` compares the rest with their
// initial values too; `check` holds what the lists cannot say.
struct AnalysisCase
{
    const char* prompt;
    // Type and polyphony have no "not given" state and are compared for each case.
    SoundType type;
    int polyphony;
    std::vector<std::pair<const char*, float>> targets{};
    // Without this flag, a target the case does not list goes unchecked.
    bool allTargets = false;
    // An unset optional means "not compared", while an empty Words{} demands an empty list.
    // Leaving a list out is therefore weaker than giving it as empty.
    std::optional<Words> descriptors{}, intents{}, fx{}, performance{}, genres{}, notes{};
    std::function<void (const IntentLexiconResult&)> check{};
};

constexpr auto kGenreNote = "Genre-only prompt: SoundType defaulted from genre bias (D4).";
constexpr auto kChordNote = "Chord request routed to Keys recipe class for this APVTS-only prototype.";
constexpr auto kRiserNote = "Riser is routed through the safe FX recipe class in Phase 2C.";
// The order is part of the expectation, because the lists are compared as sequences.
const Words kDrySuppressions{"suppress.delay", "suppress.reverb", "suppress.space", "suppress.wet"};
const Words kAllEffectSuppressions{"suppress.delay", "suppress.reverb", "suppress.chorus", "suppress.phaser",
                                   "suppress.fx"};
} // namespace

TEST (IntentLexiconAnalysis, ReadsThePromptsOfTheRuleTable)
{
    // Designated initialisers must follow the order in which AnalysisCase declares its members.
    // For the reduction cases the numbers work back as follows: "less reverb" takes wetness from
    // 0.2 to 0.12, which is 0.4 of a row delta of 0.2, and width from 0.5 to 0.468, 0.4 of 0.08.
    // "less bright" lowers brightness by 0.128 (0.4 x 0.32) and raises warmth by 0.012, since that
    // row's warmth delta is negative.
    const AnalysisCase cases[] = {
        {.prompt = "warm evolving pad",
         .type = SoundType::pad,
         .polyphony = 1,
         .targets = {{"brightness", 0.45f},
                     {"movement", 0.38f},
                     {"noisiness", 0.02f},
                     {"warmth", 0.78f},
                     {"width", 0.56f},
                     {"wetness", 0.24f},
                     {"sustain", 0.68f},
                     {"analog", 0.16f},
                     {"digital", 0.08f}},
         .allTargets = true,
         .descriptors = Words{"warm", "evolving"},
         .intents = Words{},
         .notes = Words{}},
        // Equal scores: the earlier type of bass, pad, pluck, lead, arp, drone, texture, fx,
        // riser, stab, keys wins.
        {.prompt = "bass pad", .type = SoundType::bass, .polyphony = 0},
        {.prompt = "keys stab", .type = SoundType::stab, .polyphony = 0},
        {.prompt = "no fx pad",
         .type = SoundType::pad,
         .polyphony = 1,
         .targets = {{"width", 0.42f}, {"wetness", 0.1f}},
         .descriptors = Words{"dry delay-limited", "dry", "chorus-suppressed", "phaser-suppressed", "fx-suppressed"},
         .intents = kAllEffectSuppressions,
         .fx = Words{"no-delay", "no-reverb", "no-space", "no-chorus", "no-phaser"}},
        // "effects" survives the typo corrector, so its negation counts like "fx".
        {.prompt = "no effects pad",
         .type = SoundType::pad,
         .polyphony = 1,
         .targets = {{"width", 0.42f}, {"wetness", 0.1f}},
         .intents = kAllEffectSuppressions},
        // "phaser" is not directly after a negation.
        {.prompt = "remove chorus and phaser from the pad",
         .type = SoundType::pad,
         .polyphony = 1,
         .targets = {{"width", 0.42f}, {"wetness", 0.12f}},
         .intents = Words{"suppress.chorus"}},
        // "dry" alone asks for the four suppressions but is not dry-leaning.
        {.prompt = "dry pluck",
         .type = SoundType::pluck,
         .polyphony = 0,
         .targets = {{"wetness", 0.0f}},
         .intents = kDrySuppressions,
         .check =
             [] (const IntentLexiconResult& r)
         {
             // The one word lands in both lists, as a general descriptor and as an effect
             // descriptor.
             EXPECT_TRUE (has (r.descriptors, "dry"));
             EXPECT_TRUE (has (r.fxDescriptors, "dry"));
             // "no-delay" is what a dry-leaning prompt adds, as the next case shows with "intimate
             // close".
             EXPECT_FALSE (has (r.fxDescriptors, "no-delay"));
         }},
        {.prompt = "intimate close vocal lead",
         .type = SoundType::lead,
         .polyphony = 0,
         .descriptors = Words{"vocal_formant_lead", "intimate", "dry upfront", "dry close"},
         .intents = kDrySuppressions,
         .fx = Words{"dry", "no-delay", "no-space"},
         .performance = Words{"close"},
         .check = [] (const IntentLexiconResult& r) { EXPECT_LE (r.wetness, 0.08f); }},
        // 0.5 - 0.04 from "psy bass", then -0.3 x 1.6 from "very dark", clamped at 0.
        {.prompt = "very dark psy bass without reverb",
         .type = SoundType::bass,
         .polyphony = 0,
         .targets = {{"brightness", 0.0f}, {"wetness", 0.1f}},
         .intents = Words{"suppress.reverb"},
         .fx = Words{"no-reverb", "no-space"},
         .check = [] (const IntentLexiconResult& r) { EXPECT_EQ (r.descriptors.strings.getLast(), "dry"); }},
        // A reduction word turns the term down and keeps it: no suppression, no descriptor,
        // the targets moved 0.4 of the row's deltas the other way.
        {.prompt = "less reverb",
         .type = SoundType::texture,
         .polyphony = 1,
         .targets = {{"wetness", 0.12f}, {"width", 0.468f}},
         .descriptors = Words{"generated"},
         .intents = Words{"reduce.reverb"},
         .fx = Words{}},
        // Articles between change nothing: "reverb" is turned down, not asked for.
        {.prompt = "reduce the reverb and remove the chorus",
         .type = SoundType::texture,
         .polyphony = 1,
         .targets = {{"wetness", 0.12f}, {"width", 0.42f}},
         .descriptors = Words{"chorus-suppressed"},
         .intents = Words{"suppress.chorus", "reduce.reverb"},
         .fx = Words{"no-chorus"}},
        {.prompt = "remove the reverb and lower the delay",
         .type = SoundType::texture,
         .polyphony = 1,
         .targets = {{"wetness", 0.1f}},
         .intents = Words{"suppress.reverb", "reduce.delay"},
         .fx = Words{"no-reverb", "no-space"}},
        {.prompt = "less bright pad",
         .type = SoundType::pad,
         .polyphony = 1,
         .targets = {{"brightness", 0.372f}, {"warmth", 0.512f}},
         .allTargets = true,
         .descriptors = Words{"generated"},
         .intents = Words{"reduce.bright"}},
        {.prompt = "lower delay, fewer echoes and less movement",
         .type = SoundType::texture,
         .polyphony = 1,
         .intents = Words{"reduce.delay", "reduce.movement"},
         .fx = Words{}},
        // The words of a link are not the prompt's words.
        {.prompt = "airy lead https://example.com/dark-bass-pad.html",
         .type = SoundType::lead,
         .polyphony = 0,
         .descriptors = Words{"airy"}},
        {.prompt = "trap",
         .type = SoundType::bass,
         .polyphony = 0,
         .descriptors = Words{"trap"},
         .genres = Words{"trap"},
         .notes = Words{kGenreNote}},
        {.prompt = "glitch hop",
         .type = SoundType::bass,
         .polyphony = 0,
         .notes = Words{kGenreNote},
         .check = [] (const IntentLexiconResult& r) { EXPECT_TRUE (has (r.descriptors, "glitch_hop")); }},
        {.prompt = "something heavy",
         .type = SoundType::texture,
         .polyphony = 1,
         .allTargets = true,
         .descriptors = Words{"generated"},
         .notes = Words{}},
        {.prompt = "chord",
         .type = SoundType::keys,
         .polyphony = 2,
         .descriptors = Words{"chordal"},
         .performance = Words{"chordal"},
         .notes = Words{}},
        // Texture wins the scores (2.1 to 0.65), then the chord re-routes it to keys.
        {.prompt = "evolving texture chord",
         .type = SoundType::keys,
         .polyphony = 2,
         .notes = Words{kChordNote},
         .check = [] (const IntentLexiconResult& r) { EXPECT_TRUE (has (r.descriptors, "chordal")); }},
        {.prompt = "cinematic riser",
         .type = SoundType::riser,
         .polyphony = 0,
         .targets = {{"movement", 0.72f}},
         .descriptors = Words{"noise_riser", "cinematic_riser", "cinematic"},
         .notes = Words{kRiserNote},
         .check = [] (const IntentLexiconResult& r) { EXPECT_GE (r.wetness, 0.32f); }},
        {.prompt = "mono pad", .type = SoundType::pad, .polyphony = 0},
        {.prompt = "wide unison supersaw lead", .type = SoundType::lead, .polyphony = 1},
        {.prompt = "no arp sequence",
         .type = SoundType::arp,
         .polyphony = 0,
         .intents = Words{"remove.arp"},
         .performance = Words{"remove-arp"},
         .check = [] (const IntentLexiconResult& r) { EXPECT_TRUE (has (r.descriptors, "arp-suppressed")); }},
        // Words the typo corrector spares for phrases and synonyms: "sharp" reaches its
        // synonym instead of becoming "harp", "electric" its phrase instead of "electro", and
        // "stabs" is still corrected to "stab".
        {.prompt = "sharp lead",
         .type = SoundType::lead,
         .polyphony = 0,
         .check = [] (const IntentLexiconResult& r) { EXPECT_TRUE (has (r.descriptors, "piercing")); }},
        {.prompt = "electric piano",
         .type = SoundType::keys,
         .polyphony = 1,
         .check =
             [] (const IntentLexiconResult& r)
         {
             // The phrase is matched as a unit and stored under its joined name.
             EXPECT_TRUE (has (r.descriptors, "electric_piano"));
             // Had the corrector turned "electric" into "electro", the genre would appear here and
             // among the descriptors.
             EXPECT_FALSE (has (r.genreContext, "electro"));
             EXPECT_FALSE (has (r.descriptors, "electro"));
         }},
        {.prompt = "dark stabs", .type = SoundType::stab, .polyphony = 0},
    };

    for (const auto& c : cases)
    {
        // Adds the prompt to each failure message, since the cases share the same assertion lines.
        SCOPED_TRACE (c.prompt);
        const auto r = analyse (c.prompt);
        EXPECT_FALSE (r.emptyPrompt);
        // Holds because the table's prompts are shorter than 160 code points and have no outer
        // blanks; a case without both would need its own excerpt check.
        EXPECT_EQ (r.promptExcerpt, c.prompt);
        // Compares names rather than enum values so that a failure prints readable types.
        EXPECT_STREQ (soundTypeName (r.soundType), soundTypeName (c.type));
        EXPECT_EQ (r.polyphony, c.polyphony);

        // The width values show how effects combine: a removed chorus leaves 0.42 whether width
        // stood at 0.5 or a reduced reverb had already brought it to 0.468, so the removal does
        // not simply subtract a fixed amount.
        for (const auto& [name, value] : c.targets)
            EXPECT_NEAR (targetNamed (r, name), value, 1e-5f) << name;
        if (c.allTargets)
            for (const auto& t : kTargets)
            {
                // Skips the targets the case lists, which the loop above has compared. The
                // string_view makes this a comparison of text, not of pointers.
                if (std::none_of (c.targets.begin(), c.targets.end(),
                                  [&] (const auto& given) { return std::string_view (given.first) == t.name; }))
                {
                    // Exact equality is intended: a target that no word touches must keep its
                    // starting value to the last bit.
                    EXPECT_EQ (r.*t.field, t.initial) << t.name;
                }
            }

        const auto expectList =
            [] (const std::optional<Words>& expected, const juce::StringArray& actual, const char* label)
        {
            // Lists the case leaves unset are passed over without a message.
            if (expected)
            {
                EXPECT_EQ (wordsOf (actual), *expected) << label;
            }
        };
        expectList (c.descriptors, r.descriptors, "descriptors");
        // Suppressions come before reductions whatever the prompt's order: "reduce the reverb and
        // remove the chorus" yields suppress.chorus first, then reduce.reverb.
        expectList (c.intents, r.canonicalIntents, "canonicalIntents");
        expectList (c.fx, r.fxDescriptors, "fxDescriptors");
        expectList (c.performance, r.performanceDescriptors, "performanceDescriptors");
        expectList (c.genres, r.genreContext, "genreContext");
        expectList (c.notes, r.fallbackNotes, "fallbackNotes");
        // Calling an empty std::function throws, so the cases without a check must be skipped.
        if (c.check)
            c.check (r);
    }
}

TEST (IntentLexiconAnalysis, BlankPromptsGiveTheFixedEmptyResult)
{
    // Nothing at all, spaces only, and mixed whitespace must be told apart from a prompt whose
    // words match nothing.
    for (const char* prompt : {"", "   ", " \t\r\n "})
    {
        // Spells out tabs and newlines, which would be invisible in a failure message.
        SCOPED_TRACE (juce::String (prompt).replace ("\t", "\\t").replace ("\n", "\\n").toStdString());
        const auto r = analyse (prompt);
        EXPECT_TRUE (r.emptyPrompt);
        EXPECT_EQ (r.promptExcerpt, "empty prompt");
        // Differs from the "generated" that a prompt with words but no match receives, such as
        // "something heavy".
        EXPECT_EQ (wordsOf (r.descriptors), Words{"safe default"});
        EXPECT_EQ (r.soundType, SoundType::texture);
        // A texture reached through words has polyphony 1, as "less reverb" does; the blank result
        // has 0.
        EXPECT_EQ (r.polyphony, 0);
        for (const auto& t : kTargets)
            EXPECT_EQ (r.*t.field, t.initial) << t.name;
        // The loop goes over pointers, so the five lists are inspected in place and not copied.
        for (const auto* list :
             {&r.genreContext, &r.performanceDescriptors, &r.fxDescriptors, &r.fallbackNotes, &r.canonicalIntents})
            EXPECT_TRUE (list->isEmpty());
    }
}

TEST (IntentLexiconAnalysis, ExcerptIsTheTrimmedPromptsFirst160CodePoints)
{
    const auto word = juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9 "); // "été " : 4 code points, 6 bytes
    // 60 words of 4 code points make 240, well over the limit, and the outer blanks show that
    // trimming comes before counting.
    const auto prompt = "  " + juce::String::repeatedString (word, 60) + "\n";
    const auto excerpt = analyse (prompt).promptExcerpt;
    // 160 code points are exactly 40 words with their spaces, so the excerpt ends in a space and
    // is not trimmed again after the cut. Counting 160 bytes instead would stop inside an "é": 26
    // words take 156 bytes, and the next four end halfway through the second accent.
    EXPECT_EQ (excerpt.length(), 160);
    EXPECT_EQ (excerpt, prompt.trim().substring (0, 160));
}

TEST (IntentLexiconAnalysis, EveryGenreDefaultNamesAGenreRow)
{
    using namespace orlune::intent::lexicon;
    // The defaults refer to descriptor entries by plain strings, so renaming an entry would break
    // the link without a compile error. This loop finds such a row.
    for (const auto& row : kGenreDefaults)
    {
        // The name alone is not enough: the entry must also carry a genre tag.
        const bool found = std::any_of (kDescriptorEntries.begin(), kDescriptorEntries.end(),
                                        [&] (const DescriptorEntry& d)
                                        { return d.canonicalIntent == row.genre && !d.tags.genre.empty(); });
        EXPECT_TRUE (found) << row.genre;
    }

    // The first row in table order that the descriptors name decides.
    SoundType type = SoundType::fx;
    // "warm" is no genre and is passed over. Starting from fx shows that the call really wrote the
    // type.
    EXPECT_TRUE (genreDefaultSoundType (juce::StringArray{"warm", "hardstyle", "trap"}, type));
    EXPECT_EQ (type, SoundType::bass);
    EXPECT_TRUE (genreDefaultSoundType (juce::StringArray{"witch_house"}, type));
    EXPECT_EQ (type, SoundType::pad);
    EXPECT_FALSE (genreDefaultSoundType (juce::StringArray{"Trap", "warm"}, type)) << "exact comparison";
    // The pad comes from the call before; a failed lookup leaves the output argument alone, so a
    // caller's earlier choice survives.
    EXPECT_EQ (type, SoundType::pad) << "unchanged without a match";
}

TEST (IntentLexiconAnalysis, HugePromptsAreReadUpToACapThatSplitsNoWord)
{
    // "pad" ends exactly at the cap inside "paddle", which must be dropped whole.
    const auto filler = juce::String::repeatedString ("x ", (kMaxMatchedPromptCodePoints - 6) / 2) + "zz";
    // The filler is four short of the cap: the "x " pairs fill cap - 6 and "zz" adds two. The
    // space and "pad" then take the last four places, and "dle" falls outside.
    const auto acrossTheCap = filler + " paddle";
    // The filler's division by two only works out for an even cap. If the cap changes to an odd
    // number, this stops the test before the results below mislead.
    ASSERT_EQ (acrossTheCap.indexOf ("paddle") + 3, kMaxMatchedPromptCodePoints);
    // The separator before the dropped word goes too, leaving no trailing space.
    EXPECT_EQ (boundForMatching (acrossTheCap), filler);
    // A plain cut at the cap would leave "pad", a word the prompt never contained, and it would
    // set the type.
    EXPECT_NE (analyse (acrossTheCap).soundType, SoundType::pad);
    // suggestSeedMode reads the prompt on its own path, so the dropped word is checked there as
    // well.
    EXPECT_FALSE (IntentLexicon::suggestSeedMode (acrossTheCap).has_value());

    // A word that ends at the cap is kept; one after it is not read (bass would outvote pad).
    const auto endsAtCap = filler + " pad bass";
    // The character after the cap is a space, which shows that "pad" is complete and may stay.
    EXPECT_EQ (boundForMatching (endsAtCap), filler + " pad");
    EXPECT_EQ (analyse (endsAtCap).soundType, SoundType::pad);

    // Without any separator before the cap the text is cut at the cap itself; a short text
    // and one of exactly the cap's length are kept whole.
    const auto unbroken = juce::String::repeatedString ("q", kMaxMatchedPromptCodePoints + 10);
    // Going back to a separator that does not exist would leave nothing, so here a word is split
    // after all and the full cap is used.
    EXPECT_EQ (boundForMatching (unbroken).length(), kMaxMatchedPromptCodePoints);
    const auto exact = juce::String::repeatedString ("q", kMaxMatchedPromptCodePoints);
    // Exactly at the cap nothing is cut, although no separator follows.
    EXPECT_EQ (boundForMatching (exact), exact);
    EXPECT_EQ (boundForMatching ("warm pad"), "warm pad");

    // The cap counts code points, not bytes: 4,000 two-byte letters and " pad" fit.
    const auto accented = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 4000) + " pad";
    EXPECT_EQ (boundForMatching (accented), accented);
    EXPECT_EQ (analyse (accented).soundType, SoundType::pad);
}
