/*
 * Checks the text steps that turn a prompt into lexicon matches: normalising, mending typos,
 * applying synonyms, then finding terms with their negations, reductions and intensity words.
 * Texts pass between these steps as lower-case words with one space between them and one at each
 * end, and whole-word matching depends on those spaces. Typo correction is also compared with a
 * slow, plain search written here as a reference. The last test starts several threads together to
 * show that the vocabulary and the synonym order are each built as one shared object.
 */
#include <gtest/gtest.h>

#include "intent/IntentLexicon.h"
#include "intent/lexicon/LexiconRoleWords.h"
#include "intent/lexicon/LexiconTextMatching.h"
#include "intent/lexicon/LexiconWordLists.h"

#include <algorithm>
#include <latch>
#include <string>
#include <thread>

using namespace orlune::intent;
using namespace orlune::intent::lexicon;

namespace
{
// The input is passed as it stands, so the spaces at both ends are part of the case, and so are
// those of the expected text.
struct TextCase
{
    std::string input, expected;
};

// The text is already in normalised form with its outer spaces; the term may be raw, as in "Dark"
// or "dark-pad".
struct MatchCase
{
    std::string text, term;
    bool expected;
};

// The summed weights of the sound rows found in either text, per sound type.
std::array<float, kNumSoundTypes> soundScores (const std::string& corrected, const std::string& canonical)
{
    std::array<float, kNumSoundTypes> scores{};
    const auto score = [&] (const auto& table)
    {
        // The "or" counts a row once even if both texts contain it. Looking in both keeps words
        // that a synonym replaced: for "chord stabs" the corrected text still has "chord" (0.65
        // for keys), while only the canonical text has "dub stab" (1.15 for stab).
        for (const auto& row : table)
            if (containsWords (canonical, row.term) || containsWords (corrected, row.term))
                scores[static_cast<std::size_t> (row.type)] += row.weight;
    };
    score (kSoundEntries);
    score (kSecondarySoundEntries);
    return scores;
}

// Gives a lone word the outer spaces that the corrector's input and output carry, so "pad" becomes
// " pad ".
std::string padded (const std::string& word)
{
    std::string text (1, ' ');
    text.append (word).push_back (' ');
    return text;
}

// The corrector's search written plainly: the full edit-distance matrix against every
// vocabulary entry, the earliest of the nearest within the allowed distance.
std::string plainNearestWord (const std::string& token)
{
    const auto& vocabulary = typoVocabulary();
    // Words under five characters and exact vocabulary words come back unchanged, so a correct
    // word is never moved to a neighbour.
    if (token.size() < 5 || std::find (vocabulary.begin(), vocabulary.end(), token) != vocabulary.end())
        return token;
    // Longer words may be further off: "distortoin" has 10 characters and may differ by 2 edits,
    // "revreb" has 6 and may differ by 1.
    const std::size_t allowed = token.size() >= 8 ? 2 : 1;
    // Starts one above the limit, so the strict comparison below accepts only distances within it
    // and leaves the token as typed when nothing is near enough.
    std::size_t best = allowed + 1;
    std::string nearest = token;
    for (const auto entry : vocabulary)
    {
        // Cell d[i][j] holds the edits needed to turn the first i letters of the token into the
        // first j letters of the entry; the extra row and column stand for the empty prefix.
        std::vector<std::vector<std::size_t>> d (token.size() + 1, std::vector<std::size_t> (entry.size() + 1));
        // Reaching an empty prefix takes one deletion per letter, and starting from one takes one
        // insertion per letter.
        for (std::size_t i = 0; i <= token.size(); ++i)
            d[i][0] = i;
        for (std::size_t j = 0; j <= entry.size(); ++j)
            d[0][j] = j;
        // Each cell takes the cheapest of a deletion, an insertion and a replacement, which is
        // free for equal letters. There is no step for swapped neighbours, so "revreb" to "reverb"
        // costs 2 and is over its limit of 1.
        for (std::size_t i = 1; i <= token.size(); ++i)
            for (std::size_t j = 1; j <= entry.size(); ++j)
                d[i][j] = std::min (
                    {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (token[i - 1] == entry[j - 1] ? 0 : 1)});
        // Strictly less, so among equally near entries the earliest in the vocabulary wins. The
        // order of the vocabulary is therefore part of the result.
        if (d[token.size()][entry.size()] < best)
        {
            best = d[token.size()][entry.size()];
            nearest = entry;
        }
    }
    return nearest;
}
} // namespace

TEST (LexiconTextMatching, NormalisationKeepsLowerCaseAsciiWordsBetweenSingleSpaces)
{
    // Anything but ASCII letters and digits separates words, so the two bytes of an accented
    // letter vanish and cut the word there. Input without a word gives two spaces, the outer pair
    // with nothing between. The literal with the capital umlaut is split in two because "b" and
    // "e" are hex digits and would otherwise be read as part of the escape before them.
    for (const auto& c : {TextCase{"  Hello,   WORLD!  ", " hello world "}, TextCase{"", "  "}, TextCase{"!!!", "  "},
                          TextCase{"lo-fi", " lo fi "}, TextCase{"8-bit", " 8 bit "}, TextCase{"caf\xc3\xa9", " caf "},
                          TextCase{"Dark\tPAD\n", " dark pad "},
                          TextCase{"\xc3\x9c"
                                   "ber-W\xc3\xb6rds",
                                   " ber w rds "},
                          TextCase{"it's 80s", " it s 80s "}})
        EXPECT_EQ (IntentLexicon::normalizeForMatching (juce::String::fromUTF8 (c.input.c_str())),
                   juce::String (c.expected))
            << '"' << c.input << '"';
}

TEST (LexiconTextMatching, TermsMatchWholeWordsOnly)
{
    // The term is normalised by containsTerm, which is why "Dark" and "dark-pad" match, while ""
    // and "!!" have no word left and match nothing. The text is taken as given: its double space
    // keeps "dark pad" from matching.
    for (const auto& c : {MatchCase{" dark pad ", "pad", true}, MatchCase{" dark pad ", "pads", false},
                          MatchCase{" dark pad ", "Dark", true}, MatchCase{" dark pad ", "", false},
                          MatchCase{" dark pad ", "!!", false}, MatchCase{" dark pads ", "pad", false},
                          MatchCase{" dark pad ", "dark-pad", true}, MatchCase{" dark  pad ", "dark pad", false},
                          MatchCase{" darkpad ", "pad", false}})
    {
        EXPECT_EQ (IntentLexicon::containsTerm (c.text, c.term), c.expected) << '"' << c.text << "\" " << c.term;
        // containsWords compares the term as it stands, so it is only tried with terms already in
        // normal form; "Dark", "dark-pad" and "!!" are skipped, the empty term is not.
        if (IntentLexicon::normalizeForMatching (c.term).trim() == juce::String (c.term))
        {
            EXPECT_EQ (containsWords (c.text, c.term), c.expected) << '"' << c.text << "\" " << c.term;
        }
    }
}

// A negation stands directly before its term, or across articles and determiners after a
// removal word that takes an object; never across any other word.
TEST (LexiconTextMatching, NegationStandsBeforeTheTermDirectlyOrAcrossFillers)
{
    // Several fillers may follow one another, as in "kill all of the echo", but "dark" or "more"
    // breaks the link. Plain "no" and "not" reach only the next word, so "no the reverb stays"
    // keeps its reverb. The search looks before the term only, hence false for "turn the delay
    // off". The last two cases end among the fillers, with and without the closing space, and must
    // simply give false.
    for (const auto& c : {MatchCase{" no reverb please ", "reverb", true}, MatchCase{" without wet ", "wet", true},
                          MatchCase{" turn off delay ", "delay", true}, MatchCase{" strip chorus ", "chorus", true},
                          MatchCase{" not too bright ", "bright", true}, MatchCase{" no more reverb ", "reverb", false},
                          MatchCase{" turn off the delay ", "delay", true},
                          MatchCase{" take out my delay ", "delay", true},
                          MatchCase{" switch off the reverb ", "reverb", true},
                          MatchCase{" turn the delay off ", "delay", false}, MatchCase{" reverb ", "reverb", false},
                          MatchCase{" piano reverb ", "reverb", false}, MatchCase{"  ", "reverb", false},
                          MatchCase{" remove the reverb ", "reverb", true}, MatchCase{" without any delay ", "delay", true},
                          MatchCase{" kill all of the echo ", "echo", true}, MatchCase{" disable my phaser ", "phaser", true},
                          MatchCase{" remove the dark reverb ", "reverb", false},
                          MatchCase{" no the reverb stays ", "reverb", false}, MatchCase{" not the delay ", "delay", false},
                          MatchCase{" remove the ", "reverb", false}, MatchCase{" remove the", "reverb", false}})
        EXPECT_EQ (hasNegatedTerm (c.text, c.term), c.expected) << '"' << c.text << "\" " << c.term;
}

// "less reverb" turns the reverb down; it does not remove it.
TEST (LexiconTextMatching, ReductionWordsTurnATermDownWithoutNegatingIt)
{
    // "bless reverb" makes sure that "less" is matched as a whole word and not as the end of
    // another.
    for (const auto& c : {MatchCase{" less reverb ", "reverb", true}, MatchCase{" fewer voices ", "voices", true},
                          MatchCase{" reduce delay ", "delay", true}, MatchCase{" lower cutoff ", "cutoff", true},
                          MatchCase{" less of the reverb ", "reverb", true}, MatchCase{" no reverb ", "reverb", false},
                          MatchCase{" bless reverb ", "reverb", false}, MatchCase{"  ", "reverb", false},
                          MatchCase{" reduce the reverb ", "reverb", true}, MatchCase{" lower my delay ", "delay", true},
                          MatchCase{" less of the movement ", "movement", true},
                          MatchCase{" less dark reverb ", "reverb", false},
                          MatchCase{" reduce the long reverb ", "reverb", false}})
    {
        EXPECT_EQ (hasReducedTerm (c.text, c.term), c.expected) << '"' << c.text << "\" " << c.term;
        // A term that counts as reduced must not count as negated too, or "less reverb" could take
        // the effect away. The check applies only to cases expected to be reductions, since " no
        // reverb " is rightly a negation.
        EXPECT_FALSE (hasNegatedTerm (c.text, c.term) && c.expected) << '"' << c.text << "\" " << c.term;
    }
}

TEST (LexiconTextMatching, TypoCorrectionReplacesLongWordsByTheNearestVocabularyWord)
{
    // Each word is corrected on its own and the spacing is kept, so two misspelt words in one
    // prompt are both mended. An empty text stays empty and gains no outer spaces.
    for (const auto& c : {
             TextCase{" atmospere pad ", " atmosphere pad "}, // 9 characters, one deletion
             TextCase{" distortoin ", " distortion "},        // a swap costs 2, allowed from 8 characters
             TextCase{" revreb ", " revreb "},                // distance 2, only 1 allowed below 8 characters
             TextCase{" pluk ", " pluk "},                    // under 5 characters
             TextCase{" warm evolving pad ", " warm evolving pad "},
             TextCase{" rezonance and atack ", " resonance and attack "},
             TextCase{"  ", "  "},
             TextCase{"", ""},
         })
        EXPECT_EQ (fuzzyCorrectTypos (c.input), c.expected) << '"' << c.input << '"';
}

TEST (LexiconTextMatching, TypoCorrectionAgreesWithThePlainSearch)
{
    // Every vocabulary word with one or two letters changed, dropped or doubled.
    juce::Random random (56);
    // The fixed seed above gives the same edits on each run, so a failure can be repeated.
    int compared = 0;
    for (const auto word : typoVocabulary())
        for (int variant = 0; variant < 6; ++variant)
        {
            std::string token (word);
            // The variant encodes two choices: half of it picks the kind of edit, its lowest bit
            // adds a second one. Variant 3 gives 3 / 2 = 1, a dropped letter, and 3 % 2 = 1, so
            // two letters are dropped.
            for (int edit = 0; edit <= variant % 2; ++edit)
            {
                // nextInt needs a positive bound. Vocabulary words have at least three letters, so
                // even the second drop still finds two.
                const auto at = static_cast<std::size_t> (random.nextInt (static_cast<int> (token.size())));
                // Drawn for each edit, dropped letters included. It may equal the letter it
                // replaces, which leaves the word as it was; such a token is compared like the
                // others.
                const auto letter = static_cast<char> ('a' + random.nextInt (26));
                const auto head = token.substr (0, at);
                switch ((variant / 2) % 3)
                {
                case 0:
                    token = head + letter + token.substr (at + 1);
                    break;
                case 1:
                    token = head + token.substr (at + 1);
                    break;
                default:
                    token = head + letter + token.substr (at);
                    break;
                }
            }
            // The plain search knows nothing of spared words and would rewrite them, so they
            // cannot be compared.
            if (isSparedFromTypoCorrection (token))
                continue;
            ASSERT_EQ (fuzzyCorrectTypos (padded (token)), padded (plainNearestWord (token))) << token;
            ++compared;
        }
    // 426 words with 6 variants give 2556 tokens. Requiring more than 2000 keeps the skip above
    // from quietly emptying the test when the spared list grows.
    EXPECT_GT (compared, 2000);
}

TEST (LexiconTextMatching, TypoCorrectionSparesWordsThatPhrasesAndRulesNeed)
{
    // Without sparing, the vocabulary would rewrite these words of phrases and rules.
    struct Rewrite
    {
        const char* word;
        const char* nearest;
    };
    // Shows that the danger is real: each of these would be rewritten by distance alone. If the
    // vocabulary changes and a pair fails here, the word may no longer need sparing.
    for (const auto& r : {Rewrite{"sharp", "harp"}, Rewrite{"electric", "electro"}, Rewrite{"glass", "glassy"},
                          Rewrite{"insanely", "insane"}, Rewrite{"effects", "effect"}, Rewrite{"string", "strings"},
                          Rewrite{"creamy", "dreamy"}, Rewrite{"metal", "mental"}})
        EXPECT_EQ (plainNearestWord (r.word), r.nearest);

    // Each is within one edit of a vocabulary word ("harp", "electro", "glassy", "insane",
    // "effect"), but phrases, synonyms, modifiers and the effect negation need it as typed.
    for (const auto& text : {" sharp lead ", " electric piano ", " glass pad ", " insanely bright ", " no effects "})
        EXPECT_EQ (fuzzyCorrectTypos (text), text);
    for (const auto word : {"sharp", "electric", "glass", "insanely", "effects", "dryer", "close", "string"})
        EXPECT_TRUE (isSparedFromTypoCorrection (word)) << word;

    // "stabs" alone still becomes "stab", so plural stabs keep voting for a stab.
    EXPECT_FALSE (isSparedFromTypoCorrection ("stabs"));
    // "stabs" is one deletion from "stab". In the second prompt that makes "chord stab", which a
    // synonym turns into "dub stab".
    for (const auto* prompt : {" dark stabs ", " chord stabs "})
    {
        const auto corrected = fuzzyCorrectTypos (prompt);
        const auto scores = soundScores (corrected, applySynonyms (corrected));
        const auto stab = scores[static_cast<std::size_t> (SoundType::stab)];
        EXPECT_GT (stab, 0.0f) << prompt;
        // Stab has to win outright, as a tie with another type fails. For "chord stabs" the 1.15
        // of "dub stab" alone beats the 0.65 that "chord" gives to keys.
        for (std::size_t type = 0; type < scores.size(); ++type)
            if (type != static_cast<std::size_t> (SoundType::stab))
            {
                EXPECT_GT (stab, scores[type]) << prompt << " type " << type;
            }
    }
}

TEST (LexiconTextMatching, TypoCorrectionLeavesCommonEnglishWordsAsTyped)
{
    // Each is one edit from a lexicon word: "could" from "cold" would add a cold sound to "could
    // you sweep the cutoff slowly".
    for (const auto& r : {std::pair{"could", "cold"}, {"would", "wood"}, {"should", "shoulder"}})
        if (plainNearestWord (r.first) != r.first)
        {
            // Reached only if the plain search would change the word, so a word with no near
            // neighbour in the vocabulary need not be on the spared list.
            EXPECT_TRUE (isSparedFromTypoCorrection (r.first)) << r.first << " is near " << plainNearestWord (r.first);
        }

    // The way musicians ask: every word is kept as typed.
    for (const auto* prompt : {" could you sweep the cutoff slowly ", " would you make it brighter ",
                               " should it be wider ", " maybe a little more attack please ",
                               " there is too much reverb ", " could you give it something darker ",
                               " i think it needs more bass ", " make it sound like its in a hall "})
        EXPECT_EQ (fuzzyCorrectTypos (prompt), prompt) << '"' << prompt << '"';

    // Nor is a plain word one edit from a term that would turn the sound around: "right" is
    // near "bright", "sweet" near "sweep", "lovely" near "lonely", "rumbling" near "trembling",
    // "growling" near "rolling".
    for (const auto* prompt : {" deep sub bass that hits right away ", " a sweet lovely pad ",
                               " a rumbling sub ", " growling bass "})
        EXPECT_EQ (fuzzyCorrectTypos (prompt), prompt) << '"' << prompt << '"';

    // A misspelt sound word beside them is still mended.
    EXPECT_EQ (fuzzyCorrectTypos (" could you add some rezonance "), " could you add some resonance ");
}

TEST (LexiconTextMatching, TypoVocabularyHoldsTheSingleWordTermsThenTheTechnicalWords)
{
    const auto& vocabulary = typoVocabulary();
    // Stops the test on a mismatch, because the lines below read fixed positions. A new
    // single-word term or technical word changes this number.
    ASSERT_EQ (vocabulary.size(), 426u);
    EXPECT_EQ (vocabulary[0], "bass");
    EXPECT_EQ (vocabulary[3], "lowend"); // "low end" is a phrase
    // The technical words fill the last 18 places. The comparison reads as many entries as the
    // list holds, so 18 has to follow the list's length.
    EXPECT_TRUE (std::equal (kTechnicalWords.begin(), kTechnicalWords.end(), vocabulary.end() - 18));

    const auto count = [&] (std::string_view word) { return std::count (vocabulary.begin(), vocabulary.end(), word); };
    EXPECT_EQ (count (roles::kDrumMachineTerm), 2); // a sound row and a descriptor row; duplicates stay
    EXPECT_EQ (count (roles::kFmModelTerm), 1);
    EXPECT_EQ (count (roles::kFmPrefixTerm), 0); // two letters
    // Left out because the term ends in " pad" and only entries without a space are taken.
    EXPECT_EQ (count (roles::kChorusPolysynthPadTerm), 0);
    EXPECT_EQ (count ("fx"), 0);
    // These limits hold for the whole vocabulary. A space would make an entry useless, since the
    // corrector compares one word at a time.
    for (const auto word : vocabulary)
        EXPECT_TRUE (word.size() >= 3 && word.size() <= 31 && word.find (' ') == std::string_view::npos) << word;
}

TEST (LexiconTextMatching, SynonymsApplyLongestSourceFirstAndOncePerRule)
{
    // Length order matters: if "bells" ran before "church bells", the text would read "church
    // bell" and the longer rule would no longer match. Each rule passes over the text once, and a
    // match uses up the space behind it, so the second of two adjacent "sax" has no leading space
    // left to match. With "and" between them both are replaced.
    for (const auto& c : {
             TextCase{" turn off delay ", " remove delay "},
             TextCase{" drier ", " dry "},
             TextCase{" wetter darker ", " wet dark "},
             TextCase{" church bells ", " tubular bell "}, // "church bells" first, then "bells"
             TextCase{" sax sax ", " saxophone sax "},     // adjacent sources share their space
             TextCase{" sax and sax ", " saxophone and saxophone "},
             TextCase{" saxophone ", " saxophone "},
             TextCase{"  ", "  "},
         })
        EXPECT_EQ (applySynonyms (c.input), c.expected) << '"' << c.input << '"';

    const auto& ordered = orderedSynonyms();
    ASSERT_EQ (ordered.size(), kSynonyms.size());
    EXPECT_EQ (ordered.front()->from, "electric guitar clean");
    for (std::size_t i = 1; i < ordered.size(); ++i)
    {
        // ASSERT rather than EXPECT, so one break in the order stops the test instead of reporting
        // hundreds of pairs.
        ASSERT_GE (ordered[i - 1]->from.size(), ordered[i]->from.size());
        if (ordered[i - 1]->from.size() == ordered[i]->from.size())
        {
            // The entries point into kSynonyms, so comparing two addresses compares their places
            // in the table. The table order thus decides between sources of equal length.
            ASSERT_LT (ordered[i - 1], ordered[i]) << "equal lengths keep table order";
        }
    }
}

TEST (LexiconTextMatching, ModifierDirectlyBeforeATermScalesIt)
{
    struct Case
    {
        std::string text;
        float multiplier;
    };
    // The longest modifier has to win: "not too bright" gives 0.4, neither the 1.3 of "too" nor
    // the 0 of "not", although hasNegatedTerm counts the same words as a negation. Reductions give
    // a negative factor, which turns a change round instead of shrinking it. Fillers are crossed
    // after "less" and "without" but not after "not", so "not a bright" stays at 1.0, as does a
    // term with another word in between.
    for (const auto& c : {Case{" super bright ", 1.6f}, Case{" insanely bright ", 1.6f}, Case{" too bright ", 1.3f},
                          Case{" not too bright ", 0.4f}, Case{" a bit bright ", 0.4f}, Case{" not bright ", 0.0f},
                          Case{" less bright ", -0.4f}, Case{" lower bright ", -0.4f}, Case{" bright ", 1.0f},
                          Case{" very warm and bright ", 1.0f}, Case{"  ", 1.0f}, Case{" less of the bright ", -0.4f},
                          Case{" without the bright ", 0.0f}, Case{" so the bright ", 1.0f}, Case{" not a bright ", 1.0f},
                          Case{" lower the warm bright ", 1.0f}})
        EXPECT_FLOAT_EQ (intensityMultiplierFor (c.text, "bright"), c.multiplier) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ (intensityMultiplierFor (" very dark ", "dark"), 1.6f);
    // Both sides may be phrases: "hint of" is the modifier and "shimmer pad" the term.
    EXPECT_FLOAT_EQ (intensityMultiplierFor (" hint of shimmer pad ", "shimmer pad"), 0.4f);
}

TEST (LexiconTextMatching, CachesBuildOnceUnderConcurrentFirstUse)
{
    // Each test runs in its own process, so the caches are first built here, by four
    // threads at once.
    constexpr int kThreads = 4;
    // Holds each thread until the fourth has arrived, so their first calls fall as close together
    // as possible.
    std::latch start (kThreads);
    // Each thread writes only the element of its own number, and the main thread reads after the
    // joins, so no lock is needed.
    std::array<std::string, kThreads> results;
    std::array<const void*, kThreads> vocabularies{}, orders{};
    std::vector<std::thread> threads;
    // The lambda copies t, because the loop goes on changing it while threads already run; the
    // rest is captured by reference and outlives them.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back (
            [&, t]
            {
                start.arrive_and_wait();
                std::string out;
                // Each round overwrites the text, so the result is that of the last one, after the
                // caches have been used many times.
                for (int i = 0; i < 20; ++i)
                {
                    const auto corrected = fuzzyCorrectTypos (" a distortoin bass with atmospere and chord stabs ");
                    out = applySynonyms (corrected);
                    // The multiplier is computed before the text grows. No modifier stands before
                    // "bass", so to_string adds "1.000000" behind the closing space.
                    out += std::to_string (intensityMultiplierFor (out, "bass"));
                    out += hasNegatedTerm (" no reverb ", "reverb") ? "+" : "-";
                }
                results[static_cast<std::size_t> (t)] = out;
                // Addresses are kept to tell one shared object from equal copies, which comparing
                // contents could not do.
                vocabularies[static_cast<std::size_t> (t)] = &typoVocabulary();
                orders[static_cast<std::size_t> (t)] = &orderedSynonyms();
            });
    // Joining must come before the results are read, and destroying a thread that was not joined
    // would end the program.
    for (auto& thread : threads)
        thread.join();

    // The text shows each step at work: "distortoin" and "atmospere" are mended, "stabs" becomes
    // "stab", and "chord stab" becomes "dub stab". The plus sign stands for the negation found in
    // " no reverb ".
    EXPECT_EQ (results[0], " a distortion bass with atmosphere and dub stab 1.000000+");
    for (int t = 1; t < kThreads; ++t)
    {
        EXPECT_EQ (results[static_cast<std::size_t> (t)], results[0]);
        EXPECT_EQ (vocabularies[static_cast<std::size_t> (t)], vocabularies[0]);
        EXPECT_EQ (orders[static_cast<std::size_t> (t)], orders[0]);
    }
}
