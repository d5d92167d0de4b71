/*
 * Tests how the words of a prompt are read before anything is compiled. Tables of short prompts
 * are turned into specs and passed to the predicates for whole words, negation, reduction, the
 * direction of a time change, plucks, wobbles and rhythmic cuts. The last tests add descriptors
 * and canonical intents, which the suppressor detector weighs together with the prompt to decide
 * which effects must go. Many rows are near misses of another row, so a looser or stricter word
 * match tends to break one of the pair.
 */
#include "intent/compiler/PromptPredicates.h"
#include "intent/IntentSpecFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::intent;
using orlune::test::specFor;

// The sound type is fixed to pad, so the rows of a table differ in nothing but their prompt.
OrluneIntentSpec promptSpec (const juce::String& prompt)
{
    return specFor (SoundType::pad, prompt);
}

TEST (PromptPredicates, WordTestsMatchWholeNormalisedWords)
{
    // The three answers are separate questions about one term. In these rows a negated term also
    // counts as reduced, but not the other way round: "remove the reverb" is both, "reduce the
    // reverb" only the second.
    struct Case
    {
        const char* prompt;
        const char* term;
        bool contains;
        bool negates;
        bool reduces;
    };
    // Hyphens, punctuation and capitals vanish before the match, so "Turn-off ARP!" contains "turn
    // off arp", while "noreverb" stays one word. Negation reaches across "the", but an adjective
    // stops it: "remove the dark reverb" leaves the reverb alone. "shorter tails" is the odd row,
    // reducing "tail" although the whole word is not in the prompt. A term that is empty or
    // nothing but punctuation matches nothing.
    const Case cases[]{
        {"warm brightness", "bright", false, false, false},
        {"BRIGHT! pad", "bright", true, false, false},
        {"wide-open strings", "wide open", true, false, false},
        {"not too reverb", "reverb", true, true, true},
        {"no big reverb", "reverb", true, false, false},
        {"reverb-free", "reverb", true, false, false},
        {"no warm reverb", "warm", true, true, true},
        {"make it less bright", "bright", true, false, true},
        {"less brightness", "bright", false, false, false},
        {"shorter tails", "tail", false, false, true},
        {"tail shorter please", "tail", true, false, true},
        {"noreverb", "reverb", false, false, false},
        {"Turn-off ARP!", "turn off arp", true, false, false},
        {"arpeggio", "arp", false, false, false},
        {"No-echo, please", "no echo", true, false, false},
        {"noecho", "no echo", false, false, false},
        {"remove the reverb", "reverb", true, true, true},
        {"reduce the reverb", "reverb", true, false, true},
        {"lower the delay", "delay", true, false, true},
        {"less of the movement", "movement", true, false, true},
        {"decrease all the noise", "noise", true, false, true},
        {"remove the dark reverb", "reverb", true, false, false},
        {"No, the reverb stays", "reverb", true, false, false},
        {"bright pad", "", false, false, false},
        {"bright pad", "!!", false, false, false},
        // Verbs that take away what they name, and those that turn it down.
        {"stop the filter moving", "moving", true, true, true},
        {"stop it from wobbling", "wobbling", true, true, true},
        {"get rid of the wobble", "wobble", true, true, true},
        {"kill the vibrato", "vibrato", true, true, true},
        {"lose the delay", "delay", true, true, true},
        {"take the reverb off", "reverb", true, true, true},
        {"turn the chorus off please", "chorus", true, true, true},
        {"calm the movement down", "movement", true, false, true},
        {"calm down the reverb", "reverb", true, false, true},
        {"take the edge off the highs", "edge", true, false, true},
        {"take the edge off the highs", "highs", true, false, true},
        {"roll off the highs", "highs", true, false, true},
        {"soften the highs a bit", "highs", true, false, true},
        {"pull the reverb back a bit", "reverb", true, false, true},
        {"ease off the delay", "delay", true, false, true},
        {"stop and go bass", "bass", true, false, false},
        {"keep the movement", "movement", true, false, false},
        {"take the lead higher", "lead", true, false, false},
    };
    for (const auto& c : cases)
    {
        // One spec serves all three predicates, and each failure prints the prompt with its term,
        // because the same prompt can appear with two terms.
        const auto spec = promptSpec (c.prompt);
        EXPECT_EQ (promptContainsWhole (spec, c.term), c.contains) << c.prompt << " / " << c.term;
        EXPECT_EQ (promptNegates (spec, c.term), c.negates) << c.prompt << " / " << c.term;
        EXPECT_EQ (promptReduces (spec, c.term), c.reduces) << c.prompt << " / " << c.term;
    }
}

// The time words by an envelope subject, "fade in" and "fade out" among them.
TEST (PromptPredicates, TimeWordsMoveTheirSubject)
{
    // Subject and direction are separate: the subject may be two words, such as "fade in", and
    // unsaid means that it is mentioned without any word of time.
    struct Case
    {
        const char* prompt;
        const char* subject;
        TimeDirection direction;
    };
    // The direction is that of the wish, not of the word. "the attack is too slow" complains about
    // slowness and so asks for shorter, while "fade in slower" asks for longer. The time word may
    // stand before the subject, after it or on both sides.
    const Case cases[]{
        {"fade in slower", "fade in", TimeDirection::longer},
        {"let it fade in more slowly", "fade in", TimeDirection::longer},
        {"fade in faster", "fade in", TimeDirection::shorter},
        {"a quicker fade in", "fade in", TimeDirection::shorter},
        {"fade out gradually", "fade out", TimeDirection::longer},
        {"let it fade in", "fade in", TimeDirection::unsaid},
        {"release more quickly", "release", TimeDirection::shorter},
        {"the attack is too slow", "attack", TimeDirection::shorter},
        // A verb before the subject and its particle after it: "down" is no reduction here.
        {"slow the attack down", "attack", TimeDirection::longer},
        {"slow the release down a bit", "release", TimeDirection::longer},
        {"speed the attack up", "attack", TimeDirection::shorter},
        {"tighten up the attack", "attack", TimeDirection::shorter},
        {"cut the release short", "release", TimeDirection::shorter},
    };
    for (const auto& c : cases)
        EXPECT_EQ (promptMovesTime (promptSpec (c.prompt), c.subject), c.direction) << c.prompt;
}

// The words of a note's shape and movement read with the words beside them: a short word is
// of the note, not of the stage or effect it names; a genre's wobble gives way to a clean tone,
// an asked-for wobble does not; a gated room is no cut in time.
TEST (PromptPredicates, ShapeAndMovementWordsReadTheWordsBesideThem)
{
    // All three answers are checked for every prompt, so a word that belongs to one of them must
    // not set off another: "pumping house synth" is a cut but neither a pluck nor a wobble.
    struct Case
    {
        const char* prompt;
        bool pluck;
        bool wobble;
        RhythmicCut cut;
    };
    constexpr auto none = RhythmicCut::none, gate = RhythmicCut::gate;
    // "short" needs a fitting sound beside it: "short bouncy bass" is a pluck, while "short" alone
    // and "short strings" are not. In "a tight sub bass" the word describes the low end. A
    // reduction beats the genre, so "less wobble on the dubstep bass" has no wobble although
    // "dubstep bass" has one.
    const Case cases[]{
        {"short bouncy bass", true, false, none},
        {"a tighter synth for house", true, false, none},
        {"snappy keys", true, false, none},
        {"clipped chord stabs", true, false, none},
        {"short", false, false, none},
        {"short strings", false, false, none},
        {"bass with a short release", false, false, none},
        {"keys with a short tail and a short reverb", false, false, none},
        {"bass with a tight low end", false, false, none},
        {"a tight sub bass", false, false, none},
        {"a less bouncy bass", false, false, none},
        {"dubstep bass", false, true, none},
        {"clean sub for dubstep", false, false, none},
        {"a pure sine bass for dubstep", false, false, none},
        {"clean wobble bass", false, true, none},
        {"less wobble on the dubstep bass", false, false, none},
        {"chopped up trance gate synth", false, false, gate},
        {"pad with gated reverb", false, false, none},
        {"pumping house synth", false, false, RhythmicCut::pump},
        {"stuttering dnb texture", false, false, RhythmicCut::stutter},
    };
    for (const auto& c : cases)
    {
        const auto spec = promptSpec (c.prompt);
        EXPECT_EQ (promptAsksForPluck (spec), c.pluck) << c.prompt;
        EXPECT_EQ (promptAsksForWobble (spec), c.wobble) << c.prompt;
        EXPECT_EQ (rhythmicCutAskedFor (spec), c.cut) << c.prompt;
    }
}

TEST (PromptPredicates, DescriptorsIgnoreCaseAndCanonicalIntentsDoNot)
{
    auto spec = promptSpec ({});
    // The genre is in capitals and the query in lower case. The canonical intents below are
    // written the same way, one of them with a capital, and there the difference in case prevents
    // the match.
    spec.genreContext = {"ACID"};
    spec.descriptors = {"acidic"};
    spec.canonicalIntents = {"Suppress.chorus", "suppress.fx"};
    EXPECT_TRUE (hasDescriptor (spec, "acid"));
    EXPECT_FALSE (hasDescriptor (spec, "suppress.fx")) << "canonical intents are not descriptors";
    EXPECT_TRUE (hasCanonicalIntent (spec, "suppress.fx"));
    EXPECT_FALSE (hasCanonicalIntent (spec, "suppress.chorus"));
}

TEST (PromptPredicates, SuppressorDetectorReadsDescriptorsTokensAndPhrases)
{
    // A row can feed the detector from three sources at once: the prompt, the descriptors and the
    // canonical intents. The flags cell gives the full expected result, and {} means that no
    // effect is taken out.
    struct Case
    {
        const char* name;
        const char* prompt;
        juce::StringArray descriptors;
        juce::StringArray intents;
        VelmiraSuppressorFlags flags; // delay, reverb, chorus, phaser, arp
    };
    // Removing the chorus takes the phaser with it, but "strings without phaser" leaves the
    // chorus. "suppress.fx" covers the four effects and spares the arpeggiator, and "suppress.wet"
    // covers only delay and reverb. "close" suppresses the effects in "close and intimate keys"
    // but not where an echo is asked for. In the rows on "drier" the softer wording of the prompt
    // overrules even explicit suppress intents, until the prompt or a descriptor names an effect
    // to remove.
    const Case cases[]{
        {"close and intimate", "close and intimate keys", {}, {}, {true, true, true, true, false}},
        {"close echo", "a close echo lead", {}, {}, {}},
        {"minimalist", "minimalist pluck", {}, {}, {true, true, true, true, false}},
        {"comma stays", "no chorus, please", {}, {}, {}},
        {"no-chorus descriptor", "no chorus, please", {"no-chorus"}, {}, {false, false, true, true, false}},
        {"suppress.fx", "", {}, {"suppress.fx"}, {true, true, true, true, false}},
        {"suppress.wet", "", {}, {"suppress.wet"}, {true, true, false, false, false}},
        {"phaser phrase", "strings without phaser", {}, {}, {false, false, false, true, false}},
        {"arp phrase", "turn off arp now", {}, {}, {false, false, false, false, true}},
        {"delay phrase", "please kill delay", {}, {}, {true, false, false, false, false}},
        {"across an article", "remove the reverb", {}, {}, {false, true, false, false, false}},
        {"across determiners", "kill all of the delay", {}, {}, {true, false, false, false, false}},
        {"chorus across an article", "without the chorus", {}, {}, {false, false, true, true, false}},
        {"arp across an article", "remove the arp now", {}, {}, {false, false, false, false, true}},
        {"two-word verb across an article", "turn off the delay", {}, {}, {true, false, false, false, false}},
        {"switch off across a determiner", "switch off my reverb", {}, {}, {false, true, false, false, false}},
        {"another word between", "remove the long reverb", {}, {}, {}},
        {"get rid of", "get rid of the reverb", {}, {}, {false, true, false, false, false}},
        {"a verb and its particle", "take the delay off", {}, {}, {true, false, false, false, false}},
        {"lose the chorus", "lose the chorus", {}, {}, {false, false, true, true, false}},
        {"stop the arp", "stop the arp", {}, {}, {false, false, false, false, true}},
        {"dry", "", {"dry"}, {}, {true, true, true, true, false}},
        // Drier by a degree turns the space down and takes no effect out; "bone dry" does.
        {"drier", "a bit drier", {"dry"}, {"suppress.reverb", "suppress.delay", "suppress.wet"}, {}},
        {"dry it up a bit", "dry it up a bit", {"dry"}, {"suppress.reverb", "suppress.delay", "suppress.wet"}, {}},
        {"less wet", "less wet", {"dry"}, {"suppress.wet"}, {}},
        {"bone dry", "make it bone dry", {"dry"}, {"suppress.reverb", "suppress.delay"}, {true, true, true, true, false}},
        {"drier but no reverb", "a bit drier, no reverb", {"dry", "no-reverb"}, {}, {false, true, false, false, false}},
    };
    for (const auto& c : cases)
    {
        auto spec = specFor (SoundType::keys, c.prompt, c.descriptors);
        // The intents are set by hand after the spec is made, since specFor is given just the
        // sound type, prompt and descriptors.
        spec.canonicalIntents = c.intents;
        EXPECT_EQ (detectVelmiraSuppressors (spec), c.flags) << c.name;
    }

    auto spec = specFor (SoundType::arp, "busy line");
    // Performance descriptors are a further source. The request wins even though the sound type
    // itself is arp and the prompt says nothing about removal.
    spec.performanceDescriptors = {"remove-arp"};
    EXPECT_TRUE (detectVelmiraSuppressors (spec).removeArp);
}
} // namespace
