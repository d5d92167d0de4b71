#include "intent/CreateSlotMeasures.h"
#include "intent/EarMeasures.h"
#include "intent/PanelGenerationRig.h"
#include "intent/PitchMovement.h"
#include "intent/lexicon/LexiconRoleWords.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// The kinds of sound a Create names, heard as the panel previews every candidate from each of
// the app's starts, A3 held for 1.5 s: plucked basses are dark, short synths ring down while
// held, leads speak at once, soft winds breathe in and hold, organs speak, hold, stop and are
// not bright, electric pianos are warm and ring down, and width words move the image. Rows in
// the wordings musicians type (synonyms, comparatives, the word inside a longer prompt); at
// least three of four candidates meet the words.
namespace
{
using namespace orlune;
using test::Heard;
using test::ms;
using test::roleWord;
using test::Verdict;

using SoundClassEarTest = test::PanelGenerationRig;
ORLUNE_FROM_EVERY_APP_START (SoundClassEarTest);

// What a candidate was heard as: as it plays, the 90 % time and the centroid; without its
// reverb and delay (the instrument's own envelope, not a room filling up or ringing on), the
// 90 % time, the level held from 0.9 to 1.5 s and at 1.4 s against the peak, the time to fall
// 40 dB after the note-off.
juce::String heardAs (const Heard& h, const Heard& dry)
{
    return "90 % at " + ms (h.secondsToReach (0.9)) + " (dry " + ms (dry.secondsToReach (0.9)) + "), dry held at " +
           juce::String (dry.meanRelative (0.9, 1.5), 2) + ", at 1.4 s " + juce::String (dry.relative (1.4), 2) +
           ", -40 dB " + juce::String (dry.secondsToFallAfterNoteOff (-40.0), 2) + " s after the note-off, centroid " +
           juce::String (h.centroidHz, 0) + " Hz";
}

// The live candidate heard as it plays and without its reverb and delay.
struct CandidateHeard
{
    Heard wet, dry;
};
CandidateHeard hearCandidate()
{
    return {test::listen (SoundClassEarTest::processor()),
            SoundClassEarTest::listenWith (SoundClassEarTest::silenced ({"Reverb", "Delay"}))};
}

void expectEach (const std::vector<juce::String>& prompts, const char* words,
                 const std::function<bool (const Heard&, const Heard&)>& meets, int minimum = 3)
{
    for (const auto& prompt : prompts)
        SoundClassEarTest::expectCreates ({prompt.toRawUTF8()}, words,
                                          [&] (const intent::OrluneCandidate&)
                                          {
                                              const auto h = hearCandidate();
                                              return Verdict{meets (h.wet, h.dry), heardAs (h.wet, h.dry)};
                                          },
                                          minimum);
}

// A bass, a pluck, a stab, a lead, keys and an organ speak at once in every candidate, whatever
// its slot adds (a beating stack, a second filter, more body, more motion): 90 % of the peak,
// heard without reverb and delay, within the row's time.
TEST_P (SoundClassEarTest, SpeakAtOnceClassesSpeakAtOnceInEverySlot)
{
    struct Row
    {
        const char* prompt;
        double withinSeconds;
    };
    const Row rows[]{
        {"deep reese bass for drum and bass", 0.03},
        {"reese bass", 0.03},
        {"a dark reese for neurofunk", 0.03},
        {"detuned reese", 0.03},
        {"fat detuned bass", 0.03},
        {"neuro bass", 0.03},
        {"dirty growl bass", 0.03},
        {"growl bass", 0.03},
        {"wobble bass", 0.03},
        {"sub bass", 0.03},
        {"deep sub bass", 0.03},
        {"808 bass", 0.03},
        {"acid bass", 0.03},
        {"fat bass", 0.03},
        {"dirty bass", 0.03},
        {"i need a heavy rolling bass for my drum and bass track", 0.03},
        {"pluck", 0.03},
        {"techno stab", 0.03},
        {"chord stab for house", 0.03},
        {"supersaw lead", 0.04},
        {"wide detuned lead", 0.04},
        {"electric piano", 0.03},
        {"organ", 0.04},
    };
    for (const auto& row : rows)
    {
        const auto limit = row.withinSeconds;
        expectEach ({row.prompt}, "speaking at once in every candidate",
                    [limit] (const Heard&, const Heard& dry) { return dry.secondsToReach (0.9) <= limit; }, 4);
    }
}

// ------------------------------------------------------------------------------------------
TEST_P (SoundClassEarTest, PluckedBassesAreDark)
{
    expectEach ({"plucky bass", "short plucky bass", "a punchy plucked bass line", "bass pluck for house",
                 "staccato bass", "snappy short bass", "tight percussive bass", "plucky sub bass for deep house",
                 "a pluckier bass", "short bass for techno", "bouncy bass", "a short bouncy bassline for house",
                 "clipped synth bass", "a tight little bass for techno", "snappy bass", "a bouncier bass"},
                "a dark pluck: at its peak within 20 ms, under 35 % of it by 1 s, a centroid under 1500 Hz",
                [] (const Heard& h, const Heard& dry)
                { return dry.secondsToReach (0.9) <= 0.02 && dry.relative (1.0) < 0.35 && h.centroidHz < 1500.0; });
}

// Short, bouncy, snappy, tight or clipped words on a synth, a stab or keys ring down while the
// key is held, as a pluck does; a short release or tail, or a tight low end, is no pluck.
TEST_P (SoundClassEarTest, ShortWordsMakeTheNoteDecayWhileHeld)
{
    expectEach ({"short bouncy synth", "a snappy synth stab", "short keys", "tight clipped synth chords",
                 "bouncy synth for house", "a short synth for techno", "clipped stab"},
                "short: at its peak within 20 ms, under 35 % of it by 1 s",
                [] (const Heard&, const Heard& dry)
                { return dry.secondsToReach (0.9) <= 0.02 && dry.relative (1.0) < 0.35; });
    expectEach ({"warm pad with a short tail", "a pad with a short release", "bass with a tight low end",
                 "organ with a short release"},
                "held: from 0.9 s at half of the peak or more",
                [] (const Heard&, const Heard& dry) { return dry.meanRelative (0.9, 1.5) >= 0.5; });
}

TEST_P (SoundClassEarTest, LeadsSpeakAtOnce)
{
    expectEach ({"supersaw lead", "big supersaw lead for trance", "a very wide supersaw", "chiptune lead",
                 "8-bit chip lead", "retro video game lead", "distorted lead", "hard distorted lead with grit",
                 "aggressive lead", "aggressive saw lead", "screaming lead", "screaming lead synth",
                 "gritty distorted synth lead", "a more aggressive lead for bass house", "trance lead"},
                "speaking at once: 90 % of the peak within 30 ms",
                [] (const Heard&, const Heard& dry) { return dry.secondsToReach (0.9) <= 0.03; });
}

TEST_P (SoundClassEarTest, SoftWindsBreatheInAndHold)
{
    expectEach ({"flute", "soft flute", "breathy flute", "pan flute", "ocarina", "airy flute lead",
                 "a breathy wind instrument", "soft woodwind", "recorder melody", "gentle flute solo", "shakuhachi",
                 "a softer, breathier flute"},
                "breathing in and holding: 90 % of the peak after 30 to 250 ms, held from 0.9 s at 0.75 of it or more",
                [] (const Heard&, const Heard& dry)
                {
                    const auto attack = dry.secondsToReach (0.9);
                    return attack >= 0.03 && attack <= 0.25 && dry.meanRelative (0.9, 1.5) >= 0.75;
                });
}

TEST_P (SoundClassEarTest, OrgansSpeakHoldStopAndAreNotBright)
{
    expectEach ({"organ", "church organ", "drawbar organ", "rock organ",
                 roleWord (intent::lexicon::roles::kTonewheelOrganBrand) + " organ", "jazz organ",
                 "cathedral pipe organ", "gospel organ with percussion", "a warm mellow organ", "combo organ",
                 "an organ for a blues song", "a darker organ"},
                "an organ: 90 % of the peak within 40 ms, held from 0.9 s at 0.8 of it or more, 40 dB down within "
                "0.3 s of the note-off, a centroid under 2500 Hz",
                [] (const Heard& h, const Heard& dry)
                {
                    return dry.secondsToReach (0.9) <= 0.04 && dry.meanRelative (0.9, 1.5) >= 0.8 &&
                           dry.secondsToFallAfterNoteOff (-40.0) <= 0.3 && h.centroidHz < 2500.0;
                });
}

// An organ's percussion is an accent over a body that holds: it speaks at once, falls from its
// click to the body and holds there, and stops on release.
TEST_P (SoundClassEarTest, PercussiveOrgansStrikeAndHold)
{
    expectEach ({"percussive organ for house", "a percussive drawbar organ", "percussive jazz organ",
                 "house organ, percussive", "organ with percussion for a gospel track"},
                "a percussive organ: 90 % of the peak within 40 ms, held from 0.9 s at 0.6 of it or more, 40 dB "
                "down within 0.3 s of the note-off",
                [] (const Heard&, const Heard& dry)
                {
                    return dry.secondsToReach (0.9) <= 0.04 && dry.meanRelative (0.9, 1.5) >= 0.6 &&
                           dry.secondsToFallAfterNoteOff (-40.0) <= 0.3;
                });
}

TEST_P (SoundClassEarTest, ElectricPianosAreWarmAndRingDown)
{
    namespace roles = intent::lexicon::roles;
    expectEach ({"electric piano", "e-piano", roleWord (roles::kTineElectricPianoBrand),
                 roleWord (roles::kTineElectricPianoBrand) + "-like keys", roleWord (roles::kReedElectricPianoNickname),
                 roleWord (roles::kReedElectricPianoBrand) + " electric piano", "mellow electric piano",
                 "vintage ep with tremolo", "a soft electric piano for neo soul", "stage piano", "epiano chords",
                 "a warmer e piano", "mellow electric keys", "soft electric keys for neo soul",
                 "warm electric keys that ring out", "cozy electric keys in a small room"},
                "an electric piano: at its peak within 20 ms, under 60 % of it at 1.4 s, a centroid under 2500 Hz",
                [] (const Heard& h, const Heard& dry)
                { return dry.secondsToReach (0.9) <= 0.02 && dry.relative (1.4) < 0.6 && h.centroidHz < 2500.0; });
}

// A bass line, a rolling bass and a synth bass are basses: they speak at once and are dark,
// whatever genre or rhythm word comes with them.
TEST_P (SoundClassEarTest, BassLinesSpeakAtOnceAndAreDark)
{
    expectEach ({"rolling bassline", "a driving techno bassline", "deep house bass line", "rolling sub line",
                 "rolling bass for a psy track", "fat synth bass", "a big punchy analog bass", "warm synth bass for funk",
                 "basslines for minimal techno"},
                "a bass: 90 % of the peak within 20 ms, a centroid under 2000 Hz",
                [] (const Heard& h, const Heard& dry) { return dry.secondsToReach (0.9) <= 0.02 && h.centroidHz < 2000.0; });
}

// A deep, sub or 808 bass is its fundamental: it speaks at once and its energy stays low (a
// centroid under 1000 Hz) on every slot, whatever else the words say of how it comes in ("hits
// right away", "instantly") or what it is for.
TEST_P (SoundClassEarTest, DeepAndSubBassesKeepTheirEnergyLow)
{
    expectEach ({"a deep bass that hits right away", "sub bass that comes in right away", "subby 808 with no top end",
                 "low sub bass", "deep rumbling 808", "sub bass that hits instantly", "a deep sub for trap, right in your chest"},
                "a deep bass: 90 % of the peak within 20 ms, a centroid under 1000 Hz",
                [] (const Heard& h, const Heard& dry) { return dry.secondsToReach (0.9) <= 0.02 && h.centroidHz < 1000.0; },
                4);
}

// Lo-fi keys are dusty and dull, not bright.
TEST_P (SoundClassEarTest, LofiKeysAreDull)
{
    expectEach ({"lo-fi keys", "dusty lofi piano chords", "lofi chill keys for studying", "lo fi electric piano",
                 "lofi beat keys"},
                "lo-fi keys: 90 % of the peak within 25 ms, a centroid under 2500 Hz",
                [] (const Heard& h, const Heard& dry) { return dry.secondsToReach (0.9) <= 0.025 && h.centroidHz < 2500.0; });
}

// A sweep, a build-up, an uplifter or a whoosh rises while the note is held: 3 dB louder late
// (1.2 .. 1.45 s) than early (0.2 .. 0.45 s), or its centroid 1.3 times higher late (1.15 ..
// 1.5 s) than early (0.2 .. 0.55 s).
TEST_P (SoundClassEarTest, SweepsAndBuildUpsRiseWhileHeld)
{
    const auto centroidBetween = [] (const Heard& h, double from, double to)
    {
        double weighted = 0.0, weights = 0.0;
        for (const auto& [w, m] : test::spectrumFrames (h.audio, from, to, 1024))
        {
            weighted += w;
            weights += m;
        }
        return weights > 0.0 ? weighted / weights : 0.0;
    };
    for (const char* prompt : {"white noise sweep", "a noise sweep into the drop", "build-up sweep for trance",
                               "uplifter noise", "a whoosh for a transition", "sweeping noise fx", "rising fx for the build"})
        SoundClassEarTest::expectCreates (
            {prompt}, "rising while held: +3 dB late in the note, or the centroid 1.3 times higher",
            [&] (const intent::OrluneCandidate&)
            {
                const auto h = test::listen (SoundClassEarTest::processor());
                const auto level = test::decibels (h.meanSquare (1.2, 1.45) / std::max (h.meanSquare (0.2, 0.45), 1.0e-30));
                const auto early = centroidBetween (h, 0.2, 0.55);
                const auto ratio = early > 0.0 ? centroidBetween (h, 1.15, 1.5) / early : 0.0;
                return Verdict{level >= 3.0 || ratio >= 1.3, "level " + juce::String (level, 1) + " dB late against early, centroid x" +
                                                                 juce::String (ratio, 2)};
            });
}

// The darkness of an organ, an electric piano and a plucked bass gives way to bright words: each
// candidate is brighter than the same slot of the plain prompt.
TEST_P (SoundClassEarTest, BrightWordsBrightenTheDarkClasses)
{
    const auto centroidsOf = [] (const char* prompt)
    { return test::measureEachCreatedSlot (prompt, test::centroidOf); };
    const std::pair<const char*, const char*> rows[]{{"electric piano", "bright electric piano"},
                                                     {"organ", "a bright organ"},
                                                     {"plucky bass", "bright plucky bass"},
                                                     {"church organ", "crisp church organ"}};
    for (const auto& [plainPrompt, brightPrompt] : rows)
    {
        const auto plain = centroidsOf (plainPrompt);
        const auto bright = centroidsOf (brightPrompt);
        ASSERT_EQ (plain.size(), 4u) << plainPrompt;
        ASSERT_EQ (bright.size(), 4u) << brightPrompt;
        int met = 0;
        juce::String lines;
        for (size_t slot = 0; slot < 4; ++slot)
        {
            met += bright[slot] >= 1.08 * plain[slot] ? 1 : 0;
            lines << "\n  candidate " << (int)slot + 1 << ": centroid " << juce::String (plain[slot], 0) << " -> "
                  << juce::String (bright[slot], 0) << " Hz";
        }
        EXPECT_GE (met, 3) << "\"" << brightPrompt << "\" should be brighter than \"" << plainPrompt
                           << "\": 8 % or more" << lines;
    }
}

// A drone holds while the key is down, at 0.6 of its peak or more from 0.9 s (over four notes,
// whose slow modulators each meet at another phase); a dark, ominous or horror drone is dark.
// A cinematic or slow swell keeps its slow attack: 90 % of the peak after 200 ms or more (the
// instrument's own, without its room), held at half of it.
TEST_P (SoundClassEarTest, DronesHoldAndSwellsComeInSlowly)
{
    const auto fourNotes = [] { return test::listen (SoundClassEarTest::processor(), 4); };
    for (const auto& [prompt, dark] : std::initializer_list<std::pair<const char*, bool>>{
             {"dark cinematic drone", true},
             {"ominous low drone", true},
             {"a droning pad for a horror film", true},
             {"dark drone", true},
             {"a sinister drone for a thriller", true},
             {"eerie dark ambient drone", true},
             {"deep evolving drone for a sci-fi scene", false},
             {"a drone", false},
             {"warm drone that holds", false},
         })
        SoundClassEarTest::expectCreates (
            {prompt}, dark ? "a dark drone: held from 0.9 s at 0.6 of the peak or more, a centroid under 1500 Hz"
                           : "a drone: held from 0.9 s at 0.6 of the peak or more",
            [&, dark = dark] (const intent::OrluneCandidate&)
            {
                const auto h = fourNotes();
                const auto held = h.meanRelative (0.9, 1.5);
                return Verdict{held >= 0.6 && (!dark || h.centroidHz < 1500.0),
                               "held " + juce::String (held, 2) + ", centroid " + juce::String (h.centroidHz, 0) + " Hz"};
            });

    expectEach ({"cinematic swell", "slow cinematic strings for a film score", "a pad that swells in slowly",
                 "slow swelling strings", "big warm pad that swells in", "an epic swell for a trailer",
                 "cinematic pad with a slow attack", "strings slowly fading in"},
                "swelling in: 90 % of the peak after 200 ms or more, held from 0.9 s at half of it",
                [] (const Heard&, const Heard& dry)
                { return dry.secondsToReach (0.9) >= 0.2 && dry.meanRelative (0.9, 1.5) >= 0.5; });
}

// A held sound asked to come in at once ("right away", "instantly", "no fade in") does so in
// every kind of sound: without its reverb and delay, over four notes, it reaches 90 % of the
// level it holds from 0.9 s within 50 ms, holds at half of its peak or more, and a wide one
// stays wide (side/mid -10 dB or higher): its stack and chorus beat without building a swell.
TEST_P (SoundClassEarTest, HeldSoundsAskedToComeInAtOnceDoSo)
{
    struct Row
    {
        const char* prompt;
        bool wide;
    };
    const Row rows[]{
        {"a lush pad that starts instantly", false},
        {"strings that come in immediately", false},
        {"warm pad with no fade in", false},
        {"a wide stereo pad that speaks straight away", true},
        {"soft choir pad that hits right away", false},
        {"big supersaw pad, wide, comes in at once", true},
        {"a drone that starts instantly", false},
    };
    for (const auto& row : rows)
        SoundClassEarTest::expectCreates (
            {row.prompt}, row.wide ? "coming in at once, held and wide" : "coming in at once and held",
            [&row] (const intent::OrluneCandidate&)
            {
                const auto dry = SoundClassEarTest::listenWith (SoundClassEarTest::silenced ({"Reverb", "Delay"}), 4);
                const auto target = 0.9 * std::sqrt (dry.meanSquare (0.9, 1.5));
                double comesIn = Heard::kLength;
                for (size_t i = 0; i < dry.envelope.size(); ++i)
                    if (dry.envelope[i] >= target)
                    {
                        comesIn = (double)i * Heard::kWindow / Heard::kRate;
                        break;
                    }
                const auto held = dry.meanRelative (0.9, 1.5);
                const auto sideOverMid = row.wide ? test::listen (SoundClassEarTest::processor(), 4).sideOverMidDb() : 0.0;
                return Verdict{comesIn <= 0.05 && held >= 0.5 && sideOverMid >= -10.0,
                               "90 % of held at " + ms (comesIn) + ", held " + juce::String (held, 2) +
                                   (row.wide ? ", side/mid " + juce::String (sideOverMid, 1) + " dB" : juce::String())};
            });
}

// Dark words keep every candidate dark, whatever second filter, drive or brightness its slot
// adds: a centroid under 1500 Hz, as a dark drone's is.
TEST_P (SoundClassEarTest, DarkWordsKeepEveryCandidateDark)
{
    expectEach ({"a dark evolving pad", "gloomy strings", "dark atmospheric pad for a film", "brooding synth pad",
                 "a murky, wide pad", "dark lush pad with chorus"},
                "dark: a centroid under 1500 Hz",
                [] (const Heard& h, const Heard&) { return h.centroidHz < 1500.0; });
}

// ------------------------------------------------------------------------------------------
// Rhythm: a gated, chopped, stuttering or pulsing sound is cut while held, 10 dB or more between
// the loud and the quiet part of each step; a pumping or sidechained one ducks 6 dB or more on
// the beat. Where the words name a division the step lasts it at the app's tempo of 120 beats a
// minute (within 15 %): a sixteenth 0.125 s, an eighth 0.25 s, a dotted eighth 0.375 s, a quarter
// 0.5 s.

// The held note's step: the shortest lag, 40 to 650 ms, at which its level (in dB, 0.3 ..
// 1.45 s) repeats itself best, a peak of its autocorrelation within a fifth of the highest; 0
// when the level does not repeat (a correlation under 0.5).
double stepSeconds (const Heard& h)
{
    const auto first = (size_t)(0.3 * Heard::kRate / Heard::kWindow), last = (size_t)(1.45 * Heard::kRate / Heard::kWindow);
    std::vector<double> db;
    for (auto i = first; i < last && i < h.envelope.size(); ++i)
        db.push_back (20.0 * std::log10 (std::max (h.envelope[i], 1.0e-15)));
    if (db.size() < 140)
        return 0.0;
    const auto high = *std::max_element (db.begin(), db.end());
    double mean = 0.0;
    for (auto& value : db)
        mean += (value = std::max (value, high - 60.0)) / (double)db.size();
    for (auto& value : db)
        value -= mean;
    std::vector<double> r (131, 0.0);
    for (size_t lag = 8; lag < r.size(); ++lag)
    {
        double both = 0.0, a = 0.0, b = 0.0;
        for (size_t i = 0; i + lag < db.size(); ++i)
        {
            both += db[i] * db[i + lag];
            a += db[i] * db[i];
            b += db[i + lag] * db[i + lag];
        }
        r[lag] = a > 0.0 && b > 0.0 ? both / std::sqrt (a * b) : 0.0;
    }
    const auto best = *std::max_element (r.begin(), r.end());
    if (best < 0.5)
        return 0.0;
    for (size_t lag = 9; lag + 1 < r.size(); ++lag)
        if (r[lag] >= 0.8 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return (double)lag * Heard::kWindow / Heard::kRate;
    return 0.0;
}

TEST_P (SoundClassEarTest, RhythmicWordsCutTheHeldNoteInTime)
{
    struct Row
    {
        const char* prompt;
        double swingDb;
        double step; // seconds; 0 where no division is named
    };
    const Row rows[]{
        {"trance gate pad", 10.0, 0.0},
        {"gated pad", 10.0, 0.0},
        {"a gated chord stab", 10.0, 0.0},
        {"choppy pad", 10.0, 0.0},
        {"chopped up pad in 8ths", 10.0, 0.25},
        {"stuttering pad", 10.0, 0.0},
        {"pulsing pad in 16ths", 10.0, 0.125},
        {"rhythmic gated strings", 10.0, 0.0},
        {"big gated supersaw chords in sixteenth notes", 10.0, 0.125},
        {"a warm pad with a 1/8 trance gate", 10.0, 0.25},
        {"dark pad gated in dotted eighths", 10.0, 0.375},
        {"a pulsating synth in quarter notes", 10.0, 0.5},
        {"chopped up techno synth", 10.0, 0.0},
        {"chopped up trance gate synth", 10.0, 0.0},
        {"gated synth for trance", 10.0, 0.0},
        {"a choppy house synth in 16ths", 10.0, 0.125},
        {"trance gated chords", 10.0, 0.0},
        {"stuttering dnb synth", 10.0, 0.0},
        {"sidechain pumping pad", 6.0, 0.0},
        {"pumping chords", 6.0, 0.0},
        {"sidechained bass for house", 6.0, 0.0},
        {"a lush pad that pumps in quarter notes", 6.0, 0.5},
        {"ducking pad in eighths", 6.0, 0.25},
    };
    for (const auto& row : rows)
        SoundClassEarTest::expectCreates (
            {row.prompt},
            row.step > 0.0 ? "cut in time: the held level swinging by the row's dB, its step the named division"
                           : "cut in time: the held level swinging by the row's dB",
            [&] (const intent::OrluneCandidate&)
            {
                const auto h = test::listen (SoundClassEarTest::processor());
                const auto swing = h.levelSwingDb (0.4, 1.45);
                const auto step = stepSeconds (h);
                const bool inTime = row.step <= 0.0 || std::abs (step - row.step) <= 0.15 * row.step;
                return Verdict{swing >= row.swingDb && inTime, "held swing " + juce::String (swing, 1) + " dB (" +
                                                                   juce::String (row.swingDb, 0) + "), step " + ms (step) +
                                                                   (row.step > 0.0 ? " (" + ms (row.step) + ")" : "")};
            });
}

// A gated reverb is a room cut short, a noise gate a floor for hiss, a pulse a waveform, and a
// gate the words turn away is not wanted: none of them cuts the level of a layer with an LFO.
TEST_P (SoundClassEarTest, WordsThatAskForNoRhythmLeaveTheLevelUncut)
{
    for (const auto* prompt : {"pad with gated reverb", "a pulse wave lead", "warm pad, no gate", "bass with a noise gate",
                               "pulse width modulated pad", "a pad without any chopping"})
    {
        const auto result = SoundClassEarTest::generate (prompt, false);
        ASSERT_EQ (result.candidates.size(), 4) << prompt << ": " << result.userMessage;
        for (const auto& candidate : result.candidates)
            for (int route = 1; route <= 16; ++route)
            {
                const auto slot = "MOD" + juce::String (route) + "_";
                const auto source = test::candidateValue (candidate, slot + "SRC");
                const auto destination = (int)std::lround (test::candidateValue (candidate, slot + "DST"));
                const bool level = destination == 19 || destination == 20 || destination == 21 || destination == 22 ||
                                   destination == 122;
                EXPECT_FALSE (level && source >= 0.5f && source <= 4.5f)
                    << "\"" << prompt << "\": " << candidate.presetInfo.name << " routes LFO" << (int)source
                    << " to the level of layer " << destination;
            }
    }
}

// ------------------------------------------------------------------------------------------
// Width: each candidate's side against mid energy against the same slot of the prompt without
// the word, whose variation is the same. "mono" puts the whole sound in the middle.
TEST_P (SoundClassEarTest, WidthWordsMoveTheImageOfEverySlot)
{
    const auto sideOverMid = [] (const char* prompt)
    { return test::measureEachCreatedSlot (prompt, [] (const Heard& h) { return h.sideOverMidDb(); }); };
    enum class Way
    {
        mono,
        narrower,
        wider
    };
    struct Row
    {
        const char* plain;
        const char* worded;
        Way way;
    };
    const Row rows[]{
        {"bass", "mono bass", Way::mono},
        {"sub bass", "mono sub bass", Way::mono},
        {"lead", "mono lead", Way::mono},
        {"pad", "mono pad", Way::mono},
        {"dark techno bass", "dark techno bass in mono", Way::mono},
        {"pad", "narrow pad", Way::narrower},
        {"strings", "narrow strings", Way::narrower},
        {"pluck", "a narrower pluck", Way::narrower},
        {"pad", "super wide pad", Way::wider},
        {"lead", "wide lead", Way::wider},
        {"bass", "wide bass", Way::wider},
        {"pluck", "wide stereo pluck", Way::wider},
        {"strings", "wide stereo strings", Way::wider},
        {"warm pad", "a warm pad, make it super wide", Way::wider},
    };
    for (const auto& row : rows)
    {
        const auto plain = sideOverMid (row.plain);
        const auto worded = sideOverMid (row.worded);
        ASSERT_EQ (plain.size(), 4u) << row.plain;
        ASSERT_EQ (worded.size(), 4u) << row.worded;
        int met = 0;
        juce::String lines;
        for (size_t slot = 0; slot < 4; ++slot)
        {
            const auto before = plain[slot], after = worded[slot];
            const bool meets = row.way == Way::mono       ? after <= -40.0
                               : row.way == Way::narrower ? after <= before - 3.0 || after <= -40.0
                                                          : after >= before + 3.0 && after >= -16.0;
            met += meets ? 1 : 0;
            lines << "\n  candidate " << (int)slot + 1 << ": side/mid " << juce::String (before, 1) << " -> "
                  << juce::String (after, 1) << " dB";
        }
        EXPECT_GE (met, 3) << "\"" << row.worded << "\" against \"" << row.plain << "\" should be "
                           << (row.way == Way::mono       ? "mono: side/mid -40 dB or lower"
                               : row.way == Way::narrower ? "narrower: side/mid 3 dB lower or more"
                                                          : "wider: side/mid 3 dB higher or more, -16 dB or higher")
                           << lines;
    }
}
// A wide word over a thick, huge or deep stack (whose layout keeps its voices near the middle
// until its octaves are blended in) spreads every candidate clearly: side/mid -10 dB or higher
// and 3 dB over the same slot without the word, and the stack still speaks at once where it did
// (90 % of the peak over four notes no later than 30 ms after the plain slot's).
TEST_P (SoundClassEarTest, WideWordsSpreadAThickStackInEverySlot)
{
    struct Measured
    {
        double sideOverMid, speaks;
    };
    const auto measure = [] (const char* prompt)
    {
        std::vector<Measured> slots;
        const auto result = SoundClassEarTest::generate (prompt, false);
        for (const auto& candidate : result.candidates)
        {
            SoundClassEarTest::preview (candidate, false);
            const auto h = test::listen (SoundClassEarTest::processor(), 4);
            slots.push_back ({h.sideOverMidDb(), h.secondsToReach (0.9)});
        }
        SoundClassEarTest::backToStart();
        return slots;
    };
    const std::pair<const char*, const char*> rows[]{
        {"thick supersaw lead", "thick wide supersaw lead"},
        {"huge lead", "huge wide lead"},
        {"massive stab", "massive stereo stab"},
        {"a big thick supersaw", "a big wide thick supersaw"},
        {"huge trance stab", "huge trance stab, super wide"},
    };
    for (const auto& [plain, worded] : rows)
    {
        const auto before = measure (plain);
        const auto after = measure (worded);
        ASSERT_EQ (before.size(), 4u) << plain;
        ASSERT_EQ (after.size(), 4u) << worded;
        int met = 0;
        juce::String lines;
        for (size_t slot = 0; slot < 4; ++slot)
        {
            const auto& b = before[slot];
            const auto& a = after[slot];
            met += a.sideOverMid >= -10.0 && a.sideOverMid >= b.sideOverMid + 3.0 && a.speaks <= b.speaks + 0.03 ? 1 : 0;
            lines << "\n  candidate " << (int)slot + 1 << ": side/mid " << juce::String (b.sideOverMid, 1) << " -> "
                  << juce::String (a.sideOverMid, 1) << " dB, 90 % " << ms (b.speaks) << " -> " << ms (a.speaks);
        }
        EXPECT_EQ (met, 4) << "\"" << worded << "\" against \"" << plain
                           << "\" should be wider in every candidate (side/mid -10 dB or higher, 3 dB up), speaking as soon"
                           << lines;
    }
}

// ------------------------------------------------------------------------------------------
// Vibrato asked for in the words of a new sound, of every kind: on every candidate the held
// note's pitch (PitchMovement.h) swings with a sine of 2.5 to 9 Hz, 15 cents or more from crest
// to trough, and stays within a quarter tone of the note either way (its swing 110 cents at
// most); a slow vibrato at 4.5 Hz or under, a fast one at 6 Hz or over.
TEST_P (SoundClassEarTest, VibratoWordsAreHeardInEveryCandidate)
{
    struct Row
    {
        const char* prompt;
        double slowestHz = 9.0, fastestHz = 2.5;
    };
    const Row rows[]{
        {"warm breathy flute with slow vibrato", 4.5},
        {"solo violin with vibrato"},
        {"cello with a deep vibrato"},
        {"lead with a gentle vibrato"},
        {"saw lead with fast vibrato", 9.0, 6.0},
        {"a soft pad with some vibrato"},
        {"vibrato synth lead"},
        {"organ with a wobbly pitch"},
        {"a warm pad with a bit of wobble in the pitch"},
    };
    for (const auto& row : rows)
        SoundClassEarTest::expectCreates (
            {row.prompt}, "heard with a vibrato",
            [&row] (const intent::OrluneCandidate&)
            {
                const auto pitch = test::pitchMovement (test::listen (SoundClassEarTest::processor()).audio);
                const bool paced = pitch.vibratoHz <= row.slowestHz + 0.01 && pitch.vibratoHz >= row.fastestHz - 0.01;
                return Verdict{pitch.vibratoCents >= 15.0 && pitch.swingCents <= 110.0 && paced, pitch.describe()};
            },
            4);
}

// ------------------------------------------------------------------------------------------
// Strings asked wide: every candidate wider than the same slot of the prompt without the
// words (side/mid 1 dB higher or more, at -8 dB or higher), three of four by 3 dB or more.
// Strings take the binaural stack, whose voices stay 0.6 of the way to the sides at most
// unless its blend opens them.
TEST_P (SoundClassEarTest, StringsAskedWideAreWiderInEveryCandidate)
{
    const auto sideOverMid = [] (const char* prompt)
    { return test::measureEachCreatedSlot (prompt, [] (const Heard& h) { return h.sideOverMidDb(); }); };
    const std::pair<const char*, const char*> rows[]{
        {"string ensemble", "wide stereo string ensemble"},
        {"lush string ensemble", "lush string ensemble, wide stereo"},
        {"string section", "a string section in wide stereo"},
        {"cinematic strings", "wide cinematic strings"},
        {"warm strings", "warm strings spread wide across the stereo field"},
    };
    for (const auto& [plain, worded] : rows)
    {
        const auto before = sideOverMid (plain);
        const auto after = sideOverMid (worded);
        ASSERT_EQ (before.size(), 4u) << plain;
        ASSERT_EQ (after.size(), 4u) << worded;
        int wider = 0, clearly = 0;
        juce::String lines;
        for (size_t slot = 0; slot < 4; ++slot)
        {
            wider += after[slot] >= before[slot] + 1.0 && after[slot] >= -8.0 ? 1 : 0;
            clearly += after[slot] >= before[slot] + 3.0 ? 1 : 0;
            lines << "\n  candidate " << (int)slot + 1 << ": side/mid " << juce::String (before[slot], 1) << " -> "
                  << juce::String (after[slot], 1) << " dB";
        }
        EXPECT_TRUE (wider == 4 && clearly >= 3)
            << "\"" << worded << "\" against \"" << plain
            << "\" should be wider in every candidate (1 dB, at -8 dB or higher), in three by 3 dB" << lines;
    }
}

} // namespace
