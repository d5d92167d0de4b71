#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <initializer_list>
#include <utility>

class MirewhelpAudioProcessor;

namespace orlune::factory
{
// One parameter of a sound and its value in the parameter's own unit (Hz, seconds, dB,
// semitones, a choice's index or its label).
struct Setting
{
    const char* id;
    float value;
};

// A recipe's hands on the live sound of a processor that has just run the init patch: every
// write goes through the parameter tree, the FX rack and the processor's own calls, as the
// interface would make it, so the sound it leaves is what ORLUNE itself would save. Names are
// the interface's: parameters by ID, choices, route sources and destinations, wavetables and
// Dedav recipes by the labels the pages show. A name that does not exist is recorded as a
// problem (the writer refuses to ship such a sound) and changes nothing. Message thread.
class Patch
{
public:
    explicit Patch (MirewhelpAudioProcessor& processor);

    // A parameter in its native unit.
    Patch& set (const char* id, float value);
    Patch& set (std::initializer_list<Setting> settings);
    // A choice parameter by the label of one of its items ("LP24 Ladder", "1/16").
    Patch& choose (const char* id, const char* label);

    // Oscillator 1 or 2 as a virtual-analog wave ("Saw", "Square", "Sine", "Triangle").
    Patch& analog (int osc, const char* wave);
    // Oscillator 1 or 2 playing the wavetable of that name at a position 0..1.
    Patch& wavetable (int osc, const char* table, float position);
    // Oscillator 1 or 2 in Dedav mode, designed from four corner recipes blended at the
    // puck's x and y (0..1); the design is rendered before the sound is saved.
    Patch& dedav (int osc, const char* designName, std::array<const char*, 4> corners, float x, float y);

    // The amplitude envelope (seconds; sustain 0..1), the filter envelope, and modulation
    // envelope 1 or 2, all in DAHDSR mode.
    Patch& amp (float attack, float decay, float sustain, float release);
    Patch& filterEnvelope (float attack, float decay, float sustain, float release);
    Patch& modEnvelope (int number, float attack, float decay, float sustain, float release);
    // Filter 1 or 2: its type ("LP24 Ladder"), cutoff (Hz), resonance 0..1 and the filter
    // envelope's amount (Hz, -10000..10000). Filter 1 alone is heard unless filter 2 is set.
    Patch& filter (int number, const char* type, float cutoff, float resonance, float envelopeAmount = 0.0f);
    // LFO 1..8 with a shape ("Sine", "S&H") at a rate in Hz, or synced to a note value ("1/8").
    Patch& lfo (int number, const char* shape, float rateHz);
    Patch& lfoSynced (int number, const char* shape, const char* rate);
    // Unison of oscillator 1 or 2: voices, detune and stereo spread 0..1.
    Patch& unison (int osc, int voices, float detune, float spread);

    // Appends an FX module of the rack ("Distortion", "Delay", "Reverb", "Chorus", "Phaser",
    // "Parallax", "Prism", "Rerarera", "Dynamics", "EQ") with values given by the global
    // parameter IDs of its fields ("REVERB_MIX"), written to the module's own lane.
    Patch& fx (const char* type, std::initializer_list<Setting> fields);

    // A modulation route from a source ("LFO1", "Mod Env 1", "Velocity") to a destination
    // ("Cutoff 1", "WT Pos 1") at a depth -1..1. An FX destination ("Mx Reverb Mix") reaches
    // the lane of the rack's first module of that kind.
    Patch& route (const char* source, const char* destination, float depth);
    // Macro 1..8 named `label`, standing at `value`, with a route to each destination.
    Patch& macro (int number, const char* label, float value, std::initializer_list<std::pair<const char*, float>> routes);

    // The arpeggiator on, walking the held keys in `mode` ("Up", "Up/Down", …) at `rate`
    // ("1/16") over `octaves`, each note held for `gate` of its step. `steps` draws the 16
    // steps, blanks ignored: 'X' an accent, 'x' a step, 'o' a soft step, '2' a step struck
    // twice, '.' a rest. `pitches` moves the first steps by semitones.
    Patch& arp (const char* mode, const char* rate, int octaves, float gate, const char* steps,
                std::initializer_list<int> pitches = {});

    // What the recipe asked for that does not exist, one line each.
    const juce::StringArray& getProblems() const noexcept { return problems; }

private:
    float normalisedFor (const char* id, float value);
    int choiceIndex (const char* id, const char* label);
    int laneOfFirst (const juce::String& moduleType) const;

    MirewhelpAudioProcessor& processor;
    juce::StringArray problems;
    bool secondFilterSet = false;
};
} // namespace orlune::factory
