#pragma once

#include "intent/PanelGenerationRig.h"

#include <algorithm>
#include <cmath>
#include <string_view>

// What the ear tests measure in a rendered note beside the rig's own measures, and how they
// write a figure into a verdict.
namespace orlune::test
{
inline juce::String dB (double value)
{
    return juce::String (value, 1) + " dB";
}

inline juce::String ms (double seconds)
{
    return juce::String (seconds * 1000.0, 0) + " ms";
}

inline juce::String hz (double value)
{
    return juce::String (value, 0) + " Hz";
}

// A lexicon role word (a name the prompt reader knows) as a prompt's text.
inline juce::String roleWord (std::string_view word)
{
    return juce::String (word.data(), word.size());
}

// The first time the level reaches `fraction` of what the note holds from 0.9 to 1.5 s: how
// soon the note speaks, whatever a beat between detuned layers adds to it later.
inline double secondsToReachHeld (const Heard& h, double fraction)
{
    const auto target = fraction * std::sqrt (h.meanSquare (0.9, 1.5));
    for (size_t i = 0; i < h.envelope.size(); ++i)
        if (h.envelope[i] >= target)
            return (double)i * Heard::kWindow / Heard::kRate;
    return Heard::kLength;
}

// How soon the note speaks whatever a sweep does to its level later: 90 % of the loudest moment
// of its first 200 ms.
inline double secondsToSpeak (const Heard& h)
{
    const auto first = h.envelope.begin();
    const auto early = *std::max_element (first, first + (std::ptrdiff_t)(0.2 * Heard::kRate / Heard::kWindow));
    for (size_t i = 0; i < h.envelope.size(); ++i)
        if (h.envelope[i] >= 0.9 * early)
            return (double)i * Heard::kWindow / Heard::kRate;
    return Heard::kLength;
}

// The note's first 60 ms, and its onset, its first 150 ms, in dB (any gain of the whole sound
// shows).
inline double firstDb (const Heard& h)
{
    return decibels (h.meanSquare (0.0, 0.06));
}
inline double onsetDb (const Heard& h)
{
    return decibels (h.meanSquare (0.0, 0.15));
}

// How long a reverb heard alone rings whatever its level: three times the time it takes to fall
// 20 dB from where it stands 0.15 s after the note-off (the sound's own 50 ms release is gone by
// then), an estimate of its 60 dB time.
inline double reverbRt60 (const Heard& alone)
{
    const auto from = Heard::kNoteOff + 0.15;
    const auto start = (size_t)(from * Heard::kRate / Heard::kWindow);
    if (start >= alone.envelope.size() || alone.envelope[start] <= 0.0)
        return 0.0;
    const auto target = alone.envelope[start] * 0.1;
    for (auto i = start; i < alone.envelope.size(); ++i)
        if (alone.envelope[i] < target)
            return 3.0 * ((double)i * Heard::kWindow / Heard::kRate - from);
    return 3.0 * (Heard::kLength - from);
}

// Four notes without reverb and delay, the attack at `attack` seconds, or as the sound has it
// where `attack` is negative: the instrument's own onset.
inline Heard dryFourNotes (float attack = -1.0f)
{
    auto changes = PanelGenerationRig::silenced ({"Reverb", "Delay"});
    if (attack >= 0.0f)
        changes["ATTACK"] = attack;
    return PanelGenerationRig::listenWith (changes, 4);
}

// The delays alone: the sound's release cut to 50 ms and every reverb silent, so that after the
// note-off only echoes play. Without `delays`, the same note with the delays silent as well.
inline Heard delaysAlone (bool delays = true)
{
    auto changes = PanelGenerationRig::silenced ({"Reverb"});
    changes["AMP_MODE_SWITCH"] = 0.0f;
    changes["RELEASE"] = 0.05f;
    if (!delays)
        changes.merge (PanelGenerationRig::silenced ({"Delay"}));
    return PanelGenerationRig::listenWith (changes);
}

// The echoes after the note-off: what the delays alone play 0.1 .. 1.2 s after it, against the
// note's first 0.3 s, in dB (against the start, not the held note: a pluck has rung down by then).
inline double echoesAfterNoteOffDb (const Heard& alone)
{
    return decibels (alone.meanSquare (Heard::kNoteOff + 0.1, Heard::kNoteOff + 1.2) /
                     std::max (alone.meanSquare (0.0, 0.3), 1.0e-30));
}
inline double echoesAfterNoteOffDb()
{
    return echoesAfterNoteOffDb (delaysAlone());
}

// The echoes while the key is held: what the delays add to the note from 0.3 s to the note-off
// (the energy with them less the energy without), against the note's first 0.3 s, in dB.
inline double echoesWhileHeldDb (const Heard& alone, const Heard& withoutDelays)
{
    const auto added = alone.meanSquare (0.3, Heard::kNoteOff) - withoutDelays.meanSquare (0.3, Heard::kNoteOff);
    return decibels (std::max (added, 1.0e-30) / std::max (alone.meanSquare (0.0, 0.3), 1.0e-30));
}
} // namespace orlune::test
