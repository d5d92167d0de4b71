#pragma once

#include "intent/OrluneIntentTypes.h"

#include <array>
#include <functional>
#include <optional>

// A vibrato the words ask for ("with vibrato", "add some slow vibrato", "a wobbly pitch"), on
// a new sound and in a Transform alike: a free sine LFO of a few hertz on the pitch of the
// whole voice (the fine tune both oscillators and the sub follow), a few cents to a quarter
// tone either way. Pure; any thread.
namespace orlune::intent
{
struct Vibrato
{
    float rateHz = 0.0f;
    float depthCents = 0.0f; // either way of the note
    bool rateNamed = false;  // the words say slow or fast
    bool gentler = false;    // ... or gentle, subtle, a touch
};

// The modulation destination the vibrato moves: the voice's fine tune, in semitones, so that a
// route's depth of 0.01 is a cent.
constexpr int kVibratoDestination = 4;

// The prompt asks for a vibrato and does not turn it down or away ("no vibrato", "less
// vibrato").
bool promptAsksForVibrato (const OrluneIntentSpec& spec);

// The vibrato of candidate slot `slot` (its index mod 4): slower, faster, gentler or deeper as
// the words by the vibrato say ("slow vibrato", "a touch of vibrato", "deep wobbly pitch").
Vibrato vibratoFor (const OrluneIntentSpec& spec, int slot);

// The LFO (1 to 4) a vibrato takes: the first of LFO 3, 4, 2 and 1 that no modulation route of
// the sound reads, so that the sweeps the sound already plays keep theirs; 0 when every one is
// read. `read` gives a parameter's value, none for one the sound lacks.
int lfoFreeForVibrato (const std::function<std::optional<float> (const juce::String&)>& read);

// A vibrato the sound plays already: a route from a free-running LFO of 2 to 9 Hz to the
// pitch (destinations 1 to 6), in an approved route slot, with some depth.
struct PlayedVibrato
{
    int slot = 0;
    int lfo = 0; // 1 to 8
    float depth = 0.0f;
    float centsPerDepth = 100.0f; // at the oscillator's own pitch
    // The fine tune of what it moves (the voice's, or one oscillator's), where a depth of 0.01
    // is a cent: a route depth moves in steps of 0.01, 48 cents on a pitch destination.
    int fineDestination = kVibratoDestination;
};
std::optional<PlayedVibrato> vibratoPlayed (const std::function<std::optional<float> (const juce::String&)>& read);

// How deep, in cents either way, the words take a vibrato the sound plays: at least as deep
// as it was and as the asked one, a step deeper, within a quarter tone; gentle words make it
// the asked depth at most.
float vibratoCentsOver (const PlayedVibrato& played, const Vibrato& asked);

// The LFO parameters and values that make LFO `lfo` the vibrato's: a free-running bipolar sine
// at its rate.
struct LfoSetting
{
    juce::String id;
    float value;
};
std::array<LfoSetting, 5> vibratoLfoSettings (int lfo, const Vibrato& vibrato);
} // namespace orlune::intent
