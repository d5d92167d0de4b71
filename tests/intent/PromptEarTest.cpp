#include "intent/CreateSlotMeasures.h"
#include "intent/EarMeasures.h"
#include "intent/PanelGenerationRig.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// The ear test of prompt-to-patch: prompts as musicians type them (synonyms, comparatives, the
// word inside a longer prompt), each candidate seeded and previewed as the panel does and heard
// holding A3 for 1.5 s, and a measured criterion per class of words. At least three of a
// Create's four candidates, and every candidate of a Transform, must meet the words.
namespace
{
using namespace orlune;
using test::dB;
using test::Heard;
using test::reverbRt60;
using test::Verdict;

// The ear tests' fixture: the rig, from each of the app's starts.
using PromptEarTest = test::PanelGenerationRig;

// The held note's spectral centroid at `share` of `before` or beyond it (above for a share
// over 1, under for one below).
Verdict centroidMovedTo (double before, double share)
{
    const auto centroid = test::listen (PromptEarTest::processor()).centroidHz;
    return {share >= 1.0 ? centroid >= share * before : centroid <= share * before,
            "centroid " + juce::String (before, 0) + " -> " + juce::String (centroid, 0) + " Hz"};
}

// ------------------------------------------------------------------------------------------
// Reverb: the reverb alone (amp release 50 ms) at most 20 dB under the held note 0.2 .. 1.2 s
// after the note-off, and with the sound's own release a tail 0.5 .. 1.5 s after the note-off
// 3 dB or more over the same candidate's with its reverb's mix at 0.
using ReverbEarTest = PromptEarTest;
ORLUNE_FROM_EVERY_APP_START (ReverbEarTest);

Verdict reverbHeard (const intent::OrluneCandidate&)
{
    const auto alone = PromptEarTest::reverbAloneDb();
    const auto tail = PromptEarTest::reverbTailOverDryDb();
    return Verdict{alone >= -20.0 && tail >= 3.0, "reverb alone " + dB (alone) + ", tail " + dB (tail) + " over the dry's"};
}

TEST_P (ReverbEarTest, ACreatedReverbIsHeard)
{
    expectCreates ({"pad with big hall reverb", "warm analog pad with big hall reverb", "lead with reverb",
                    "cathedral choir pad", "dreamy keys with lots of reverb", "plate reverb on a soft pad",
                    "ambient reverb pad", "bass with a bit of reverb", "huge hall strings",
                    "a warm organ in a concert hall", "spacey pluck soaked in reverb", "cinematic brass with reverb",
                    "a wet lead, lots of hall", "strings in a big church",
                    "pluck with a long reverb tail"},
                   "a reverb heard after the note: alone within 20 dB of the held note, and a tail 3 dB over the dry's",
                   reverbHeard);
}

// What one candidate's reverb is, heard: its engine and size on the rack, the reverb alone
// (release 50 ms, delays silent) against the held note, and how long that takes to fall 40 dB.
struct ReverbHeard
{
    int engine = -1;
    float size = 0.0f;
    double aloneDb = -300.0, fallSeconds = 0.0, rt60 = 0.0;
};

std::vector<ReverbHeard> reverbsOf (const char* prompt)
{
    std::vector<ReverbHeard> heard;
    const auto result = PromptEarTest::generate (prompt, false);
    for (const auto& candidate : result.candidates)
    {
        PromptEarTest::preview (candidate, false);
        ReverbHeard one;
        if (PromptEarTest::playedLane ("Reverb") >= 0)
        {
            one.engine = (int)std::lround (PromptEarTest::live (PromptEarTest::rackParam ("Reverb", "REVERB_ALGORITHM")));
            one.size = PromptEarTest::live (PromptEarTest::rackParam ("Reverb", "REVERB_SIZE"));
            const auto alone = PromptEarTest::reverbAlone();
            one.aloneDb = alone.tailOverHeldDb (0.2, 1.2);
            one.fallSeconds = alone.secondsToFallAfterNoteOff (-40.0);
            one.rt60 = reverbRt60 (alone);
        }
        heard.push_back (one);
    }
    PromptEarTest::backToStart();
    return heard;
}

double meanAloneDb (const std::vector<ReverbHeard>& heard)
{
    double sum = 0.0;
    for (const auto& one : heard)
        sum += one.aloneDb;
    return heard.empty() ? -300.0 : sum / (double)heard.size();
}

juce::String describe (const std::vector<ReverbHeard>& heard)
{
    juce::String text;
    for (const auto& one : heard)
        text << " [engine " << one.engine << ", size " << juce::String (one.size, 2) << ", alone " << dB (one.aloneDb)
             << ", 40 dB down " << juce::String (one.fallSeconds, 2) << " s, 60 dB time "
             << juce::String (one.rt60, 2) << " s]";
    return text;
}

// Each reverb engine the words choose plays its wet as loud as the Legacy engine plays the
// same space for the same words without the engine's: the mean reverb alone of the four
// candidates within 5 dB of the twin prompt's, every candidate on the engine, and each heard
// (alone within 20 dB of the held note, a tail 3 dB over the dry's).
TEST_P (ReverbEarTest, EveryEngineIsHeardAtItsSpacesLevel)
{
    struct Row
    {
        const char* prompt;
        const char* legacyTwin;
        int engine;
    };
    const Row rows[] = {
        {"big hall shimmer pad", "big hall pad", 2},
        {"shimmer pad in a cathedral", "pad in a cathedral", 2},
        {"keys with a shimmering plate", "keys with a plate reverb", 2},
        {"prism reverb pad", "reverb pad", 2},
        {"event horizon hall on a pad", "hall on a pad", 1},
        {"strings with an event horizon reverb", "strings with reverb", 1},
        {"singularity reverb pad", "reverb pad", 3},
        {"black hole reverb drone", "reverb drone", 3},
    };
    for (const auto& row : rows)
    {
        const auto engine = reverbsOf (row.prompt);
        const auto legacy = reverbsOf (row.legacyTwin);
        ASSERT_EQ (engine.size(), 4u) << row.prompt;
        for (const auto& one : engine)
            EXPECT_EQ (one.engine, row.engine) << row.prompt << ":" << describe (engine);
        EXPECT_NEAR (meanAloneDb (engine), meanAloneDb (legacy), 5.0)
            << "\"" << row.prompt << "\" against \"" << row.legacyTwin << "\":" << describe (engine) << " against"
            << describe (legacy);
    }
    expectCreates ({"big hall shimmer pad", "shimmer pad in a cathedral", "keys with a shimmering plate",
                    "prism reverb pad", "event horizon hall on a pad", "strings with an event horizon reverb",
                    "singularity reverb pad", "black hole reverb drone"},
                   "a reverb heard after the note: alone within 20 dB of the held note, and a tail 3 dB over the dry's",
                   reverbHeard);
}

// Drenched, soaked, swimming in reverb: a reverb louder than the same words give without the
// drench (the set's mean reverb alone; a ringing sound's held level is much its reverb's, so
// the measure rises slowly), and heard (alone within 20 dB of the held note, a tail 3 dB over
// the dry's); "drenched" or "soaked" alone ask for a reverb.
TEST_P (ReverbEarTest, ADrenchedSoundPlaysItsReverbLouder)
{
    const std::pair<const char*, const char*> rows[] = {
        {"reverb-drenched glassy bells", "glassy bells with reverb"},
        {"a bell drenched in reverb", "a bell with reverb"},
        {"pad swimming in reverb", "pad with reverb"},
        {"keys with lots of reverb", "keys with reverb"},
        {"very wet pluck with a big hall", "pluck with a big hall"},
    };
    for (const auto& [drenched, plain] : rows)
    {
        const auto wet = reverbsOf (drenched);
        const auto dry = reverbsOf (plain);
        ASSERT_EQ (wet.size(), dry.size()) << drenched;
        EXPECT_GE (meanAloneDb (wet), meanAloneDb (dry) + 0.5)
            << "\"" << drenched << "\" against \"" << plain << "\":" << describe (wet) << " against" << describe (dry);
    }
    expectCreates ({"reverb-drenched glassy bells", "a bell drenched in reverb", "soaked pluck", "a drenched pad",
                    "keys swimming in reverb", "lead with tons of reverb"},
                   "a reverb heard after the note: alone within 20 dB of the held note, and a tail 3 dB over the dry's",
                   reverbHeard);
}

// The spaces of the reverb engines are reverbs, named or not: "event horizon pad" plays its
// engine's reverb, heard.
TEST_P (ReverbEarTest, AReverbEnginesSpaceAsksForItsReverb)
{
    const std::pair<const char*, int> rows[] = {
        {"event horizon pad", 1}, {"singularity drone", 3}, {"black hole pad", 3}, {"strings in a cosmic wash", 1}};
    for (const auto& [prompt, engine] : rows)
        for (const auto& one : reverbsOf (prompt))
            EXPECT_EQ (one.engine, engine) << prompt;
    expectCreates ({"event horizon pad", "singularity drone", "black hole pad", "strings in a cosmic wash"},
                   "a reverb heard after the note: alone within 20 dB of the held note, and a tail 3 dB over the dry's",
                   reverbHeard);
}

// A hall keeps its hall when "shimmer" or "prism" joins the words: the same size or larger
// and a tail as long, slot by slot, at the hall's level.
TEST_P (ReverbEarTest, AHallKeepsItsHallWhenShimmerJoinsIt)
{
    for (const auto& [shimmer, hall] :
         {std::pair{"big hall shimmer pad", "big hall pad"}, std::pair{"pad in a concert hall with shimmer", "pad in a concert hall"},
          std::pair{"huge hall strings with a prism shimmer", "huge hall strings"}})
    {
        const auto shimmering = reverbsOf (shimmer);
        const auto plain = reverbsOf (hall);
        ASSERT_EQ (shimmering.size(), plain.size()) << shimmer;
        for (size_t slot = 0; slot < plain.size(); ++slot)
        {
            EXPECT_GE (shimmering[slot].size, plain[slot].size - 0.005f) << shimmer << ", candidate " << slot + 1;
            EXPECT_GE (shimmering[slot].fallSeconds, 0.9 * plain[slot].fallSeconds)
                << shimmer << ", candidate " << slot + 1 << ":" << describe (shimmering) << " against" << describe (plain);
        }
        EXPECT_NEAR (meanAloneDb (shimmering), meanAloneDb (plain), 5.0)
            << shimmer << ":" << describe (shimmering) << " against" << describe (plain);
    }
}

// The room alone right after the note, against the held note.
Verdict roomHeardRightAfterTheNote (const intent::OrluneCandidate&)
{
    const auto alone = PromptEarTest::reverbAlone().tailOverHeldDb (0.05, 0.3);
    return Verdict{alone >= -25.0, "room alone 0.05-0.3 s after the note-off " + dB (alone)};
}

// A room is short and quiet by design: its reflections are heard right after the note, not a
// second later.
TEST_P (ReverbEarTest, ACreatedRoomIsHeardRightAfterTheNote)
{
    expectCreates ({"piano in a small room", "keys with room reverb", "guitar pluck with a little room ambience",
                    "roomy piano", "keys in a room"},
                   "a short room heard right after the note, within 25 dB of the held note", roomHeardRightAfterTheNote);
}

double meanFallSeconds (const std::vector<ReverbHeard>& heard)
{
    double sum = 0.0;
    for (const auto& one : heard)
        sum += one.fallSeconds;
    return heard.empty() ? 0.0 : sum / (double)heard.size();
}

// A room of every size is a room, whatever words size it ("a tiny room", "a bit of room", "a
// medium sized room"): heard right after the note; and the larger the word, the longer the
// room rings (the candidates' mean time for the room alone to fall 40 dB under the held note,
// each size 10 % longer than the size before it).
TEST_P (ReverbEarTest, ARoomOfEverySizeIsHeardAtItsSize)
{
    expectCreates ({"short bouncy pluck with a tiny room", "pluck in a tiny room", "short pluck with a bit of room",
                    "keys in a little room", "marimba in a medium sized room", "piano in a big room",
                    "bells in a huge room", "a lead with a touch of room", "guitar pluck in a tiny little room",
                    "an organ in a large room"},
                   "a room heard right after the note, within 25 dB of the held note", roomHeardRightAfterTheNote);

    double smaller = 0.0;
    const char* smallerPrompt = "";
    std::vector<ReverbHeard> smallerRooms;
    for (const auto* prompt : {"pluck in a tiny room", "pluck in a small room", "pluck in a medium room",
                               "pluck in a big room", "pluck in a huge room"})
    {
        const auto rooms = reverbsOf (prompt);
        const auto fall = meanFallSeconds (rooms);
        EXPECT_GE (fall, 1.1 * smaller) << "\"" << prompt << "\" rings no longer than \"" << smallerPrompt << "\":"
                                         << describe (rooms) << " against" << describe (smallerRooms);
        smaller = fall;
        smallerPrompt = prompt;
        smallerRooms = rooms;
    }
}

// Size words size every space, not a room alone: a big, large, huge or vast hall, church,
// chamber or arena rings 2 s or more to fall 60 dB (a plain hall rings 1.6 to 1.9 s) and stays
// within 20 dB of the held note, on three of four candidates; and from a small hall to a hall
// to a huge one each rings 10 % longer than the one before it (the candidates' mean).
TEST_P (ReverbEarTest, AHallOrAChurchOfEverySizeIsHeardAtItsSize)
{
    for (const auto* prompt : {"strings in a huge concert hall", "piano in a large hall", "soft pad in a big hall",
                               "a choir in a large church", "brass stabs in a big arena", "organ in a vast chamber",
                               "cello in a huge empty hall"})
    {
        const auto heard = reverbsOf (prompt);
        ASSERT_EQ (heard.size(), 4u) << prompt;
        const auto big = std::count_if (heard.begin(), heard.end(), [] (const ReverbHeard& one)
                                        { return one.rt60 >= 2.0 && one.aloneDb >= -20.0; });
        EXPECT_GE (big, 3) << "\"" << prompt << "\" should ring 2 s or more to fall 60 dB, within 20 dB of the held note:"
                           << describe (heard);
    }

    double shorter = 0.0;
    const char* shorterPrompt = "";
    std::vector<ReverbHeard> shorterSpaces;
    for (const auto* prompt : {"keys in a small hall", "keys in a hall", "keys in a huge hall"})
    {
        const auto heard = reverbsOf (prompt);
        double rt60 = 0.0;
        for (const auto& one : heard)
            rt60 += one.rt60 / (double)std::max<size_t> (heard.size(), 1);
        EXPECT_GE (rt60, 1.1 * shorter) << "\"" << prompt << "\" rings no longer than \"" << shorterPrompt << "\":"
                                        << describe (heard) << " against" << describe (shorterSpaces);
        shorter = rt60;
        shorterPrompt = prompt;
        shorterSpaces = heard;
    }
}

// A room a Transform adds to a sound that has none (the start's rack without its Reverb) is
// heard right after the note, and rings as long as its size word says: a tiny room falls 40 dB
// sooner than a huge one on every candidate.
TEST_P (ReverbEarTest, ARoomATransformAddsHasItsSize)
{
    removeRackModules ("Reverb");
    const auto base = baseWith ({});
    expectTransforms (base,
                      {"add a tiny room", "put it in a small room", "give it a bit of room", "put it in a huge room",
                       "a little room please", "could it have a medium sized room"},
                      "a room heard right after the note, within 25 dB of the held note", roomHeardRightAfterTheNote);
    const auto fallsOf = [&] (const char* prompt)
    {
        std::vector<double> falls;
        previewEachTransform (base, prompt,
                              [&] (int, const intent::OrluneCandidate&)
                              { falls.push_back (reverbAlone().secondsToFallAfterNoteOff (-40.0)); });
        return falls;
    };
    const auto tiny = fallsOf ("add a tiny room");
    const auto huge = fallsOf ("add a huge room");
    ASSERT_EQ (tiny.size(), huge.size());
    for (size_t slot = 0; slot < tiny.size(); ++slot)
        EXPECT_GE (huge[slot], 1.3 * tiny[slot]) << "candidate " << slot + 1 << ": a huge room falls 40 dB in "
                                                 << huge[slot] << " s, a tiny one in " << tiny[slot] << " s";
}

// More reverb on a sound that has none (the start's rack without its Reverb): the preview
// inserts a Reverb, which is heard over the sound's own release.
TEST_P (ReverbEarTest, AReverbATransformAddsIsHeard)
{
    removeRackModules ("Reverb");
    const auto base = baseWith ({});
    expectTransforms (base,
                      {"more reverb", "add reverb", "add some hall reverb", "make it wetter", "put it in a big hall",
                       "give it a lot more reverb", "could use some reverb", "reverb please, a big one",
                       "add a long reverb", "a long hall reverb please", "give it a long echo and reverb"},
                      "a reverb heard after the note: alone within 20 dB of the held note, and a tail 3 dB over the dry's",
                      reverbHeard);
}

// Over a Legacy Reverb the sound already plays, a Transform keeps the engine, and more or less
// reverb moves the reverb's share of the sound (alone, against the held note) by 3 dB or more
// the right way; less leaves a reverb, not a dry sound.
TEST_P (ReverbEarTest, MoreOrLessReverbMovesTheShareOfALegacyReverb)
{
    struct Base
    {
        const char* name;
        std::map<juce::String, float> values;
    };
    const Base bases[]{{"a pad with a 1.6 s release and the Reverb at 0.35",
                        {{"AMP_MODE_SWITCH", 0.0f}, {"ATTACK", 0.3f}, {"RELEASE", 1.6f}, {"REVERB_MIX", 0.35f}}},
                       {"the start's sound with the Reverb at 0.45", {{"REVERB_MIX", 0.45f}}}};
    for (const auto& b : bases)
    {
        backToStart();
        ensureRackModule ("Reverb");
        const auto algorithm = rackParam ("Reverb", "REVERB_ALGORITHM");
        setLive (algorithm, 0.0f);
        const auto base = baseWith (b.values);
        ASSERT_EQ (live (algorithm), 0.0f) << "the rack's Reverb plays Legacy";
        const auto before = reverbAloneDb();
        ASSERT_GT (before, -40.0) << b.name;

        expectTransforms (base,
                          {"more reverb", "a lot more reverb", "make it wetter", "increase the reverb", "roomier",
                           "more ambience", "make it a bit more roomy"},
                          "more of the reverb, on the engine it had",
                          [&] (const intent::OrluneCandidate&)
                          {
                              const auto change = reverbAloneDb() - before;
                              return Verdict{change >= 3.0 && live (algorithm) == 0.0f,
                                             juce::String (b.name) + ": the reverb's share moved " + dB (change) +
                                                 ", engine " + juce::String (live (algorithm))};
                          });
        expectTransforms (base,
                          {"less reverb", "reduce the reverb", "not so much reverb", "a bit less reverb", "less room",
                           "too much reverb", "the reverb is way too loud", "turn the reverb down a bit",
                           "less ambience please"},
                          "less of the reverb, still there, on the engine it had",
                          [&] (const intent::OrluneCandidate&)
                          {
                              const auto change = reverbAloneDb() - before;
                              return Verdict{change <= -3.0 && change >= -30.0 && live (algorithm) == 0.0f,
                                             juce::String (b.name) + ": the reverb's share moved " + dB (change) +
                                                 ", engine " + juce::String (live (algorithm))};
                          });
    }
}

// ------------------------------------------------------------------------------------------
// Envelope: time to 90 % of the peak, level at 1.0 and 1.4 s against the peak, time to fall
// 40 dB after the note-off; a held note 0.9 .. 1.5 s within 2 dB of what SUSTAIN gives.
using EnvelopeEarTest = PromptEarTest;
ORLUNE_FROM_EVERY_APP_START (EnvelopeEarTest);

juce::String envelopeOf (const Heard& h)
{
    return "90 % at " + juce::String (h.secondsToReach (0.9) * 1000.0, 0) + " ms, at 1 s " +
           juce::String (h.relative (1.0), 2) + ", at 1.4 s " + juce::String (h.relative (1.4), 2) + ", -40 dB " +
           juce::String (h.secondsToFallAfterNoteOff (-40.0), 2) + " s after the note-off";
}

TEST_P (EnvelopeEarTest, PluckWordsGiveEveryCandidateAPluck)
{
    expectCreates ({"plucky bass", "short plucky synth", "short percussive stab", "staccato organ", "percussive keys",
                    "plucked lead", "a plucky pad", "pizzicato strings", "snappy plucked chords", "blippy pluck"},
                   "plucked: at its peak within 20 ms, under 30 % of it by 1 s and by 1.4 s",
                   [] (const intent::OrluneCandidate&)
                   {
                       const auto h = test::listen (processor());
                       return Verdict{h.secondsToReach (0.9) <= 0.020 && h.relative (1.0) < 0.3 && h.relative (1.4) < 0.3,
                                      envelopeOf (h)};
                   });
}

// Averaged over four notes, whose detuned voices beat differently, as a listener playing the
// sound a few times hears it.
Verdict heldAtItsSustain (const intent::OrluneCandidate& candidate)
{
    const auto h = test::listen (PromptEarTest::processor(), 4);
    const auto sustain = test::candidateValue (candidate, "SUSTAIN");
    const auto off = 20.0 * std::log10 (h.meanRelative (0.9, 1.5) / std::max (sustain, 1.0e-3f));
    return Verdict{std::abs (off) <= 2.0, "SUSTAIN " + juce::String (sustain, 2) + ", held at " +
                                              juce::String (h.meanRelative (0.9, 1.5), 2) + " of the peak (" + dB (off) +
                                              "); " + envelopeOf (h)};
}

TEST_P (EnvelopeEarTest, ASustainedSoundHoldsAtItsSustain)
{
    expectCreates ({"lush wide strings", "supersaw lead", "string ensemble", "church organ",
                    "warm sustained synth strings", "soft choir", "thick detuned lead"},
                   "held from 0.9 to 1.5 s within 2 dB of the level its SUSTAIN gives", heldAtItsSustain);
}

TEST_P (EnvelopeEarTest, AMellowOrganHoldsAtItsSustain)
{
    expectCreates ({"mellow organ"}, "held from 0.9 to 1.5 s within 2 dB of the level its SUSTAIN gives",
                   heldAtItsSustain);
}

TEST_P (EnvelopeEarTest, SlowAndLongWordsShapeEveryCandidate)
{
    expectCreates ({"pad with slow attack", "strings that swell in slowly", "soft pad that fades in"},
                   "swelling in: 90 % of the peak after 200 ms or more",
                   [] (const intent::OrluneCandidate&)
                   {
                       const auto h = test::listen (processor());
                       return Verdict{h.secondsToReach (0.9) >= 0.2, envelopeOf (h)};
                   });
    // Strings whose recipe swells in: the attack words speak at once. Averaged over four notes:
    // a detuned stack's random start phases make one note's level wander by a few dB for a
    // second, whatever the envelope does.
    expectCreates ({"strings with a fast attack", "strings with a quick attack", "strings with an instant attack"},
                   "speaking at once: 90 % of the peak within 60 ms",
                   [] (const intent::OrluneCandidate&)
                   {
                       const auto h = test::listen (processor(), 4);
                       return Verdict{h.secondsToReach (0.9) <= 0.06, envelopeOf (h)};
                   });
    expectCreates ({"keys with a long release", "bell with long tail", "pad with long release",
                    "pluck with a longer release", "piano with a slower release"},
                   "ringing on: 40 dB under the held note no sooner than 1 s after the note-off",
                   [] (const intent::OrluneCandidate&)
                   {
                       const auto h = listenWith (silenced ({"Reverb", "Delay"}));
                       return Verdict{h.secondsToFallAfterNoteOff (-40.0) >= 1.0, envelopeOf (h)};
                   });
    expectCreates ({"keys with a short release", "organ with a fast release", "a pad with a quick release",
                    "strings with a shorter release"},
                   "stopping: 40 dB under the held note within 0.25 s of the note-off",
                   [] (const intent::OrluneCandidate&)
                   {
                       const auto h = listenWith (silenced ({"Reverb", "Delay"}));
                       return Verdict{h.secondsToFallAfterNoteOff (-40.0) <= 0.25, envelopeOf (h)};
                   });
}

// Release and tail words over the default sound with a 0.8 s release (about 0.75 s to fall
// 40 dB): comparatives, "too", verbs and the word inside a longer prompt.
TEST_P (EnvelopeEarTest, ReleaseWordsMoveTheTailTheWayTheySay)
{

    const auto base = baseWith ({{"AMP_MODE_SWITCH", 0.0f}, {"OSC2_FINE", 0.0f}, {"DECAY", 1.0f}, {"SUSTAIN", 0.85f},
                                 {"RELEASE", 0.8f}});
    const auto before = test::listen (processor()).secondsToFallAfterNoteOff (-40.0);
    ASSERT_GT (before, 0.6);
    expectTransforms (base,
                      {"faster release", "shorter release", "the release is too long", "make the release a bit shorter",
                       "shorten the tail", "a quicker release please", "shorter tails", "the tail is way too long"},
                      "a shorter tail: 40 dB down in at most 0.75 of the time it took",
                      [&] (const intent::OrluneCandidate&)
                      {
                          const auto h = test::listen (processor());
                          return Verdict{h.secondsToFallAfterNoteOff (-40.0) <= 0.75 * before, envelopeOf (h)};
                      });
    expectTransforms (base,
                      {"longer release", "longer tail", "slower release", "the tail is too short", "let it ring out",
                       "can you give it a longer tail", "lengthen the release"},
                      "a longer tail: 40 dB down after 1.4 times the time it took or more",
                      [&] (const intent::OrluneCandidate&)
                      {
                          const auto h = test::listen (processor());
                          return Verdict{h.secondsToFallAfterNoteOff (-40.0) >= 1.4 * before, envelopeOf (h)};
                      });
}

// Attack words on a swell of about 0.8 s and on a sound that speaks at once, both on the
// processor's default sound with its amplitude envelope (not its MSEG) and one oscillator
// voice, so that the level follows the envelope.
TEST_P (EnvelopeEarTest, AttackWordsMoveTheAttackTheWayTheySay)
{
    const std::map<juce::String, float> clean{{"AMP_MODE_SWITCH", 0.0f}, {"OSC2_FINE", 0.0f}, {"DECAY", 1.0f},
                                              {"SUSTAIN", 0.85f}, {"RELEASE", 0.8f}};
    auto swellValues = clean;
    swellValues["ATTACK"] = 0.79f;
    const auto swell = baseWith (swellValues);
    const auto swellTime = test::listen (processor()).secondsToReach (0.9);
    ASSERT_GT (swellTime, 0.6);
    expectTransforms (swell,
                      {"faster attack", "snappier attack", "more attack", "make the attack quicker",
                       "sharper attack please", "speed up the attack", "shorter attack"},
                      "a faster attack: 90 % of the peak in at most 0.6 of the time the swell took",
                      [&] (const intent::OrluneCandidate&)
                      {
                          const auto h = test::listen (processor());
                          return Verdict{h.secondsToReach (0.9) <= 0.6 * swellTime, envelopeOf (h)};
                      });
    expectTransforms (swell, {"slower attack", "even softer attack", "make the attack longer"},
                      "a slower attack: 90 % of the peak after 1.3 times the time the swell took or more",
                      [&] (const intent::OrluneCandidate&)
                      {
                          const auto h = test::listen (processor());
                          return Verdict{h.secondsToReach (0.9) >= 1.3 * swellTime, envelopeOf (h)};
                      });

    auto fastValues = clean;
    fastValues["ATTACK"] = 0.005f;
    const auto fast = baseWith (fastValues);
    const auto fastTime = test::listen (processor()).secondsToReach (0.9);
    expectTransforms (fast,
                      {"slower attack", "softer attack", "longer attack", "make the attack a bit slower",
                       "slow down the attack", "less attack", "gentler attack"},
                      "a slower attack: 90 % of the peak 60 ms later or more",
                      [&] (const intent::OrluneCandidate&)
                      {
                          const auto h = test::listen (processor());
                          return Verdict{h.secondsToReach (0.9) >= fastTime + 0.06, envelopeOf (h)};
                      });
}

// ------------------------------------------------------------------------------------------
// Width: side against mid energy of the held note.
using WidthEarTest = PromptEarTest;
ORLUNE_FROM_EVERY_APP_START (WidthEarTest);

TEST_P (WidthEarTest, NarrowerAndWiderMoveWhatMakesTheSoundWide)
{
    struct Base
    {
        const char* name;
        std::map<juce::String, float> values;
        bool chorus;
    };
    const Base bases[]{{"wide by its chorus", {{"CHORUS_MIX", 0.5f}, {"OSC1_UNISON_VOICES", 1.0f}}, true},
                       {"wide by its unison", {{"OSC1_UNISON_VOICES", 5.0f}, {"OSC1_UNISON_SPREAD", 0.6f}}, false}};
    for (const auto& b : bases)
    {
        backToStart();
        if (b.chorus)
            ensureRackModule ("Chorus");
        const auto base = baseWith (b.values);
        const auto before = test::listen (processor()).sideOverMidDb();
        expectTransforms (base,
                          {"narrower", "make it narrower", "less wide", "narrow the stereo image",
                           "a bit narrower please", "less stereo width", "more mono", "less stereo",
                           "make it closer to mono"},
                          "narrower: side against mid 2 dB lower or more",
                          [&] (const intent::OrluneCandidate&)
                          {
                              const auto change = test::listen (processor()).sideOverMidDb() - before;
                              return Verdict{change <= -2.0, juce::String (b.name) + ": side/mid moved " + dB (change)};
                          });
        expectTransforms (base,
                          {"wider", "make it wider", "more stereo width", "widen it", "much wider", "spread it wider",
                           "more stereo", "broader"},
                          "wider: side against mid 1 dB higher or more",
                          [&] (const intent::OrluneCandidate&)
                          {
                              const auto change = test::listen (processor()).sideOverMidDb() - before;
                              return Verdict{change >= 1.0, juce::String (b.name) + ": side/mid moved " + dB (change)};
                          });
    }
}

// ------------------------------------------------------------------------------------------
// Brightness, drive and "deep": the spectral centroid of the held note.
using SpectrumEarTest = PromptEarTest;
ORLUNE_FROM_EVERY_APP_START (SpectrumEarTest);

// On every candidate: the word names the sound, the variation only how.
TEST_P (SpectrumEarTest, DeepAndSubBassesStayLow)
{
    expectCreates ({"deep sub bass", "deep bass", "subby bass", "deep rumbling bass for trap", "a deep warm sub",
                    "sub bass"},
                   "low: a spectral centroid under 600 Hz on A3",
                   [] (const intent::OrluneCandidate&)
                   {
                       const auto h = test::listen (processor());
                       return Verdict{h.centroidHz < 600.0, "centroid " + juce::String (h.centroidHz, 0) + " Hz"};
                   },
                   4);
}

// A clean, pure or sine sub is its fundamental whatever genre it is for: a genre that wobbles
// ("dubstep") adds no wobble, drive or body to it, and it stays low and still; a clean bass
// of that genre is a still, dark bass.
TEST_P (SpectrumEarTest, CleanSubsStayCleanWhateverTheGenre)
{
    const auto lowAndStill = [] (double centroidUnder)
    {
        return [centroidUnder] (const intent::OrluneCandidate&)
        {
            const auto h = test::listen (processor());
            const auto swing = test::centroidSwing (h.audio);
            return Verdict{h.centroidHz < centroidUnder && swing < 1.7,
                           "centroid " + juce::String (h.centroidHz, 0) + " Hz, swing " + juce::String (swing, 2)};
        };
    };
    expectCreates ({"clean sub for dubstep", "pure sub bass for riddim", "a sine sub for a dubstep drop",
                    "clean sine bass for dubstep", "a pure clean sub for techno", "clean sub bass for dnb"},
                   "clean and low: a spectral centroid under 800 Hz, swinging by less than 1.7 times",
                   lowAndStill (800.0));
    expectCreates ({"clean bass for dubstep", "a pure bass for a dubstep tune", "clean dubstep bass"},
                   "a clean bass: a spectral centroid under 1500 Hz, swinging by less than 1.7 times",
                   lowAndStill (1500.0));
}

// Over the default sound with its filter at 900 Hz, where added harmonics are heard.
TEST_P (SpectrumEarTest, DistortionWordsAddHarmonics)
{
    const auto base = baseWith ({{"FILTER1_CUTOFF", 900.0f}});
    const auto before = test::listen (processor()).centroidHz;
    expectTransforms (base,
                      {"add distortion", "more distortion", "add some drive", "saturate it", "overdrive it",
                       "make it dirtier", "add some grit", "more saturation please"},
                      "driven: a spectral centroid 10 % higher or more",
                      [&] (const intent::OrluneCandidate&) { return centroidMovedTo (before, 1.1); });
}

TEST_P (SpectrumEarTest, BrighterAndDarkerMoveTheCentroid)
{
    const auto base = baseWith ({{"FILTER1_CUTOFF", 2500.0f}});
    const auto before = test::listen (processor()).centroidHz;
    expectTransforms (base,
                      {"brighter", "make it brighter", "more bright", "brighter and more open", "airier", "more treble",
                       "more sparkle", "less dull", "open the filter", "brightness up", "a bit more top end please"},
                      "brighter: a spectral centroid 8 % higher or more",
                      [&] (const intent::OrluneCandidate&) { return centroidMovedTo (before, 1.08); });
    expectTransforms (base,
                      {"darker", "make it darker", "less bright", "warmer and darker", "more muffled", "more mellow",
                       "too bright", "can you make it a bit less bright please", "tone down the brightness",
                       "brightness down", "less treble", "duller", "close the filter", "not bright",
                       "it is way too bright"},
                      "darker: a spectral centroid 8 % lower or more",
                      [&] (const intent::OrluneCandidate&) { return centroidMovedTo (before, 0.92); });
}

// A brightness word on a new sound: each candidate against the same slot of the plain prompt,
// whose variation is the same.
TEST_P (SpectrumEarTest, CreatedBrightnessWordsMoveEverySlotsCentroid)
{
    const auto centroidsOf = [] (const char* prompt) { return test::measureEachCreatedSlot (prompt, test::centroidOf); };
    const auto plain = centroidsOf ("pluck");
    ASSERT_EQ (plain.size(), 4u);
    for (const auto* prompt : {"bright pluck", "sparkly pluck", "a crisper pluck", "shiny pluck"})
    {
        const auto worded = centroidsOf (prompt);
        ASSERT_EQ (worded.size(), 4u) << prompt;
        int met = 0;
        juce::String lines;
        for (size_t slot = 0; slot < 4; ++slot)
        {
            met += worded[slot] >= 1.08 * plain[slot] ? 1 : 0;
            lines << "\n  candidate " << (int)slot + 1 << ": centroid " << juce::String (plain[slot], 0) << " -> "
                  << juce::String (worded[slot], 0) << " Hz";
        }
        EXPECT_GE (met, 3) << "\"" << prompt << "\" should be brighter than \"pluck\": 8 % or more" << lines;
    }
}

// ------------------------------------------------------------------------------------------
// Movement: the held note's spectral centroid or level moves.
using MovementEarTest = PromptEarTest;
ORLUNE_FROM_EVERY_APP_START (MovementEarTest);

// A wobble on every candidate, and a still bass does not pass for one: its detuned layers
// beat, which moves the centroid by up to about 1.45 times. The weakest wobble ("growly wobble
// lead", its third candidate) swings 1.79 to 2.30 times from one run to the next (its unison
// voices start at random phases), so the line lies at 1.7, between the two.
TEST_P (MovementEarTest, WobbleWordsMoveTheFilterOnEveryCandidate)
{
    const auto sweep = [] (bool wanted)
    {
        return [wanted] (const intent::OrluneCandidate&)
        {
            const auto swing = test::centroidSwing (test::listen (processor()).audio);
            return Verdict{(swing >= 1.7) == wanted, "centroid swing " + juce::String (swing, 2)};
        };
    };
    expectCreates ({"wobble bass", "wobbly dubstep bass", "wub wub bass", "a wobbling bass", "dubstep wobble",
                    "growly wobble lead", "bass that wobbles", "clean wobble bass", "a dubstep wobble sub"},
                   "moving: the spectral centroid swinging by 1.7 times or more", sweep (true), 4);
    expectCreates ({"a clean static bass", "plain bass"}, "still: the centroid swinging by less than 1.7 times",
                   sweep (false));
}

// A filter sweep asked of a new sound moves its filter on every candidate: the held note's
// centroid swings by 1.3 times or more on three of four, whatever the slot's own motion (a plain
// pad's stack and chorus swing it by 1.2 to 1.3 times), and it still holds.
TEST_P (MovementEarTest, FilterSweepWordsMoveTheFilterOfANewSound)
{
    expectCreates ({"pad with a slow filter sweep", "a sweeping synth pad", "strings with a moving filter",
                    "lush pad with lots of filter movement", "sweepy analog pad", "warm pad, sweep the filter slowly",
                    "an evolving pad with a sweeping filter"},
                   "a sweep: the centroid swinging by 1.3 times or more, held at half the peak",
                   [] (const intent::OrluneCandidate&)
                   {
                       const auto h = test::listen (processor());
                       const auto swing = test::centroidSwing (h.audio);
                       const auto held = h.meanRelative (0.9, 1.5);
                       return Verdict{swing >= 1.3 && held >= 0.5,
                                      "centroid swing " + juce::String (swing, 2) + ", held " + juce::String (held, 2)};
                   });
}

// Over the default sound with its filter at 2.5 kHz, where a sweep of the cutoff is heard,
// whatever the oscillators are.
TEST_P (MovementEarTest, MovementWordsMoveATransformedSound)
{
    const auto base = baseWith ({{"FILTER1_CUTOFF", 2500.0f}});
    const auto before = test::centroidSwing (test::listen (processor()).audio);
    expectTransforms (base,
                      {"more movement", "add some movement", "make it more animated", "more motion", "more wobble",
                       "can it move a bit more, more modulation"},
                      "moving: the centroid swinging 1.5 times as far as before or more",
                      [&] (const intent::OrluneCandidate&)
                      {
                          const auto swing = test::centroidSwing (test::listen (processor()).audio);
                          return Verdict{swing >= 1.5 * before, "centroid swing " + juce::String (before, 2) + " -> " +
                                                                    juce::String (swing, 2)};
                      });
}
} // namespace
