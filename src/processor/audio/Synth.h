#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// The processor's synthesiser of 16 SynthVoice voices and one SynthSound. A second note-on of
// a note that still sounds on the same channel restarts that voice in place instead of
// starting another (its key counts as down again and it takes the channel's sustain pedal,
// as a freshly started voice does), and every starting voice is handed its channel's
// previous note as the source of its glide.
//
// Audio thread (inside the render, under the synthesiser's lock), except allNotesOff, which
// the owner also calls while no audio runs.
class Synth : public juce::Synthesiser
{
public:
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;

    // The base class's all-notes-off, then the voices' glide sources and the channels' last
    // notes are forgotten (all 16 channels for a channel of 0 or less).
    void allNotesOff (int midiChannel, bool allowTailOff) override;

    // Ends every voice at once, without a tail, and leaves the channels' pedals and last notes
    // as they are: the notes a change of the whole sound cuts off after its fade.
    void endAllNotesNow() noexcept;

    // The base class's choice of the voice to steal, made without the heap (see below).
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;

    // The base class's voice-stealing choice (the oldest voice on the note, then the oldest
    // released one, the oldest without a key down, the oldest unprotected one; the lowest and
    // highest held notes are protected), made without the heap: the base class empties and
    // refills an array on every steal. At most kMaxStealCandidates voices; null for more.
    static constexpr int kMaxStealCandidates = 64;
    static juce::SynthesiserVoice* chooseVoiceToSteal (const juce::OwnedArray<juce::SynthesiserVoice>& pool,
                                                       juce::SynthesiserSound* soundToPlay, int midiNoteNumber);

    // The base class's pedal handling; the channel's pedal state is also kept here, where a
    // voice restarted in place reads it (the base class keeps its own copy to itself).
    void handleSustainPedal (int midiChannel, bool isDown) override;

    // The voice the last note-on started or restarted; null until then.
    juce::SynthesiserVoice* getLastStartedVoice() const noexcept { return lastStartedVoice; }

private:
    struct LastNote
    {
        bool valid = false;
        float note = 0.0f;
    };

    juce::SynthesiserVoice* findSoundingVoice (int midiChannel, int midiNoteNumber) const;
    void setGlideSources (LastNote source);
    void recordStart (juce::SynthesiserVoice* voice, int channelIndex, int midiNoteNumber);

    std::array<LastNote, 16> channelLastNote{};
    std::array<bool, 16> sustainPedalDown{};
    juce::SynthesiserVoice* lastStartedVoice = nullptr;
};
