#pragma once

#include "intent/CreateSlotMeasures.h"
#include "intent/EarMeasures.h"
#include "intent/PanelGenerationRig.h"
#include "intent/PitchMovement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The judges of the unseen-prompt probes: Velmira met as a new user meets it, from the app's
// first run with the built factory library, each candidate previewed as the panel previews it and
// judged by what is heard. A probe is its rows; this is how a row is heard and counted.
//
// - A Create prompt is heard when three of its four candidates meet its judge (its sound class
//   and its words).
// - A Transform edit is heard when every candidate meets its judge over its base.
//
// ORLUNE_EAR_TEST_PRINT=1 prints the whole table, met or not.
namespace orlune::test::unseen
{
using Probe = PanelGenerationRig;

// What the live sound is heard as, each measure rendered when first asked for: as it plays (one
// note, and four whose detuned layers beat differently), without its reverb and delay (the
// instrument's own envelope), and its reverb alone (the release cut to 50 ms, the delays silent).
class Listened
{
public:
    const Heard& wet() { return once (wet1, [] { return listen (Probe::processor()); }); }
    const Heard& wet4() { return once (wetFour, [] { return listen (Probe::processor(), 4); }); }
    const Heard& dry() { return once (dry1, [] { return Probe::listenWith (Probe::silenced ({"Reverb", "Delay"})); }); }
    const Heard& dry4() { return once (dryFour, [] { return dryFourNotes(); }); }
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
    // How long the reverb rings, whatever its level (an estimate of its 60 dB time).
    double reverbRt60() { return test::reverbRt60 (alone()); }
    // Heard without the reverb and delay: their tails smear the pitch track.
    PitchMovement pitch() { return pitchMovement (dry().audio); }
    double swing() { return centroidSwing (wet().audio); }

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

inline Check allOf (std::initializer_list<Check> checks)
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
inline Check speaksWithin (double seconds)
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
inline Check comesInWithin (double seconds)
{
    return [seconds] (Listened& l, juce::String& seen)
    {
        const auto t = secondsToReachHeld (l.dry4(), 0.9);
        seen << "dry 90 % of held " << ms (t) << " (<= " << ms (seconds) << "), of the peak "
             << ms (l.dry4().secondsToReach (0.9)) << ", attack " << juce::String (Probe::live ("ATTACK"), 3) << " s; ";
        return t <= seconds;
    };
}

inline Check swellsAfter (double least, double most)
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
inline Check ringsDownBy (double at, double share)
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
inline Check holds (double share, bool dry = true)
{
    return [share, dry] (Listened& l, juce::String& seen)
    {
        const auto held = (dry ? l.dry4() : l.wet4()).meanRelative (0.9, 1.5);
        seen << (dry ? "dry held " : "held ") << juce::String (held, 2) << " (>= " << juce::String (share, 2) << "); ";
        return held >= share;
    };
}

inline Check centroidUnder (double limit)
{
    return [limit] (Listened& l, juce::String& seen)
    {
        const auto c = l.wet().centroidHz;
        seen << "centroid " << hz (c) << " (< " << hz (limit) << "); ";
        return c < limit;
    };
}

inline Check swingsAtLeast (double ratio)
{
    return [ratio] (Listened& l, juce::String& seen)
    {
        const auto s = l.swing();
        seen << "swing x" << juce::String (s, 2) << " (>= " << juce::String (ratio, 2) << "); ";
        return s >= ratio;
    };
}

inline Check sideOverMidAtLeast (double least)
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
inline Check smallRoom()
{
    return [] (Listened& l, juce::String& seen)
    {
        const auto room = l.roomDb(), rt = l.reverbRt60();
        seen << "room " << dB (room) << " (>= -30), 60 dB time " << juce::String (rt, 2) << " s (<= 1.5), 40 dB under the note "
             << juce::String (l.reverbFall(), 2) << " s; ";
        return room >= -30.0 && rt <= 1.5;
    };
}

// A room of a middle size: audible right after the note (within 30 dB of the held note) and
// ringing neither like a small room nor like a hall: 0.9 to 2 s to fall 60 dB.
inline Check mediumRoom()
{
    return [] (Listened& l, juce::String& seen)
    {
        const auto room = l.roomDb(), rt = l.reverbRt60();
        seen << "room " << dB (room) << " (>= -30), 60 dB time " << juce::String (rt, 2) << " s (0.9 .. 2.0); ";
        return room >= -30.0 && rt >= 0.9 && rt <= 2.0;
    };
}

// A big space: the reverb alone within 20 dB of the held note over the second after it, and
// ringing 2 s or more to fall 60 dB.
inline Check bigSpace()
{
    return [] (Listened& l, juce::String& seen)
    {
        const auto wet = l.reverbDb(), rt = l.reverbRt60();
        seen << "reverb " << dB (wet) << " (>= -20), 60 dB time " << juce::String (rt, 2) << " s (>= 2.0), 40 dB under the note "
             << juce::String (l.reverbFall(), 2) << " s; ";
        return wet >= -20.0 && rt >= 2.0;
    };
}

inline Check drenched()
{
    return [] (Listened& l, juce::String& seen)
    {
        const auto wet = l.reverbDb();
        seen << "reverb " << dB (wet) << " (>= -15); ";
        return wet >= -15.0;
    };
}

// A vibrato heard (without the reverb and delay): a sine of 2.5 to 9 Hz on the pitch, 15 cents
// or more crest to trough, the pitch within a quarter tone either way.
inline Check vibrato()
{
    return [] (Listened& l, juce::String& seen)
    {
        const auto p = l.pitch();
        seen << p.describe() << " (>= 15 cents, swing <= 110); ";
        return p.vibratoCents >= 15.0 && p.swingCents <= 110.0;
    };
}

// The echoes of the delays alone, the louder of those after the note-off and those while the
// key is held, against the note's start.
inline double echoesDb()
{
    const auto alone = delaysAlone();
    const auto withoutDelays = delaysAlone (false);
    return std::max (echoesAfterNoteOffDb (alone), echoesWhileHeldDb (alone, withoutDelays));
}

// Echoes heard: the delays alone within 30 dB of the note's start.
inline Check echoes()
{
    return [] (Listened&, juce::String& seen)
    {
        const auto e = echoesDb();
        seen << "echoes " << dB (e) << " (>= -30); ";
        return e >= -30.0;
    };
}

// The classes.
inline Check pluck()
{
    return allOf ({speaksWithin (0.02), ringsDownBy (1.0, 0.35)});
}
inline Check keysThatRingDown()
{
    return allOf ({speaksWithin (0.02), ringsDownBy (1.4, 0.6)});
}
inline Check bass()
{
    return allOf ({speaksWithin (0.03), centroidUnder (2000.0)});
}
// A stab: speaks at once and falls while held (at 1 s under 0.6 of its peak).
inline Check stab()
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

// ------------------------------------------------------------------------------------------
// Transform judges: made while the base plays (what it is heard as before), each returns the
// judge of a candidate.
using CandidateJudge = std::function<Verdict()>;
using BaseJudge = std::function<CandidateJudge()>;

// Wider with the onset kept: side against mid 1 dB higher or more, over four notes, and 90 % of
// the peak no later than 50 ms after the base's.
inline BaseJudge widerWithTheOnsetKept()
{
    return []
    {
        const auto before = listen (Probe::processor(), 4);
        const auto sm = before.sideOverMidDb(), t = before.secondsToReach (0.9);
        return [sm, t]
        {
            const auto now = listen (Probe::processor(), 4);
            const auto nowSm = now.sideOverMidDb(), nowT = now.secondsToReach (0.9);
            return Verdict{nowSm >= sm + 1.0 && nowT <= t + 0.05, "S/M " + dB (sm) + " -> " + dB (nowSm) +
                                                                       ", 90 % of the peak " + ms (t) + " -> " +
                                                                       ms (nowT)};
        };
    };
}

// Speaking at once: 90 % of the held level (dry, four notes) within 50 ms, or the first 60 ms
// within 2 dB of the same sound's with its attack at the shortest.
inline BaseJudge speaksAtOnce()
{
    return []
    {
        const auto before = secondsToReachHeld (dryFourNotes(), 0.9);
        return [before]
        {
            const auto heard = dryFourNotes();
            const auto now = secondsToReachHeld (heard, 0.9);
            const auto soonest = firstDb (dryFourNotes (0.0f));
            return Verdict{now <= 0.05 || firstDb (heard) >= soonest - 2.0,
                           "90 % of held " + ms (before) + " -> " + ms (now) + ", first 60 ms " +
                               dB (firstDb (heard) - soonest) + " against the shortest attack's"};
        };
    };
}

// Speaking sooner: 90 % of the held level (four notes) in 0.6 of the time, or an onset 1.5 dB
// louder.
inline BaseJudge speaksSooner()
{
    return []
    {
        const auto before = listen (Probe::processor(), 4);
        const auto t = secondsToReachHeld (before, 0.9), onset = onsetDb (before);
        return [t, onset]
        {
            const auto now = listen (Probe::processor(), 4);
            const auto nowT = secondsToReachHeld (now, 0.9), nowOnset = onsetDb (now);
            return Verdict{nowT <= std::max (0.6 * t, 0.025) || nowOnset >= onset + 1.5,
                           "90 % of held " + ms (t) + " -> " + ms (nowT) + ", onset " + dB (onset) + " -> " +
                               dB (nowOnset)};
        };
    };
}

// A filter sweep: the centroid swinging 1.5 times as far, speaking as soon as the base (its LFO
// routes at 0, within 10 ms or 25 ms).
inline BaseJudge sweeps()
{
    return []
    {
        const auto swing = [] { return centroidSwing (listen (Probe::processor()).audio); };
        const auto speaks = []
        {
            auto changes = Probe::silenced ({"Reverb", "Delay"});
            changes.merge (Probe::lfoRoutesOff());
            return secondsToSpeak (Probe::listenWith (changes));
        };
        const auto s = swing(), t = speaks();
        return [s, t, swing, speaks]
        {
            const auto nowS = swing(), nowT = speaks();
            return Verdict{nowS >= 1.5 * s && nowT <= std::max (t + 0.01, 0.025),
                           "swing x" + juce::String (s, 2) + " -> x" + juce::String (nowS, 2) + ", 90 % " + ms (t) +
                               " -> " + ms (nowT) + " (as it plays, the LFOs running: " +
                               ms (secondsToSpeak (listen (Probe::processor()))) + "), attack " +
                               juce::String (Probe::live ("ATTACK"), 3) +
                               " s, cutoff " + hz (Probe::live ("FILTER1_CUTOFF"))};
        };
    };
}

inline BaseJudge addsASmallRoom()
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

// A middle-sized room: audible right after the note and ringing 0.9 to 2 s to fall 60 dB.
inline BaseJudge addsAMediumRoom()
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

// A big space: the reverb alone `step` dB up or more (or, from none, within 20 dB of the held
// note), ringing 2 s or more to fall 60 dB.
inline BaseJudge bigSpaceOver (double step)
{
    return [step]
    {
        Listened before;
        // Over a sound that rings down, a step is judged against the note's start: by the held
        // window such a note has gone and the reverb is all there is. From none, the bar stays the
        // held note's, the level a hall is heard at over any sound.
        const bool sustains = before.sustains();
        const auto level = [sustains] (Listened& l) { return sustains ? l.reverbDb() : l.reverbOverStartDb(); };
        const auto wet = level (before), rt = before.reverbRt60();
        return [wet, rt, step, level]
        {
            Listened now;
            const bool fromNone = wet < -60.0;
            const auto nowWet = fromNone ? now.reverbDb() : level (now), nowRt = now.reverbRt60();
            const bool louder = fromNone ? nowWet >= -20.0 : nowWet >= wet + step;
            return Verdict{louder && nowRt >= 2.0, "reverb " + dB (wet) + " -> " + dB (nowWet) + ", 60 dB time " +
                                                       juce::String (rt, 2) + " -> " + juce::String (nowRt, 2) +
                                                       " s, 40 dB under the note " + juce::String (now.reverbFall(), 2) +
                                                       " s"};
        };
    };
}

// The reverb alone moved by `least` .. `most` dB.
inline BaseJudge reverbMoves (double least, double most)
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

// More air: the highs opened (the centroid 5 % higher) or more space (the reverb alone 3 dB up).
inline BaseJudge moreAir()
{
    return []
    {
        Listened before;
        const auto c = before.wet().centroidHz, wet = before.reverbDb();
        return [c, wet]
        {
            Listened now;
            const auto nowC = now.wet().centroidHz, nowWet = now.reverbDb();
            return Verdict{nowC >= 1.05 * c || nowWet >= wet + 3.0,
                           "centroid " + hz (c) + " -> " + hz (nowC) + ", reverb " + dB (wet) + " -> " + dB (nowWet)};
        };
    };
}

// A vibrato heard without the reverb and delay, whose tails smear the pitch track.
inline BaseJudge vibratoHeard()
{
    return []
    {
        const auto before = Listened().pitch();
        return [before]
        {
            const auto now = Listened().pitch();
            return Verdict{now.vibratoCents >= 15.0 && now.swingCents <= 110.0,
                           before.describe() + " -> " + now.describe()};
        };
    };
}

inline BaseJudge centroidTo (double share)
{
    return [share]
    {
        // Over four notes: a delay or noise moves one note's centroid by a few per cent.
        const auto c = listen (Probe::processor(), 4).centroidHz;
        return [c, share]
        {
            const auto now = listen (Probe::processor(), 4).centroidHz;
            return Verdict{share > 1.0 ? now >= share * c : now <= share * c,
                           "centroid " + hz (c) + " -> " + hz (now) + " (x" + juce::String (share, 2) + ")"};
        };
    };
}

// Echoes added: the delays alone within 30 dB of the note's start and 6 dB up or more.
inline BaseJudge addsEchoes()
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
inline BaseJudge releasesSooner()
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
inline BaseJudge moreBite()
{
    return []
    {
        const auto before = listen (Probe::processor(), 4);
        const auto c = before.centroidHz, held = decibels (before.meanSquare (0.9, 1.5));
        return [c, held]
        {
            const auto now = listen (Probe::processor(), 4);
            const auto nowC = now.centroidHz, nowHeld = decibels (now.meanSquare (0.9, 1.5));
            return Verdict{nowC >= 1.10 * c && std::abs (nowHeld - held) <= 3.0,
                           "centroid " + hz (c) + " -> " + hz (nowC) + ", held level moved " + dB (nowHeld - held)};
        };
    };
}

struct TransformRow
{
    const char* base; // a factory preset, or empty for the first-run sound
    const char* prompt;
    BaseJudge judge;
};

// The first-run sound, or a preset of the built library loaded as the browser loads it, as a
// Transform sees it.
inline juce::ValueTree baseSound (const juce::String& name)
{
    if (name.isNotEmpty())
        return Probe::librarySound (name);
    Probe::backToStart();
    return Probe::settledBase();
}

// ------------------------------------------------------------------------------------------
// The table a probe prints: a line a row, and under it what each candidate was heard as.
struct TableLine
{
    juce::String prompt, base;
    int met = 0, of = 0;
    juce::String lines;
};

inline juce::String table (const std::vector<TableLine>& rows, bool transform)
{
    juce::String text;
    for (const auto& row : rows)
        text << "\n" << (transform ? "[" + row.base + "] " : juce::String()) << "\"" << row.prompt << "\": " << row.met
             << " of " << row.of << " heard" << row.lines;
    return text;
}

inline void printTable (const juce::String& title, const juce::String& text)
{
    if (std::getenv ("ORLUNE_EAR_TEST_PRINT") != nullptr)
        std::printf ("%s%s\n", title.toRawUTF8(), text.toRawUTF8());
}

// What a probe's table came to: the rows heard (and, of Create prompts, those with no candidate
// that met the judge), a line that says so, and the table.
struct Tally
{
    int heard = 0, none = 0;
    juce::String summary, text;
};

// Every Create prompt generated from the factory INIT and its candidates judged; the table is
// printed as asked.
inline Tally hearCreateRows (const std::vector<CreateRow>& rows)
{
    std::vector<TableLine> lines;
    Tally tally;
    for (const auto& row : rows)
    {
        std::vector<double> plain;
        if (row.plain.isNotEmpty())
            plain = measureEachCreatedSlot (row.plain, centroidOf);
        const auto result = Probe::generate (row.prompt, false);
        TableLine line{row.prompt, "factory INIT", 0, result.candidates.size(), {}};
        if (result.candidates.isEmpty())
            line.lines << "\n  no candidates: " << result.userMessage;
        for (int slot = 0; slot < result.candidates.size(); ++slot)
        {
            Probe::preview (result.candidates.getReference (slot), false);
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
        Probe::backToStart();
        tally.heard += line.met >= 3 ? 1 : 0;
        tally.none += line.met == 0 ? 1 : 0;
        lines.push_back (line);
    }
    tally.text = table (lines, false);
    tally.summary = juce::String (tally.heard) + " of " + juce::String ((int)rows.size()) +
                    " prompts heard in 3 of 4 candidates, " + juce::String (tally.none) + " with none";
    printTable ("Create: " + tally.summary, tally.text);
    return tally;
}

// Every Transform edit generated over its base and its candidates judged; the table is printed
// as asked. A base the processor will not restore fails the test and ends the run.
inline Tally hearTransformRows (const std::vector<TransformRow>& rows)
{
    std::vector<TableLine> lines;
    Tally tally;
    for (const auto& row : rows)
    {
        const juce::String baseName = row.base[0] != 0 ? row.base : "the first-run sound";
        const auto base = baseSound (row.base);
        if (!Probe::processor().restoreIntentStateSnapshotOnMessageThread (base))
        {
            ADD_FAILURE() << baseName << ": the base was not restored";
            return tally;
        }
        Probe::settleSound();
        const auto judge = row.judge();
        const auto result = Probe::generate (row.prompt, true);
        TableLine line{row.prompt, baseName, 0, 4, {}};
        if (!result.passed || result.candidates.isEmpty())
            line.lines << "\n  refused: " << result.userMessage;
        for (int slot = 0; result.passed && slot < result.candidates.size(); ++slot)
        {
            Probe::preview (result.candidates.getReference (slot), true);
            const auto verdict = judge();
            line.met += verdict.met ? 1 : 0;
            line.lines << "\n  candidate " << slot + 1 << (verdict.met ? " meets: " : " misses: ") << verdict.heard;
            Probe::processor().restoreIntentPreviewStateOnMessageThread();
        }
        line.of = std::max (4, result.candidates.size());
        tally.heard += result.passed && line.met == result.candidates.size() && line.met > 0 ? 1 : 0;
        lines.push_back (line);
    }
    tally.text = table (lines, true);
    tally.summary = juce::String (tally.heard) + " of " + juce::String ((int)rows.size()) + " edits heard in every candidate";
    printTable ("Transform: " + tally.summary, tally.text);
    return tally;
}
} // namespace orlune::test::unseen
