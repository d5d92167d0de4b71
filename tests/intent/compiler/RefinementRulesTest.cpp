/*
 * Checks the refinement rules by applying one rule group at a time to a small synthesizer state
 * and comparing the parameter changes that come out. Two tests read a single final value through
 * valueAfter; the others are tables of Case rows that runCase plays one by one. For a row, a
 * neutral spec is made from its prompt and descriptors, suppressors are read from that spec, two
 * stacked writers are set over the state and a report, and the group runs. The report's text lines
 * are then parsed back into numbers and matched in order. Seeds are built or copied per run, so no
 * row sees another's changes.
 */
#include "intent/IntentParameterCatalog.h"
#include "intent/IntentSpecFixtures.h"
#include "intent/VelmiraCandidatePlan.h"
#include "intent/compiler/ParamTreeLookup.h"
#include "intent/lexicon/SpaceWords.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/GuardedParamWriter.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/RefinementRules.h"
#include "intent/compiler/RefinementWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using namespace orlune::intent;
using orlune::test::makeSeedState;
using Group = RefinementRuleGroup;

// Every parameter the rules move, at values each rule changes.
juce::ValueTree ruleSeed()
{
    // Changing a number here changes the expected lists below, since the rows hold both the start
    // and the end of a move. LFO 3 starts at shape 1, so its vibrato row lists the move to 0,
    // while LFO 4 already starts at shape 0 and its vibrato row has no shape line. The MOD slots
    // are left out, so a route that a rule adds is reported as absent in the seed. With one unison
    // voice, spread and detune stay unlisted in rows that do not raise the voice count first.
    return makeSeedState ({{"FILTER1_CUTOFF", 2000.0},
                           {"FILTER1_RESONANCE", 0.3},
                           {"FILTER1_DRIVE", 0.2},
                           {"FILTER1_ENV_AMOUNT", 1000.0},
                           {"DIST_MIX", 0.3},
                           {"DIST_DRIVE", 4.0},
                           {"DIST_TONE", 0.4},
                           {"DIST_ALGO", 0.0},
                           {"FM_DEPTH_A_B", 1.0},
                           {"OSC1_UNISON_SPREAD", 0.4},
                           {"OSC1_UNISON_DETUNE", 0.2},
                           {"OSC1_UNISON_VOICES", 1.0},
                           {"CHORUS_MIX", 0.3},
                           {"CHORUS_DEPTH", 0.4},
                           {"PHASER_MIX", 0.2},
                           {"VOICES", 8.0},
                           {"ATTACK", 0.1},
                           {"DECAY", 0.5},
                           {"SUSTAIN", 0.5},
                           {"RELEASE", 0.5},
                           {"GLIDE_TIME", 50.0},
                           {"OSC1_MUTATE_AMOUNT", 0.3},
                           {"OSC1_WARP_AMOUNT", 0.3},
                           {"OSC1_WARP_MODE", 0.0},
                           {"OSC1_WT_POSITION", 0.5},
                           {"SUB_LEVEL", 0.4},
                           {"OSC2_LEVEL", 0.5},
                           {"NOISE_LEVEL", 0.1},
                           {"REVERB_MIX", 0.3},
                           {"DELAY_MIX", 0.3},
                           {"DELAY_FEEDBACK", 0.3},
                           {"DELAY_SPREAD", 0.3},
                           {"REVERB_SIZE", 0.5},
                           {"REVERB_PRE_DELAY", 10.0},
                           {"LFO3_SHAPE", 1.0},
                           {"LFO3_SYNC", 0.0},
                           {"LFO3_RATE", 1.0},
                           {"LFO3_RATE_SYNC", 6.0},
                           {"LFO3_BIPOLAR", 0.0},
                           {"LFO3_ENVELOPE", 1.0},
                           {"LFO4_SHAPE", 0.0},
                           {"LFO4_SYNC", 0.0},
                           {"LFO4_RATE_SYNC", 6.0},
                           {"LFO4_BIPOLAR", 0.0},
                           {"LFO4_ENVELOPE", 1.0}});
}

// The rule seed with its distortion mixed out.
juce::ValueTree silentDistortion()
{
    // A mix of 0 separates a sound that gains a distortion from one that plays it already. From
    // here "add distortion" sets the mix to 0.06, the kind to 2 and the drive to 30. From
    // ruleSeed's mix of 0.3 the same words keep the kind, step the drive from 4 to 12 and the mix
    // to 0.44.
    auto seed = ruleSeed();
    orlune::test::setParam (seed, "DIST_MIX", 0.0f);
    return seed;
}

// The rule seed with these values.
juce::ValueTree ruleSeedWith (std::initializer_list<std::pair<const char*, float>> values)
{
    // The tree is built fresh on each call, so the writes below touch nothing that another row
    // holds.
    auto seed = ruleSeed();
    // setParam has to add an id the seed lacks as well as replace one it has: the LFO 1 and MOD2
    // values of the vibrato seeds are not in ruleSeed. Later entries win if an id is given twice.
    for (const auto& [id, value] : values)
        orlune::test::setParam (seed, id, value);
    return seed;
}

// The rule seed with LFO 1 at 5.5 Hz on the pitch, a route step (48 cents) deep.
juce::ValueTree playsAVibrato()
{
    // The route sits in MOD2 while MOD1 is free, so the rows on this seed show that the rule
    // deepens the route already playing instead of adding a second one: they expect MOD2_DST to go
    // from 1 to 4 and MOD2_DEPTH to start from 0.01, with no MOD1 line.
    return ruleSeedWith (
        {{"LFO1_RATE", 5.5f}, {"LFO1_SYNC", 0.0f}, {"MOD2_SRC", 1.0f}, {"MOD2_DST", 1.0f}, {"MOD2_DEPTH", 0.01f}});
}

// The rule seed with a unison of three voices, whose spread and detune are heard.
juce::ValueTree stack()
{
    // With three voices the rows list moves of spread and detune that ruleSeed's single voice
    // leaves out. "More detune" goes from 0.2 to 0.32 here and changes nothing there.
    auto seed = ruleSeed();
    orlune::test::setParam (seed, "OSC1_UNISON_VOICES", 3.0f);
    return seed;
}

// Far from the values in these tables, so a missing parameter is not confused with one that starts
// at 0. In the "alien, lane 2" row LFO4_BIPOLAR goes from 0 to 1, while MOD4_SRC goes from absent
// to 4.
constexpr double kAbsent = -12345.0;

// One move of a parameter, used for both sides of the comparison: the tables write it by hand, and
// parse rebuilds it from a line of the report. A parameter that is written twice takes two
// entries, the second starting where the first ended, like the attack that goes from 0.01 to
// 0.02984 and then from 0.02984 to 0.28.
struct Change
{
    // Points at a string literal in the table rows. It stays null in a Change that parse returns,
    // because the name cut out of a report line needs an owner and so comes back in a separate
    // juce::String.
    const char* id;
    double from; // kAbsent: the seed lacked it
    double to;
};

// One table row. The rows fill it by position, so a new field belongs at the end with a default;
// put in the middle it would shift the values of the rows below. A row that needs only a late
// field has to spell out the ones before it, as in "{}, nullptr, {}" ahead of a line.
struct Case
{
    const char* name;
    // Only this group runs. Words that two groups answer need a row for each, as "take the edge
    // off the highs" has one for descriptors (the filter closes) and one for wordsAndIntents (the
    // drive drops).
    Group group;
    // Borrowed, not owned: the text must outlive the row. Literals do, and valueAfter passes a
    // pointer into a string its caller keeps for the length of the call.
    const char* prompt;
    // Given by hand beside the prompt, because the rules read both. That allows rows in which a
    // word is in the prompt without its descriptor, or a descriptor arrives with an empty prompt.
    juce::StringArray descriptors;
    // Picks the lane, 0 to 3 in these tables. The expected figures fit lane strengths of 1, 0.82,
    // 0.62 and 1.18. An FM request adds 0.7 on lane 0 and 0.7 × 0.82 = 0.574 on lane 1; a playing
    // distortion is driven 8 × 1.18 = 9.44 harder on lane 3. Lanes may also differ in which
    // parameters they move, not just in how far.
    int candidateIndex = 0;
    // An empty list is a claim too: the row then demands that the group reports no change at all,
    // as for "more chorus" in modulationAmount, which only reduces.
    std::vector<Change> changes; // every change, in order
    // Intents such as "suppress.chorus" that reach the rules through the spec, without a word in
    // the prompt.
    juce::StringArray canonicalIntents = {};
    // Sets single targets of the spec after they have been made neutral. As a plain function
    // pointer it takes lambdas without captures only.
    void (*adjust) (OrluneIntentSpec&) = nullptr;
    // A default ValueTree is invalid, which is how runCase tells "no seed given" from a seed that
    // is given but holds few parameters.
    juce::ValueTree seed = {};  // ruleSeed() when invalid
    // Checked only when set, and the text must match a whole action line of the report. Rows
    // without it make no claim about the actions.
    const char* line = nullptr; // an applied action the row adds
};

// Targets that trigger no fallback.
OrluneIntentSpec neutralSpec (const Case& c)
{
    auto spec = orlune::test::specFor (SoundType::lead, c.prompt, c.descriptors);
    spec.canonicalIntents = c.canonicalIntents;
    // Zero keeps these targets below the point where the target fallbacks start: noisiness, for
    // one, does nothing at 0.32 and raises NOISE_LEVEL at 0.33. Setting them here makes a row
    // independent of whatever specFor chose for them, so a fallback shows up only where a row asks
    // for it.
    spec.movement = spec.noisiness = spec.bassEnergy = spec.aggression = spec.pluckiness = spec.metallic =
        spec.formant = 0.0f;
    // These three work in both directions, so their neutral point is the middle, not zero. Values
    // of 0.7 and 0.3 each trigger a fallback, one opening and one closing for brightness, and 0.5
    // lies between them.
    spec.width = spec.warmth = spec.brightness = 0.5f;
    // This has to come after the neutral values, or they would overwrite what the row sets.
    if (c.adjust != nullptr)
        c.adjust (spec);
    return spec;
}

// "ID: old -> new" into its parts; old is kAbsent for "(absent in seed)".
Change parse (const juce::String& line, juce::String& id)
{
    // Splits at the first ": " and the first " -> ". For example "REVERB_MIX: 0.3 -> 0.2" gives
    // the id REVERB_MIX, a start of 0.3 and an end of 0.2. A change in the report's wording or
    // separators breaks every table here, not one row.
    id = line.upToFirstOccurrenceOf (": ", false, false);
    const auto from = line.fromFirstOccurrenceOf (": ", false, false).upToFirstOccurrenceOf (" -> ", false, false);
    // The absent marker must be caught before the number is read, because getDoubleValue turns
    // text without a number into 0 and the parameter would then look as if it had started at 0.
    return {nullptr, from == "(absent in seed)" ? kAbsent : from.getDoubleValue(),
            line.fromFirstOccurrenceOf (" -> ", false, false).getDoubleValue()};
}

// Plays one row from start to finish. The comparison is strict in three ways: the number of
// changes, their order and both ends of each move must match. A rule that gains an extra write, or
// swaps two writes, therefore fails here even if the final state is the same.
void runCase (const Case& c)
{
    // Names the row in the failure messages below; many rows share one loop and one line of code,
    // so the message would not tell them apart otherwise.
    SCOPED_TRACE (c.name);
    const auto spec = neutralSpec (c);
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    // A ValueTree is a handle to shared data, so a plain copy would let the rules write into the
    // row's own seed. createCopy gives this run a tree of its own, and ruleSeed makes a new one
    // anyway.
    auto state = c.seed.isValid() ? c.seed.createCopy() : ruleSeed();
    OrluneCompileReport report;
    // Needed before the lines below: the gated writer, the intent detection and the context all
    // take this result, so they agree on what the prompt turned away. It is a named local because
    // the objects built from it are used until the end of the function.
    const auto suppressed = detectVelmiraSuppressors (spec);
    // The two writers are stacked: the rules write through out, which is built on gated, and both
    // are given the same state and report. That sharing is why the changes can be read from this
    // report afterwards. Giving them different reports would split the list that the loop below
    // checks.
    GuardedParamWriter gated (compiler, catalog, state, report, suppressed);
    RefinementWriter out (compiler, gated, state, report, RefinementLane::forCandidate (c.candidateIndex));
    // The FX plan is empty, so the intents come from the spec and the suppressors alone. The rows
    // therefore say nothing about how a filled plan would alter them.
    const RefinementContext context{spec, suppressed, detectRefinementIntents (spec, suppressed, VelmiraFxPlan{}), out};

    // One group on a fresh report. In the real order of groups an earlier one may already have
    // moved a parameter; here each group starts from the seed as it stands.
    applyRefinementRules (c.group, context);

    // Must come before the loop, which indexes both lists by the same counter. A failed ASSERT
    // returns from this function only, so the remaining rows of the table still run. The message
    // prints the full list, which is the quickest way to see what a changed rule now does.
    ASSERT_EQ (report.parameterChanges.size(), (int)c.changes.size()) << report.parameterChanges.joinIntoString ("\n");
    for (size_t i = 0; i < c.changes.size(); ++i)
    {
        juce::String id;
        const auto actual = parse (report.parameterChanges[(int)i], id);
        const auto& expected = c.changes[i];
        EXPECT_EQ (id, expected.id) << i;
        // The tolerance is 0.00001, or that share of the expected value when it is above 1 in
        // size: 0.00001 for a mix of 0.3, but 0.02 for a cutoff of 2000. Expected mixes must
        // therefore be written to about six decimals, as 0.202092, while a cutoff needs far fewer.
        EXPECT_NEAR (actual.from, expected.from, 1.0e-5 * std::max (1.0, std::abs (expected.from))) << expected.id;
        EXPECT_NEAR (actual.to, expected.to, 1.0e-5 * std::max (1.0, std::abs (expected.to))) << expected.id;
    }
    if (c.line != nullptr)
    {
        EXPECT_TRUE (report.appliedActions.contains (c.line)) << report.appliedActions.joinIntoString ("\n");
    }
}

// Every word of the reverb table steps the reverb's share as "more reverb" does, or turns it
// down as "less reverb" does; the drenched words step 6 dB further, and a sized room takes
// its size ("reverb" and "space" reach the rule as the lexicon's descriptors).
// The value of `id` in the rule seed after one group of rules over the prompt, on a lane.
float valueAfter (Group group, const juce::String& prompt, juce::StringArray descriptors, const char* id, int lane = 0)
{
    // The row is only a carrier for neutralSpec here. Its name and its list of changes stay empty
    // because nothing compares them; runCase is not involved.
    const Case c{"", group, prompt.toRawUTF8(), std::move (descriptors), lane, {}};
    const auto spec = neutralSpec (c);
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    auto state = ruleSeed();
    OrluneCompileReport report;
    const auto suppressed = detectVelmiraSuppressors (spec);
    GuardedParamWriter gated (compiler, catalog, state, report, suppressed);
    RefinementWriter out (compiler, gated, state, report, RefinementLane::forCandidate (lane));
    const RefinementContext context{spec, suppressed, detectRefinementIntents (spec, suppressed, VelmiraFxPlan{}), out};
    applyRefinementRules (group, context);
    // Reads the state, not the report, so it gives the final value whether the group wrote the
    // parameter once, twice or not at all. The -1 stands for a parameter that the state does not
    // hold.
    return readNativeParamValue (state, id).value_or (-1.0f);
}

// "Right away", "instantly", "immediately", "straight away" and "at once", said of how the note
// comes in, give every lane an attack of 20 ms or less; said of anything else they time no
// attack.
TEST (RefinementRules, AtOnceWordsOfTheOnsetGiveAnAttackOfAHundredthOrTwo)
{
    // All four lanes are walked because a lane scales its steps. A step that is long enough on one
    // lane could stop short of 20 ms on a weaker one, so the limit has to hold on each.
    for (int lane = 0; lane < 4; ++lane)
    {
        for (const auto* prompt : {"i want it to hit right away", "make it come in instantly", "an instant attack",
                                   "the notes should start immediately", "can it hit straight away", "speak at once"})
            EXPECT_LE (valueAfter (Group::wordsAndIntents, prompt, {}, "ATTACK", lane), 0.02f) << prompt << ", lane " << lane;
        // 0.1 is the seed's own attack, so equality means that the words left it alone. These
        // prompts use the same time words as the ones above, but tie them to the tone or the
        // reverb.
        for (const auto* prompt : {"make it darker right away", "brighter, immediately", "more reverb at once"})
            EXPECT_FLOAT_EQ (valueAfter (Group::wordsAndIntents, prompt, {}, "ATTACK", lane), 0.1f) << prompt;
    }
}

// Two reference values are taken from plain "reverb", and the words of the lexicon's table are
// then measured against them. A word added to that table is covered without a change here, and
// fails if the rule does not know it.
TEST (RefinementRules, EveryReverbWordStepsTheShare)
{
    const auto mixAfter = [] (const juce::String& prompt, juce::StringArray descriptors, const char* id)
    { return valueAfter (Group::reverbAmount, prompt, std::move (descriptors), id); };
    const auto more = mixAfter ("more reverb", {"reverb"}, "REVERB_MIX");
    const auto less = mixAfter ("less reverb", {"reverb"}, "REVERB_MIX");
    // These two checks keep the test from passing idly. The seed's mix is 0.3, so if the rule did
    // nothing, more and less would both be 0.3 and the equalities in the loop would hold for words
    // without effect. The expected values are about 0.429 and 0.202, and the loop is pointless
    // unless they lie on either side of 0.3.
    ASSERT_GT (more, 0.4f);
    ASSERT_LT (less, 0.25f);
    for (const auto& word : lexicon::kSpaceWords)
    {
        // Built from a pointer and a length, so the table's text does not need a terminating zero.
        const juce::String words (word.words.data(), word.words.size());
        const juce::StringArray descriptors = words == "reverb" || words == "space" ? juce::StringArray (words)
                                                                                     : juce::StringArray();
        // "More" goes in front of the word, so the prompt has the same form as the reference and
        // only the word differs.
        const auto step = mixAfter ("more " + words, descriptors, "REVERB_MIX");
        if (word.kind == lexicon::SpaceKind::drenched)
        {
            // 8 + 6 = 14 dB from a mix of 0.3 lands near 0.543, while plain "more reverb" gives
            // 0.429. The margin of 0.1 puts the limit at 0.529, so a drenched word that took only
            // the ordinary step fails.
            EXPECT_GT (step, more + 0.1f) << words;
            // Drenched words leave the loop here, so their "less" form is not checked.
            continue;
        }
        EXPECT_FLOAT_EQ (step, more) << words;
        EXPECT_FLOAT_EQ (mixAfter ("less " + words, descriptors, "REVERB_MIX"), less) << words;
    }
    // These are settings, not steps from the seed's 0.5: a tiny room goes down to 0.12 and a huge
    // one up to 0.75. Neither prompt says "reverb", so the room words alone must reach the rule.
    EXPECT_FLOAT_EQ (mixAfter ("put it in a tiny room", {}, "REVERB_SIZE"), 0.12f);
    EXPECT_FLOAT_EQ (mixAfter ("a huge room", {}, "REVERB_SIZE"), 0.75f);
}

// One case per rule row and branch: the prompt that triggers it, the lane and every change.
TEST (RefinementRules, AmountSharpnessAndAlienRows)
{
    // The mix and the drive of 0.1 already lie under the 0.14 and 0.18 that "sharper but not
    // harsh" brings them down to, and there is no resonance to raise. None of the usual moves is
    // left, so the row shows the support write instead, an envelope amount of 780.
    const auto cleanDrive = [] {
        return makeSeedState ({{"DIST_MIX", 0.1}, {"FILTER1_DRIVE", 0.1}, {"DIST_TONE", 0.3}});
    };
    // Holds none of the parameters that the alien rule steps. Its relative moves have nothing to
    // start from, and the row expects only the support write, which adds OSC1_MUTATE_AMOUNT at
    // 0.08.
    const auto nothing = [] { return makeSeedState ({{"VOICES", 8.0}}); };
    // The reverb figures can be worked out by hand. At a mix of 0.3 the wet to dry ratio is 0.09 /
    // 0.7 = 0.1286. Taking 8 dB off multiplies it by 0.398, giving 0.0512, which a mix of 0.202092
    // plays. The dry has risen from 0.7 to 0.7979, so the layers are scaled by 0.7 / 0.7979 =
    // 0.8773 and OSC2_LEVEL goes from 0.5 to 0.438647. With the wet at the mix itself, 0.3 / 0.7
    // raised by 8 dB gives 1.0765, hence 0.518426.
    const Case cases[]{
        {"reverb removed", Group::reverbAmount, "", {"no-reverb"}, 0, {{"REVERB_MIX", 0.3, 0.0}}},
        // Less and more reverb step the wet against the dry by 8 dB × the lane's strength (at
        // least 0.75) through the engine's mix law (the seed plays Legacy: wet at mix², dry at
        // 1 - mix); less brings the levels of the layers the dry carries down by as much as the
        // dry rises, more grows the room.
        {"reverb reduced",
         Group::reverbAmount,
         "less reverb",
         {"reverb"},
         0,
         {{"REVERB_MIX", 0.3, 0.202092},
          {"OSC2_LEVEL", 0.5, 0.438647},
          {"SUB_LEVEL", 0.4, 0.350918},
          {"NOISE_LEVEL", 0.1, 0.087729}}},
        {"reverb reduced, lane 3",
         Group::reverbAmount,
         "less reverb",
         {"reverb"},
         3,
         {{"REVERB_MIX", 0.3, 0.187687},
          {"OSC2_LEVEL", 0.5, 0.430868},
          {"SUB_LEVEL", 0.4, 0.344695},
          {"NOISE_LEVEL", 0.1, 0.086174}}},
        {"wetter", Group::reverbAmount, "wet", {"wet"}, 0, {{"REVERB_MIX", 0.3, 0.429311}, {"REVERB_SIZE", 0.5, 0.6}}},
        {"wetter on an engine that plays its wet at the mix",
         Group::reverbAmount,
         "wet",
         {"wet"},
         0,
         {{"REVERB_MIX", 0.3, 0.518426}, {"REVERB_SIZE", 0.3, 0.45}},
         {},
         nullptr,
         makeSeedState ({{"REVERB_MIX", 0.3}, {"REVERB_ALGORITHM", 1.0}, {"REVERB_SIZE", 0.3}})},
        // Event Horizon at 0.5 already rings some 4 s: its share moves, its room keeps its size.
        {"wetter on an engine whose room already rings long",
         Group::reverbAmount,
         "wet",
         {"wet"},
         0,
         {{"REVERB_MIX", 0.3, 0.518426}},
         {},
         nullptr,
         makeSeedState ({{"REVERB_MIX", 0.3}, {"REVERB_ALGORITHM", 1.0}, {"REVERB_SIZE", 0.5}})},
        {"wetter where no reverb plays", Group::reverbAmount, "wet", {"wet"}, 0, {{"REVERB_MIX", 0.0, 0.2}}, {},
         nullptr, makeSeedState ({{"REVERB_MIX", 0.0}})},
        {"dry reverb", Group::reverbAmount, "", {"dry"}, 0, {{"REVERB_MIX", 0.3, 0.0}}},
        {"delay removed", Group::delayAmount, "", {"no-delay"}, 0, {{"DELAY_MIX", 0.3, 0.0}}},
        {"delay reduced", Group::delayAmount, "less delay", {"delay"}, 0, {{"DELAY_MIX", 0.3, 0.135}}},
        {"more echo", Group::delayAmount, "echo", {"echo"}, 0, {{"DELAY_MIX", 0.3, 0.45}}},
        {"dry delay", Group::delayAmount, "", {"dry"}, 0, {{"DELAY_MIX", 0.3, 0.0}}},
        {"chorus reduced", Group::modulationAmount, "less chorus", {}, 0, {{"CHORUS_MIX", 0.3, 0.15}}},
        {"chorus reduced, lane 2", Group::modulationAmount, "reduce the chorus", {}, 2, {{"CHORUS_MIX", 0.3, 0.1884}}},
        {"ensemble reduced", Group::modulationAmount, "less ensemble", {}, 1, {{"CHORUS_MIX", 0.3, 0.2016}}},
        {"phaser reduced", Group::modulationAmount, "less phaser", {}, 0, {{"PHASER_MIX", 0.2, 0.1}}},
        {"more chorus is no reduction", Group::modulationAmount, "more chorus", {"chorus"}, 0, {}},
        {"sharper",
         Group::sharpness,
         "sharper",
         {},
         0,
         {{"FILTER1_CUTOFF", 2000, 2600}, {"FILTER1_RESONANCE", 0.3, 0.42}}},
        {"sharper, lane 1",
         Group::sharpness,
         "sharper",
         {},
         1,
         {{"FILTER1_CUTOFF", 2000, 2295.2}, {"FILTER1_RESONANCE", 0.3, 0.3984}, {"DIST_TONE", 0.4, 0.4656}}},
        {"sharper, lane 2",
         Group::sharpness,
         "crisp",
         {},
         2,
         {{"FILTER1_CUTOFF", 2000, 2372}, {"FILTER1_RESONANCE", 0.3, 0.3744}, {"FILTER1_DRIVE", 0.2, 0.2496}}},
        {"sharper, lane 3",
         Group::sharpness,
         "edgy",
         {},
         3,
         {{"FILTER1_CUTOFF", 2000, 2283.2}, {"FILTER1_RESONANCE", 0.3, 0.3708}, {"FILTER1_ENV_AMOUNT", 1000, 1306.8}}},
        {"sharper, not harsh",
         Group::sharpness,
         "sharper but not harsh",
         {},
         0,
         {{"FILTER1_RESONANCE", 0.3, 0.4}, {"DIST_MIX", 0.3, 0.14}, {"FILTER1_DRIVE", 0.2, 0.18}}},
        {"sharper, not harsh, nothing to cap",
         Group::sharpness,
         "sharper but not harsh",
         {},
         0,
         {{"FILTER1_ENV_AMOUNT", kAbsent, 780}},
         {},
         nullptr,
         cleanDrive(),
         "R2-d saturation-aware Transform support write for sharp/crisp."},
        {"alien",
         Group::alienCharacter,
         "alien",
         {},
         0,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.46}, {"OSC1_WT_POSITION", 0.5, 0.62}, {"FM_DEPTH_A_B", 1.0, 1.42}}},
        {"alien, lane 1",
         Group::alienCharacter,
         "more alien",
         {},
         1,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.4312}, {"OSC1_WT_POSITION", 0.5, 0.4344}, {"FM_DEPTH_A_B", 1.0, 1.205}}},
        {"alien, lane 2",
         Group::alienCharacter,
         "sci-fi",
         {},
         2,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.3992},
          {"OSC1_WT_POSITION", 0.5, 0.5744},
          {"FM_DEPTH_A_B", 1.0, 1.2604},
          {"LFO4_SHAPE", 0, 3},
          {"LFO4_SYNC", 0, 1},
          {"LFO4_RATE_SYNC", 6, 10},
          {"LFO4_BIPOLAR", 0, 1},
          {"LFO4_ENVELOPE", 1, 0},
          {"MOD4_SRC", kAbsent, 4},
          {"MOD4_DST", kAbsent, 33},
          {"MOD4_DEPTH", kAbsent, 0.0992}}},
        {"alien, lane 3",
         Group::alienCharacter,
         "biomechanical",
         {},
         3,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.3826}, {"OSC1_WT_POSITION", 0.5, 0.6416}, {"OSC1_WARP_AMOUNT", 0.3, 0.359}}},
        {"alien on a state without its parameters",
         Group::alienCharacter,
         "alien",
         {},
         0,
         {{"OSC1_MUTATE_AMOUNT", kAbsent, 0.08}},
         {},
         nullptr,
         nothing(),
         "R2-d saturation-aware Transform support write for alien."},
    };
    // In the sharper rows lane 0 adds 0.12 of resonance and lane 1 adds 0.12 × 0.82 = 0.0984, but
    // from lane 1 on a third parameter joins in: the distortion's tone, the filter's drive or its
    // envelope amount. Changing a lane's strength shifts the figures of many rows together;
    // changing one rule shifts only its own.
    for (const auto& c : cases)
        runCase (c);
}

namespace
{
// An open first filter and a second one in series that limits nothing, and an empty FX rack
// (as the factory INIT plays them), with `changes` over it.
juce::ValueTree freeSecondFilterSeed (std::initializer_list<std::pair<const char*, double>> changes)
{
    // The keys are unique, so a seed never ends up with two PARAM nodes for one id, even when a
    // change names a default.
    std::map<juce::String, double> values{{"FILTER1_CUTOFF", 20000.0}, {"FILTER2_TYPE", 0.0},      {"FILTER2_CUTOFF", 20000.0},
                                          {"FILTER2_RESONANCE", 0.0}, {"FILTER_ROUTING", 0.0},    {"FILTER_LINK", 0.0},
                                          {"FILTER_BALANCE", 0.5},    {"FM_DEPTH_A_B", 0.0}};
    // Replaces the default or adds a new id. The rows mostly change a single value, and that one
    // value is then the reason why the second filter is kept: a cutoff of 3000, type 2, a routing
    // of 1 or a link of 1.
    for (const auto& [id, value] : changes)
        values[id] = value;
    auto seed = makeSeedState ({});
    for (const auto& [id, value] : values)
    {
        // Writes the node form in which the state keeps a parameter: a PARAM child with an id and
        // a value. The nullptr arguments mean that no undo manager records the edits.
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", value, nullptr);
        seed.appendChild (param, nullptr);
    }
    // The chain node is present but has no children, which is what makes the rack empty as opposed
    // to missing.
    juce::ValueTree chain ("ZuzorudivChain");
    chain.setProperty ("version", 1, nullptr);
    seed.appendChild (chain, nullptr);
    return seed;
}
} // namespace

// The descriptors do the triggering here, and many rows leave the prompt empty. A prompt is given
// where its words alter the sense, such as "less bright", which turns the row round although the
// descriptor is still "bright".
TEST (RefinementRules, DescriptorRows)
{
    // For brightness the share is 1.7 times the cutoff. From 8000 that gives 13600 and wins. From
    // 2000 it would give 3400, less than the perceptual step, so 3811.596 is expected. Dark
    // multiplies by 0.55: 2000 becomes 1100, and an open filter at 20000 is first taken as 4000
    // and lands on 2200. The resonant second filter is stepped up by 0.12 to 0.72 and only then
    // held to 0.25, which is why its resonance is listed twice.
    const Case cases[]{
        // Brighter opens the cutoff by its share or 0.12 × strength up the perceptual scale,
        // whichever is more; darker and warmer close a cutoff above 4 kHz from 4 kHz. The FM
        // and the distortion's tone the seed plays move with them.
        {"bright",
         Group::descriptors,
         "",
         {"bright"},
         0,
         {{"FILTER1_CUTOFF", 2000, 3811.596}, {"FM_DEPTH_A_B", 1, 1.06}, {"DIST_TONE", 0.4, 0.8}}},
        {"bright from a high cutoff", Group::descriptors, "", {"bright"}, 0, {{"FILTER1_CUTOFF", 8000, 13600}}, {},
         nullptr, makeSeedState ({{"FILTER1_CUTOFF", 8000.0}})},
        {"an open filter is as bright as it gets", Group::descriptors, "", {"bright"}, 0, {}, {}, nullptr,
         makeSeedState ({{"FILTER1_CUTOFF", 20000.0}})},
        // Past an open filter, a second filter in series that limits nothing becomes a broad
        // presence peak (0.12 x strength of resonance, at most 0.25); one that shapes the sound is left alone,
        // and the FM a sound plays brightens it instead.
        {"an open filter brightens through a free second filter",
         Group::descriptors,
         "",
         {"bright"},
         0,
         {{"FILTER2_TYPE", 0, 5}, {"FILTER_BALANCE", 0.5, 1}, {"FILTER2_CUTOFF", 20000, 4500}, {"FILTER2_RESONANCE", 0, 0.12}},
         {},
         nullptr,
         freeSecondFilterSeed ({})},
        {"a resonant free second filter peaks no higher than 0.25", Group::descriptors, "", {"bright"}, 0,
         {{"FILTER2_TYPE", 0, 5}, {"FILTER_BALANCE", 0.5, 1}, {"FILTER2_CUTOFF", 20000, 4500}, {"FILTER2_RESONANCE", 0.6, 0.72},
          {"FILTER2_RESONANCE", 0.72, 0.25}},
         {}, nullptr, freeSecondFilterSeed ({{"FILTER2_RESONANCE", 0.6}})},
        {"a second filter that closes is kept", Group::descriptors, "", {"bright"}, 0, {}, {}, nullptr,
         freeSecondFilterSeed ({{"FILTER2_CUTOFF", 3000.0}})},
        {"a second high-pass is kept", Group::descriptors, "", {"bright"}, 0, {}, {}, nullptr,
         freeSecondFilterSeed ({{"FILTER2_TYPE", 2.0}})},
        {"parallel filters are kept", Group::descriptors, "", {"bright"}, 0, {}, {}, nullptr,
         freeSecondFilterSeed ({{"FILTER_ROUTING", 1.0}})},
        {"linked filters are kept", Group::descriptors, "", {"bright"}, 0, {}, {}, nullptr,
         freeSecondFilterSeed ({{"FILTER_LINK", 1.0}})},
        {"the FM brightens an open filter's sound", Group::descriptors, "", {"bright"}, 0, {{"FM_DEPTH_A_B", 0.5, 0.56}},
         {}, nullptr, freeSecondFilterSeed ({{"FM_DEPTH_A_B", 0.5}})},
        {"dark from an open filter", Group::descriptors, "", {"dark"}, 0, {{"FILTER1_CUTOFF", 20000, 2200}}, {},
         nullptr, makeSeedState ({{"FILTER1_CUTOFF", 20000.0}})},
        {"less bright", Group::descriptors, "make it less bright", {"bright"}, 0,
         {{"FILTER1_CUTOFF", 2000, 1100},
          {"FILTER1_ENV_AMOUNT", 1000, 500},
          {"FILTER1_RESONANCE", 0.3, 0.18},
          {"FM_DEPTH_A_B", 1, 0.45},
          {"DIST_TONE", 0.4, 0.2}}},
        {"bright and warm",
         Group::descriptors,
         "",
         {"bright", "warm"},
         0,
         {{"FILTER1_CUTOFF", 2000, 3811.596},
          {"FM_DEPTH_A_B", 1, 1.06},
          {"DIST_TONE", 0.4, 0.8},
          {"FILTER1_CUTOFF", 3811.596, 2668.117},
          {"FILTER1_ENV_AMOUNT", 1000, 700}}},
        {"dark", Group::descriptors, "", {"dark"}, 0, {{"FILTER1_CUTOFF", 2000, 1100},
          {"FILTER1_ENV_AMOUNT", 1000, 500},
          {"FILTER1_RESONANCE", 0.3, 0.18},
          {"FM_DEPTH_A_B", 1, 0.45},
          {"DIST_TONE", 0.4, 0.2}}},
        {"less dark", Group::descriptors, "less dark", {"dark"}, 0, {{"FILTER1_CUTOFF", 2000, 3200}}},
        {"warm",
         Group::descriptors,
         "",
         {"warm"},
         0,
         {{"FILTER1_CUTOFF", 2000, 1400}, {"FILTER1_ENV_AMOUNT", 1000, 700}}},
        {"less warm", Group::descriptors, "less warm", {"warm"}, 0, {{"FILTER1_CUTOFF", 2000, 2500}}},
        {"fm", Group::descriptors, "", {"fm"}, 0, {{"FM_DEPTH_A_B", 1.0, 1.7}}},
        {"fm model name", Group::descriptors, "", {"dx7"}, 1, {{"FM_DEPTH_A_B", 1.0, 1.574}}},
        {"less metallic", Group::descriptors, "less metallic", {"metallic"}, 0, {{"FM_DEPTH_A_B", 1.0, 0.5}}},
        {"less fm, lane 3", Group::descriptors, "less fm", {"fm"}, 3, {{"FM_DEPTH_A_B", 1.0, 0.41}}},
        {"wide",
         Group::descriptors,
         "",
         {"wide"},
         0,
         {{"OSC1_UNISON_VOICES", 1, 4},
          {"OSC1_UNISON_SPREAD", 0.4, 0.7},
          {"OSC1_UNISON_DETUNE", 0.2, 0.26},
          {"CHORUS_MIX", 0.3, 0.55},
          {"DELAY_SPREAD", 0.3, 0.55}}},
        {"less wide",
         Group::descriptors,
         "less wide",
         {"wide"},
         0,
         {{"OSC1_UNISON_SPREAD", 0.4, 0.16}, {"CHORUS_MIX", 0.3, 0.12}, {"DELAY_SPREAD", 0.3, 0.12}},
         {},
         nullptr,
         stack()},
        {"narrow, one voice: its spread is nothing heard",
         Group::descriptors,
         "",
         {"narrow"},
         0,
         {{"CHORUS_MIX", 0.3, 0.12}, {"DELAY_SPREAD", 0.3, 0.12}}},
        // "Collapse it to mono" is the stereo image.
        {"collapse to mono",
         Group::descriptors,
         "collapse it to mono",
         {"mono"},
         0,
         {{"OSC1_UNISON_SPREAD", 0.4, 0.0},
          {"CHORUS_MIX", 0.3, 0.0},
          {"PHASER_MIX", 0.2, 0.0},
          {"DELAY_SPREAD", 0.3, 0.0},
          {"DELAY_PING_PONG", kAbsent, 0.0},
          {"REVERB_WIDTH", kAbsent, 0.0}},
         {},
         nullptr,
         stack()},
        {"the stereo image made mono is no wider", Group::descriptors, "make the stereo image mono", {"mono", "stereo"},
         0,
         {{"CHORUS_MIX", 0.3, 0.0},
          {"PHASER_MIX", 0.2, 0.0},
          {"DELAY_SPREAD", 0.3, 0.0},
          {"DELAY_PING_PONG", kAbsent, 0.0},
          {"REVERB_WIDTH", kAbsent, 0.0}}},
        // "Mono" alone: the image in the middle on every candidate, one voice at a time on the
        // third and fourth.
        {"mono",
         Group::descriptors,
         "",
         {"mono"},
         2,
         {{"CHORUS_MIX", 0.3, 0.0},
          {"PHASER_MIX", 0.2, 0.0},
          {"DELAY_SPREAD", 0.3, 0.0},
          {"DELAY_PING_PONG", kAbsent, 0.0},
          {"REVERB_WIDTH", kAbsent, 0.0},
          {"VOICES", 8, 1}}},
        {"aggressive",
         Group::descriptors,
         "",
         {"dirty"},
         0,
         {{"DIST_MIX", 0.3, 0.52}, {"DIST_DRIVE", 4, 12}, {"FILTER1_DRIVE", 0.2, 0.35}}},
        {"less aggressive",
         Group::descriptors,
         "less aggressive",
         {"aggressive"},
         0,
         {{"DIST_MIX", 0.3, 0.12}, {"DIST_DRIVE", 4, 2}, {"FILTER1_DRIVE", 0.2, 0.1}}},
        {"soft",
         Group::descriptors,
         "",
         {"smooth"},
         0,
         {{"DIST_MIX", 0.3, 0.12},
          {"DIST_DRIVE", 4, 2},
          {"FILTER1_DRIVE", 0.2, 0.1},
          {"FILTER1_CUTOFF", 2000, 1600},
          {"ATTACK", 0.1, 0.15},
          {"FILTER1_RESONANCE", 0.3, 0.18}}},
        {"clean", Group::descriptors, "", {"clean"}, 0, {{"DIST_MIX", 0.3, 0.09}, {"DIST_DRIVE", 4, 1.6}}},
        {"hard",
         Group::descriptors,
         "",
         {"hard"},
         0,
         {{"FILTER1_DRIVE", 0.2, 0.32}, {"FILTER1_CUTOFF", 2000, 2400}, {"FILTER1_RESONANCE", 0.3, 0.38}}},
        {"evolving",
         Group::descriptors,
         "",
         {"pulsing"},
         0,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.45},
          {"OSC1_WARP_AMOUNT", 0.3, 0.4},
          {"CHORUS_DEPTH", 0.4, 0.52},
          {"LFO2_SHAPE", kAbsent, 0},
          {"LFO2_SYNC", kAbsent, 0},
          {"LFO2_RATE", kAbsent, 1.3},
          {"LFO2_BIPOLAR", kAbsent, 1},
          {"LFO2_ENVELOPE", kAbsent, 0},
          {"MOD5_SRC", kAbsent, 2},
          {"MOD5_DST", kAbsent, 8},
          {"MOD5_DEPTH", kAbsent, 0.6}}},
        {"less movement",
         Group::descriptors,
         "less movement",
         {"movement"},
         0,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.06}, {"OSC1_WARP_AMOUNT", 0.3, 0.06}, {"CHORUS_DEPTH", 0.4, 0.08}}},
        {"static",
         Group::descriptors,
         "",
         {"stable"},
         0,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.06}, {"OSC1_WARP_AMOUNT", 0.3, 0.06}, {"CHORUS_DEPTH", 0.4, 0.08}}},
        {"punchy", Group::descriptors, "", {"snappy"}, 0, {{"ATTACK", 0.1, 0.04}, {"DECAY", 0.5, 0.35}}},
        {"long", Group::descriptors, "", {"sustained"}, 0, {{"RELEASE", 0.5, 1.5}, {"SUSTAIN", 0.5, 0.6}}},
        {"shorter release", Group::descriptors, "less release", {"long"}, 0, {{"RELEASE", 0.5, 0.275}}},
        {"short", Group::descriptors, "", {"short"}, 0, {{"RELEASE", 0.5, 0.25}, {"DECAY", 0.5, 0.3}}},
        {"deep", Group::descriptors, "", {"fat"}, 0, {{"SUB_LEVEL", 0.4, 0.7}, {"OSC2_LEVEL", 0.5, 0.6}}},
        {"less sub", Group::descriptors, "less sub", {"sub"}, 0, {{"SUB_LEVEL", 0.4, 0.2}}},
        {"airy", Group::descriptors, "", {"thin"}, 0, {{"SUB_LEVEL", 0.4, 0.16}, {"FILTER1_CUTOFF", 2000, 2600}}},
        {"noisy", Group::descriptors, "", {"hiss"}, 0, {{"NOISE_LEVEL", 0.1, 0.24}}},
        {"less noise", Group::descriptors, "less noise", {"noise"}, 0, {{"NOISE_LEVEL", 0.1, 0.04}}},
        {"clean noise",
         Group::descriptors,
         "",
         {"breathy", "clean"},
         0,
         {{"DIST_MIX", 0.3, 0.09}, {"DIST_DRIVE", 4, 1.6}, {"NOISE_LEVEL", 0.1, 0.04}}},
    };
    // Changes come in the order of the rule rows, not of the descriptors: "breathy" stands before
    // "clean", yet the distortion moves before the noise. Rows also build on each other. With
    // "bright" and "warm" together the cutoff opens to 3811.596 first, and warm then takes 0.7 of
    // that, 2668.117, so swapping the two rules changes the list. "Wide" raises the voices from 1
    // to 4 before it moves spread and detune, which one voice would not let be heard.
    for (const auto& c : cases)
        runCase (c);
}

// The lexicon gives no descriptor for a word the prompt turns down ("less bright" is not
// "bright"), so a row whose descriptor is only turned down runs its reducing branch, and a row
// without one does not run.
TEST (RefinementRules, TurnedDownWordsRunTheReducingBranchWithoutTheirDescriptor)
{
    // Three routes that differ in source. The two driven by LFOs must be scaled and the one driven
    // by velocity must not, so MOD2_DEPTH is missing from the expected list. Slot 30 shows that
    // the search goes well past the first slots, and the negative depth of MOD1 shows that the
    // sign survives: -0.5 × 0.15 = -0.075.
    const auto moving = []
    {
        auto seed = ruleSeed();
        for (const auto& [id, value] : {std::pair<const char*, float>{"MOD1_SRC", 3.0f}, // LFO3
                                        {"MOD1_DST", 33.0f},
                                        {"MOD1_DEPTH", -0.5f},
                                        {"MOD2_SRC", 13.0f}, // velocity: no movement
                                        {"MOD2_DST", 8.0f},
                                        {"MOD2_DEPTH", 0.5f},
                                        {"MOD30_SRC", 4.0f}, // LFO4
                                        {"MOD30_DST", 8.0f},
                                        {"MOD30_DEPTH", 0.4f}})
            orlune::test::setParam (seed, id, value);
        return seed;
    };
    // Several rows repeat prompts from the tables above with the descriptor list emptied and
    // expect the same figures, for example 0.202092 for "less reverb" and 0.135 for the delay. The
    // reducing branch must therefore read the prompt on its own. "Less dry" expects nothing:
    // turning dryness down must not run the dry row, which would set the reverb's mix to 0.
    const Case cases[]{
        {"less reverb",
         Group::reverbAmount,
         "less reverb",
         {},
         0,
         {{"REVERB_MIX", 0.3, 0.202092},
          {"OSC2_LEVEL", 0.5, 0.438647},
          {"SUB_LEVEL", 0.4, 0.350918},
          {"NOISE_LEVEL", 0.1, 0.087729}}},
        {"lower the delay", Group::delayAmount, "lower delay", {}, 0, {{"DELAY_MIX", 0.3, 0.135}}},
        {"less bright", Group::descriptors, "make it less bright", {}, 0,
         {{"FILTER1_CUTOFF", 2000, 1100},
          {"FILTER1_ENV_AMOUNT", 1000, 500},
          {"FILTER1_RESONANCE", 0.3, 0.18},
          {"FM_DEPTH_A_B", 1, 0.45},
          {"DIST_TONE", 0.4, 0.2}}},
        {"less harsh",
         Group::descriptors,
         "less harsh",
         {},
         0,
         {{"DIST_MIX", 0.3, 0.12},
          {"DIST_DRIVE", 4, 2},
          {"FILTER1_DRIVE", 0.2, 0.1},
          {"FILTER1_CUTOFF", 2000, 1400},
          {"FILTER1_RESONANCE", 0.3, 0.18}}},
        {"less movement scales the LFO routes",
         Group::descriptors,
         "less movement",
         {},
         0,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.06},
          {"OSC1_WARP_AMOUNT", 0.3, 0.06},
          {"CHORUS_DEPTH", 0.4, 0.08},
          // at most 0.15 of the depth on this lane, whatever its strength
          {"MOD1_DEPTH", -0.5, -0.075},
          {"MOD30_DEPTH", 0.4, 0.06}},
         {},
         nullptr,
         moving()},
        // Less punch is a softer start, never a sharper one: over a 0.1 s attack only the decay
        // lengthens.
        {"less punchy", Group::descriptors, "less punchy", {}, 0, {{"DECAY", 0.5, 0.65}}},
        {"less dry", Group::reverbAmount, "less dry", {}, 0, {}},
    };
    for (const auto& c : cases)
        runCase (c);
}

// Reducing verbs read as reductions, removal verbs as removals, "fade in" and "fade out" as
// the attack and the release, and a faster attack ends within about a tenth of a second.
TEST (RefinementRules, WordsMusiciansTypeReachTheirRows)
{
    // One LFO route at a depth of 0.4 is enough to tell a removal from a reduction. "Stop" and
    // "get rid of" take it to 0, on lane 2 as on lane 0, while "calm down" leaves 0.4 × 0.15 =
    // 0.06.
    const auto moving = []
    {
        auto seed = ruleSeed();
        orlune::test::setParam (seed, "MOD1_SRC", 2.0f); // LFO2
        orlune::test::setParam (seed, "MOD1_DST", 8.0f);
        orlune::test::setParam (seed, "MOD1_DEPTH", 0.4f);
        return seed;
    };
    // Only the four envelope stages are present, so the lists show the envelope's own moves. On
    // ruleSeed a shorter release also shrinks the playing reverb's room; here "fade out faster"
    // lists the release alone.
    const auto envelope = [] (double attack, double release)
    { return makeSeedState ({{"ATTACK", attack}, {"DECAY", 0.5}, {"SUSTAIN", 0.8}, {"RELEASE", release}}); };
    // A faster attack may take two writes. On lane 1 an attack of 1.4 s is scaled to 0.56196,
    // still far too slow to sound fast, and a second write holds it to 0.12. From 0.1 s the first
    // write already gives 0.03 and no second follows. A longer release gains 0.7 s from 0.5,
    // giving 1.2, but from 2.8 it grows by 1.4 times to 3.92, since 0.7 s more would reach only
    // 3.5.
    const Case cases[]{
        {"stop the filter moving",
         Group::descriptors,
         "stop the filter moving",
         {},
         0,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.03},
          {"OSC1_WARP_AMOUNT", 0.3, 0.03},
          {"CHORUS_DEPTH", 0.4, 0.04},
          {"MOD1_DEPTH", 0.4, 0.0}},
         {},
         nullptr,
         moving()},
        {"get rid of the wobble, lane 2",
         Group::descriptors,
         "get rid of the wobble",
         {},
         2,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.03},
          {"OSC1_WARP_AMOUNT", 0.3, 0.03},
          {"CHORUS_DEPTH", 0.4, 0.04},
          {"MOD1_DEPTH", 0.4, 0.0}},
         {},
         nullptr,
         moving()},
        {"calm the movement",
         Group::descriptors,
         "calm the movement down",
         {},
         0,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.06},
          {"OSC1_WARP_AMOUNT", 0.3, 0.06},
          {"CHORUS_DEPTH", 0.4, 0.08},
          {"MOD1_DEPTH", 0.4, 0.06}},
         {},
         nullptr,
         moving()},
        {"calm as a verb is no softness", Group::descriptors, "calm the reverb down", {"gentle"}, 0, {}},
        {"take the edge off the highs", Group::descriptors, "take the edge off the highs", {}, 0,
         {{"FILTER1_CUTOFF", 2000, 1100},
          {"FILTER1_ENV_AMOUNT", 1000, 500},
          {"FILTER1_RESONANCE", 0.3, 0.18},
          {"FM_DEPTH_A_B", 1, 0.45},
          {"DIST_TONE", 0.4, 0.2}}},
        {"take the edge off is less drive, not more", Group::wordsAndIntents, "take the edge off the highs", {}, 0,
         {{"DIST_MIX", 0.3, 0.105}, {"DIST_DRIVE", 4, 1.8}, {"FILTER1_DRIVE", 0.2, 0.11}}},
        {"take the distortion off", Group::wordsAndIntents, "take the distortion off", {}, 0,
         {{"DIST_MIX", 0.3, 0.0}, {"FILTER1_DRIVE", 0.2, 0.0}}},
        {"roll off the highs from an open filter", Group::descriptors, "roll off the highs", {}, 1,
         {{"FILTER1_CUTOFF", 20000, 2360}}, {}, nullptr, makeSeedState ({{"FILTER1_CUTOFF", 20000.0}})},
        {"fade in slower", Group::wordsAndIntents, "fade in slower", {}, 0,
         {{"ATTACK", 0.1, 0.25}, {"DECAY", 0.5, 0.65}}, {}, nullptr, envelope (0.1, 0.5)},
        {"let it fade in", Group::wordsAndIntents, "let it fade in", {}, 0,
         {{"ATTACK", 0.1, 0.25}, {"DECAY", 0.5, 0.65}}, {}, nullptr, envelope (0.1, 0.5)},
        {"fade in faster", Group::wordsAndIntents, "fade in faster", {}, 0,
         {{"ATTACK", 0.1, 0.03}, {"DECAY", 0.5, 0.425}}, {}, nullptr, envelope (0.1, 0.5)},
        {"a faster attack on a slow swell ends within about a tenth of a second", Group::wordsAndIntents, "faster attack", {},
         1, {{"ATTACK", 1.4, 0.56196}, {"ATTACK", 0.56196, 0.12}, {"DECAY", 0.5, 0.4385}}, {}, nullptr,
         envelope (1.4, 0.5)},
        {"an attack of 5 ms is already at once", Group::wordsAndIntents, "faster attack", {}, 0, {}, {}, nullptr,
         envelope (0.005, 0.5)},
        {"a longer fade out", Group::wordsAndIntents, "a longer fade out", {}, 0, {{"RELEASE", 0.5, 1.2}}, {}, nullptr,
         envelope (0.1, 0.5)},
        {"a long release grows in proportion", Group::wordsAndIntents, "longer release", {}, 0,
         {{"RELEASE", 2.8, 3.92}}, {}, nullptr, envelope (0.1, 2.8)},
        {"fade out faster", Group::wordsAndIntents, "fade out faster", {}, 0, {{"RELEASE", 0.5, 0.225}}, {}, nullptr,
         envelope (0.1, 0.5)},
    };
    // The verbs matter as much as the nouns. "Take the distortion off" brings the mix and the
    // filter's drive to 0, while "take the edge off" keeps some: 0.3 × 0.35 = 0.105 for the mix.
    // "Calm the reverb down" arrives with the descriptor "gentle" and must still change nothing in
    // this group, because there the word is a verb and not a wish for a soft sound.
    for (const auto& c : cases)
        runCase (c);
}

// No row here has a descriptor: the triggers are words of the prompt or, with an empty prompt, a
// suppressing intent.
TEST (RefinementRules, WordAndIntentRows)
{
    // The mix and the drive of 0.1 are already low, so "not distorted" finds nothing to bring down
    // and the resonance alone moves, by the same 0.18 as without the constraint. On ruleSeed,
    // whose mix is 0.3, the "not harsh" row also has to cut the mix to 0.16.
    const auto calm = [] {
        return makeSeedState ({{"DIST_MIX", 0.1}, {"FILTER1_DRIVE", 0.1}, {"FILTER1_RESONANCE", 0.2}});
    };
    // Depths on the fine tune read directly in cents: 0.18 is 18 cents, and a gentle word takes
    // three quarters of that, 0.135. "More vibrato" ends at 0.5, the 50 cents of a quarter tone.
    // An attack or a wavetable amount may be stepped first and then lifted to a minimum: on lane 1
    // the amount goes from 0 by 0.14 × 0.82 to 0.1148 and then to 0.18, while from 0.3 the step
    // alone, to 0.4148, is enough.
    const Case cases[]{
        {"more sustain", Group::wordsAndIntents, "more sustain", {}, 0, {{"SUSTAIN", 0.5, 0.72}}},
        {"less sustain", Group::wordsAndIntents, "less sustain", {}, 0, {{"SUSTAIN", 0.5, 0.275}}},
        {"longer release", Group::wordsAndIntents, "longer release", {}, 0, {{"RELEASE", 0.5, 1.2}}},
        {"longer tail, lane 2",
         Group::wordsAndIntents,
         "longer tail",
         {},
         2,
         {{"RELEASE", 0.5, 0.934}, {"SUSTAIN", 0.5, 0.5496}}},
        // A playing reverb's room shrinks with the release: its tail rings on after the note too.
        {"shorter release",
         Group::wordsAndIntents,
         "shorter release",
         {},
         0,
         {{"RELEASE", 0.5, 0.225}, {"REVERB_SIZE", 0.5, 0.275}}},
        {"shorter tail, lane 1",
         Group::wordsAndIntents,
         "a shorter tail",
         {},
         1,
         {{"RELEASE", 0.5, 0.336}, {"DECAY", 0.5, 0.4426}, {"REVERB_SIZE", 0.5, 0.3155}}},
        {"tail shorter, lane 2",
         Group::wordsAndIntents,
         "tail shorter",
         {},
         2,
         {{"RELEASE", 0.5, 0.3295}, {"SUSTAIN", 0.5, 0.4628}, {"REVERB_SIZE", 0.5, 0.314}}},
        {"slower attack", Group::wordsAndIntents, "slower attack", {}, 0, {{"ATTACK", 0.1, 0.25}, {"DECAY", 0.5, 0.65}}},
        {"slower attack from a short one",
         Group::wordsAndIntents,
         "make the attack slower",
         {},
         2,
         {{"ATTACK", 0.01, 0.02984}, {"ATTACK", 0.02984, 0.28}, {"DECAY", 0.5, 0.593}},
         {},
         nullptr,
         makeSeedState ({{"ATTACK", 0.01}, {"DECAY", 0.5}})},
        {"shorter attack", Group::wordsAndIntents, "shorter attack", {}, 0, {{"ATTACK", 0.1, 0.03}, {"DECAY", 0.5, 0.425}}},
        {"more attack", Group::wordsAndIntents, "more attack", {}, 0, {{"ATTACK", 0.1, 0.03}, {"DECAY", 0.5, 0.425}}},
        {"less attack", Group::wordsAndIntents, "less attack", {}, 0, {{"ATTACK", 0.1, 0.25}, {"DECAY", 0.5, 0.65}}},
        {"more decay", Group::wordsAndIntents, "more decay", {}, 3, {{"DECAY", 0.5, 0.6062}}},
        {"shorter decay", Group::wordsAndIntents, "shorter decay", {}, 0, {{"DECAY", 0.5, 0.3}}},
        {"more resonance", Group::wordsAndIntents, "more resonance", {}, 0, {{"FILTER1_RESONANCE", 0.3, 0.48}}},
        {"less reso", Group::wordsAndIntents, "less reso", {}, 0, {{"FILTER1_RESONANCE", 0.3, 0.15}}},
        {"more resonance, not bright, lane 1",
         Group::wordsAndIntents,
         "more resonance but not bright",
         {},
         1,
         {{"FILTER1_RESONANCE", 0.3, 0.4476}, {"DIST_MIX", 0.3, 0.16}, {"FILTER1_CUTOFF", 2000, 1803.2}},
         {},
         nullptr,
         {},
         "R2-c negative constraint honored: resonance increase constrained by not-harsh/not-bright language."},
        {"more resonance, not harsh, lane 2",
         Group::wordsAndIntents,
         "more resonance, not harsh",
         {},
         2,
         {{"FILTER1_RESONANCE", 0.3, 0.4116}, {"DIST_MIX", 0.3, 0.16}}},
        {"more detune", Group::wordsAndIntents, "more detune", {}, 0, {{"OSC1_UNISON_DETUNE", 0.2, 0.32}}, {}, nullptr,
         stack()},
        {"less detune", Group::wordsAndIntents, "less detune", {}, 0, {{"OSC1_UNISON_DETUNE", 0.2, 0.1}}, {}, nullptr,
         stack()},
        {"the detune of one voice is nothing heard", Group::wordsAndIntents, "more detune", {}, 0, {}},
        {"glide", Group::wordsAndIntents, "add portamento", {}, 0, {{"GLIDE_TIME", 50, 80}}},
        {"less glide", Group::wordsAndIntents, "less glide", {}, 0, {{"GLIDE_TIME", 50, 20}}},
        // A distortion the sound gains is saturated through and mixed in low.
        {"distortion",
         Group::wordsAndIntents,
         "add distortion",
         {},
         0,
         {{"DIST_MIX", 0, 0.06}, {"DIST_ALGO", 0, 2}, {"DIST_DRIVE", 4, 30}},
         {},
         nullptr,
         silentDistortion()},
        {"distortion, lane 1",
         Group::wordsAndIntents,
         "more drive",
         {},
         1,
         {{"DIST_MIX", 0, 0.07}, {"DIST_ALGO", 0, 2}, {"DIST_DRIVE", 4, 27}},
         {},
         nullptr,
         silentDistortion()},
        {"distortion, lane 2",
         Group::wordsAndIntents,
         "saturate it",
         {},
         2,
         {{"DIST_MIX", 0, 0.05}, {"DIST_ALGO", 0, 2}, {"DIST_DRIVE", 4, 30}, {"OSC1_MUTATE_AMOUNT", 0.3, 0.3496}},
         {},
         nullptr,
         silentDistortion()},
        {"distortion played already", Group::wordsAndIntents, "add distortion", {}, 0,
         {{"DIST_DRIVE", 4, 12}, {"DIST_MIX", 0.3, 0.44}}},
        // A distortion the sound plays already (over lane 3's 0.05) keeps its kind, is driven
        // 8 dB × strength harder and mixed 0.14 × strength higher.
        {"distortion, lane 3", Group::wordsAndIntents, "more edge", {}, 3,
         {{"DIST_DRIVE", 4, 13.44}, {"DIST_MIX", 0.3, 0.4652}}},
        {"distortion, lane 3, a higher drive",
         Group::wordsAndIntents,
         "more edge",
         {},
         3,
         {{"DIST_DRIVE", 12, 21.44}, {"DIST_MIX", 0.3, 0.4652}},
         {},
         nullptr,
         makeSeedState ({{"DIST_ALGO", 0.0}, {"DIST_DRIVE", 12.0}, {"DIST_MIX", 0.3}, {"DIST_TONE", 0.4}})},
        {"less distortion",
         Group::wordsAndIntents,
         "less distortion",
         {},
         0,
         {{"DIST_MIX", 0.3, 0.105}, {"DIST_DRIVE", 4, 1.8}, {"FILTER1_DRIVE", 0.2, 0.11}}},
        // A vibrato asked for: a free sine of a few hertz on the voice's fine tune, its depth
        // in cents (0.01 a cent) whatever the lane's strength; "slow" slows it.
        {"vibrato",
         Group::wordsAndIntents,
         "vibrato",
         {},
         0,
         {{"LFO3_SHAPE", 1, 0},
          {"LFO3_RATE", 1, 5.2},
          {"LFO3_BIPOLAR", 0, 1},
          {"LFO3_ENVELOPE", 1, 0},
          {"MOD1_SRC", kAbsent, 3},
          {"MOD1_DST", kAbsent, 4},
          {"MOD1_DEPTH", kAbsent, 0.18}},
         {},
         nullptr,
         {},
         "Applied complete Velmira mod route transform_vibrato_fine_tune in MOD1 (R2-c Transform P0 MOD1-8)."},
        {"slow vibrato, lane 2",
         Group::wordsAndIntents,
         "add a slow vibrato",
         {},
         2,
         {{"LFO3_SHAPE", 1, 0},
          {"LFO3_RATE", 1, 4.4},
          {"LFO3_BIPOLAR", 0, 1},
          {"LFO3_ENVELOPE", 1, 0},
          {"MOD3_SRC", kAbsent, 3},
          {"MOD3_DST", kAbsent, 4},
          {"MOD3_DEPTH", kAbsent, 0.22}}},
        // On a sound whose LFO 3 moves the cutoff, the vibrato takes LFO 4.
        {"gentle vibrato beside a sweep, lane 1",
         Group::wordsAndIntents,
         "a gentle vibrato",
         {},
         1,
         {{"LFO4_RATE", kAbsent, 4.8},
          {"LFO4_BIPOLAR", 0, 1},
          {"LFO4_ENVELOPE", 1, 0},
          {"MOD1_SRC", kAbsent, 4},
          {"MOD1_DST", kAbsent, 4},
          {"MOD1_DEPTH", kAbsent, 0.1125}},
         {},
         nullptr,
         ruleSeedWith ({{"MOD2_SRC", 3.0f}, {"MOD2_DST", 8.0f}, {"MOD2_DEPTH", 0.3f}})},
        // A vibrato the sound plays (LFO 1 at 5.5 Hz on the pitch, a route step of 48 cents) goes
        // a step deeper, within a quarter tone, on the fine tune; gentle words take it down.
        {"vibrato over a vibrato",
         Group::wordsAndIntents,
         "more vibrato",
         {},
         0,
         {{"MOD2_DST", 1, 4}, {"MOD2_DEPTH", 0.01, 0.5}},
         {},
         nullptr,
         playsAVibrato(),
         "Applied complete Velmira mod route transform_vibrato_fine_tune in MOD2 (vibrato words)."},
        {"gentler vibrato over a vibrato",
         Group::wordsAndIntents,
         "a subtle vibrato",
         {},
         0,
         {{"MOD2_DST", 1, 4}, {"MOD2_DEPTH", 0.01, 0.135}},
         {},
         nullptr,
         playsAVibrato()},
        {"pitch lfo",
         Group::wordsAndIntents,
         "more pitch movement",
         {},
         0,
         {{"LFO3_SHAPE", 1, 0},
          {"LFO3_RATE", 1, 0.28},
          {"LFO3_BIPOLAR", 0, 1},
          {"LFO3_ENVELOPE", 1, 0},
          {"MOD1_SRC", kAbsent, 3},
          {"MOD1_DST", kAbsent, 5},
          {"MOD1_DEPTH", kAbsent, 0.026}},
         {},
         nullptr,
         {},
         "Applied complete Velmira mod route transform_pitch_lfo_osc_fine in MOD1 (R2-c Transform P0 MOD1-8)."},
        {"pitch lfo, lane 1",
         Group::wordsAndIntents,
         "lfo to pitch",
         {},
         1,
         {{"LFO3_SHAPE", 1, 0},
          {"LFO3_RATE", 1, 0.42},
          {"LFO3_BIPOLAR", 0, 1},
          {"LFO3_ENVELOPE", 1, 0},
          {"MOD1_SRC", kAbsent, 3},
          {"MOD1_DST", kAbsent, 2},
          {"MOD1_DEPTH", kAbsent, 0.02624}},
         {},
         nullptr,
         {},
         "Applied complete Velmira mod route transform_pitch_lfo_osc_pitch in MOD1 (R2-c Transform P0 MOD1-8)."},
        {"pitch lfo, lane 2",
         Group::wordsAndIntents,
         "pitch drift",
         {},
         2,
         {{"LFO3_SHAPE", 1, 3},
          {"LFO3_SYNC", 0, 1},
          {"LFO3_RATE_SYNC", 6, 12},
          {"LFO3_BIPOLAR", 0, 1},
          {"LFO3_ENVELOPE", 1, 0},
          {"MOD3_SRC", kAbsent, 3},
          {"MOD3_DST", kAbsent, 5},
          {"MOD3_DEPTH", kAbsent, 0.01612},
          {"OSC1_MUTATE_AMOUNT", 0.3, 0.3372}}},
        {"pitch lfo in sync, lane 3",
         Group::wordsAndIntents,
         "pitch motion in sync",
         {},
         3,
         {{"LFO3_SHAPE", 1, 0},
          {"LFO3_SYNC", 0, 1},
          {"LFO3_RATE_SYNC", 6, 9},
          {"LFO3_BIPOLAR", 0, 1},
          {"LFO3_ENVELOPE", 1, 0},
          {"MOD1_SRC", kAbsent, 3},
          {"MOD1_DST", kAbsent, 5},
          {"MOD1_DEPTH", kAbsent, 0.02124}}},
        {"wavetable movement",
         Group::wordsAndIntents,
         "more wavetable",
         {},
         0,
         {{"OSC1_WT_POSITION", 0.5, 0.62}, {"OSC1_MUTATE_AMOUNT", 0.3, 0.44}}},
        {"wavetable movement, lane 1",
         Group::wordsAndIntents,
         "spectral motion",
         {},
         1,
         {{"OSC1_WT_POSITION", 0.5, 0.418}, {"OSC1_MUTATE_AMOUNT", 0.3, 0.4148}}},
        {"wavetable movement, lane 1, raised",
         Group::wordsAndIntents,
         "spectral motion",
         {},
         1,
         {{"OSC1_MUTATE_AMOUNT", 0.0, 0.1148}, {"OSC1_MUTATE_AMOUNT", 0.1148, 0.18}},
         {},
         nullptr,
         makeSeedState ({{"OSC1_MUTATE_AMOUNT", 0.0}})},
        {"wavetable movement, lane 2",
         Group::wordsAndIntents,
         "waveform movement",
         {},
         2,
         {{"OSC1_WT_POSITION", 0.5, 0.5744},
          {"OSC1_MUTATE_AMOUNT", 0.3, 0.3868},
          {"LFO4_SHAPE", 0, 3},
          {"LFO4_SYNC", 0, 1},
          {"LFO4_RATE_SYNC", 6, 12},
          {"LFO4_BIPOLAR", 0, 1},
          {"LFO4_ENVELOPE", 1, 0},
          {"MOD2_SRC", kAbsent, 4},
          {"MOD2_DST", kAbsent, 33},
          {"MOD2_DEPTH", kAbsent, 0.1364}}},
        {"drier",
         Group::wordsAndIntents,
         "closer",
         {},
         0,
         {{"OSC1_UNISON_SPREAD", 0.4, 0.1}, {"CHORUS_MIX", 0.3, 0.0}, {"PHASER_MIX", 0.2, 0.0}},
         {},
         nullptr,
         stack()},
        {"drier and mono, lane 1",
         Group::wordsAndIntents,
         "upfront mono",
         {},
         1,
         {{"CHORUS_MIX", 0.3, 0.0}, {"PHASER_MIX", 0.2, 0.0}, {"VOICES", 8, 1}, {"FILTER1_CUTOFF", 2000, 1868.8}}},
        {"drier, lane 2",
         Group::wordsAndIntents,
         "minimal",
         {},
         2,
         {{"CHORUS_MIX", 0.3, 0.0},
          {"PHASER_MIX", 0.2, 0.0},
          {"RELEASE", 0.5, 0.4132},
          {"DECAY", 0.5, 0.4628}}},
        {"drier, lane 3",
         Group::wordsAndIntents,
         "closer",
         {},
         3,
         {{"CHORUS_MIX", 0.3, 0.0}, {"PHASER_MIX", 0.2, 0.0}, {"ATTACK", 0.1, 0.10944}}},
        {"no ensemble, lane 1",
         Group::wordsAndIntents,
         "",
         {},
         1,
         {{"CHORUS_MIX", 0.3, 0.0}, {"PHASER_MIX", 0.2, 0.0}, {"OSC1_UNISON_SPREAD", 0.4, 0.28}},
         {"suppress.ensemble"},
         nullptr,
         stack()},
        {"no chorus, lane 2",
         Group::wordsAndIntents,
         "",
         {},
         2,
         {{"CHORUS_MIX", 0.3, 0.0}, {"PHASER_MIX", 0.2, 0.0}, {"FILTER1_CUTOFF", 2000, 1925.6}},
         {"suppress.chorus"}},
        {"no chorus, lane 3",
         Group::wordsAndIntents,
         "",
         {},
         3,
         {{"CHORUS_MIX", 0.3, 0.0}, {"PHASER_MIX", 0.2, 0.0}, {"OSC1_UNISON_DETUNE", 0.2, 0.06}},
         {"suppress.chorus"},
         nullptr,
         stack()},
        {"no phaser, lane 1",
         Group::wordsAndIntents,
         "",
         {},
         1,
         {{"PHASER_MIX", 0.2, 0.0}, {"OSC1_UNISON_SPREAD", 0.4, 0.24}},
         {"suppress.phaser"},
         nullptr,
         stack()},
        {"no phaser, lane 2",
         Group::wordsAndIntents,
         "",
         {},
         2,
         {{"PHASER_MIX", 0.2, 0.0}, {"FILTER1_CUTOFF", 2000, 1950.4}},
         {"suppress.phaser"}},
        {"no phaser, lane 3",
         Group::wordsAndIntents,
         "",
         {},
         3,
         {{"PHASER_MIX", 0.2, 0.0}, {"ATTACK", 0.1, 0.10472}},
         {"suppress.phaser"}},
        {"acid",
         Group::wordsAndIntents,
         "acid bass",
         {},
         0,
         {{"FILTER1_RESONANCE", 0.3, 0.45}, {"FILTER1_ENV_AMOUNT", 1000, 1650}, {"FILTER1_DRIVE", 0.2, 0.3}}},
        {"acid, not harsh",
         Group::wordsAndIntents,
         "acid but not harsh",
         {},
         3,
         {{"FILTER1_RESONANCE", 0.3, 0.3944}, {"FILTER1_ENV_AMOUNT", 1000, 1295}}},
        {"pluck",
         Group::wordsAndIntents,
         "stab",
         {},
         0,
         {{"ATTACK", 0.1, 0.035}, {"ATTACK", 0.035, 0.02}, {"DECAY", 0.5, 0.325}, {"SUSTAIN", 0.5, 0.275}}},
        {"less pluck",
         Group::wordsAndIntents,
         "less pluck",
         {},
         0,
         {{"DECAY", 0.5, 0.65}, {"SUSTAIN", 0.5, 0.62}, {"RELEASE", 0.5, 0.6}}},
        {"resonance words on a calm state",
         Group::wordsAndIntents,
         "more reso, not distorted",
         {},
         0,
         {{"FILTER1_RESONANCE", 0.2, 0.38}},
         {},
         nullptr,
         calm()},
    };
    // Suppressing the chorus or the ensemble also mixes the phaser out, but suppressing the phaser
    // leaves the chorus alone. Lanes 1 to 3 then add a move of their own, such as the spread, the
    // cutoff, the detune or the attack, so that candidates for the same request do not come out
    // alike. Rows that move spread or detune use the stack seed, where those can be heard.
    for (const auto& c : cases)
        runCase (c);
}

// Covers the two kinds of fallback. The target fallbacks read numbers in the spec, so their rows
// leave the prompt empty and set one target through adjust. The psychedelic and powerful ones
// answer broad words, whether these come in the prompt or as descriptors.
TEST (RefinementRules, TargetFallbacksAndBroadFallbacks)
{
    using S = OrluneIntentSpec;
    // A target fallback gives way when a descriptor already speaks for its subject: "static"
    // blocks the movement row even at 0.9, "warm" blocks the warmth row, and "dx7" counts as
    // naming the metallic sound. The limit is exclusive, as the two noisiness rows show with 0.33
    // and 0.32. A low width, warmth or brightness runs the opposite move, so 0.3 lowers the cutoff
    // for brightness but raises it for warmth.
    const Case cases[]{
        {"movement",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.42}, {"OSC1_WARP_AMOUNT", 0.3, 0.38}, {"CHORUS_DEPTH", 0.4, 0.5}},
         {},
         [] (S& s) { s.movement = 0.36f; }},
        {"movement named", Group::targetFallbacks, "", {"static"}, 0, {}, {}, [] (S& s) { s.movement = 0.9f; }},
        {"noisiness",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"NOISE_LEVEL", 0.1, 0.22}},
         {},
         [] (S& s) { s.noisiness = 0.33f; }},
        {"noisiness at the threshold", Group::targetFallbacks, "", {}, 0, {}, {}, [] (S& s) { s.noisiness = 0.32f; }},
        {"bass", Group::targetFallbacks, "", {}, 0, {{"SUB_LEVEL", 0.4, 0.56}}, {}, [] (S& s) { s.bassEnergy = 0.5f; }},
        {"aggression",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"DIST_MIX", 0.3, 0.44}, {"DIST_DRIVE", 4, 9}, {"FILTER1_DRIVE", 0.2, 0.3}},
         {},
         [] (S& s) { s.aggression = 0.5f; }},
        {"pluckiness",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"ATTACK", 0.1, 0.05}, {"DECAY", 0.5, 0.4}},
         {},
         [] (S& s) { s.pluckiness = 0.5f; }},
        {"metallic",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"FM_DEPTH_A_B", 1.0, 1.5}},
         {},
         [] (S& s) { s.metallic = 0.5f; }},
        {"metallic named by the fm model",
         Group::targetFallbacks,
         "",
         {"dx7"},
         0,
         {},
         {},
         [] (S& s) { s.metallic = 0.5f; }},
        {"formant",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"OSC1_WARP_MODE", 0, 6}, {"OSC1_WARP_AMOUNT", 0.3, 0.46}},
         {},
         [] (S& s) { s.formant = 0.4f; }},
        {"wide",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"OSC1_UNISON_SPREAD", 0.4, 0.56}, {"CHORUS_MIX", 0.3, 0.4}},
         {},
         [] (S& s) { s.width = 0.7f; },
         stack()},
        {"narrow",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"OSC1_UNISON_SPREAD", 0.4, 0.24}},
         {},
         [] (S& s) { s.width = 0.3f; },
         stack()},
        {"warm",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"FILTER1_CUTOFF", 2000, 1700}},
         {},
         [] (S& s) { s.warmth = 0.7f; }},
        {"warm, named", Group::targetFallbacks, "", {"warm"}, 0, {}, {}, [] (S& s) { s.warmth = 0.7f; }},
        {"cold",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"FILTER1_CUTOFF", 2000, 2360}},
         {},
         [] (S& s) { s.warmth = 0.3f; }},
        {"bright",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"FILTER1_CUTOFF", 2000, 2440}},
         {},
         [] (S& s) { s.brightness = 0.7f; }},
        {"dull",
         Group::targetFallbacks,
         "",
         {},
         0,
         {{"FILTER1_CUTOFF", 2000, 1560}},
         {},
         [] (S& s) { s.brightness = 0.3f; }},
        {"psychedelic, lane 0",
         Group::psychedelicFallback,
         "trippy",
         {},
         0,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.24}, {"OSC1_WARP_AMOUNT", 0.3, 0.18}, {"OSC1_WT_POSITION", 0.5, 0.64}}},
        {"psychedelic, lane 1",
         Group::psychedelicFallback,
         "",
         {"hypnotic"},
         1,
         {{"CHORUS_DEPTH", 0.4, 0.58}, {"CHORUS_MIX", 0.3, 0.24}, {"OSC1_UNISON_SPREAD", 0.4, 0.78}},
         {},
         nullptr,
         stack()},
        {"psychedelic, lane 2",
         Group::psychedelicFallback,
         "",
         {"psychedelic"},
         2,
         {{"OSC1_WARP_MODE", 0, 6}, {"OSC1_WARP_AMOUNT", 0.3, 0.22}, {"FILTER1_RESONANCE", 0.3, 0.32}}},
        {"psychedelic, lane 3",
         Group::psychedelicFallback,
         "dmt",
         {},
         3,
         {{"DELAY_MIX", 0.3, 0.14}, {"DELAY_FEEDBACK", 0.3, 0.28}, {"REVERB_MIX", 0.3, 0.1}}},
        {"psychedelic, lane 3, no delay",
         Group::psychedelicFallback,
         "dmt",
         {},
         3,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.16}, {"CHORUS_DEPTH", 0.4, 0.48}},
         {"suppress.delay"}},
        {"powerful, lane 0",
         Group::powerfulFallback,
         "strong",
         {},
         0,
         {{"SUB_LEVEL", 0.4, 0.34}, {"OSC2_LEVEL", 0.5, 0.92}, {"FILTER1_DRIVE", 0.2, 0.18}}},
        {"powerful, lane 1",
         Group::powerfulFallback,
         "",
         {"massive"},
         1,
         {{"OSC1_UNISON_VOICES", 1, 5}, {"OSC1_UNISON_DETUNE", 0.2, 0.24}, {"OSC1_UNISON_SPREAD", 0.4, 0.72}}},
        {"powerful, lane 2",
         Group::powerfulFallback,
         "bigger",
         {},
         2,
         {{"DIST_MIX", 0.3, 0.24}, {"DIST_DRIVE", 4, 10}, {"FILTER1_DRIVE", 0.2, 0.22}}},
        {"powerful, lane 3",
         Group::powerfulFallback,
         "huge",
         {},
         3,
         {{"FILTER1_RESONANCE", 0.3, 0.28}, {"FILTER1_DRIVE", 0.2, 0.16}, {"SUB_LEVEL", 0.4, 0.28}}},
        {"powerful, lane 3, already there",
         Group::powerfulFallback,
         "huge",
         {},
         3,
         {{"FILTER1_RESONANCE", 0.28, 0.18}, {"FILTER1_DRIVE", kAbsent, 0.08}, {"SUB_LEVEL", 0.2800001, 0.14}},
         {},
         nullptr,
         makeSeedState ({{"FILTER1_RESONANCE", 0.28}, {"SUB_LEVEL", 0.28 + 1.0e-7}})},
    };
    // The broad fallbacks set fixed values per lane and do not step from the seed, so a parameter
    // can go down: OSC1_MUTATE_AMOUNT falls from 0.3 to 0.24 on lane 0. If a value is already
    // there, a second one is used, as when a resonance of 0.28 goes to 0.18. The SUB_LEVEL of 0.28
    // plus 0.0000001 shows that "already there" is judged with a tolerance; an exact comparison
    // would write 0.28 and change nothing audible.
    for (const auto& c : cases)
        runCase (c);
}

// The repair groups run here alone on an untouched report, so the rows show what they add when no
// earlier group has moved anything. They do not show how repairs combine with the moves of the
// other groups.
TEST (RefinementRules, RepairRows)
{
    // Repairs set fixed values too, with a second choice for a parameter that is already at the
    // first. "Add distortion" moves the tone from 0.4 to 0.62, but from 0.62 to 0.52, and the
    // filter's drive from 0.2 to 0.22, but from 0.22 to 0.16. This way the repair still makes a
    // difference on a sound that already has its first value. The lanes hold different values, so
    // lane 1 takes the tone to 0.44.
    const Case cases[]{
        {"motion repair",
         Group::repair,
         "pitch movement",
         {},
         0,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.2}, {"OSC1_WT_POSITION", 0.5, 0.62}}},
        {"motion repair, lane 1",
         Group::repair,
         "alien",
         {},
         1,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.2}, {"OSC1_WT_POSITION", 0.5, 0.35}}},
        {"motion repair at its values, lane 3",
         Group::repair,
         "more wavetable",
         {},
         3,
         {{"OSC1_MUTATE_AMOUNT", 0.08, 0.12}, {"OSC1_WT_POSITION", kAbsent, 0.48}},
         {},
         nullptr,
         makeSeedState ({{"OSC1_MUTATE_AMOUNT", 0.08}})},
        {"dry repair, lane 3",
         Group::repair,
         "dry",
         {"dry"},
         3,
         {{"OSC1_UNISON_SPREAD", 0.4, 0.18}, {"RELEASE", 0.5, 0.22}},
         {},
         nullptr,
         stack()},
        {"no chorus repair",
         Group::repair,
         "",
         {},
         0,
         {{"OSC1_UNISON_SPREAD", 0.4, 0.06}, {"RELEASE", 0.5, 0.16}},
         {"suppress.chorus"},
         nullptr,
         stack()},
        {"distortion repair",
         Group::repair,
         "add distortion",
         {},
         0,
         {{"DIST_TONE", 0.4, 0.62}, {"FILTER1_DRIVE", 0.2, 0.22}}},
        {"distortion repair at its tone",
         Group::repair,
         "add distortion",
         {},
         0,
         {{"DIST_TONE", 0.62, 0.52}, {"FILTER1_DRIVE", 0.22, 0.16}},
         {},
         nullptr,
         makeSeedState ({{"DIST_MIX", 0.2}, {"DIST_TONE", 0.62}, {"FILTER1_DRIVE", 0.22}})},
        {"distortion repair, lane 1",
         Group::repair,
         "drive",
         {},
         1,
         {{"DIST_TONE", 0.4, 0.44}, {"FILTER1_DRIVE", 0.2, 0.22}}},
        {"resonance repair",
         Group::repair,
         "more resonance",
         {},
         0,
         {{"FILTER1_ENV_AMOUNT", 1000, 1320}, {"DIST_TONE", 0.4, 0.58}}},
        {"resonance repair, not bright, lane 3",
         Group::repair,
         "more reso, not bright",
         {},
         3,
         {{"FILTER1_ENV_AMOUNT", 1000, 720}, {"DIST_TONE", 0.4, 0.46}}},
        {"envelope repair, lane 2",
         Group::repair,
         "more sustain",
         {},
         2,
         {{"DECAY", 0.5, 0.44}, {"SUSTAIN", 0.5, 0.42}}},
        // The floor moves no stage the words did not name: a slower attack keeps its sustain.
        {"no envelope repair for the attack", Group::repair, "slower attack", {}, 2, {}},
        {"fill",
         Group::repair,
         "more detune",
         {},
         0,
         {{"DECAY", 0.5, 0.42}, {"FILTER1_CUTOFF", 2000, 3200}},
         {},
         nullptr,
         {},
         "R2-d saturation-aware Transform support write for direct Transform fill."},
        // A brighter or crisper request's floor never closes the filter; too bright may.
        {"fill for crisper",
         Group::repair,
         "crisper",
         {},
         0,
         {{"DECAY", 0.5, 0.42}},
         {},
         nullptr,
         {},
         "R2-d saturation-aware Transform support write for direct Transform fill."},
        {"fill for too bright",
         Group::repair,
         "too bright",
         {},
         0,
         {{"DECAY", 0.5, 0.42}, {"FILTER1_CUTOFF", 2000, 3200}}},
        {"fill, lane 3",
         Group::repair,
         "glide",
         {},
         3,
         {{"OSC1_MUTATE_AMOUNT", 0.3, 0.18}, {"FILTER1_CUTOFF", 2000, 1800}}},
        {"delay repair",
         Group::fxRepair,
         "more delay",
         {},
         0,
         {{"DELAY_FEEDBACK", 0.3, 0.32}, {"DELAY_SPREAD", 0.3, 0.48}}},
        {"reverb repair, lane 3",
         Group::fxRepair,
         "more reverb",
         {},
         3,
         {{"REVERB_SIZE", 0.5, 0.32}, {"REVERB_PRE_DELAY", 10, 8}}},
        {"both repairs",
         Group::fxRepair,
         "more fx",
         {},
         0,
         {{"DELAY_FEEDBACK", 0.3, 0.32}, {"DELAY_SPREAD", 0.3, 0.48}, {"REVERB_SIZE", 0.5, 0.48}}},
    };
    // The last rows run fxRepair, a separate group: a prompt about the delay reaches only the
    // delay's feedback and spread, one about the reverb only its room and pre-delay, and "more fx"
    // runs both, the delay first.
    for (const auto& c : cases)
        runCase (c);
}
} // namespace
