#include "intent/EarMeasures.h"
#include "intent/PanelGenerationRig.h"
#include "intent/PitchMovement.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

// Transform words as musicians type them, heard over real sounds: the sound each of the app's
// starts plays, presets of the built factory library and a pad Velmira made from the factory
// INIT. Every candidate must meet the words. A word the sound gives nothing to act on (less
// reverb on a dry sound) is answered that the patch is already close, and changes nothing.
namespace
{
using namespace orlune;
using test::dB;
using test::decibels;
using test::dryFourNotes;
using test::echoesAfterNoteOffDb;
using test::firstDb;
using test::Heard;
using test::ms;
using test::onsetDb;
using test::secondsToReachHeld;
using test::secondsToSpeak;
using test::Verdict;

constexpr const char* kAlreadyClose = "Your patch already seems close to that request. Try a stronger direction.";

// The tail 0.5 .. 1.5 s after the note-off, and the held note 0.9 .. 1.5 s, in dB.
double tailDb (const Heard& h)
{
    return decibels (h.meanSquare (Heard::kNoteOff + 0.5, Heard::kNoteOff + 1.5));
}
double heldDb (const Heard& h)
{
    return decibels (h.meanSquare (0.9, 1.5));
}

class TransformEarTest : public test::PanelGenerationRig
{
public:
    // The first candidate of a Create from the factory INIT, previewed and accepted as the
    // panel does: a sound Velmira made.
    static juce::ValueTree velmiraSound (const juce::String& prompt)
    {
        backToStart();
        const auto result = generate (prompt, false);
        EXPECT_FALSE (result.candidates.isEmpty()) << prompt << ": " << result.userMessage;
        if (result.candidates.isEmpty())
            return {};
        preview (result.candidates.getReference (0), false);
        EXPECT_TRUE (processor().acceptIntentPreviewOnMessageThread());
        return settledBase();
    }

    // Whether an effect of `type` plays in the live rack, mixed in.
    static bool plays (const juce::String& type, const juce::String& mixId)
    {
        return playedLane (type) >= 0 && live (rackParam (type, mixId)) > 0.001f;
    }

    // Each prompt over `base`: every candidate meets the words, or, when `honoured` is false
    // (the sound has nothing the words act on), the Transform is refused as already close.
    static void expectWords (const juce::ValueTree& base, const char* baseName,
                             std::initializer_list<const char*> prompts, const char* words, const Judge& judge,
                             bool honoured = true)
    {
        if (honoured)
        {
            SCOPED_TRACE (baseName);
            expectTransforms (base, prompts, words, judge);
            return;
        }
        for (const auto* prompt : prompts)
        {
            ASSERT_TRUE (processor().restoreIntentStateSnapshotOnMessageThread (base));
            settleSound();
            const auto result = generate (prompt, true);
            EXPECT_FALSE (result.passed) << baseName << ", \"" << prompt << "\": nothing to act on, yet "
                                         << result.candidates.size() << " candidates";
            EXPECT_EQ (result.userMessage, juce::String (kAlreadyClose)) << baseName << ", \"" << prompt << "\"";
        }
    }
};

// Rows from the sound of each of the app's starts (the first run, the factory INIT, a factory
// preset with a Chorus and a Legacy Reverb).
using TransformFromStartTest = TransformEarTest;
ORLUNE_FROM_EVERY_APP_START (TransformFromStartTest);

// Rows over presets of the built library and a sound Velmira made; the start they are loaded
// into does not matter, so one start runs them.
using TransformOverSoundsTest = TransformEarTest;
INSTANTIATE_TEST_SUITE_P (FactoryLibrary, TransformOverSoundsTest, ::testing::Values (test::AppStart::FactoryInit),
                          test::appStartName);

// ------------------------------------------------------------------------------------------
// Envelope words. Attack: how soon the note reaches 90 % of what it holds (four notes, whose
// detuned layers beat differently), or how loud its first 150 ms are, where two layers
// detuned by a few cents beat slower than the note lasts and hold the level down for its
// first half second whatever the attack. An attack of a few milliseconds already speaks at
// once: faster words are answered as already close there. Release: 40 dB under the held note
// with the reverb and delay silent, or, where that takes longer than the render shows, the
// tail 0.5 .. 1.5 s after the note-off.
struct Envelope
{
    double speaks, onset, fall, tail;
};

Envelope envelopeNow()
{
    const auto wet = test::listen (TransformEarTest::processor(), 4);
    const auto dry = TransformEarTest::listenWith (TransformEarTest::silenced ({"Reverb", "Delay"}));
    return {secondsToReachHeld (wet, 0.9), onsetDb (wet), dry.secondsToFallAfterNoteOff (-40.0),
            dry.tailOverHeldDb (0.5, 1.5)};
}

juce::String describe (const Envelope& e)
{
    return "90 % of the held level at " + ms (e.speaks) + ", onset " + dB (e.onset) + ", 40 dB down " +
           juce::String (e.fall, 2) + " s after the note-off, tail " + dB (e.tail);
}

void expectEnvelopeWords (const juce::ValueTree& base, const char* name, bool attackWords, bool releaseWords)
{
    using T = TransformEarTest;
    const auto before = envelopeNow();
    const auto longRelease = before.fall >= 1.9;
    const bool slowAttack = T::live ("ATTACK") > 0.012f;
    if (attackWords)
    {
        T::expectWords (base, name,
                        {"more attack", "faster attack", "punchier", "give it more punch", "a snappier attack please",
                         "make the attack quicker", "fade in faster", "tighten up the attack", "less of a swell"},
                        "speaking sooner: 90 % of the held level in 0.6 of the time it took or less, or an onset "
                        "1.5 dB louder",
                        [&] (const intent::OrluneCandidate&)
                        {
                            const auto now = envelopeNow();
                            return Verdict{now.speaks <= std::max (0.6 * before.speaks, 0.025) ||
                                               now.onset >= before.onset + 1.5,
                                           juce::String (name) + ": " + describe (before) + " -> " + describe (now)};
                        },
                        slowAttack);
        T::expectWords (base, name,
                        {"softer attack", "slower attack", "fade in slower", "let it fade in slowly",
                         "a gentler attack please", "make it swell in", "slow the attack down", "more of a swell"},
                        "swelling in: 90 % of the held level 1.3 times as late and 60 ms later or more, or an "
                        "onset 3 dB quieter",
                        [&] (const intent::OrluneCandidate&)
                        {
                            const auto now = envelopeNow();
                            const bool later = now.speaks >= std::max (1.3 * before.speaks, before.speaks + 0.06);
                            return Verdict{later || now.onset <= before.onset - 3.0,
                                           juce::String (name) + ": " + describe (before) + " -> " + describe (now)};
                        });
    }
    if (releaseWords)
    {
        T::expectWords (base, name,
                        {"shorter release", "less tail", "make the release tighter", "make the release much shorter",
                         "fade out faster", "cut the release short", "less ringing after the note"},
                        "a shorter release: 40 dB down in 0.75 of the time or less, or a tail 3 dB quieter",
                        [&] (const intent::OrluneCandidate&)
                        {
                            const auto now = envelopeNow();
                            const bool met = longRelease ? now.tail <= before.tail - 3.0
                                                         : now.fall <= std::max (0.75 * before.fall, 0.06);
                            return Verdict{met, juce::String (name) + ": " + describe (before) + " -> " + describe (now)};
                        });
        T::expectWords (base, name,
                        {"longer release", "let it ring out longer", "a longer fade out", "more tail",
                         "make the tail longer", "let the notes ring"},
                        "a longer release: 40 dB down 1.4 times as late or more, or a tail 2 dB louder",
                        [&] (const intent::OrluneCandidate&)
                        {
                            const auto now = envelopeNow();
                            const bool met = longRelease ? now.tail >= before.tail + 2.0 : now.fall >= 1.4 * before.fall;
                            return Verdict{met, juce::String (name) + ": " + describe (before) + " -> " + describe (now)};
                        });
    }
}

TEST_P (TransformFromStartTest, EnvelopeWordsShapeTheStartsSound)
{
    expectEnvelopeWords (settledBase(), "the start's sound", true, true);
}

TEST_P (TransformOverSoundsTest, EnvelopeWordsShapePadsKeysAndLeads)
{
    expectEnvelopeWords (librarySound ("Velvet Pad"), "Velvet Pad", true, true);
    expectEnvelopeWords (librarySound ("Analog Strings"), "Analog Strings", true, false);
    expectEnvelopeWords (librarySound ("Tine Piano"), "Tine Piano", false, true);
    expectEnvelopeWords (librarySound ("Trance Saw Lead"), "Trance Saw Lead", false, true);
    expectEnvelopeWords (velmiraSound ("lush warm pad"), "a lush warm pad Velmira made", true, true);
}

// ------------------------------------------------------------------------------------------
// Brightness: the held note's spectral centroid, 8 % up or down (warmer: 5 % down).
double centroidNow()
{
    return test::listen (TransformEarTest::processor()).centroidHz;
}

// Brighter as musicians ask for it: plain and comparative, by a degree, inside a sentence.
const std::initializer_list<const char*> kBrighterWordings{
    "brighter", "make it brighter", "add some brightness", "brighten it up", "more sparkle", "more highs",
    "a bit brighter please", "could you make the sound a little brighter", "give it more top end", "a brighter tone",
    "add some sparkle"};

void expectBrightnessWords (const juce::ValueTree& base, const char* name,
                            std::initializer_list<const char*> brighter = {"brighter", "add some sparkle",
                                                                           "open up the filter", "a bit brighter please"},
                            bool levelKept = false)
{
    using T = TransformEarTest;
    const auto before = test::listen (T::processor());
    const auto moved = [&] (double share)
    {
        return [&, share] (const intent::OrluneCandidate&)
        {
            const auto now = test::listen (T::processor());
            const auto meets = (share > 1.0 ? now.centroidHz >= share * before.centroidHz
                                            : now.centroidHz <= share * before.centroidHz) &&
                               (!levelKept || share < 1.0 || std::abs (heldDb (now) - heldDb (before)) <= 3.0);
            return Verdict{meets, juce::String (name) + ": centroid " + juce::String (before.centroidHz, 0) + " -> " +
                                      juce::String (now.centroidHz, 0) + " Hz, held " + dB (heldDb (before)) +
                                      " -> " + dB (heldDb (now))};
        };
    };
    T::expectWords (base, name, brighter,
                    levelKept ? "brighter: the centroid 8 % higher or more, the held note within 3 dB"
                              : "brighter: the centroid 8 % higher or more",
                    moved (1.08));
    T::expectWords (base, name,
                    {"darker", "take the edge off the highs", "less harsh", "roll off the highs", "soften the highs",
                     "make it duller"},
                    "darker: the centroid 8 % lower or more", moved (0.92));
    T::expectWords (base, name, {"warmer", "a little warmer", "mellower"}, "warmer: the centroid 5 % lower or more",
                    moved (0.95));
}

// Whatever the start's filter leaves to open (the first-run sound and the factory INIT play
// theirs wide open), brighter is heard on every candidate, as a brighter sound and not a
// louder one: the held note within 3 dB of what it was.
TEST_P (TransformFromStartTest, BrightnessWordsMoveTheCentroid)
{
    expectBrightnessWords (settledBase(), "the start's sound", kBrighterWordings, true);
}

// What a brighter candidate plays is the sound's own: accepted, saved and opened again in an
// app started anew, it is as bright as its preview (within 5 %).
TEST_P (TransformFromStartTest, BrighterIsKeptThroughAcceptSaveAndReopen)
{
    const auto base = settledBase();
    const auto before = centroidNow();
    ASSERT_TRUE (processor().restoreIntentStateSnapshotOnMessageThread (base));
    settleSound();
    const auto result = generate ("make it brighter", true);
    ASSERT_TRUE (result.passed) << result.userMessage;
    ASSERT_FALSE (result.candidates.isEmpty());
    ASSERT_TRUE (preview (result.candidates.getReference (0), true));
    const auto previewed = centroidNow();
    accept();
    const auto accepted = centroidNow();
    MirewhelpAudioProcessor reopened;
    ASSERT_NO_FATAL_FAILURE (saveAndReopen ("Brighter start", reopened));
    const auto again = test::listen (reopened).centroidHz;
    const auto trace = "centroid " + juce::String (before, 0) + " Hz, previewed " + juce::String (previewed, 0) +
                       ", accepted " + juce::String (accepted, 0) + ", reopened " + juce::String (again, 0);
    // A chorus on the start's rack moves the centroid a little from one render to the next.
    for (const auto now : {previewed, accepted, again})
        EXPECT_GE (now, 1.08 * before) << trace;
    EXPECT_NEAR (accepted, previewed, 0.05 * previewed) << trace;
    EXPECT_NEAR (again, previewed, 0.05 * previewed) << trace;
}

// Over sounds whose cutoff no free-running LFO moves (its phase at the note-on would move the
// centroid from one render to the next): a lead at 6.5 kHz, one at 3.8 kHz, a brass stab at
// 900 Hz.
TEST_P (TransformOverSoundsTest, BrightnessWordsMoveTheCentroid)
{
    expectBrightnessWords (librarySound ("Trance Saw Lead"), "Trance Saw Lead");
    expectBrightnessWords (librarySound ("Hi-Tech Lead"), "Hi-Tech Lead");
    expectBrightnessWords (librarySound ("Brass Hit"), "Brass Hit");
}

// Over sounds whose first filter is not what limits their highs: an FM electric piano through
// an open filter (its highs are the FM's), and a bass whose distortion after a 300 Hz ladder
// (its LFO synced, so each render starts at the same phase) makes highs of its own.
TEST_P (TransformOverSoundsTest, BrightnessWordsMoveTheCentroidPastAnOpenFilter)
{
    const auto moved = [] (const char* sound, double before, double share)
    {
        return [=] (const intent::OrluneCandidate&)
        {
            const auto now = centroidNow();
            return Verdict{share > 1.0 ? now >= share * before : now <= share * before,
                           juce::String (sound) + ": centroid " + juce::String (before, 0) + " -> " +
                               juce::String (now, 0) + " Hz"};
        };
    };
    const auto piano = librarySound ("Tine Piano");
    const auto pianoBefore = centroidNow();
    expectWords (piano, "Tine Piano", {"brighter", "add some sparkle", "a bit brighter please", "brighter and punchier"},
                 "brighter: the centroid 8 % higher or more", moved ("Tine Piano", pianoBefore, 1.08));
    const auto bass = librarySound ("Wobble Table");
    const auto bassBefore = centroidNow();
    expectWords (bass, "Wobble Table", {"brighter", "a brighter tone"}, "brighter: the centroid 8 % higher or more",
                 moved ("Wobble Table", bassBefore, 1.08));
    expectWords (bass, "Wobble Table", {"darker", "make it duller", "a darker sound please"},
                 "darker: the centroid 8 % lower or more", moved ("Wobble Table", bassBefore, 0.92));
}

// Verbs of change with a degree and notes that die away, over an electric piano whose notes
// decay while held: darker is the centroid 8 % lower; dying away sooner is 40 dB down after the
// note-off in 0.75 of the time, or the level a second in 0.7 of what it was.
TEST_P (TransformOverSoundsTest, DegreeVerbsAndDieAwayWordsShapeAKeysSound)
{
    const auto base = librarySound ("Tine Piano");
    const auto before = test::listen (processor(), 4);
    expectWords (base, "Tine Piano", {"darken it slightly", "could you darken the sound a tad", "darken it just a touch"},
                 "darker: the centroid 8 % lower or more",
                 [&] (const intent::OrluneCandidate&)
                 {
                     const auto now = centroidNow();
                     return Verdict{now <= 0.92 * before.centroidHz, "centroid " + juce::String (before.centroidHz, 0) +
                                                                         " -> " + juce::String (now, 0) + " Hz"};
                 });
    expectWords (base, "Tine Piano",
                 {"let the notes die away sooner", "make it die out faster", "the notes should fade away quicker",
                  "have the notes ring out quicker"},
                 "dying away sooner: 40 dB down in 0.75 of the time, or the level at 1 s 0.7 of what it was",
                 [&] (const intent::OrluneCandidate&)
                 {
                     const auto now = test::listen (processor(), 4);
                     const auto was = before.secondsToFallAfterNoteOff (-40.0), is = now.secondsToFallAfterNoteOff (-40.0);
                     return Verdict{is <= 0.75 * was || now.relative (1.0) <= 0.7 * before.relative (1.0),
                                    "40 dB down " + juce::String (was, 2) + " -> " + juce::String (is, 2) + " s, at 1 s " +
                                        juce::String (before.relative (1.0), 2) + " -> " + juce::String (now.relative (1.0), 2)};
                 });
}

// Notes that have died away before the note-off (a stab, plucks, a mallet: the sustain silent,
// so that no release is heard): shorter words shorten what is heard, the decay. The level
// 0.2 .. 0.3 s in, against the loudest moment, 3 dB lower, or 40 dB under the loudest moment
// in 0.75 of the time.
double secondsToFallUnderPeak (const Heard& h, double dB)
{
    const auto top = std::max_element (h.envelope.begin(), h.envelope.end());
    const auto target = *top * std::pow (10.0, dB / 20.0);
    for (auto i = top; i != h.envelope.end(); ++i)
        if (*i < target)
            return (double)(i - h.envelope.begin()) * Heard::kWindow / Heard::kRate;
    return Heard::kLength;
}

TEST_P (TransformOverSoundsTest, ShorterWordsShortenNotesThatDieAwayWhileHeld)
{
    for (const auto* name : {"House Chord", "House Pluck", "Marimba"})
    {
        const auto base = librarySound (name);
        ASSERT_TRUE (processor().restoreIntentStateSnapshotOnMessageThread (base));
        settleSound();
        const auto before = test::listen (processor(), 4);
        ASSERT_LE (before.relative (1.4), 0.05) << name << ": the note has died away before the note-off";
        const auto earlyDb = [] (const Heard& h) { return decibels (h.meanSquare (0.2, 0.3) / (h.peak() * h.peak())); };
        expectWords (base, name,
                     {"shorter notes", "shorter", "make the notes shorter", "tighter notes", "more staccato",
                      "a bit shorter please", "shorten the notes", "can the notes be shorter"},
                     "shorter: the level 0.2 .. 0.3 s in 3 dB lower, or 40 dB down in 0.75 of the time",
                     [&] (const intent::OrluneCandidate&)
                     {
                         const auto now = test::listen (processor(), 4);
                         const auto wasFall = secondsToFallUnderPeak (before, -40.0), isFall = secondsToFallUnderPeak (now, -40.0);
                         return Verdict{earlyDb (now) <= earlyDb (before) - 3.0 || isFall <= 0.75 * wasFall,
                                        juce::String (name) + ": at 0.2 .. 0.3 s " + dB (earlyDb (before)) + " -> " +
                                            dB (earlyDb (now)) + ", 40 dB down at " + ms (wasFall) + " -> " + ms (isFall)};
                     });
    }
}

// ------------------------------------------------------------------------------------------
// Reverb: the reverb alone (the sound's release cut to 50 ms) against the held note, 3 dB or
// more up or down; less reverb still leaves one (within 30 dB) and makes neither the tail
// (within 1 dB) nor the held note (2 dB: a layer the oscillator levels do not hold, such as the
// FM operator, rises with the dry) louder; removal words take it out (40 dB down or more).
void expectReverbWords (const juce::ValueTree& base, const char* name)
{
    using T = TransformEarTest;
    const bool wet = T::plays ("Reverb", "REVERB_MIX");
    const auto before = wet ? T::reverbAloneDb() : -300.0;
    const auto heard = test::listen (T::processor());
    const auto beforeTail = tailDb (heard), beforeHeld = heldDb (heard);
    T::expectWords (base, name, {"more reverb", "make it wetter", "more space", "a lot more reverb"},
                    "more reverb: the reverb alone 3 dB up or more, or heard within 20 dB of the note",
                    [&] (const intent::OrluneCandidate&)
                    {
                        const auto now = T::reverbAloneDb();
                        return Verdict{wet ? now >= before + 3.0 : now >= -20.0,
                                       juce::String (name) + ": the reverb alone " + dB (before) + " -> " + dB (now)};
                    });
    T::expectWords (base, name,
                    {"less reverb", "calm the reverb down", "pull the reverb back", "ease off the reverb",
                     "a touch less reverb", "dry it up a bit", "a bit drier", "less wet"},
                    "less reverb: the reverb alone 3 to 30 dB down, the tail no louder than 1 dB, the held note than 2 dB",
                    [&] (const intent::OrluneCandidate&)
                    {
                        const auto now = T::reverbAloneDb();
                        const auto h = test::listen (T::processor());
                        const bool met = now <= before - 3.0 && now >= before - 30.0 &&
                                         heldDb (h) <= beforeHeld + 2.0 && tailDb (h) <= beforeTail + 1.0;
                        return Verdict{met, juce::String (name) + ": the reverb alone " + dB (before) + " -> " +
                                                dB (now) + ", held " + dB (heldDb (h) - beforeHeld) + ", tail " +
                                                dB (tailDb (h) - beforeTail)};
                    },
                    wet);
    T::expectWords (base, name,
                    {"kill the reverb", "get rid of the reverb", "lose the reverb", "take the reverb off"},
                    "no reverb: the reverb alone 40 dB down or more",
                    [&] (const intent::OrluneCandidate&)
                    {
                        const auto now = T::reverbAloneDb();
                        return Verdict{now <= before - 40.0,
                                       juce::String (name) + ": the reverb alone " + dB (before) + " -> " + dB (now)};
                    },
                    wet);
}

TEST_P (TransformFromStartTest, ReverbWordsStepTheHeardShare)
{
    expectReverbWords (settledBase(), "the start's sound");
}

TEST_P (TransformOverSoundsTest, ReverbWordsStepTheHeardShare)
{
    expectReverbWords (librarySound ("Velvet Pad"), "Velvet Pad (Reverb engine 1 at 0.35)");
    expectReverbWords (librarySound ("Tine Piano"), "Tine Piano (Legacy Reverb at 0.2)");
    expectReverbWords (librarySound ("Drawbar Organ"), "Drawbar Organ (Legacy Reverb at 0.2)");
}

// Less reverb over a long release and a Legacy Reverb at 0.35: the dry rises as the mix comes
// down, and used to rise more than the reverb fell, so that the tail got louder.
TEST_P (TransformFromStartTest, LessReverbOverALongReleaseLeavesNoLouderTail)
{
    ensureRackModule ("Reverb");
    setLive (rackParam ("Reverb", "REVERB_ALGORITHM"), 0.0f);
    baseWith ({{"AMP_MODE_SWITCH", 0.0f}, {"ATTACK", 0.3f}, {"RELEASE", 1.6f}, {"REVERB_MIX", 0.35f}});
    expectReverbWords (settledBase(), "a pad with a 1.6 s release and a Legacy Reverb at 0.35");
}

// ------------------------------------------------------------------------------------------
// Movement: how far the held note's centroid swings. More: 1.5 times as far. Less, stop: the
// swing the LFOs add (the swing against the same sound with its LFO routes at 0) 40 % smaller
// or more; on a sound no LFO moves, the words are answered as already close.
void expectMovementWords (const juce::ValueTree& base, const char* name, bool moreWords)
{
    using T = TransformEarTest;
    const auto swing = [] (const std::map<juce::String, float>& changes)
    { return test::centroidSwing (T::listenWith (changes).audio); };
    const auto before = swing ({});
    const auto lfoOff = T::lfoRoutesOff();
    const auto still = swing (lfoOff);
    if (moreWords)
        T::expectWords (base, name, {"more movement", "make it move more", "add some motion", "more animated"},
                        "moving: the centroid swinging 1.5 times as far or more",
                        [&] (const intent::OrluneCandidate&)
                        {
                            const auto now = swing ({});
                            return Verdict{now >= 1.5 * before, juce::String (name) + ": swing " +
                                                                    juce::String (before, 2) + " -> " +
                                                                    juce::String (now, 2)};
                        });
    T::expectWords (base, name,
                    {"stop the filter moving", "less wobble", "get rid of the wobble", "calm the movement",
                     "make it static", "kill the modulation"},
                    "stiller: the swing the LFOs add 40 % smaller or more",
                    [&] (const intent::OrluneCandidate&)
                    {
                        const auto now = swing ({});
                        return Verdict{now <= still + 0.6 * std::max (0.0, before - still) + 0.05,
                                       juce::String (name) + ": swing " + juce::String (before, 2) + " -> " +
                                           juce::String (now, 2) + ", " + juce::String (still, 2) + " without LFOs"};
                    },
                    !lfoOff.empty());
}

// The start's sound as it is, and with LFO 2 sweeping its cutoff at 1.2 Hz: fast enough for a
// whole sweep in the note, wherever the free-running LFO stands at the note-on.
TEST_P (TransformFromStartTest, MovementWordsMoveOrStillTheSound)
{
    expectMovementWords (settledBase(), "the start's sound", true);
    baseWith ({{"FILTER1_CUTOFF", 2500.0f},
               {"LFO2_RATE", 1.2f},
               {"LFO2_SYNC", 0.0f},
               {"LFO2_BIPOLAR", 1.0f},
               {"MOD5_SRC", 2.0f},
               {"MOD5_DST", 8.0f},
               {"MOD5_DEPTH", 0.5f}});
    expectMovementWords (settledBase(), "the start's sound with LFO 2 sweeping its cutoff at 1.2 Hz", false);
}

// Movement asked for with other verbs ("breathe", "move" after "and"), and calming words over a
// wavetable wobble (an LFO on its cutoff and its table position): the swing the centroid adds to
// a still sound's 1, 1.5 times as far or more, or 0.7 as far or less, on every candidate.
void expectSwingWords (const juce::ValueTree& base, const char* name, std::initializer_list<const char*> prompts,
                       bool more)
{
    using T = TransformEarTest;
    const auto swing = [] { return test::centroidSwing (T::listenWith ({}).audio) - 1.0; };
    const auto before = swing();
    T::expectWords (base, name, prompts, more ? "moving more: the swing 1.5 times as far" : "calmer: the swing 0.7 as far",
                    [&] (const intent::OrluneCandidate&)
                    {
                        const auto now = swing();
                        return Verdict{more ? now >= 1.5 * before : now <= 0.7 * before,
                                       juce::String (name) + ": swing " + juce::String (before, 2) + " -> " +
                                           juce::String (now, 2)};
                    });
}

TEST_P (TransformFromStartTest, BreathingAndMovingWordsAddMovement)
{
    expectSwingWords (settledBase(), "the start's sound",
                      {"let it breathe and move", "make the sound breathe", "have it move and breathe"}, true);
}

TEST_P (TransformOverSoundsTest, CalmingWordsStillAWobble)
{
    expectSwingWords (librarySound ("Wobble Table"), "Wobble Table",
                      {"calm the wobble a bit", "tame the wobbling", "settle the wobble down", "a little less wobble"},
                      false);
}

TEST_P (TransformOverSoundsTest, MovementWordsMoveAPad)
{
    expectMovementWords (librarySound ("Velvet Pad"), "Velvet Pad", true);
}

// Movement as one note of the held sound shows it: the centroid's swing over 43 ms frames from
// 0.6 to 1.45 s (a filter envelope settling after the onset is not movement) beyond a still
// sound's 1, and the level's swing over the same time. Moving more is the swing 1.5 times as
// far, or the level swinging 4 dB more; calmer is the swing 0.7 as far or less. Either way the
// held note stays within 3 dB of the base's, or, over a base whose own beating swings its level
// further, within half that swing (where the held note falls among the beats is chance).
struct Motion
{
    double swing, levelSwing, held;
};

Motion motionNow()
{
    const auto h = test::listen (TransformEarTest::processor(), 1);
    return {test::centroidSwing (h.audio, 0.6) - 1.0, h.levelSwingDb (0.6, 1.45), heldDb (h)};
}

juce::String describe (const Motion& m)
{
    return "swing-1 " + juce::String (m.swing, 2) + ", level swing " + dB (m.levelSwing) + ", held " + dB (m.held);
}

void expectMotionWords (const juce::ValueTree& base, const char* name, std::initializer_list<const char*> prompts,
                        bool more)
{
    using T = TransformEarTest;
    const auto before = motionNow();
    T::expectWords (base, name, prompts,
                    more ? "moving more: the swing 1.5 times as far or the level swinging 4 dB more, the level within 3 dB"
                         : "calmer: the swing 0.7 as far or less, the level within 3 dB",
                    [&, name, more] (const intent::OrluneCandidate&)
                    {
                        const auto now = motionNow();
                        const bool moved = more ? now.swing >= 1.5 * before.swing ||
                                                      now.levelSwing >= before.levelSwing + 4.0
                                                : now.swing <= 0.7 * before.swing;
                        const auto levelKept = std::abs (now.held - before.held) <= std::max (3.0, 0.5 * before.levelSwing);
                        return Verdict{moved && levelKept,
                                       juce::String (name) + ": " + describe (before) + " -> " + describe (now)};
                    });
}

// Sounds that already move a little and sounds whose highs the filter does not shape (an organ
// through an open filter, an FM electric piano, a lead): more movement is heard on each.
TEST_P (TransformOverSoundsTest, MovementWordsMoveSoundsTheFilterDoesNotShape)
{
    const std::initializer_list<const char*> prompts{"add some movement", "make it more animated", "more motion",
                                                     "give it some life", "make it evolve",
                                                     "could you add a bit of movement to the sound"};
    for (const auto* sound : {"Drawbar Organ", "Tine Piano", "Hi-Tech Lead"})
    {
        SCOPED_TRACE (sound);
        expectMotionWords (librarySound (sound), sound, prompts, true);
    }
}

// Sounds that move, by their LFOs, their tables, their unison and their effects: calming words
// take most of the movement out of each.
TEST_P (TransformOverSoundsTest, CalmingWordsStillSoundsThatMove)
{
    const std::initializer_list<const char*> prompts{"less movement", "calmer", "make it steadier", "less modulation",
                                                     "keep it still", "stop the wobble",
                                                     "can you take some of the motion out of it"};
    expectMotionWords (velmiraSound ("warm evolving pad with a long tail"), "a pad Velmira made", prompts, false);
    for (const auto* sound : {"Velvet Pad", "Wobble Table", "Phase Drift"})
    {
        SCOPED_TRACE (sound);
        const auto base = librarySound (sound);
        ASSERT_GE (motionNow().swing, 0.15) << sound << " moves";
        expectMotionWords (base, sound, prompts, false);
    }
}

// ------------------------------------------------------------------------------------------
// Vibrato: the held note's pitch frame by frame (PitchMovement.h). A vibrato asked for is heard
// on every candidate: a sine of 2.5 to 9 Hz on the pitch, 15 cents or more from crest to trough,
// the pitch within a quarter tone of the note either way (its swing 110 cents at most); slow
// words take it to 4.5 Hz or under, fast ones to 6 Hz or over. A sound that plays a vibrato a
// quarter tone deep already is answered that it is already close, unless the words ask for a
// gentler, slower or faster one.
enum class VibratoPace
{
    any,
    slow,
    fast
};

struct VibratoRow
{
    const char* prompt;
    VibratoPace pace = VibratoPace::any;
};

void expectVibratoWords (const juce::ValueTree& base, const char* name, std::initializer_list<VibratoRow> rows)
{
    using T = TransformEarTest;
    const auto pitchNow = [] { return test::pitchMovement (test::listen (T::processor()).audio); };
    const auto before = pitchNow();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (name) + ", \"" + row.prompt + "\"");
        ASSERT_TRUE (T::processor().restoreIntentStateSnapshotOnMessageThread (base));
        T::settleSound();
        const auto result = T::generate (row.prompt, true);
        if (!result.passed)
        {
            EXPECT_EQ (result.userMessage, juce::String (kAlreadyClose));
            EXPECT_GE (before.swingCents, 80.0) << "only a vibrato a quarter tone deep is already close: "
                                                << before.describe();
            EXPECT_EQ (row.pace, VibratoPace::any);
            continue;
        }
        for (int slot = 0; slot < result.candidates.size(); ++slot)
        {
            ASSERT_TRUE (T::preview (result.candidates.getReference (slot), true));
            const auto now = pitchNow();
            const bool paced = row.pace == VibratoPace::slow   ? now.vibratoHz <= 4.5
                               : row.pace == VibratoPace::fast ? now.vibratoHz >= 6.0
                                                               : true;
            EXPECT_TRUE (now.vibratoCents >= 15.0 && now.swingCents <= 110.0 && paced)
                << "candidate " << slot + 1 << ": " << before.describe() << " -> " << now.describe();
            ASSERT_TRUE (T::processor().restoreIntentPreviewStateOnMessageThread());
        }
    }
}

const std::initializer_list<VibratoRow> kVibratoRows{{"add some vibrato"},
                                                     {"with vibrato"},
                                                     {"give it a gentle vibrato"},
                                                     {"add a slow vibrato", VibratoPace::slow},
                                                     {"a fast vibrato please", VibratoPace::fast},
                                                     {"make the pitch wobbly"},
                                                     {"a bit of wobble in the pitch"},
                                                     {"can it have some vibrato?"}};

TEST_P (TransformFromStartTest, VibratoWordsAreHeard)
{
    expectVibratoWords (settledBase(), "the start's sound", kVibratoRows);
}

// A pad, an electric piano, a supersaw lead, an acid bass, strings whose LFO 1 already plays a
// vibrato too shallow to hear, and a pad Velmira made whose LFOs move its tables and filter.
TEST_P (TransformOverSoundsTest, VibratoWordsAreHeardOverPadsKeysLeadsAndBasses)
{
    for (const auto* sound : {"Velvet Pad", "Tine Piano", "Trance Saw Lead", "Acid Line", "Analog Strings"})
        expectVibratoWords (librarySound (sound), sound, kVibratoRows);
    expectVibratoWords (velmiraSound ("warm evolving pad with a long tail"), "a pad Velmira made", kVibratoRows);
}

// ------------------------------------------------------------------------------------------
// Width: side against mid energy of the held note. Wider 1 dB up or more, narrower 2 dB down
// or more, to mono 15 dB down or more (or under -40 dB). A mono sound is already close to
// narrower words.
void expectWidthWords (const juce::ValueTree& base, const char* name)
{
    using T = TransformEarTest;
    const auto before = test::listen (T::processor()).sideOverMidDb();
    const bool stereo = before > -40.0;
    const auto moved = [&] (double least, double most)
    {
        return [&, least, most] (const intent::OrluneCandidate&)
        {
            const auto change = test::listen (T::processor()).sideOverMidDb() - before;
            return Verdict{change >= least && change <= most,
                           juce::String (name) + ": side/mid " + dB (before) + ", moved " + dB (change)};
        };
    };
    T::expectWords (base, name, {"wider", "make it wider", "more stereo", "a bit wider please"},
                    "wider: side against mid 1 dB higher or more", moved (1.0, 300.0));
    T::expectWords (base, name, {"narrower", "less wide", "a little narrower"},
                    "narrower: side against mid 2 dB lower or more", moved (-300.0, -2.0), stereo);
    T::expectWords (base, name, {"collapse it to mono", "sum it to mono", "make the stereo image mono"},
                    "mono: side against mid 15 dB lower or more",
                    [&] (const intent::OrluneCandidate&)
                    {
                        const auto now = test::listen (T::processor()).sideOverMidDb();
                        return Verdict{now <= before - 15.0 || now <= -40.0,
                                       juce::String (name) + ": side/mid " + dB (before) + " -> " + dB (now)};
                    },
                    stereo);
}

// Mono words over a stereo sound: every candidate in the middle (side 30 dB under mid or
// more), and more than one candidate to choose from. The piano is loaded as the preset browser
// loads it, its chorus playing from the rack while the global chorus mix stays at 0.
void expectMonoWords (const juce::ValueTree& base, const char* name)
{
    using T = TransformEarTest;
    for (const auto* prompt : {"make it mono", "make it fully mono", "mono please", "sum it to mono", "collapse it to mono",
                               "no stereo", "in mono", "totally mono", "centre it completely", "mono for the club"})
    {
        int candidates = 0;
        juce::String lines;
        bool allMono = true;
        T::previewEachTransform (base, prompt,
                                 [&] (int slot, const intent::OrluneCandidate&)
                                 {
                                     const auto now = test::listen (T::processor(), 4).sideOverMidDb();
                                     allMono = allMono && now <= -30.0;
                                     ++candidates;
                                     lines << "\n  candidate " << slot + 1 << ": side/mid " << dB (now);
                                 });
        EXPECT_TRUE (allMono) << name << ", \"" << prompt << "\": every candidate mono (side/mid -30 dB or lower)" << lines;
        EXPECT_GE (candidates, 2) << name << ", \"" << prompt << "\"";
    }
}

TEST_P (TransformOverSoundsTest, MonoWordsCentreEveryCandidate)
{
    backToStart();
    auto& presets = processor().getPresetManager();
    for (const auto& entry : presets.getIndex().getEntries())
        if (entry.source == PresetSourceType::Factory && entry.name == "Tine Piano")
        {
            juce::String error;
            ASSERT_TRUE (presets.tryLoadPreset (entry, presets.getCurrentSlot(), &error)) << error;
        }
    settleSound();
    ASSERT_GE (test::listen (processor(), 4).sideOverMidDb(), -20.0) << "the piano plays in stereo";
    expectMonoWords (processor().getValueTreeState().copyState(), "Tine Piano as loaded");
    expectMonoWords (librarySound ("Velvet Pad"), "Velvet Pad");
    expectMonoWords (velmiraSound ("lush pad with a slow attack for a film scene"), "a pad Velmira made");
}

// Narrower words draw a stereo sound in by 3 dB or more on every candidate and leave it
// stereo (side/mid above -30 dB).
TEST_P (TransformOverSoundsTest, NarrowerWordsDrawTheImageIn)
{
    for (const auto* name : {"Tine Piano", "Velvet Pad"})
    {
        const auto base = librarySound (name);
        const auto before = test::listen (processor(), 4).sideOverMidDb();
        expectWords (base, name, {"a bit narrower", "less wide", "tighten the stereo", "pull the image in"},
                     "narrower: side/mid 3 dB lower or more, not mono",
                     [&] (const intent::OrluneCandidate&)
                     {
                         const auto now = test::listen (processor(), 4).sideOverMidDb();
                         return Verdict{now <= before - 3.0 && now > -30.0, "side/mid " + dB (before) + " -> " + dB (now)};
                     });
    }
}

TEST_P (TransformFromStartTest, WidthWordsMoveTheImage)
{
    expectWidthWords (settledBase(), "the start's sound");
}

TEST_P (TransformOverSoundsTest, WidthWordsMoveTheImage)
{
    expectWidthWords (librarySound ("Velvet Pad"), "Velvet Pad");
    expectWidthWords (librarySound ("Trance Saw Lead"), "Trance Saw Lead");
    // Sounds already wide (side/mid -5 .. -3 dB): a stab, a brass hit, strings, a metal stab.
    for (const auto* name : {"House Chord", "Brass Hit", "Analog Strings", "Metal Stab"})
        expectWidthWords (librarySound (name), name);
}

// Width that keeps how the sound starts. Over a sound that holds and comes in at once (or
// within a fifth of a second), width words are heard on every candidate (side against mid
// 1 dB higher or more; chorus words, which may ask for only a touch of it, 0.5 dB) and the note
// starts as it did: 90 % of its peak, over four notes (detuned layers beat differently on
// each), no later than 50 ms after the base's. A stack at random phases or a slow chorus swept
// through the held note put the peak up to 1.4 s later.
struct WidthOnset
{
    double sideOverMid, speaks;
};

WidthOnset widthOnsetNow()
{
    const auto h = test::listen (TransformEarTest::processor(), 4);
    return {h.sideOverMidDb(), h.secondsToReach (0.9)};
}

juce::String describe (const WidthOnset& w)
{
    return "side/mid " + dB (w.sideOverMid) + ", 90 % of the peak at " + ms (w.speaks);
}

void expectWiderWithTheOnsetKept (const juce::ValueTree& base, const char* name,
                                  std::initializer_list<const char*> prompts, double wider = 1.0)
{
    using T = TransformEarTest;
    const auto before = widthOnsetNow();
    const auto words = "wider with the onset kept: side/mid " + juce::String (wider, 1) +
                       " dB higher or more, 90 % of the peak no later than 50 ms after the base's";
    T::expectWords (base, name, prompts, words.toRawUTF8(),
                    [&, name, wider] (const intent::OrluneCandidate&)
                    {
                        const auto now = widthOnsetNow();
                        const bool met =
                            now.sideOverMid >= before.sideOverMid + wider && now.speaks <= before.speaks + 0.05;
                        return Verdict{met, juce::String (name) + ": " + describe (before) + " -> " + describe (now)};
                    });
}

const std::initializer_list<const char*> kWideningWords{
    "make it wider",       "make it fatter and wider", "widen the stereo image",       "wide stereo",
    "spread it out wider", "more stereo width please", "can you make it sound wider?"};
const std::initializer_list<const char*> kChorusWords{"add some chorus", "more chorus", "give it a bit of chorus"};

TEST_P (TransformFromStartTest, WidthAndChorusWordsKeepTheOnset)
{
    const auto base = settledBase();
    expectWiderWithTheOnsetKept (base, "the start's sound", kWideningWords);
    expectWiderWithTheOnsetKept (base, "the start's sound", kChorusWords, 0.5);
}

// Basses of one voice (a resonant acid line, a sub with a square under it), a reese and a
// supersaw lead already stacked, an organ, and strings Velmira made that swell in for a fifth
// of a second.
TEST_P (TransformOverSoundsTest, WidthAndChorusWordsKeepTheOnsetOfSoundsThatComeInAtOnce)
{
    for (const auto* sound : {"Acid Line", "Round Sub", "Reese Growl", "Trance Saw Lead", "Drawbar Organ"})
    {
        SCOPED_TRACE (sound);
        const auto base = librarySound (sound);
        expectWiderWithTheOnsetKept (base, sound, kWideningWords);
        expectWiderWithTheOnsetKept (base, sound, kChorusWords, 0.5);
    }
    // The sound at hand named beside a width verb is that sound, not a new one to refuse.
    expectWiderWithTheOnsetKept (librarySound ("Analog Strings"), "Analog Strings",
                                 {"widen the strings", "spread the strings out a little", "could you spread it wider"});
    const auto strings = velmiraSound ("lush string ensemble");
    expectWiderWithTheOnsetKept (strings, "strings Velmira made",
                                 {"wide stereo", "make the strings wider", "a wider stereo image please",
                                  "a touch more chorus"});
}

// Width over sounds that swell in (an attack of half a second or more, a sustain that holds):
// every candidate is heard wider (side against mid 1 dB higher or more, over four notes) and
// swells as the base did: 90 % of its peak and its loudest moment each within 80 ms and 150 ms
// of the base's, earlier or later. A stack brought in, or a slow chorus swept through the held
// note, moves the crest a swell rides to a quarter of a second later.
struct SwellWidth
{
    double sideOverMid, reaches, loudest;
};

SwellWidth swellWidthNow()
{
    const auto h = test::listen (TransformEarTest::processor(), 4);
    return {h.sideOverMidDb(), h.secondsToReach (0.9), h.secondsToReach (1.0)};
}

juce::String describe (const SwellWidth& w)
{
    return "side/mid " + dB (w.sideOverMid) + ", 90 % of the peak at " + ms (w.reaches) + ", loudest at " +
           ms (w.loudest);
}

void expectWiderWithTheSwellKept (const juce::ValueTree& base, const char* name,
                                  std::initializer_list<const char*> prompts)
{
    using T = TransformEarTest;
    const auto before = swellWidthNow();
    ASSERT_GE (before.reaches, 0.4) << name << " swells in: " << describe (before);
    T::expectWords (base, name, prompts,
                    "wider with the swell kept: side/mid 1 dB higher or more, 90 % of the peak within 80 ms and "
                    "the loudest moment within 150 ms of the base's",
                    [&, name] (const intent::OrluneCandidate&)
                    {
                        const auto now = swellWidthNow();
                        const bool met = now.sideOverMid >= before.sideOverMid + 1.0 &&
                                         std::abs (now.reaches - before.reaches) <= 0.08 &&
                                         std::abs (now.loudest - before.loudest) <= 0.15;
                        return Verdict{met, juce::String (name) + ": " + describe (before) + " -> " + describe (now)};
                    });
}

// A choir of two three-voice stacks and no chorus, strings of two five-voice stacks through a
// chorus, and a pad that swells for over a second through a slow chorus.
TEST_P (TransformOverSoundsTest, WidthWordsKeepTheSwellOfPadsThatSwellIn)
{
    expectWiderWithTheSwellKept (librarySound ("Golden Choir"), "Golden Choir",
                                 {"make the choir wider", "spread it out", "more stereo", "widen it a bit"});
    expectWiderWithTheSwellKept (librarySound ("Analog Strings"), "Analog Strings",
                                 {"make the strings wider", "spread it out", "wide stereo"});
    expectWiderWithTheSwellKept (librarySound ("Velvet Pad"), "Velvet Pad",
                                 {"spread it out", "make it wider", "add some chorus for width"});
}

// Width over leads and keys that speak at once, in other words for it: the onset as it was.
TEST_P (TransformOverSoundsTest, WidthWordsKeepTheOnsetOfLeadsAndKeys)
{
    for (const auto* sound : {"Vintage Mono", "Sync Scream"})
        expectWiderWithTheOnsetKept (librarySound (sound), sound, {"more stereo", "make the lead wider", "spread it out"});
    expectWiderWithTheOnsetKept (librarySound ("Crystal Keys"), "Crystal Keys",
                                 {"wider chorus", "make the keys wider", "more stereo"});
}

// ------------------------------------------------------------------------------------------
// Drive: how far the drive moves the held note's spectrum from the same sound undriven (its
// rack Distortion silent, its filter undriven): the energy of the difference of the two mean
// magnitude spectra, each scaled to unit energy, in dB (a spectral shape, so that neither the
// drive's level nor its latency counts). Both renders leave out what changes from one render
// to the next (the LFO routes, whose LFOs run free, the modulation and space effects, the
// noise, the unison drift). More drive 2 dB up or more (the measure grows ever more slowly as a sound is driven
// harder; from none, to at most 40 dB under the note's spectrum);
// less 3 dB down or more; removal words 8 dB down or more. On a clean sound less drive is
// already close.
std::vector<double> meanSpectrum (const juce::AudioBuffer<float>& audio)
{
    constexpr int order = 12, size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> frame (2 * (size_t)size);
    std::vector<double> mean ((size_t)size / 2, 0.0);
    for (int start = (int)(0.2 * Heard::kRate); start + size <= (int)(1.4 * Heard::kRate); start += size / 2)
    {
        std::fill (frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < size; ++i)
            frame[(size_t)i] = (0.5f - 0.5f * std::cos (2.0f * juce::MathConstants<float>::pi * (float)i / (float)size)) *
                               0.5f * (audio.getSample (0, start + i) + audio.getSample (1, start + i));
        fft.performFrequencyOnlyForwardTransform (frame.data());
        for (size_t bin = 0; bin < mean.size(); ++bin)
            mean[bin] += frame[bin];
    }
    double energy = 0.0;
    for (const auto m : mean)
        energy += m * m;
    for (auto& m : mean)
        m /= std::sqrt (std::max (energy, 1.0e-30));
    return mean;
}

double driveShareDb()
{
    using T = TransformEarTest;
    auto still = T::lfoRoutesOff();
    for (const auto& [id, value] : T::silenced ({"Chorus", "Phaser", "Reverb", "Delay"}))
        still[id] = value;
    for (const auto* id : {"NOISE_LEVEL", "OSC1_UNISON_DRIFT", "OSC2_UNISON_DRIFT"})
        still[id] = 0.0f;
    auto clean = still;
    for (const auto& [id, value] : T::silenced ({"Distortion"}))
        clean[id] = value;
    clean["FILTER1_DRIVE"] = 0.0f;
    const auto driven = meanSpectrum (T::listenWith (still).audio);
    const auto undriven = meanSpectrum (T::listenWith (clean).audio);
    double difference = 0.0;
    for (size_t bin = 0; bin < driven.size(); ++bin)
        difference += (driven[bin] - undriven[bin]) * (driven[bin] - undriven[bin]);
    return decibels (difference);
}

void expectDriveWords (const juce::ValueTree& base, const char* name, bool moreWords)
{
    using T = TransformEarTest;
    const auto before = driveShareDb();
    const bool driven = T::plays ("Distortion", "DIST_MIX") || T::live ("FILTER1_DRIVE") > 0.05f;
    const auto moved = [&] (double least, double most)
    {
        return [&, least, most] (const intent::OrluneCandidate&)
        {
            const auto now = driveShareDb();
            return Verdict{now - before >= least && now - before <= most,
                           juce::String (name) + ": the drive's part " + dB (before) + " -> " + dB (now)};
        };
    };
    if (moreWords)
        T::expectWords (base, name, {"more drive", "add some grit", "dirty it up", "more crunch"},
                        "driven: the drive's part 2 dB up or more, or within 40 dB of the note's spectrum",
                        [&] (const intent::OrluneCandidate&)
                        {
                            const auto now = driveShareDb();
                            return Verdict{driven ? now >= before + 2.0 : now >= -40.0,
                                           juce::String (name) + ": the drive's part " + dB (before) + " -> " +
                                               dB (now)};
                        });
    T::expectWords (base, name, {"less drive", "clean it up", "tame the distortion", "a bit less crunch"},
                    "cleaner: the drive's part 3 dB down or more", moved (-300.0, -3.0), driven);
    T::expectWords (base, name, {"take the distortion off", "get rid of the distortion", "lose the drive"},
                    "clean: the drive's part 8 dB down or more", moved (-300.0, -8.0), driven);
}

TEST_P (TransformFromStartTest, DriveWordsAddOrTakeHarmonics)
{
    expectDriveWords (settledBase(), "the start's sound", true);
}

TEST_P (TransformOverSoundsTest, DriveWordsAddOrTakeHarmonics)
{
    expectDriveWords (librarySound ("Reese Growl"), "Reese Growl (Distortion at 0.5)", true);
    expectDriveWords (librarySound ("Acid Line"), "Acid Line (Distortion at 0.6)", false);
}

// Drive and grit as musicians ask for it, heard as a listener hears it over real sounds: the
// held note's spectral centroid (four notes, with every effect the sound plays) 1.10 times as
// high or more on every candidate ("a little", "a bit": 1.08), or, for cleaner words over a
// driven sound, 1.10 times as low; the held note (0.9 .. 1.5 s) within 3 dB of the base's, the
// loudest 50 ms too, and never a NaN.
struct DriveHeard
{
    double centroid, held, loudest;
    bool finite;
};

DriveHeard driveHeardNow()
{
    const auto h = test::listen (TransformEarTest::processor(), 4);
    bool finite = true;
    for (int ch = 0; ch < h.audio.getNumChannels(); ++ch)
        for (int i = 0; i < h.audio.getNumSamples(); ++i)
            finite = finite && std::isfinite (h.audio.getSample (ch, i));
    double loudest = 0.0;
    for (size_t i = 0; i + 10 <= h.envelope.size(); ++i)
        loudest = std::max (loudest, h.meanSquare ((double)i * Heard::kWindow / Heard::kRate,
                                                   (double)(i + 10) * Heard::kWindow / Heard::kRate));
    return {h.centroidHz, heldDb (h), decibels (loudest), finite};
}

juce::String describe (const DriveHeard& d)
{
    return "centroid " + juce::String (d.centroid, 0) + " Hz, held " + dB (d.held) + ", loudest " + dB (d.loudest);
}

// `share` above 1: the centroid that much higher or more; below 1: that much lower or more.
TransformEarTest::Judge heardDriven (const DriveHeard& before, const char* name, double share)
{
    return [&before, name, share] (const intent::OrluneCandidate&)
    {
        const auto now = driveHeardNow();
        const bool moved = share > 1.0 ? now.centroid >= share * before.centroid : now.centroid <= share * before.centroid;
        const bool level = std::abs (now.held - before.held) <= 3.0 && std::abs (now.loudest - before.loudest) <= 3.0;
        return Verdict{moved && level && now.finite, juce::String (name) + ": " + describe (before) + " -> " +
                                                         describe (now) + (now.finite ? "" : ", NaN")};
    };
}

// Cleaner words are asked of a sound whose rack distortion plays (DriveWordsAddOrTakeHarmonics
// answers them over clean sounds).
void expectGritWords (const juce::ValueTree& base, const char* name)
{
    using T = TransformEarTest;
    const auto before = driveHeardNow();
    const bool distorted = T::plays ("Distortion", "DIST_MIX");
    T::expectWords (base, name,
                    {"add some crunch", "make it crunchy", "more grit", "make it gritty", "dirty it up",
                     "make it dirtier", "more bite", "saturate it", "make it sound saturated", "add some saturation",
                     "add fuzz", "distort it", "more drive", "overdrive it", "warm it up with tape saturation",
                     "rougher", "make it harder"},
                    "driven: the centroid 1.10 times as high, the level within 3 dB", heardDriven (before, name, 1.10));
    T::expectWords (base, name, {"a little more bite", "a bit of edge", "a little grittier", "just a bit more crunch"},
                    "a little driven: the centroid 1.08 times as high, the level within 3 dB",
                    heardDriven (before, name, 1.08));
    if (distorted)
        T::expectWords (base, name,
                        {"less drive", "cleaner", "clean it up", "remove the distortion", "less grit", "less crunchy"},
                        "cleaner: the centroid 1.10 times as low, the level within 3 dB",
                        heardDriven (before, name, 1.0 / 1.10));
}

TEST_P (TransformFromStartTest, GritWordsAreHeardOverTheStartsSound)
{
    expectGritWords (settledBase(), "the start's sound");
}

TEST_P (TransformOverSoundsTest, GritWordsAreHeardOverAPad)
{
    expectGritWords (librarySound ("Velvet Pad"), "Velvet Pad");
}

TEST_P (TransformOverSoundsTest, GritWordsAreHeardOverAnElectricPiano)
{
    expectGritWords (librarySound ("Tine Piano"), "Tine Piano");
}

TEST_P (TransformOverSoundsTest, GritWordsAreHeardOverBasses)
{
    expectGritWords (librarySound ("Round Sub"), "Round Sub");
    expectGritWords (librarySound ("Wobble Table"), "Wobble Table (Distortion at 0.45)");
}

TEST_P (TransformOverSoundsTest, GritWordsAreHeardOverALead)
{
    expectGritWords (librarySound ("Vintage Mono"), "Vintage Mono");
}

TEST_P (TransformOverSoundsTest, GritWordsAreHeardOverAPadVelmiraMade)
{
    expectGritWords (velmiraSound ("lush warm pad"), "a lush warm pad Velmira made");
}

// More bite over a tube the sound plays already: the tube's knee is soft, so driving it harder
// alone mostly makes it louder. Every candidate 1.10 times as bright, the held note within
// 1.5 dB of the base's and its loudest 50 ms within 3 dB.
void expectBiteOverATube (const juce::ValueTree& base, const char* name)
{
    const auto before = driveHeardNow();
    TransformEarTest::expectWords (
        base, name,
        {"give it more bite", "more grit please", "push the distortion harder", "dirty it up some more",
         "drive it harder", "add some crunch"},
        "driven, not louder: the centroid 1.10 times as high, the held level within 1.5 dB",
        [&before, name] (const intent::OrluneCandidate& candidate)
        {
            auto verdict = heardDriven (before, name, 1.10) (candidate);
            verdict.met = verdict.met && std::abs (driveHeardNow().held - before.held) <= 1.5;
            return verdict;
        });
}

TEST_P (TransformOverSoundsTest, BiteOverATubeIsHeardWithoutMakingItLouder)
{
    expectBiteOverATube (librarySound ("Acid Line"), "Acid Line (a Tube at 0.6)");
}
// Plucks and bells whose highs an envelope opens on every note (the filter envelope, an FM
// envelope, a table scanned from bright to dull): darker, duller and warmer words are heard on
// every candidate, the centroid 8 % lower (warmer: 5 %), the note's first half second within
// 3 dB.
TEST_P (TransformOverSoundsTest, DarkerWordsOverPlucksAndBellsWhoseHighsAnEnvelopeOpens)
{
    const auto heard = []
    {
        const auto h = test::listen (processor(), 4);
        return std::pair{h.centroidHz, decibels (h.meanSquare (0.0, 0.5))};
    };
    // Warmer closes the filter alone: over the FM bells it would take 5 dB of their level.
    for (const auto& [name, warmer] : {std::pair{"Glass Pluck", true}, {"House Pluck", true}, {"FM Bells", false},
                                       {"Crystal Keys", true}, {"Marimba", true}, {"Tine Piano", true}})
    {
        const auto base = librarySound (name);
        // Heard as each candidate is compared with it: the base restored as a Transform restores it.
        ASSERT_TRUE (processor().restoreIntentStateSnapshotOnMessageThread (base));
        settleSound();
        const auto before = heard();
        const auto darker = [&] (double share)
        {
            return [&, share] (const intent::OrluneCandidate&)
            {
                const auto now = heard();
                return Verdict{now.first <= share * before.first && std::abs (now.second - before.second) <= 3.0,
                               juce::String (name) + ": centroid " + juce::String (before.first, 0) + " -> " +
                                   juce::String (now.first, 0) + " Hz, the first 0.5 s " + dB (before.second) +
                                   " -> " + dB (now.second)};
            };
        };
        expectWords (base, name,
                     {"darker", "make it duller", "less bright", "take the edge off", "a darker tone please",
                      "roll off the highs"},
                     "darker: the centroid 8 % lower or more, the first 0.5 s within 3 dB", darker (0.92));
        if (warmer)
            expectWords (base, name, {"warmer", "a little warmer"},
                         "warmer: the centroid 5 % lower or more, the first 0.5 s within 3 dB", darker (0.95));
    }
}

// A pluck whose low-pass sits low with its resonance peaking at the cutoff (its presence; opened
// far, the peak leaves the harmonics the sound has): brighter words are heard on every
// candidate, the centroid over four notes 8 % higher or more, the note's first half second
// within 3 dB.
TEST_P (TransformOverSoundsTest, BrighterWordsOverAPluckWhosePresenceIsItsFilterPeak)
{
    const auto base = librarySound ("Glass Pluck");
    const auto heard = []
    {
        const auto h = test::listen (processor(), 4);
        return std::pair{h.centroidHz, decibels (h.meanSquare (0.0, 0.5))};
    };
    const auto before = heard();
    expectWords (base, "Glass Pluck",
                 {"brighter", "brighten it up", "a bit brighter please", "can you brighten the tone",
                  "could you brighten it a little"},
                 "brighter: the centroid 8 % higher or more, the first 0.5 s within 3 dB",
                 [&] (const intent::OrluneCandidate&)
                 {
                     const auto now = heard();
                     return Verdict{now.first >= 1.08 * before.first && std::abs (now.second - before.second) <= 3.0,
                                    "centroid " + juce::String (before.first, 0) + " -> " + juce::String (now.first, 0) +
                                        " Hz, the first 0.5 s " + dB (before.second) + " -> " + dB (now.second)};
                 });
}

// A large space named over a sound whose small room plays: the reverb alone 3 dB up or more and
// ringing as that space rings, until it is 40 dB under the held note: a hall 0.7 s or more, a
// cathedral or a church 1 s or more (the small room, about half a second).
TEST_P (TransformOverSoundsTest, LargeSpacesNamedRingAsThoseSpaces)
{
    const auto base = librarySound ("Tine Piano");
    const auto before = reverbAloneDb();
    const auto ringsFor = [&] (double seconds)
    {
        return [&, seconds] (const intent::OrluneCandidate&)
        {
            const auto alone = reverbAlone();
            const auto now = alone.tailOverHeldDb (0.2, 1.2), fall = alone.secondsToFallAfterNoteOff (-40.0);
            return Verdict{now >= before + 3.0 && fall >= seconds, "reverb alone " + dB (before) + " -> " + dB (now) +
                                                                       ", 40 dB under the note after " +
                                                                       juce::String (fall, 2) + " s"};
        };
    };
    expectWords (base, "Tine Piano",
                 {"throw it in a cathedral", "put it in a huge cathedral", "make it sound like it's in a church"},
                 "a cathedral: the reverb alone 3 dB up or more, 1 s or more to fall 40 dB under the note", ringsFor (1.0));
    expectWords (base, "Tine Piano", {"place it in a concert hall", "could you put it in a big hall"},
                 "a hall: the reverb alone 3 dB up or more, 0.7 s or more to fall 40 dB under the note", ringsFor (0.7));
}

// A big, huge or vast space named, or a cathedral, an arena or a stadium, over a dry sound or a
// small room, keys, basses and plucks that die away while held among them: the reverb alone
// rings 2 s or more to fall 60 dB (three times its fall of 20 dB from where it stands 0.15 s
// after the note-off) and is heard, within 20 dB of the held note from none, or 3 dB up or more.
TEST_P (TransformOverSoundsTest, BigSpacesNamedRingTwoSecondsOrMore)
{
    struct Row
    {
        const char* base;
        std::initializer_list<const char*> prompts;
    };
    for (const Row& row : {Row{"Funk Clav", {"would you put it in a huge hall", "put it in a cathedral", "place it in a vast hall"}},
                           Row{"Glass Pluck", {"make it sound like it's in a big hall"}},
                           Row{"House Pluck", {"make it sound like it's in a big hall"}},
                           Row{"Round Sub", {"put it in a massive hall", "could you put it in a stadium"}},
                           Row{"Acid Line", {"could you put it in a stadium", "place it in an arena"}},
                           Row{"Drawbar Organ", {"put it in a huge hall"}}})
    {
        const auto base = librarySound (row.base);
        const bool wet = plays ("Reverb", "REVERB_MIX");
        const auto before = wet ? reverbAloneDb() : -300.0;
        expectWords (base, row.base, row.prompts,
                     "a big space: the reverb alone heard and 2 s or more to fall 60 dB",
                     [&] (const intent::OrluneCandidate&)
                     {
                         const auto alone = reverbAlone();
                         const auto now = alone.tailOverHeldDb (0.2, 1.2), rings = test::reverbRt60 (alone);
                         return Verdict{(wet ? now >= before + 3.0 : now >= -20.0) && rings >= 2.0,
                                        juce::String (row.base) + ": the reverb alone " + dB (before) + " -> " + dB (now) +
                                            ", 60 dB in " + juce::String (rings, 2) + " s"};
                     });
    }
}

// More reverb over a sound that is wet already (a long Event Horizon hall; over a harp that dies
// away under it the held note is mostly its reverb) never takes it away: the reverb alone no
// more than 1 dB under the base against the held note, and 2 dB up or more against the note's
// own first 150 ms.
TEST_P (TransformOverSoundsTest, MoreReverbOverAWetSoundNeverTakesItAway)
{
    const auto overOnset = [] (const Heard& h)
    { return decibels (h.meanSquare (Heard::kNoteOff + 0.2, Heard::kNoteOff + 1.2) / std::max (h.meanSquare (0.0, 0.15), 1.0e-30)); };
    for (const auto* name : {"Harp Strings", "Metal Bell Keys"})
    {
        const auto base = librarySound (name);
        ASSERT_TRUE (plays ("Reverb", "REVERB_MIX")) << name;
        const auto before = reverbAlone();
        const auto held = before.tailOverHeldDb (0.2, 1.2), onset = overOnset (before);
        expectWords (base, name,
                     {"could you give it a bit more reverb", "a touch more reverb", "more space", "make it wetter"},
                     "more reverb: the reverb alone no more than 1 dB down against the held note, 2 dB up against the onset",
                     [&] (const intent::OrluneCandidate&)
                     {
                         const auto now = reverbAlone();
                         const auto nowHeld = now.tailOverHeldDb (0.2, 1.2), nowOnset = overOnset (now);
                         return Verdict{nowHeld >= held - 1.0 && nowOnset >= onset + 2.0,
                                        juce::String (name) + ": the reverb alone against the held note " + dB (held) +
                                            " -> " + dB (nowHeld) + ", against the onset " + dB (onset) + " -> " +
                                            dB (nowOnset)};
                     });
    }
}

} // namespace

// ------------------------------------------------------------------------------------------
// A pad Velmira made with a slow attack, its unison stack at random phases: the loudest moment
// comes wherever the voices next meet, a second or more in, whatever the attack knob says. A
// request for a quicker attack, worded as musicians ask it ("come in", "kick in", a question),
// makes the note reach 90 % of its loudest (without its reverb and delay) in 0.6 of the time
// or less; words that draw the image in narrow it by 2 dB or more.
TEST_P (TransformOverSoundsTest, QuickerAndNarrowerWordsOverASwellingPad)
{
    using T = TransformEarTest;
    const auto base = velmiraSound ("a big slow attack pad for a sad movie scene");
    const auto speaks = [] { return T::listenWith (T::silenced ({"Reverb", "Delay"})).secondsToReach (0.9); };
    const auto attackBefore = speaks();
    const auto widthBefore = test::listen (T::processor()).sideOverMidDb();
    ASSERT_GE (attackBefore, 0.5) << "the pad swells in";
    ASSERT_GE (widthBefore, -12.0) << "the pad is wide";
    expectWords (base, "a slow pad Velmira made",
                 {"could the attack come in a bit quicker?", "make the notes kick in sooner",
                  "i'd like it to come in faster when i play"},
                 "speaking sooner: 90 % of the loudest moment in 0.6 of the time or less",
                 [&] (const intent::OrluneCandidate&)
                 {
                     const auto now = speaks();
                     return Verdict{now <= 0.6 * attackBefore, "90 % " + ms (attackBefore) + " -> " + ms (now)};
                 });
    expectWords (base, "a slow pad Velmira made",
                 {"pull the stereo field in a little", "bring the width in", "tighten up the stereo image",
                  "could you draw the spread in"},
                 "narrower: side against mid 2 dB lower or more",
                 [&] (const intent::OrluneCandidate&)
                 {
                     const auto now = test::listen (T::processor()).sideOverMidDb();
                     return Verdict{now <= widthBefore - 2.0, "side/mid " + dB (widthBefore) + " -> " + dB (now)};
                 });
}

namespace
{
// ------------------------------------------------------------------------------------------
// A sound word beside the change it names is a change: "hit" and "come in" timed by words for
// at once ("right away", "instantly", "immediately", "straight away", "at once") make a sound
// that swells speak at once (90 % of the level it holds, its reverb and delay silent and four
// notes heard, within 50 ms); a filter sweep asked for over a bass sweeps its filter (the centroid swinging 1.5
// times as far or more) and leaves its onset as it was (its LFO routes at 0, 90 % of the loudest
// moment of its first 200 ms within 10 ms of the base's, or within 25 ms).
// Where the note's own beating or filter holds its level under what it holds later (a mono
// lead's two detuned oscillators), speaking at once is its first 60 ms within 2 dB of the same
// sound's with its attack at the shortest (an attack of 20 ms is 1 dB under it).
void expectAtOnceWords (const juce::ValueTree& base, const char* name)
{
    using T = TransformEarTest;
    const auto before = secondsToReachHeld (dryFourNotes(), 0.9);
    ASSERT_GE (before, 0.2) << name << " swells in";
    T::expectWords (base, name,
                    {"i want it to hit right away", "make it hit right away", "make it come in instantly",
                     "it should hit immediately", "can the notes hit straight away?", "have it come in at once",
                     "i need this to hit instantly when i play"},
                    "speaking at once: 90 % of the held level within 50 ms, or the first 60 ms within 2 dB of "
                    "the shortest attack's",
                    [&] (const intent::OrluneCandidate&)
                    {
                        const auto heard = dryFourNotes();
                        const auto now = secondsToReachHeld (heard, 0.9);
                        const auto soonest = firstDb (dryFourNotes (0.0f));
                        return Verdict{now <= 0.05 || firstDb (heard) >= soonest - 2.0,
                                       juce::String (name) + ": 90 % " + ms (before) + " -> " + ms (now) +
                                           ", the first 60 ms " + dB (firstDb (heard) - soonest) +
                                           " against the shortest attack's"};
                    });
}

TEST_P (TransformFromStartTest, AtOnceWordsMakeASwellSpeakAtOnce)
{
    baseWith ({{"AMP_MODE_SWITCH", 0.0f}, {"ATTACK", 0.9f}, {"SUSTAIN", 0.8f}});
    expectAtOnceWords (settledBase(), "the start's sound with a 0.9 s attack");
}

TEST_P (TransformOverSoundsTest, AtOnceWordsMakePadsSpeakAtOnce)
{
    expectAtOnceWords (librarySound ("Velvet Pad"), "Velvet Pad");
    expectAtOnceWords (librarySound ("Analog Strings"), "Analog Strings");
    expectAtOnceWords (velmiraSound ("a big slow attack pad for a sad movie scene"), "a slow pad Velmira made");
}

// Other things played before the note: a chord of three notes held for `seconds` and let go,
// then as long a silence. A free-running LFO stands elsewhere when the note starts after it.
void playBefore (double seconds)
{
    constexpr int block = 512;
    auto& processor = TransformEarTest::processor();
    processor.prepareToPlay (Heard::kRate, block);
    juce::AudioBuffer<float> chunk (2, block);
    const int held = (int)(seconds * Heard::kRate);
    for (int done = 0; done < 2 * held; done += block)
    {
        juce::MidiBuffer midi;
        for (const int key : {60, 64, 67})
        {
            if (done == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8)90), 0);
            if (held >= done && held < done + block)
                midi.addEvent (juce::MidiMessage::noteOff (1, key), held - done);
        }
        processor.processBlock (chunk, midi);
    }
}

// The sweep's swing heard after each of `histories` (seconds of playBefore; 0 for nothing
// played), its smallest, and each one as text.
std::pair<double, juce::String> swingAfterEach (std::initializer_list<double> histories)
{
    double least = 1.0e30;
    juce::String heard;
    for (const auto seconds : histories)
    {
        if (seconds > 0.0)
            playBefore (seconds);
        const auto swing = test::centroidSwing (test::listen (TransformEarTest::processor()).audio);
        least = std::min (least, swing);
        heard << (heard.isEmpty() ? "" : " / ") << juce::String (swing, 2);
    }
    return {least, heard};
}

// Each candidate's swing is the smallest heard after each of `histories`: a sweep that only
// some notes hear, depending on where the LFO stands when they start, misses.
void expectSweepWords (const juce::ValueTree& base, const char* name, std::initializer_list<const char*> prompts,
                       std::initializer_list<double> histories = {0.0})
{
    using T = TransformEarTest;
    // The onset without the sweep: its LFO routes at 0 (a sweep that starts closed is quieter
    // at first, which is the sweep).
    const auto speaks = []
    {
        auto changes = T::silenced ({"Reverb", "Delay"});
        changes.merge (T::lfoRoutesOff());
        return secondsToSpeak (T::listenWith (changes));
    };
    const auto [swingBefore, heardBefore] = swingAfterEach (histories);
    const auto speaksBefore = speaks();
    T::expectWords (base, name, prompts,
                    "a filter sweep: the centroid swinging 1.5 times as far or more after whatever was played, "
                    "speaking as soon as the base",
                    [&] (const intent::OrluneCandidate&)
                    {
                        const auto [now, heard] = swingAfterEach (histories);
                        const auto onset = speaks();
                        return Verdict{now >= 1.5 * swingBefore && onset <= std::max (speaksBefore + 0.01, 0.025),
                                       juce::String (name) + ": swing " + heardBefore + " -> " + heard + ", 90 % " +
                                           ms (speaksBefore) + " -> " + ms (onset)};
                    });
}

void expectSweepWords (const juce::ValueTree& base, const char* name)
{
    expectSweepWords (base, name,
                      {"add a slow filter sweep", "add a filter sweep", "sweep the filter slowly",
                       "give it a slow sweep on the cutoff", "can you add some filter sweep", "put a filter sweep on it",
                       "give the filter a nice lazy sweep", "put a gentle sweep on the filter",
                       "add a slow sweep to the filter", "can the filter sweep slowly", "i want a slow sweep on the filter",
                       "i want the filter to sweep"});
}

TEST_P (TransformFromStartTest, SweepWordsSweepTheFilter)
{
    baseWith ({{"FILTER1_CUTOFF", 2500.0f}});
    expectSweepWords (settledBase(), "the start's sound, its cutoff at 2.5 kHz");
}

TEST_P (TransformOverSoundsTest, SweepWordsSweepTheFilterOfBasses)
{
    for (const auto* bass : {"Acid Line", "Round Sub", "Reese Growl"})
    {
        SCOPED_TRACE (bass);
        expectSweepWords (librarySound (bass), bass);
    }
}

// More delay over a delay that plays, synced at a dotted eighth or an eighth: the delays alone
// (every reverb silent, the sound's release cut to 50 ms) 0.1 .. 1.2 s after the note-off,
// against the note's first 0.3 s, 1 dB up or more on every candidate: more delay strengthens or
// lengthens the echoes, it never makes them quieter.
void expectMoreDelayWords (const juce::ValueTree& base, const char* name)
{
    ASSERT_TRUE (TransformEarTest::plays ("Delay", "DELAY_MIX")) << name;
    const auto before = echoesAfterNoteOffDb();
    TransformEarTest::expectWords (base, name,
                                   {"more delay", "add some echo", "give it more echo", "a bit more delay please",
                                    "put more delay on it", "i want more echo"},
                                   "more echoes: the delays alone 1 dB up or more",
                                   [&before, name] (const intent::OrluneCandidate&)
                                   {
                                       const auto now = echoesAfterNoteOffDb();
                                       return Verdict{now >= before + 1.0, juce::String (name) + ": echoes " +
                                                                                dB (before) + " -> " + dB (now)};
                                   });
}

TEST_P (TransformOverSoundsTest, MoreDelayOverADelayThatPlaysNeverQuietensItsEchoes)
{
    expectMoreDelayWords (librarySound ("Glass Pluck"), "Glass Pluck (a Delay at 1/8D, mix 0.25, feedback 0.35)");
}

TEST_P (TransformFromStartTest, MoreDelayOverADelayThatPlaysNeverQuietensItsEchoes)
{
    ensureRackModule ("Delay");
    baseWith ({{"DELAY_SYNC", 1.0f}, {"DELAY_RATE_SYNC", 9.0f}, {"DELAY_MIX", 0.3f}, {"DELAY_FEEDBACK", 0.45f}});
    expectMoreDelayWords (settledBase(), "the start's sound with a Delay at 1/8, mix 0.3, feedback 0.45");
}

// A filter sweep over notes that die away while held within a second (stabs, plucks, keys:
// a sustain under 0.3, a decay under a second): every note sweeps alike from its start. Each
// candidate is heard as it is and after a chord played for 0.37 s and for 0.81 s before the
// note, and must sweep after each.
struct DyingSweepRow
{
    const char* sound; // a factory preset, or a prompt for Velmira when `velmira`
    bool velmira = false;
};

constexpr DyingSweepRow kDyingSweepRows[]{
    {"House Chord"}, {"House Pluck"}, {"Glass Pluck"}, {"Funk Clav"}, {"short bouncy pluck", true}};

TEST_P (TransformOverSoundsTest, SweepWordsSweepEveryNoteOfSoundsThatDieAway)
{
    for (const auto& row : kDyingSweepRows)
    {
        SCOPED_TRACE (row.sound);
        const auto base = row.velmira ? velmiraSound (row.sound) : librarySound (row.sound);
        const auto name = row.velmira ? juce::String ("a pluck Velmira made") : juce::String (row.sound);
        ASSERT_TRUE (live ("SUSTAIN") < 0.3f && live ("DECAY") < 1.0f) << name << " dies away within a second";
        expectSweepWords (base, name.toRawUTF8(),
                          {"give it a filter sweep", "add a slow filter sweep", "sweep the cutoff",
                           "put a slow sweep on the filter", "a slow sweep on the cutoff please"},
                          {0.0, 0.37, 0.81});
    }
}

// Every word for the reverb or its space steps the reverb's share over a sound that plays one
// at least as far as "more reverb" does (its smallest step on any candidate, within the 1.5 dB
// a render's noise and free-running modulation move the measure, and 3 dB or more); the
// drenched words 2 dB further.
void expectEveryWetWordToStepTheShare (const juce::ValueTree& base, const char* name)
{
    using T = TransformEarTest;
    ASSERT_TRUE (T::plays ("Reverb", "REVERB_MIX")) << name;
    const auto before = T::reverbAloneDb();
    double moreReverb = 1.0e9;
    T::previewEachTransform (base, "more reverb", [&] (int, const intent::OrluneCandidate&)
                             { moreReverb = std::min (moreReverb, T::reverbAloneDb() - before); });
    ASSERT_GE (moreReverb, 3.0) << name << ": more reverb";
    const auto stepsAtLeast = [&] (double least)
    {
        return [&, least] (const intent::OrluneCandidate&)
        {
            const auto step = T::reverbAloneDb() - before;
            return Verdict{step >= least, juce::String (name) + ": the reverb alone " + dB (before) + " up " + dB (step) +
                                              ", more reverb's least step " + dB (moreReverb)};
        };
    };
    T::expectWords (base, name,
                    {"add some shimmer and space", "add some shimmer", "more shimmer", "more hall",
                     "put it in a bigger hall", "add a plate", "put it in a cathedral", "more spacious",
                     "make it sound far away", "give it a bit more verb", "make it more reverberant",
                     "a little more room please", "more space and shimmer"},
                    "the reverb's share up as far as more reverb moves it", stepsAtLeast (std::max (3.0, moreReverb - 1.5)));
    T::expectWords (base, name,
                    {"drown it in reverb", "drench it in reverb", "soak it in reverb", "make it swim in reverb",
                     "i want it drenched"},
                    "drenched: the reverb's share up 2 dB further than more reverb moves it", stepsAtLeast (moreReverb + 2.0));
}

TEST_P (TransformFromStartTest, EveryWetWordStepsTheShare)
{
    ensureRackModule ("Reverb");
    baseWith ({{"REVERB_MIX", 0.3f}});
    expectEveryWetWordToStepTheShare (settledBase(), "the start's sound with its Reverb at 0.3");
}

TEST_P (TransformOverSoundsTest, EveryWetWordStepsTheShare)
{
    expectEveryWetWordToStepTheShare (librarySound ("Crystal Keys"), "Crystal Keys (a Reverb on engine 1 at 0.3)");
    expectEveryWetWordToStepTheShare (librarySound ("Tine Piano"), "Tine Piano (Legacy Reverb at 0.2)");
}
} // namespace
