#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

class MirewhelpAudioProcessor;

namespace orlune::factory
{
// How a factory sound is played to be heard and measured: its notes held for a while and then
// let go, or a short phrase. Everything runs offline at 48 kHz in blocks of 512, on the free
// running 120 BPM clock the standalone app plays the arpeggiator and synced LFOs with.
constexpr double kAuditionRate = 48000.0;
constexpr int kAuditionBlock = 512;

struct PhraseNote
{
    int note;
    double start, length; // seconds
    float velocity = 0.8f;
};

struct Performance
{
    std::vector<PhraseNote> notes;
    double seconds = 0.0; // the whole take, the tail after the last note included
};

// Notes held together from 0.1 s for `holdSeconds`, then a tail of `tailSeconds`.
Performance heldNotes (std::vector<int> notes, double holdSeconds, double tailSeconds, float velocity = 0.8f);

struct Take
{
    juce::AudioBuffer<float> audio; // stereo
    double firstNoteOn = 0.0;       // seconds
    double lastNoteOff = 0.0;       // seconds
};

// Plays the processor's live sound. Prepares it for playback first; the sound's Dedav tables
// must have been rendered already (waitForSound). Unless `asFirstNotes`, the performance's notes
// are struck briefly and let go first (not part of the take): a voice's smoothers and filter
// glide from where its last note of the sound ended, so the take is what this sound plays from
// its second note on, and two takes of one sound match (but for free-running LFOs and random
// sources).
Take play (MirewhelpAudioProcessor& processor, const Performance& performance, bool asFirstNotes = false);

// Runs the message loop until the processor's Dedav renders of the loaded sound are installed
// (at most `timeoutMs`). False when they are not.
bool waitForSound (MirewhelpAudioProcessor& processor, int timeoutMs = 20000);

// What a take sounds like, in the numbers a listener's impressions follow.
struct Measures
{
    bool finite = true;        // no NaN or infinity anywhere
    float peakDb = -200.0f;    // sample peak of either channel, dBFS
    float loudDb = -200.0f;    // loudest 50 ms RMS (mid channel) while the notes sound, dBFS
    float dcDb = -200.0f;      // the larger channel mean, dBFS
    float attackMs = 0.0f;     // from the first note-on until the level is within 6 dB of its loudest
    float sustainDb = 0.0f;    // the level just before the last note-off against the loudest
    float releaseMs = 0.0f;    // from the last note-off until the level is 40 dB below the loudest
    float endDb = 0.0f;        // the last 250 ms against the loudest
    float tailDropDb = 0.0f;   // the last 250 ms against the 250 ms a second before (runaway feedback does not drop)
    float centroidHz = 0.0f;   // energy-weighted spectral centroid while the notes sound
    float lowShare = 0.0f;     // share of the energy below 250 Hz
    float flatness = 0.0f;     // mean spectral flatness (0 tonal .. 1 noise)
    float width = 0.0f;        // side RMS against mid RMS
    float movement = 0.0f;     // how much the spectrum changes from frame to frame while held
    float brightening = 0.0f;  // octaves the centroid climbs from the first to the last third held
    float swellDb = 0.0f;      // dB the level climbs from the first to the last third held
    float onsets = 0.0f;       // level onsets per second while the notes sound
};

Measures measure (const Take& take);

// The analysis fields a preset's sidecar carries, 0..1, from a held take.
float brightnessOf (const Measures& m);
float movementOf (const Measures& m);
float noisinessOf (const Measures& m);
float bassEnergyOf (const Measures& m);

// How far apart two sounds are, over their level-independent measures; near 0 for two takes of
// one sound.
float soundDistance (const Measures& a, const Measures& b);

// A table of measures: its header and one line.
juce::String measuresHeader();
juce::String measuresLine (const juce::String& name, const Measures& m);
} // namespace orlune::factory
