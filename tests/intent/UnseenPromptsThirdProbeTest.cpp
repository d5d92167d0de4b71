#include "intent/CreateSlotMeasures.h"
#include "intent/PanelGenerationRig.h"
#include "intent/PitchMovement.h"

#include "core/OrluneModRouting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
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
using test::decibels;
using test::Heard;
using test::Verdict;

using Probe = test::PanelGenerationRig;

juce::String dB (double value)
{
    return juce::String (value, 1) + " dB";
}

juce::String ms (double seconds)
{
    return juce::String (seconds * 1000.0, 0) + " ms";
}

juce::String hz (double value)
{
    return juce::String (value, 0) + " Hz";
}

// The first time the level reaches `fraction` of what the note holds from 0.9 to 1.5 s.
double secondsToReachHeld (const Heard& h, double fraction)
{
    const auto target = fraction * std::sqrt (h.meanSquare (0.9, 1.5));
    for (size_t i = 0; i < h.envelope.size(); ++i)
        if (h.envelope[i] >= target)
            return (double)i * Heard::kWindow / Heard::kRate;
    return Heard::kLength;
}

// How soon the note speaks whatever a sweep does to its level later: 90 % of the loudest moment
// of its first 200 ms.
double secondsToSpeak (const Heard& h)
{
    const auto first = h.envelope.begin();
    const auto early = *std::max_element (first, first + (std::ptrdiff_t)(0.2 * Heard::kRate / Heard::kWindow));
    for (size_t i = 0; i < h.envelope.size(); ++i)
        if (h.envelope[i] >= 0.9 * early)
            return (double)i * Heard::kWindow / Heard::kRate;
    return Heard::kLength;
}

double firstDb (const Heard& h)
{
    return decibels (h.meanSquare (0.0, 0.06));
}

double onsetDb (const Heard& h)
{
    return decibels (h.meanSquare (0.0, 0.15));
}

// What the live sound is heard as, each measure rendered when first asked for: as it plays (one
// note, and four whose detuned layers beat differently), without its reverb and delay (the
// instrument's own envelope), and its reverb alone (the release cut to 50 ms, the delays silent).
class Listened
{
public:
    const Heard& wet() { return once (wet1, [] { return test::listen (Probe::processor()); }); }
    const Heard& wet4() { return once (wetFour, [] { return test::listen (Probe::processor(), 4); }); }
    const Heard& dry() { return once (dry1, [] { return Probe::listenWith (Probe::silenced ({"Reverb", "Delay"})); }); }
    const Heard& dry4()
    {
        return once (dryFour, [] { return Probe::listenWith (Probe::silenced ({"Reverb", "Delay"}), 4); });
    }
    const Heard& alone() { return once (reverb, [] { return Probe::reverbAlone(); }); }

    // The room right after the note, the reverb over the second after it, and how long the reverb
    // alone takes to fall 40 dB under the held note.
    double roomDb() { return alone().tailOverHeldDb (0.05, 0.3); }
    double reverbDb() { return alone().tailOverHeldDb (0.2, 1.2); }
    // The same second of the reverb alone against the note's first 0.3 s: over a sound that
    // has rung down by the held window, that window is mostly the reverb itself.
    double reverbOverStartDb()
    {
        const auto& h = alone();
        return decibels (h.meanSquare (Heard::kNoteOff + 0.2, Heard::kNoteOff + 1.2) /
                         std::max (h.meanSquare (0.0, 0.3), 1.0e-30));
    }
    // Whether the note, without reverb and delay, still holds a fifth of its peak from 0.9 s.
    bool sustains() { return dry().meanRelative (0.9, 1.5) >= 0.2; }
    double reverbFall() { return alone().secondsToFallAfterNoteOff (-40.0); }
    // How long the reverb rings, whatever its level: three times the time the reverb alone
    // takes to fall 20 dB from where it stands 0.15 s after the note-off (the sound's own 50 ms
    // release is gone by then), an estimate of its 60 dB time.
    double reverbRt60()
    {
        const auto& h = alone();
        const auto from = Heard::kNoteOff + 0.15;
        const auto start = (size_t)(from * Heard::kRate / Heard::kWindow);
        if (start >= h.envelope.size() || h.envelope[start] <= 0.0)
            return 0.0;
        const auto target = h.envelope[start] * 0.1;
        for (auto i = start; i < h.envelope.size(); ++i)
            if (h.envelope[i] < target)
                return 3.0 * ((double)i * Heard::kWindow / Heard::kRate - from);
        return 3.0 * (Heard::kLength - from);
    }
    // Heard without the reverb and delay: their tails smear the pitch track.
    test::PitchMovement pitch() { return test::pitchMovement (dry().audio); }
    double swing() { return test::centroidSwing (wet().audio); }

private:
    static const Heard& once (std::optional<Heard>& slot, const std::function<Heard()>& render)
    {
        if (!slot)
            slot = render();
        return *slot;
    }
    std::optional<Heard> wet1, wetFour, dry1, dryFour, reverb;
};

// ------------------------------------------------------------------------------------------
// The class and word judges of a created candidate. Each appends what it heard to `seen`.
using Check = std::function<bool (Listened&, juce::String& seen)>;

Check allOf (std::initializer_list<Check> checks)
{
    std::vector<Check> all (checks);
    return [all] (Listened& l, juce::String& seen)
    {
        bool met = true;
        for (const auto& check : all)
            met = check (l, seen) && met;
        return met;
    };
}

// 90 % of the peak, heard without reverb and delay over four notes, within `seconds`.
Check speaksWithin (double seconds)
{
    return [seconds] (Listened& l, juce::String& seen)
    {
        const auto t = l.dry4().secondsToReach (0.9);
        seen << "dry 90 % " << ms (t) << " (<= " << ms (seconds) << "); ";
        return t <= seconds;
    };
}

// 90 % of the level the note holds from 0.9 s, without reverb and delay over four notes, within
// `seconds`: how soon a sound that holds speaks, whatever the beating of its stack does to its
// peak later.
Check comesInWithin (double seconds)
{
    return [seconds] (Listened& l, juce::String& seen)
    {
        const auto t = secondsToReachHeld (l.dry4(), 0.9);
        seen << "dry 90 % of held " << ms (t) << " (<= " << ms (seconds) << "), of the peak "
             << ms (l.dry4().secondsToReach (0.9)) << ", attack " << juce::String (Probe::live ("ATTACK"), 3) << " s; ";
        return t <= seconds;
    };
}

Check swellsAfter (double least, double most)
{
    return [least, most] (Listened& l, juce::String& seen)
    {
        const auto t = l.dry().secondsToReach (0.9);
        seen << "dry 90 % " << ms (t) << " (" << ms (least) << " .. " << ms (most) << "); ";
        return t >= least && t <= most;
    };
}

// The level `at` seconds in against the peak, without reverb and delay, under `share`: the note
// rings down while held.
Check ringsDownBy (double at, double share)
{
    return [at, share] (Listened& l, juce::String& seen)
    {
        const auto r = l.dry().relative (at);
        seen << "dry at " << juce::String (at, 1) << " s " << juce::String (r, 2) << " (< " << juce::String (share, 2)
             << "); ";
        return r < share;
    };
}

// The level held from 0.9 to 1.5 s, against the peak, at `share` or more (four notes).
Check holds (double share, bool dry = true)
{
    return [share, dry] (Listened& l, juce::String& seen)
    {
        const auto held = (dry ? l.dry4() : l.wet4()).meanRelative (0.9, 1.5);
        seen << (dry ? "dry held " : "held ") << juce::String (held, 2) << " (>= " << juce::String (share, 2) << "); ";
        return held >= share;
    };
}

Check centroidUnder (double limit)
{
    return [limit] (Listened& l, juce::String& seen)
    {
        const auto c = l.wet().centroidHz;
        seen << "centroid " << hz (c) << " (< " << hz (limit) << "); ";
        return c < limit;
    };
}

Check swingsAtLeast (double ratio)
{
    return [ratio] (Listened& l, juce::String& seen)
    {
        const auto s = l.swing();
        seen << "swing x" << juce::String (s, 2) << " (>= " << juce::String (ratio, 2) << "); ";
        return s >= ratio;
    };
}

Check sideOverMidAtLeast (double least)
{
    return [least] (Listened& l, juce::String& seen)
    {
        const auto s = l.wet4().sideOverMidDb();
        seen << "S/M " << dB (s) << " (>= " << dB (least) << "); ";
        return s >= least;
    };
}

// A room: audible right after the note (within 30 dB of the held note) and small (ringing 1.5 s
// or less to fall 60 dB; a small room plays about 0.9 s, a large one about 2.2 s).
Check smallRoom()
{
    return [] (Listened& l, juce::String& seen)
    {
        const auto room = l.roomDb(), rt = l.reverbRt60();
        seen << "room " << dB (room) << " (>= -30), 60 dB time " << juce::String (rt, 2) << " s (<= 1.5), 40 dB under the note "
             << juce::String (l.reverbFall(), 2) << " s; ";
        return room >= -30.0 && rt <= 1.5;
    };
}

// A big space: the reverb alone within 20 dB of the held note over the second after it, and
// ringing 2 s or more to fall 60 dB.
Check bigSpace()
{
    return [] (Listened& l, juce::String& seen)
    {
        const auto wet = l.reverbDb(), rt = l.reverbRt60();
        seen << "reverb " << dB (wet) << " (>= -20), 60 dB time " << juce::String (rt, 2) << " s (>= 2.0), 40 dB under the note "
             << juce::String (l.reverbFall(), 2) << " s; ";
        return wet >= -20.0 && rt >= 2.0;
    };
}

// A vibrato heard: a sine of 2.5 to 9 Hz on the pitch, 15 cents or more crest to trough, the
// pitch within a quarter tone either way.
Check vibrato()
{
    return [] (Listened& l, juce::String& seen)
    {
        const auto p = l.pitch();
        seen << p.describe() << " (>= 15 cents, swing <= 110); ";
        return p.vibratoCents >= 15.0 && p.swingCents <= 110.0;
    };
}

// The classes.
Check pluck()
{
    return allOf ({speaksWithin (0.02), ringsDownBy (1.0, 0.35)});
}
Check keysThatRingDown()
{
    return allOf ({speaksWithin (0.02), ringsDownBy (1.4, 0.6)});
}
Check bass()
{
    return allOf ({speaksWithin (0.03), centroidUnder (2000.0)});
}

// A room of a middle size: audible right after the note (within 30 dB of the held note) and
// ringing neither like a small room nor like a hall: 0.9 to 2 s to fall 60 dB.
Check mediumRoom()
{
    return [] (Listened& l, juce::String& seen)
    {
        const auto room = l.roomDb(), rt = l.reverbRt60();
        seen << "room " << dB (room) << " (>= -30), 60 dB time " << juce::String (rt, 2) << " s (0.9 .. 2.0); ";
        return room >= -30.0 && rt >= 0.9 && rt <= 2.0;
    };
}

// The delays alone: the sound's release cut to 50 ms and every reverb silent, so that after the
// note-off only echoes play; what plays 0.1 .. 1.2 s after the note-off against the note's
// first 0.3 s, in dB (against the start, not the held note: a pluck has rung down by then).
// Echoes are heard while the key is held too: there, what the delays add to the note from
// 0.3 s to the note-off (the energy with them less the energy without), against the same start.
// The louder of the two.
double echoesDb()
{
    auto changes = Probe::silenced ({"Reverb"});
    changes["AMP_MODE_SWITCH"] = 0.0f;
    changes["RELEASE"] = 0.05f;
    const auto heard = Probe::listenWith (changes);
    const auto start = std::max (heard.meanSquare (0.0, 0.3), 1.0e-30);
    auto without = changes;
    without.merge (Probe::silenced ({"Delay"}));
    const auto added = heard.meanSquare (0.3, Heard::kNoteOff) - Probe::listenWith (without).meanSquare (0.3, Heard::kNoteOff);
    return std::max (decibels (heard.meanSquare (Heard::kNoteOff + 0.1, Heard::kNoteOff + 1.2) / start),
                     decibels (std::max (added, 1.0e-30) / start));
}

// Echoes heard: the delays alone within 30 dB of the note's start.
Check echoes()
{
    return [] (Listened&, juce::String& seen)
    {
        const auto e = echoesDb();
        seen << "echoes " << dB (e) << " (>= -30); ";
        return e >= -30.0;
    };
}

// A stab: speaks at once and falls while held (at 1 s under 0.6 of its peak).
Check stab()
{
    return allOf ({speaksWithin (0.02), ringsDownBy (1.0, 0.6)});
}

struct CreateRow
{
    juce::String prompt;
    Check judge;
    // A prompt without the row's word whose candidates, slot by slot, this row's are brighter
    // than (the centroid `brighter` times as high), where the word is a colour; empty otherwise.
    juce::String plain = {};
    double brighter = 0.0;
};

struct TableLine
{
    juce::String prompt, base;
    int met = 0, of = 0;
    juce::String lines;
};

juce::String table (const std::vector<TableLine>& rows, bool transform)
{
    juce::String text;
    for (const auto& row : rows)
        text << "\n" << (transform ? "[" + row.base + "] " : juce::String()) << "\"" << row.prompt << "\": " << row.met
             << " of " << row.of << " heard" << row.lines;
    return text;
}

void printTable (const juce::String& title, const juce::String& text)
{
    if (std::getenv ("ORLUNE_EAR_TEST_PRINT") != nullptr)
        std::printf ("%s%s\n", title.toRawUTF8(), text.toRawUTF8());
}

// ------------------------------------------------------------------------------------------
// Transform judges: made while the base plays (what it is heard as before), each returns the
// judge of a candidate.
using CandidateJudge = std::function<Verdict()>;
using BaseJudge = std::function<CandidateJudge()>;

// Wider with the onset kept: side against mid 1 dB higher or more, over four notes, and 90 % of
// the peak no later than 50 ms after the base's.
BaseJudge widerWithTheOnsetKept()
{
    return []
    {
        const auto before = test::listen (Probe::processor(), 4);
        const auto sm = before.sideOverMidDb(), t = before.secondsToReach (0.9);
        return [sm, t]
        {
            const auto now = test::listen (Probe::processor(), 4);
            const auto nowSm = now.sideOverMidDb(), nowT = now.secondsToReach (0.9);
            return Verdict{nowSm >= sm + 1.0 && nowT <= t + 0.05, "S/M " + dB (sm) + " -> " + dB (nowSm) +
                                                                       ", 90 % of the peak " + ms (t) + " -> " +
                                                                       ms (nowT)};
        };
    };
}

// Speaking at once: 90 % of the held level (dry, four notes) within 50 ms, or the first 60 ms
// within 2 dB of the same sound's with its attack at the shortest.
BaseJudge speaksAtOnce()
{
    return []
    {
        const auto dry = [] (float attack)
        {
            auto changes = Probe::silenced ({"Reverb", "Delay"});
            if (attack >= 0.0f)
                changes["ATTACK"] = attack;
            return Probe::listenWith (changes, 4);
        };
        const auto before = secondsToReachHeld (dry (-1.0f), 0.9);
        return [before, dry]
        {
            const auto heard = dry (-1.0f);
            const auto now = secondsToReachHeld (heard, 0.9);
            const auto soonest = firstDb (dry (0.0f));
            return Verdict{now <= 0.05 || firstDb (heard) >= soonest - 2.0,
                           "90 % of held " + ms (before) + " -> " + ms (now) + ", first 60 ms " +
                               dB (firstDb (heard) - soonest) + " against the shortest attack's"};
        };
    };
}

// Speaking sooner: 90 % of the held level (four notes) in 0.6 of the time, or an onset 1.5 dB
// louder.
BaseJudge speaksSooner()
{
    return []
    {
        const auto before = test::listen (Probe::processor(), 4);
        const auto t = secondsToReachHeld (before, 0.9), onset = onsetDb (before);
        return [t, onset]
        {
            const auto now = test::listen (Probe::processor(), 4);
            const auto nowT = secondsToReachHeld (now, 0.9), nowOnset = onsetDb (now);
            return Verdict{nowT <= std::max (0.6 * t, 0.025) || nowOnset >= onset + 1.5,
                           "90 % of held " + ms (t) + " -> " + ms (nowT) + ", onset " + dB (onset) + " -> " +
                               dB (nowOnset)};
        };
    };
}

// A filter sweep: the centroid swinging 1.5 times as far, speaking as soon as the base (its LFO
// routes at 0, within 10 ms or 25 ms).
std::map<juce::String, float> lfoRoutesOff()
{
    std::map<juce::String, float> changes;
    for (int slot = 1; slot <= 8; ++slot)
    {
        const auto prefix = "MOD" + juce::String (slot) + "_";
        const auto* source = OrluneModRouting::findSource ((int)std::lround (Probe::live (prefix + "SRC")));
        if (source != nullptr && source->category == 1 && std::abs (Probe::live (prefix + "DST")) >= 0.5f)
            changes[prefix + "DEPTH"] = 0.0f;
    }
    return changes;
}

BaseJudge sweeps()
{
    return []
    {
        const auto swing = [] { return test::centroidSwing (test::listen (Probe::processor()).audio); };
        const auto speaks = []
        {
            auto changes = Probe::silenced ({"Reverb", "Delay"});
            changes.merge (lfoRoutesOff());
            return secondsToSpeak (Probe::listenWith (changes));
        };
        const auto s = swing(), t = speaks();
        return [s, t, swing, speaks]
        {
            const auto nowS = swing(), nowT = speaks();
            return Verdict{nowS >= 1.5 * s && nowT <= std::max (t + 0.01, 0.025),
                           "swing x" + juce::String (s, 2) + " -> x" + juce::String (nowS, 2) + ", 90 % " + ms (t) +
                               " -> " + ms (nowT) + " (as it plays, the LFOs running: " +
                               ms (secondsToSpeak (test::listen (Probe::processor()))) + "), attack " +
                               juce::String (Probe::live ("ATTACK"), 3) +
                               " s, cutoff " + hz (Probe::live ("FILTER1_CUTOFF"))};
        };
    };
}

BaseJudge addsASmallRoom()
{
    return []
    {
        Listened before;
        const auto room = before.roomDb();
        return [room]
        {
            Listened now;
            const auto nowRoom = now.roomDb(), rt = now.reverbRt60();
            return Verdict{nowRoom >= -30.0 && rt <= 1.5, "room " + dB (room) + " -> " + dB (nowRoom) + ", 60 dB time " +
                                                              juce::String (rt, 2) + " s, 40 dB under the note " +
                                                              juce::String (now.reverbFall(), 2) + " s"};
        };
    };
}

// A big space: the reverb alone `step` dB up or more (or, from none, within 20 dB of the held
// note), ringing 2 s or more to fall 60 dB.
BaseJudge bigSpaceOver (double step)
{
    return [step]
    {
        Listened before;
        // Over a sound that rings down, the reverb is judged against the note's start.
        const bool sustains = before.sustains();
        const auto level = [sustains] (Listened& l) { return sustains ? l.reverbDb() : l.reverbOverStartDb(); };
        const auto wet = level (before), rt = before.reverbRt60();
        return [wet, rt, step, level]
        {
            Listened now;
            const auto nowWet = level (now), nowRt = now.reverbRt60();
            const bool louder = wet < -60.0 ? nowWet >= -20.0 : nowWet >= wet + step;
            return Verdict{louder && nowRt >= 2.0, "reverb " + dB (wet) + " -> " + dB (nowWet) + ", 60 dB time " +
                                                       juce::String (rt, 2) + " -> " + juce::String (nowRt, 2) +
                                                       " s, 40 dB under the note " + juce::String (now.reverbFall(), 2) +
                                                       " s"};
        };
    };
}

// The reverb alone moved by `least` .. `most` dB.
BaseJudge reverbMoves (double least, double most)
{
    return [least, most]
    {
        Listened before;
        const auto wet = before.reverbDb();
        return [wet, least, most]
        {
            Listened now;
            const auto step = now.reverbDb() - wet;
            return Verdict{step >= least && step <= most, "reverb " + dB (wet) + ", moved " + dB (step)};
        };
    };
}

// The pitch movement heard without the reverb and delay, whose tails smear the pitch track.
test::PitchMovement dryPitchMovement()
{
    return test::pitchMovement (Probe::listenWith (Probe::silenced ({"Reverb", "Delay"})).audio);
}

BaseJudge vibratoHeard()
{
    return []
    {
        const auto before = dryPitchMovement();
        return [before]
        {
            const auto now = dryPitchMovement();
            return Verdict{now.vibratoCents >= 15.0 && now.swingCents <= 110.0,
                           before.describe() + " -> " + now.describe()};
        };
    };
}

BaseJudge centroidTo (double share)
{
    return [share]
    {
        // Over four notes: a delay or noise moves one note's centroid by a few per cent.
        const auto c = test::listen (Probe::processor(), 4).centroidHz;
        return [c, share]
        {
            const auto now = test::listen (Probe::processor(), 4).centroidHz;
            return Verdict{share > 1.0 ? now >= share * c : now <= share * c,
                           "centroid " + hz (c) + " -> " + hz (now) + " (x" + juce::String (share, 2) + ")"};
        };
    };
}

// A middle-sized room: audible right after the note and ringing 0.9 to 2 s to fall 60 dB.
BaseJudge addsAMediumRoom()
{
    return []
    {
        Listened before;
        const auto room = before.roomDb(), rt = before.reverbRt60();
        return [room, rt]
        {
            Listened now;
            const auto nowRoom = now.roomDb(), nowRt = now.reverbRt60();
            return Verdict{nowRoom >= -30.0 && nowRt >= 0.9 && nowRt <= 2.0,
                           "room " + dB (room) + " -> " + dB (nowRoom) + ", 60 dB time " + juce::String (rt, 2) +
                               " -> " + juce::String (nowRt, 2) + " s"};
        };
    };
}

// Echoes added: the delays alone within 30 dB of the note's start and 6 dB up or more.
BaseJudge addsEchoes()
{
    return []
    {
        const auto before = echoesDb();
        return [before]
        {
            const auto now = echoesDb();
            return Verdict{now >= -30.0 && now >= before + 6.0, "echoes " + dB (before) + " -> " + dB (now)};
        };
    };
}

// A shorter release (dry, one note): 40 dB down in 0.75 of the time or less (60 ms at the
// least), or a tail 0.5 .. 1.5 s after the note-off 3 dB quieter.
BaseJudge releasesSooner()
{
    return []
    {
        const auto dry = [] { return Probe::listenWith (Probe::silenced ({"Reverb", "Delay"})); };
        const auto before = dry();
        const auto fall = before.secondsToFallAfterNoteOff (-40.0), tail = before.tailOverHeldDb (0.5, 1.5);
        return [fall, tail, dry]
        {
            const auto now = dry();
            const auto nowFall = now.secondsToFallAfterNoteOff (-40.0), nowTail = now.tailOverHeldDb (0.5, 1.5);
            return Verdict{nowFall <= std::max (0.75 * fall, 0.06) || nowTail <= tail - 3.0,
                           "40 dB down after " + ms (fall) + " -> " + ms (nowFall) + ", tail " + dB (tail) + " -> " +
                               dB (nowTail)};
        };
    };
}

// More bite: the centroid 1.10 times as high over four notes, the held level within 3 dB.
BaseJudge moreBite()
{
    return []
    {
        const auto before = test::listen (Probe::processor(), 4);
        const auto c = before.centroidHz, held = decibels (before.meanSquare (0.9, 1.5));
        return [c, held]
        {
            const auto now = test::listen (Probe::processor(), 4);
            const auto nowC = now.centroidHz, nowHeld = decibels (now.meanSquare (0.9, 1.5));
            return Verdict{nowC >= 1.10 * c && std::abs (nowHeld - held) <= 3.0,
                           "centroid " + hz (c) + " -> " + hz (nowC) + ", held level moved " + dB (nowHeld - held)};
        };
    };
}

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

    std::vector<TableLine> lines;
    int heard = 0, none = 0;
    for (const auto& row : rows)
    {
        std::vector<double> plain;
        if (row.plain.isNotEmpty())
            plain = test::measureEachCreatedSlot (row.plain, test::centroidOf);
        const auto result = generate (row.prompt, false);
        TableLine line{row.prompt, "factory INIT", 0, result.candidates.size(), {}};
        if (result.candidates.isEmpty())
            line.lines << "\n  no candidates: " << result.userMessage;
        for (int slot = 0; slot < result.candidates.size(); ++slot)
        {
            preview (result.candidates.getReference (slot), false);
            Listened listened;
            juce::String seen;
            bool met = row.judge (listened, seen);
            if (row.plain.isNotEmpty() && (size_t)slot < plain.size())
            {
                const auto now = listened.wet().centroidHz;
                seen << "centroid " << hz (plain[(size_t)slot]) << " -> " << hz (now) << " (x"
                     << juce::String (row.brighter, 2) << ")";
                met = met && now >= row.brighter * plain[(size_t)slot];
            }
            line.met += met ? 1 : 0;
            line.lines << "\n  candidate " << slot + 1 << (met ? " meets: " : " misses: ") << seen;
        }
        backToStart();
        heard += line.met >= 3 ? 1 : 0;
        none += line.met == 0 ? 1 : 0;
        lines.push_back (line);
    }
    const auto text = table (lines, false);
    printTable ("Create: " + juce::String (heard) + " of " + juce::String ((int)rows.size()) +
                        " prompts heard in 3 of 4 candidates, " + juce::String (none) + " with none",
                    text);
    EXPECT_TRUE (heard >= 18 && none == 0) << heard << " of " << rows.size() << " prompts heard, " << none
                                           << " with none" << text;
}

struct TransformRow
{
    const char* base; // a factory preset, or empty for the first-run sound
    const char* prompt;
    BaseJudge judge;
};

// The live sound as a Transform sees it, settled through the live preview of its own seed.
juce::ValueTree settledBase()
{
    Probe::settleSound();
    if (Probe::processor().applyIntentCandidateStateOnMessageThread (
            Probe::processor().copyCurrentStateForIntentTransformSeed()))
    {
        EXPECT_TRUE (Probe::processor().acceptIntentPreviewOnMessageThread());
    }
    Probe::settleSound();
    return Probe::processor().getValueTreeState().copyState();
}

// The first-run sound, or a preset of the built library loaded as the browser loads it.
juce::ValueTree baseSound (const juce::String& name)
{
    Probe::backToStart();
    if (name.isEmpty())
        return settledBase();
    auto& presets = Probe::processor().getPresetManager();
    const PresetInfo* found = nullptr;
    for (const auto& entry : presets.getIndex().getEntries())
        if (entry.source == PresetSourceType::Factory && entry.name == name)
            found = &entry;
    EXPECT_NE (found, nullptr) << name;
    if (found == nullptr)
        return {};
    juce::String error;
    EXPECT_TRUE (presets.tryLoadPreset (*found, presets.getCurrentSlot(), &error)) << name << ": " << error;
    // The wavetables and the rack a preset loads finish on the message thread.
    Probe::settleSound();
    return settledBase();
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

    std::vector<TableLine> lines;
    int heard = 0;
    for (const auto& row : rows)
    {
        const juce::String baseName = row.base[0] != 0 ? row.base : "the first-run sound";
        const auto base = baseSound (row.base);
        ASSERT_TRUE (processor().restoreIntentStateSnapshotOnMessageThread (base));
        settleSound();
        const auto judge = row.judge();
        const auto result = generate (row.prompt, true);
        TableLine line{row.prompt, baseName, 0, 4, {}};
        if (!result.passed || result.candidates.isEmpty())
            line.lines << "\n  refused: " << result.userMessage;
        for (int slot = 0; result.passed && slot < result.candidates.size(); ++slot)
        {
            preview (result.candidates.getReference (slot), true);
            const auto verdict = judge();
            line.met += verdict.met ? 1 : 0;
            line.lines << "\n  candidate " << slot + 1 << (verdict.met ? " meets: " : " misses: ") << verdict.heard;
            processor().restoreIntentPreviewStateOnMessageThread();
        }
        line.of = std::max (4, result.candidates.size());
        heard += result.passed && line.met == result.candidates.size() && line.met > 0 ? 1 : 0;
        lines.push_back (line);
    }
    const auto text = table (lines, true);
    printTable ("Transform: " + juce::String (heard) + " of " + juce::String ((int)rows.size()) +
                        " edits heard in every candidate",
                    text);
    EXPECT_GE (heard, 14) << heard << " of " << rows.size() << " edits heard in every candidate" << text;
}
} // namespace
