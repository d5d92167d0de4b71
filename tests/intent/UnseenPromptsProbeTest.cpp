#include "intent/UnseenPromptJudges.h"
#include "intent/lexicon/LexiconRoleWords.h"

#include <vector>

// A probe of Velmira as a new user meets it: from the app's first run, with the built factory
// library, twenty Create prompts and fifteen Transform edits in the words musicians type, none of
// them a prompt other tests list. Each candidate is previewed as the panel previews it and judged
// by what is heard, against criteria fixed before the prompts were first run:
//
// - A Create prompt is heard when three of its four candidates meet both its sound class (a bass
//   speaks at once and has its energy low, a pluck rings down while held, a pad or drone holds,
//   keys speak at once and ring down) and its words (a room audible right after the note and
//   small, a hall loud and long, a width, a vibrato, a sweep, a brightness). The bar: eighteen of
//   twenty prompts heard, and none with no candidate that meets the words.
// - A Transform edit is heard when every candidate meets the words over its base. The bar:
//   fourteen of fifteen edits heard.
//
// ORLUNE_EAR_TEST_PRINT=1 prints the whole table, met or not.
namespace
{
using namespace orlune;
using namespace orlune::test::unseen;
using test::roleWord;

using UnseenPromptsProbeTest = Probe;
INSTANTIATE_TEST_SUITE_P (FirstRun, UnseenPromptsProbeTest, ::testing::Values (test::AppStart::FirstRun),
                          test::appStartName);

TEST_P (UnseenPromptsProbeTest, CreatePromptsAreHeardInThreeOfFourCandidates)
{
    namespace roles = intent::lexicon::roles;
    const std::vector<CreateRow> rows{
        {"plucky synth for a house track", pluck()},
        {"a dark, slowly evolving drone", allOf ({holds (0.6, false), centroidUnder (1500.0), swingsAtLeast (1.1)})},
        {"warm " + roleWord (roles::kTineElectricPianoBrand), allOf ({keysThatRingDown(), centroidUnder (2500.0)})},
        {"hollow flute-like lead", allOf ({swellsAfter (0.0, 0.25), holds (0.7), centroidUnder (2500.0)})},
        {"gritty " + roleWord (roles::kDrumMachineTerm) + " bass", bass(),
         roleWord (roles::kDrumMachineTerm) + " bass", 1.1},
        {"wide pad that comes in right away", allOf ({comesInWithin (0.05), holds (0.5), sideOverMidAtLeast (-10.0)})},
        {"big fat stereo bass", allOf ({bass(), sideOverMidAtLeast (-16.0)})},
        {"electric piano in a tiny room", allOf ({keysThatRingDown(), smallRoom()})},
        {"marimba with just a touch of room", allOf ({pluck(), smallRoom()})},
        {"soft harp in a small room", allOf ({keysThatRingDown(), smallRoom()})},
        {"choir pad in a big hall", allOf ({holds (0.5), bigSpace()})},
        {"cathedral bells", allOf ({speaksWithin (0.02), ringsDownBy (1.4, 0.7), bigSpace()})},
        {"piano chords drenched in reverb", allOf ({speaksWithin (0.02), drenched()})},
        {"dark moody pad", allOf ({holds (0.5), centroidUnder (1500.0)})},
        {"bright sparkly pluck", pluck(), "pluck", 1.1},
        {"slow sweeping filter pad", allOf ({holds (0.5), swingsAtLeast (1.3)})},
        {"lead with a subtle vibrato", allOf ({speaksWithin (0.04), vibrato()})},
        {"warm cello with expressive vibrato", allOf ({holds (0.5), vibrato()})},
        {"punchy bass that hits instantly", allOf ({speaksWithin (0.02), centroidUnder (2000.0)})},
        {"a wobbly bass for a dubstep drop", allOf ({bass(), swingsAtLeast (1.5)})},
    };

    const auto tally = hearCreateRows (rows);
    EXPECT_TRUE (tally.heard >= 18 && tally.none == 0) << tally.summary << tally.text;
}

TEST_P (UnseenPromptsProbeTest, TransformEditsAreHeardInEveryCandidate)
{
    const std::vector<TransformRow> rows{
        {"Acid Line", "can it sound a lot wider", widerWithTheOnsetKept()},
        {"", "fatten it up and spread it wide", widerWithTheOnsetKept()},
        {"Analog Strings", "spread the strings out wide", widerWithTheOnsetKept()},
        {"Velvet Pad", "i want it to start instantly", speaksAtOnce()},
        {"Analog Strings", "give it a punchier start", speaksSooner()},
        {"Round Sub", "could you sweep the cutoff slowly", sweeps()},
        {"Acid Line", "stick it in a tiny room", addsASmallRoom()},
        {"Glass Pluck", "make it sound like it's in a big hall", bigSpaceOver (3.0)},
        {"Tine Piano", "throw it in a cathedral", bigSpaceOver (3.0)},
        {"Velvet Pad", "totally drenched in reverb", reverbMoves (5.0, 300.0)},
        {"Crystal Keys", "give it more air", moreAir()},
        {"Trance Saw Lead", "can you put some vibrato on it", vibratoHeard()},
        {"Tine Piano", "more dry signal, less wet", reverbMoves (-30.0, -3.0)},
        {"Crystal Keys", "make it darker and moodier", centroidTo (0.92)},
        {"Glass Pluck", "brighten the tone a bit", centroidTo (1.08)},
    };

    const auto tally = hearTransformRows (rows);
    EXPECT_GE (tally.heard, 14) << tally.summary << tally.text;
}
} // namespace
