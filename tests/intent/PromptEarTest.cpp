#include "intent/PanelGenerationRig.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

// The ear test of prompt-to-patch: prompts as musicians type them (synonyms, comparatives, the
// word inside a longer prompt), each candidate seeded and previewed as the panel does and heard
// holding A3 for 1.5 s, and a measured criterion per class of words. At least three of a
// Create's four candidates, and every candidate of a Transform, must meet the words.
namespace
{
using namespace orlune;
using test::decibels;
using test::Heard;

// Lane parameters of the classic rack a new sound plays, and that a Transform projects into.
constexpr const char* kReverbMix = "zuzorudiv_3_reverb_mix";
constexpr const char* kReverbAlgorithm = "zuzorudiv_3_reverb_algorithm";
constexpr const char* kDelayMix = "zuzorudiv_2_delay_mix";
constexpr const char* kChorusMix = "zuzorudiv_4_chorus_mix";

// What a candidate was heard as, one line of a failure message.
struct Verdict
{
    bool met = false;
    juce::String heard;
};

class PromptEarTest : public test::PanelGenerationRig
{
protected:
    using Judge = std::function<Verdict (const intent::OrluneCandidate&)>;

    // A Create of each prompt, every candidate previewed whole and judged while it plays; at
    // least `minimum` (three) of four must meet the words.
    void expectCreates (std::initializer_list<const char*> prompts, const char* words, const Judge& judge,
                        int minimum = 3)
    {
        for (const auto* prompt : prompts)
        {
            const auto result = generate (prompt, false);
            ASSERT_EQ (result.candidates.size(), 4) << prompt << ": " << result.userMessage;
            int met = 0;
            juce::String lines;
            for (int slot = 0; slot < result.candidates.size(); ++slot)
            {
                const auto& candidate = result.candidates.getReference (slot);
                ASSERT_TRUE (preview (candidate, false));
                const auto verdict = judge (candidate);
                met += verdict.met ? 1 : 0;
                lines << "\n  candidate " << slot + 1 << (verdict.met ? " meets: " : " misses: ") << verdict.heard;
            }
            EXPECT_GE (met, minimum) << "\"" << prompt << "\" should be " << words << lines;
            printWhenAsked (prompt, lines);
            backToDefaultSound();
        }
    }

    // A Transform of `base` for each prompt; every candidate must meet the words.
    void expectTransforms (const juce::ValueTree& base, std::initializer_list<const char*> prompts, const char* words,
                           const Judge& judge)
    {
        for (const auto* prompt : prompts)
        {
            juce::String lines;
            int missed = 0;
            previewEachTransform (base, prompt,
                                  [&] (int slot, const intent::OrluneCandidate& candidate)
                                  {
                                      const auto verdict = judge (candidate);
                                      missed += verdict.met ? 0 : 1;
                                      lines << "\n  candidate " << slot + 1 << (verdict.met ? " meets: " : " misses: ")
                                            << verdict.heard;
                                  });
            EXPECT_EQ (missed, 0) << "\"" << prompt << "\" should be " << words << lines;
            printWhenAsked (prompt, lines);
        }
    }

    // ORLUNE_EAR_TEST_PRINT=1 prints what every candidate was heard as, met or not.
    static void printWhenAsked (const char* prompt, const juce::String& lines)
    {
        if (std::getenv ("ORLUNE_EAR_TEST_PRINT") != nullptr)
            std::printf ("\"%s\"%s\n", prompt, lines.toRawUTF8());
    }

    // Renders with some live values changed, then puts them back.
    static Heard listenWith (const std::map<juce::String, float>& changes, int notes = 1)
    {
        std::map<juce::String, float> before;
        for (const auto& [id, value] : changes)
        {
            before[id] = live (id);
            setLive (id, value);
        }
        auto heard = test::listen (processor(), notes);
        for (const auto& [id, value] : before)
            setLive (id, value);
        return heard;
    }

    // The reverb alone: the sound's own release cut to 50 ms and the delay silent, so that
    // after the note-off only the reverb plays. In dB against the held note, 0.2 .. 1.2 s
    // after the note-off.
    static double reverbAloneDb()
    {
        return listenWith ({{"AMP_MODE_SWITCH", 0.0f}, {"RELEASE", 0.05f}, {kDelayMix, 0.0f}}).tailOverHeldDb (0.2, 1.2);
    }

    // Makes the current live sound, with these changes, the base of a Transform.
    static juce::ValueTree baseWith (const std::map<juce::String, float>& values)
    {
        for (const auto& [id, value] : values)
            setLive (id, value);
        test::runMessageLoopFor (50);
        return processor().getValueTreeState().copyState();
    }
};

juce::String dB (double value)
{
    return juce::String (value, 1) + " dB";
}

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
// after the note-off, and with the sound's own release a tail, against the held note, above
// the same candidate's without its reverb.
using ReverbEarTest = PromptEarTest;

TEST_F (ReverbEarTest, ACreatedReverbIsHeard)
{
    expectCreates (
        {"pad with big hall reverb", "warm analog pad with big hall reverb", "lead with reverb", "cathedral choir pad",
         "dreamy keys with lots of reverb", "plate reverb on a soft pad", "ambient reverb pad",
         "bass with a bit of reverb", "huge hall strings", "a warm organ in a concert hall",
         "spacey pluck soaked in reverb", "cinematic brass with reverb"},
        "a reverb heard after the note: alone within 20 dB of the held note, and a tail above the dry sound's",
        [] (const intent::OrluneCandidate&)
        {
            const auto alone = reverbAloneDb();
            const auto wet = test::listen (processor()).tailOverHeldDb (0.5, 1.5);
            const auto dry = listenWith ({{kReverbMix, 0.0f}}).tailOverHeldDb (0.5, 1.5);
            return Verdict{alone >= -20.0 && wet >= dry + 0.5,
                           "reverb alone " + dB (alone) + ", tail " + dB (wet) + " against " + dB (dry) + " dry"};
        });
}

// A room is short and quiet by design: its reflections are heard right after the note, not a
// second later.
TEST_F (ReverbEarTest, ACreatedRoomIsHeardRightAfterTheNote)
{
    expectCreates ({"piano in a small room", "keys with room reverb", "guitar pluck with a little room ambience",
                    "roomy piano", "keys in a room"},
                   "a short room heard right after the note, within 25 dB of the held note",
                   [] (const intent::OrluneCandidate&)
                   {
                       const auto alone = listenWith ({{"AMP_MODE_SWITCH", 0.0f}, {"RELEASE", 0.05f}, {kDelayMix, 0.0f}})
                                              .tailOverHeldDb (0.05, 0.3);
                       return Verdict{alone >= -25.0, "room alone 0.05-0.3 s after the note-off " + dB (alone)};
                   });
}

// More reverb on a sound that has none: the preview inserts a Reverb, which is heard.
TEST_F (ReverbEarTest, AReverbATransformAddsIsHeard)
{
    const auto base = baseWith ({});
    expectTransforms (base,
                      {"more reverb", "add reverb", "add some hall reverb", "make it wetter", "put it in a big hall",
                       "give it a lot more reverb"},
                      "a reverb heard after the note, within 20 dB of the held note",
                      [] (const intent::OrluneCandidate&)
                      {
                          const auto alone = reverbAloneDb();
                          return Verdict{alone >= -20.0, "reverb alone " + dB (alone)};
                      });
}

// Over a Legacy Reverb the sound already plays, a Transform keeps the engine, and more or less
// reverb moves the reverb's share of the sound (alone, against the held note) by 3 dB or more
// the right way; less leaves a reverb, not a dry sound.
TEST_F (ReverbEarTest, MoreOrLessReverbMovesTheShareOfALegacyReverb)
{
    struct Base
    {
        const char* name;
        std::map<juce::String, float> values;
    };
    const Base bases[]{{"a pad with a 1.6 s release and the Reverb at 0.35",
                        {{"AMP_MODE_SWITCH", 0.0f}, {"ATTACK", 0.3f}, {"RELEASE", 1.6f}, {kReverbMix, 0.35f}}},
                       {"the default sound with the Reverb at 0.45", {{kReverbMix, 0.45f}}}};
    for (const auto& b : bases)
    {
        backToDefaultSound();
        addRackModule ("Reverb", 3);
        const auto base = baseWith (b.values);
        ASSERT_EQ (live (kReverbAlgorithm), 0.0f) << "the rack's Reverb plays Legacy";
        const auto before = reverbAloneDb();
        ASSERT_GT (before, -40.0) << b.name;

        expectTransforms (base,
                          {"more reverb", "a lot more reverb", "make it wetter", "increase the reverb", "roomier",
                           "more ambience", "make it a bit more roomy"},
                          "more of the reverb, on the engine it had",
                          [&] (const intent::OrluneCandidate&)
                          {
                              const auto change = reverbAloneDb() - before;
                              return Verdict{change >= 3.0 && live (kReverbAlgorithm) == 0.0f,
                                             juce::String (b.name) + ": the reverb's share moved " + dB (change) +
                                                 ", engine " + juce::String (live (kReverbAlgorithm))};
                          });
        expectTransforms (base,
                          {"less reverb", "reduce the reverb", "not so much reverb", "a bit less reverb", "less room",
                           "too much reverb", "the reverb is way too loud", "turn the reverb down a bit",
                           "less ambience please"},
                          "less of the reverb, still there, on the engine it had",
                          [&] (const intent::OrluneCandidate&)
                          {
                              const auto change = reverbAloneDb() - before;
                              return Verdict{change <= -3.0 && change >= -30.0 && live (kReverbAlgorithm) == 0.0f,
                                             juce::String (b.name) + ": the reverb's share moved " + dB (change) +
                                                 ", engine " + juce::String (live (kReverbAlgorithm))};
                          });
    }
}

// ------------------------------------------------------------------------------------------
// Envelope: time to 90 % of the peak, level at 1.0 and 1.4 s against the peak, time to fall
// 40 dB after the note-off; a held note 0.9 .. 1.5 s within 2 dB of what SUSTAIN gives.
using EnvelopeEarTest = PromptEarTest;

juce::String envelopeOf (const Heard& h)
{
    return "90 % at " + juce::String (h.secondsToReach (0.9) * 1000.0, 0) + " ms, at 1 s " +
           juce::String (h.relative (1.0), 2) + ", at 1.4 s " + juce::String (h.relative (1.4), 2) + ", -40 dB " +
           juce::String (h.secondsToFallAfterNoteOff (-40.0), 2) + " s after the note-off";
}

TEST_F (EnvelopeEarTest, PluckWordsGiveEveryCandidateAPluck)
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
TEST_F (EnvelopeEarTest, ASustainedSoundHoldsAtItsSustain)
{
    expectCreates ({"lush wide strings", "mellow organ", "supersaw lead", "string ensemble", "church organ",
                    "warm sustained synth strings", "soft choir", "thick detuned lead"},
                   "held from 0.9 to 1.5 s within 2 dB of the level its SUSTAIN gives",
                   [] (const intent::OrluneCandidate& candidate)
                   {
                       const auto h = test::listen (processor(), 4);
                       const auto sustain = test::candidateValue (candidate, "SUSTAIN");
                       const auto off = 20.0 * std::log10 (h.meanRelative (0.9, 1.5) / std::max (sustain, 1.0e-3f));
                       return Verdict{std::abs (off) <= 2.0, "SUSTAIN " + juce::String (sustain, 2) + ", held at " +
                                                                juce::String (h.meanRelative (0.9, 1.5), 2) +
                                                                " of the peak (" + dB (off) + "); " + envelopeOf (h)};
                   });
}

TEST_F (EnvelopeEarTest, SlowAndLongWordsShapeEveryCandidate)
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
                       const auto h = listenWith ({{kReverbMix, 0.0f}, {kDelayMix, 0.0f}});
                       return Verdict{h.secondsToFallAfterNoteOff (-40.0) >= 1.0, envelopeOf (h)};
                   });
    expectCreates ({"keys with a short release", "organ with a fast release", "a pad with a quick release",
                    "strings with a shorter release"},
                   "stopping: 40 dB under the held note within 0.25 s of the note-off",
                   [] (const intent::OrluneCandidate&)
                   {
                       const auto h = listenWith ({{kReverbMix, 0.0f}, {kDelayMix, 0.0f}});
                       return Verdict{h.secondsToFallAfterNoteOff (-40.0) <= 0.25, envelopeOf (h)};
                   });
}

// Release and tail words over the default sound with a 0.8 s release (about 0.75 s to fall
// 40 dB): comparatives, "too", verbs and the word inside a longer prompt.
TEST_F (EnvelopeEarTest, ReleaseWordsMoveTheTailTheWayTheySay)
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
TEST_F (EnvelopeEarTest, AttackWordsMoveTheAttackTheWayTheySay)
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

TEST_F (WidthEarTest, NarrowerAndWiderMoveWhatMakesTheSoundWide)
{
    struct Base
    {
        const char* name;
        std::map<juce::String, float> values;
        bool chorus;
    };
    const Base bases[]{{"wide by its chorus", {{kChorusMix, 0.5f}, {"OSC1_UNISON_VOICES", 1.0f}}, true},
                       {"wide by its unison", {{"OSC1_UNISON_VOICES", 5.0f}, {"OSC1_UNISON_SPREAD", 0.6f}}, false}};
    for (const auto& b : bases)
    {
        backToDefaultSound();
        if (b.chorus)
            addRackModule ("Chorus", 4);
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

// On every candidate: the word names the sound, the variation only how.
TEST_F (SpectrumEarTest, DeepAndSubBassesStayLow)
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

// Over the default sound with its filter at 900 Hz, where added harmonics are heard.
TEST_F (SpectrumEarTest, DistortionWordsAddHarmonics)
{
    const auto base = baseWith ({{"FILTER1_CUTOFF", 900.0f}});
    const auto before = test::listen (processor()).centroidHz;
    expectTransforms (base,
                      {"add distortion", "more distortion", "add some drive", "saturate it", "overdrive it",
                       "make it dirtier", "add some grit", "more saturation please"},
                      "driven: a spectral centroid 10 % higher or more",
                      [&] (const intent::OrluneCandidate&) { return centroidMovedTo (before, 1.1); });
}

TEST_F (SpectrumEarTest, BrighterAndDarkerMoveTheCentroid)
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
TEST_F (SpectrumEarTest, CreatedBrightnessWordsMoveEverySlotsCentroid)
{
    const auto centroidsOf = [this] (const char* prompt)
    {
        std::vector<double> centroids;
        const auto result = generate (prompt, false);
        for (const auto& candidate : result.candidates)
        {
            preview (candidate, false);
            centroids.push_back (test::listen (processor()).centroidHz);
        }
        backToDefaultSound();
        return centroids;
    };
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

// A wobble on every candidate, and a still bass does not pass for one: its detuned layers
// beat, which moves the centroid by up to about 1.45 times. The weakest wobble ("growly wobble
// lead", its third candidate) swings 1.79 to 2.30 times from one run to the next (its unison
// voices start at random phases), so the line lies at 1.7, between the two.
TEST_F (MovementEarTest, WobbleWordsMoveTheFilterOnEveryCandidate)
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
                    "growly wobble lead", "bass that wobbles"},
                   "moving: the spectral centroid swinging by 1.7 times or more", sweep (true), 4);
    expectCreates ({"a clean static bass", "plain bass"}, "still: the centroid swinging by less than 1.7 times",
                   sweep (false));
}

// Over the default sound with its filter at 2.5 kHz, where a sweep of the cutoff is heard,
// whatever the oscillators are.
TEST_F (MovementEarTest, MovementWordsMoveATransformedSound)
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
