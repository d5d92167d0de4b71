/*
 * Judges generated sounds by running a table of prompts against a small set of measurable family
 * criteria. Each row points at a shared Family, whose predicate decides and whose words describe
 * the expectation. Rows with a family go through expectCreates, whose callback listens to the live
 * candidate and returns a Verdict with the measured figures; rows without one call generate
 * directly and check the answer. The criteria and the printed figures use the same helpers,
 * attack, held and tail, so a failure shows the numbers that were judged.
 */
#include "intent/PanelGenerationRig.h"

#include <functional>

// A sweep of the prompts musicians type for a new sound, across the families a synthesizer
// plays (pads, basses, leads, keys, plucks, bells, strings, brass, winds, drones, stabs,
// effects, risers, wobbles, arpeggios, and drums, which get a plain answer): each prompt's four
// candidates previewed from each of the app's starts and judged by what the family sounds like,
// without their reverb and delay (the instrument's own envelope, not a room filling up or
// ringing on). At least three of four meet it.
namespace
{
using namespace orlune;
using test::Heard;
using test::Verdict;

using CreateFamilySweepEarTest = test::PanelGenerationRig;
// A TEST_P body runs only for an instantiated suite, so the suite needs this line as well as its
// alias.
ORLUNE_FROM_EVERY_APP_START (CreateFamilySweepEarTest);

// Pairs a criterion with its description. The limits appear in both the words and the lambda, and
// nothing ties them together, so change them as a pair.
struct Family
{
    const char* words;
    std::function<bool (const Heard& heard)> meets; // heard without its reverb and delay
};

// Where the descriptions say "at its peak", this 90 % mark is what is measured; the last tenth of
// a slow approach does not count.
double attack (const Heard& h)
{
    return h.secondsToReach (0.9);
}
// An average over the last 0.6 s of the 1.5 s note, relative to the peak, so one dip or beat in
// the level does not decide it.
double held (const Heard& h)
{
    return h.meanRelative (0.9, 1.5);
}
// 40 dB down is a hundredth of the amplitude.
double tail (const Heard& h)
{
    return h.secondsToFallAfterNoteOff (-40.0);
}

// All three conditions must hold: 90 % at 120 ms and a hold of 0.6 still fail if the sound is 40
// dB down after 0.3 s.
const Family pad{"a pad: swelling in over 100 ms or more, held at half its peak, 40 dB down no sooner than 0.4 s "
                 "after the note-off",
                 [] (const Heard& h) { return attack (h) >= 0.1 && held (h) >= 0.5 && tail (h) >= 0.4; }};
// Says nothing about the hold, so a sustained reese and a decaying slap bass can both pass.
const Family bass{"a bass: at its peak within 30 ms", [] (const Heard& h) { return attack (h) <= 0.03; }};
const Family lead{"a lead: at its peak within 30 ms, held at 0.3 of it or more",
                  [] (const Heard& h) { return attack (h) <= 0.03 && held (h) >= 0.3; }};
// Measured at 1.4 s, just before the note-off, because struck keys may decay more slowly than a
// pluck, which is checked at 1 s.
const Family keys{"struck keys: at the peak within 20 ms, under 70 % of it at 1.4 s",
                  [] (const Heard& h) { return attack (h) <= 0.02 && h.relative (1.4) < 0.7; }};
const Family pluck{"a pluck: at the peak within 20 ms, under 60 % of it at 1 s",
                   [] (const Heard& h) { return attack (h) <= 0.02 && h.relative (1.0) < 0.6; }};
// The tail separates a bell from a stab: attack and level limits are the same, but a bell must
// also ring on after the release.
const Family bell{"a bell: struck, under half its peak at 1 s, ringing 0.5 s or more after the note-off",
                  [] (const Heard& h) { return attack (h) <= 0.02 && h.relative (1.0) < 0.5 && tail (h) >= 0.5; }};
const Family ensemble{"an ensemble: coming in over 50 ms or more, held at 0.6 of its peak",
                      [] (const Heard& h) { return attack (h) >= 0.05 && held (h) >= 0.6; }};
// The attack has an upper limit and no lower one, so a player who speaks at once passes as well as
// one who eases in.
const Family played{"a played solo instrument: at its peak within 150 ms, held at 0.55 of it or more",
                    [] (const Heard& h) { return attack (h) <= 0.15 && held (h) >= 0.55; }};
const Family drone{"a drone: swelling in over 200 ms or more, held at half its peak",
                   [] (const Heard& h) { return attack (h) >= 0.2 && held (h) >= 0.5; }};
const Family stab{"a stab: at its peak within 20 ms, under half of it at 1 s",
                  [] (const Heard& h) { return attack (h) <= 0.02 && h.relative (1.0) < 0.5; }};
// The strictest decay here: a sound that passes this also passes the stab's limit of 0.5 and the
// pluck's of 0.6.
const Family hit{"a short effect: at its peak within 20 ms, under 30 % of it at 1 s",
                 [] (const Heard& h) { return attack (h) <= 0.02 && h.relative (1.0) < 0.3; }};
// Compares two moments of the same note, so the overall loudness cancels out. Twice the amplitude
// is about 6 dB: from 0.05 to 0.11 passes, to 0.09 does not.
const Family riser{"a riser: 6 dB louder at 1.4 s than at 0.3 s or more",
                   [] (const Heard& h) { return h.at (1.4) >= 2.0 * h.at (0.3); }};
// Works on the audio rather than the level, since a moving filter can change the tone while the
// loudness stays nearly steady.
const Family wobble{"a wobble: the spectral centroid swinging by 1.7 times or more",
                    [] (const Heard& h) { return test::centroidSwing (h.audio) >= 1.7; }};
// The window starts after the onset and ends before the note-off at 1.5 s, so neither the attack
// nor the release is counted as a swing.
const Family arp{"an arpeggio: notes heard one by one, the level swinging by 6 dB or more while held",
                 [] (const Heard& h) { return h.levelSwingDb (0.2, 1.4) >= 6.0; }};

// Rows point at the constants above instead of copying them, so one change to a criterion reaches
// every prompt that uses it.
struct Row
{
    const char* prompt;
    const Family* family; // null: drums, answered plainly
};

TEST_P (CreateFamilySweepEarTest, PromptsOfEveryFamilySoundLikeIt)
{
    // Where a prompt names two families, the row decides which one is judged: "wobble bass" must
    // wobble, "fm bell lead" must hold like a lead, "pizzicato strings" must decay like a pluck,
    // and "plucky arp" must be heard as separate notes.
    const Row rows[]{
        {"warm pad", &pad},
        {"dark ambient pad", &pad},
        {"evolving texture pad", &pad},
        {"lush string pad", &pad},
        {"airy choir pad", &pad},
        {"80s analog pad", &pad},
        {"soft pad for lofi beats", &pad},
        {"reese bass", &bass},
        {"acid bass", &bass},
        {"fat analog bass", &bass},
        {"funky slap bass", &bass},
        {"808 bass", &bass},
        {"wobble bass", &wobble},
        {"bass guitar", &bass},
        {"soft sine lead", &lead},
        {"saw lead for synthwave", &lead},
        {"thin square lead", &lead},
        {"fm bell lead", &lead},
        {"vocal lead", &lead},
        {"sync lead", &lead},
        {"acoustic piano", &keys},
        {"grand piano", &keys},
        {"clavinet", &keys},
        {"harpsichord", &keys},
        {"vibraphone", &keys},
        {"lofi keys", &keys},
        {"trance pluck", &pluck},
        {"marimba", &pluck},
        {"kalimba", &pluck},
        {"harp pluck", &pluck},
        {"koto", &pluck},
        {"nylon guitar", &pluck},
        {"pizzicato strings", &pluck},
        {"glockenspiel", &bell},
        {"tubular bells", &bell},
        {"crystal bells", &bell},
        {"music box melody", &bell},
        {"a little music box for a lullaby", &bell},
        {"string ensemble", &ensemble},
        {"choir aah", &ensemble},
        {"solo violin", &played},
        {"cello", &played},
        {"brass section", &played},
        {"trumpet", &played},
        {"french horn", &played},
        {"saxophone", &played},
        {"clarinet", &played},
        {"oboe", &played},
        {"harmonica", &played},
        {"accordion", &played},
        {"drone", &drone},
        {"dark drone", &drone},
        {"techno stab", &stab},
        {"rave stab", &stab},
        {"laser zap", &hit},
        {"impact hit", &hit},
        {"glitch fx", &hit},
        {"riser", &riser},
        {"white noise riser", &riser},
        {"cinematic riser for a trailer", &riser},
        {"uplifter for a build up", &riser},
        {"arpeggio", &arp},
        {"trance arp", &arp},
        {"plucky arp", &arp},
        {"arpeggiated pluck for trance", &arp},
        {"chip lead arpeggio", &arp},
        {"kick drum", nullptr},
        {"snare", nullptr},
        {"hi-hat", nullptr},
    };
    for (const auto& row : rows)
    {
        if (row.family == nullptr)
        {
            const auto result = generate (row.prompt, false);
            // Both halves are needed: an empty list alone could come from some other failure, and
            // the message shows that the prompt was understood as drums.
            EXPECT_TRUE (result.candidates.isEmpty() && result.userMessage.contains ("drums"))
                << "\"" << row.prompt << "\" should be answered plainly: " << result.userMessage;
            // Must skip the rest of the loop, which dereferences the family pointer.
            continue;
        }
        const auto& family = *row.family;
        // One prompt per call, so a failure is reported for that prompt and not for the whole
        // family.
        expectCreates ({row.prompt}, family.words,
                       [&family] (const intent::OrluneCandidate&)
                       {
                           // Heard once and used for both the verdict and its text, so the two
                           // describe the same rendering.
                           const auto h = listenWith (silenced ({"Reverb", "Delay"}));
                           // The text lists the same figures whatever the family, including ones
                           // its predicate ignores, which helps to see what a failed candidate
                           // sounded like instead. Times to 90 % are turned from seconds into
                           // milliseconds: 0.03 prints as 30 ms.
                           return Verdict{family.meets (h), "90 % at " + juce::String (attack (h) * 1000.0, 0) +
                                                                " ms, held at " + juce::String (held (h), 2) +
                                                                ", at 1 s " + juce::String (h.relative (1.0), 2) +
                                                                ", at 1.4 s " + juce::String (h.relative (1.4), 2) +
                                                                ", -40 dB " + juce::String (tail (h), 2) +
                                                                " s after the note-off, swing " +
                                                                juce::String (h.levelSwingDb (0.2, 1.4), 1) + " dB"};
                       });
    }
}
} // namespace
