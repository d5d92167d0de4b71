#include "intent/UnseenPromptJudges.h"

#include <vector>

// A third probe of Velmira as a new user meets it: from the app's first run, with the built
// factory library, twenty Create prompts and fifteen Transform edits in the words musicians type,
// none of them a prompt another test lists (nor one the two earlier probes played). Each candidate
// is previewed as the panel previews it and judged by what is heard, against criteria fixed
// before the prompts were first run, with the earlier probe's thresholds where it has them:
//
// - A Create prompt is heard when three of its four candidates meet both its sound class (a bass
//   speaks at once and has its energy low, a pluck rings down while held, a pad holds, keys and
//   bells speak at once and ring down, a stab speaks at once and falls) and its words (a width,
//   an onset at once or a swell, a room audible right after the note of the size asked, a hall
//   loud and long, a vibrato, a sweep, a brightness, echoes). The bar: eighteen of twenty
//   prompts heard, and none with no candidate that meets the words.
// - A Transform edit over a named base is heard when every candidate meets the words over that
//   base. The bar: fourteen of fifteen edits heard.
//
// ORLUNE_EAR_TEST_PRINT=1 prints the whole table, met or not.
namespace
{
using namespace orlune;
using namespace orlune::test::unseen;

using UnseenPromptsThirdProbeTest = Probe;
INSTANTIATE_TEST_SUITE_P (FirstRun, UnseenPromptsThirdProbeTest, ::testing::Values (test::AppStart::FirstRun),
                          test::appStartName);

TEST_P (UnseenPromptsThirdProbeTest, CreatePromptsAreHeardInThreeOfFourCandidates)
{
    const std::vector<CreateRow> rows{
        {"huge wide supersaw stab", allOf ({speaksWithin (0.03), sideOverMidAtLeast (-10.0)})},
        {"lush stereo pad that swells in slowly", allOf ({swellsAfter (0.3, 3.0), holds (0.5), sideOverMidAtLeast (-10.0)})},
        {"deep sub bass that hits right away", allOf ({speaksWithin (0.02), centroidUnder (2000.0)})},
        {"snappy trance pluck", pluck()},
        {"soft pluck with a hint of room ambience", allOf ({pluck(), smallRoom()})},
        {"mellow electric keys in a cozy little room", allOf ({keysThatRingDown(), smallRoom()})},
        {"huge ambient pad in a massive hall", allOf ({holds (0.5), bigSpace()})},
        {"glassy bells with a long cavernous reverb", allOf ({speaksWithin (0.02), ringsDownBy (1.4, 0.7), bigSpace()})},
        {"string section in a medium sized room", allOf ({holds (0.5), mediumRoom()})},
        {"warm analog strings, nice and wide", allOf ({holds (0.5), sideOverMidAtLeast (-10.0)})},
        {"church organ with a gentle vibrato", allOf ({holds (0.6), vibrato()})},
        {"singing lead with a slow wide vibrato", allOf ({speaksWithin (0.04), vibrato()})},
        {"bright glassy keys", speaksWithin (0.02), "keys", 1.1},
        {"dark muffled pad", allOf ({holds (0.5), centroidUnder (1500.0)})},
        {"pad with a slow filter sweep that opens up", allOf ({holds (0.5), swingsAtLeast (1.3)})},
        {"growling bass with a fast wobble on the cutoff", allOf ({bass(), swingsAtLeast (1.5)})},
        {"punchy house chord stab", stab()},
        {"spacious wide pluck for a chill track", allOf ({pluck(), sideOverMidAtLeast (-10.0)})},
        {"string pad with no fade-in, it should start immediately", allOf ({comesInWithin (0.05), holds (0.5)})},
        {"pluck with a ping pong echo", allOf ({pluck(), echoes()})},
    };

    const auto tally = hearCreateRows (rows);
    EXPECT_TRUE (tally.heard >= 18 && tally.none == 0) << tally.summary << tally.text;
}

TEST_P (UnseenPromptsThirdProbeTest, TransformEditsAreHeardInEveryCandidate)
{
    const std::vector<TransformRow> rows{
        {"Funk Clav", "can you spread it across the stereo field", widerWithTheOnsetKept()},
        {"Golden Choir", "make the pad fatter and wider", widerWithTheOnsetKept()},
        {"Velvet Pad", "i want the attack to kick in right away", speaksAtOnce()},
        {"Analog Strings", "make it snappier", speaksSooner()},
        {"Vintage Mono", "give the filter a slow sweep", sweeps()},
        {"Funk Clav", "add a little room sound", addsASmallRoom()},
        {"Marimba", "give it a medium room", addsAMediumRoom()},
        {"Harp Strings", "add a long, huge reverb tail", bigSpaceOver (3.0)},
        {"Crystal Keys", "make it a bit drier", reverbMoves (-30.0, -3.0)},
        {"Hi-Tech Lead", "give it some slow vibrato", vibratoHeard()},
        {"", "open it up, more sparkle", centroidTo (1.08)},
        {"Tine Piano", "roll off the highs, it's too harsh", centroidTo (0.92)},
        {"Glass Pluck", "throw some delay on it", addsEchoes()},
        {"Trance Saw Lead", "notes hang on too long after i let go, tighten that up", releasesSooner()},
        {"Acid Line", "it needs more bite", moreBite()},
    };

    const auto tally = hearTransformRows (rows);
    EXPECT_GE (tally.heard, 14) << tally.summary << tally.text;
}
} // namespace
