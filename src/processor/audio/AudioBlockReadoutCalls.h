#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

class MirewhelpAudioProcessor;

class GlobalModulation;
class HeliosController;
class LevelMeters;

// What the processor's audio block publishes for the interface (AudioBlockState.h says what
// each value is); any thread, except the source buffer of the last block (audio thread). The
// global LFOs, macros and matrix (modulation/GlobalModulation.h) and the arpeggiator (audio
// thread, except its step display values). And the one call that makes an offline render of
// the audio block repeatable. MirewhelpAudioProcessor inherits it; the reads are in
// AudioBlockReadoutCalls.cpp.
class AudioBlockReadoutCalls
{
public:
    const GlobalModulation& getGlobalModulation() const noexcept;
    const juce::AudioBuffer<float>& getGlobalSourceBuffer() const noexcept;
    const HeliosController& getHeliosController() const noexcept;
    int getCurrentArpStep() const noexcept;
    int getArpRateIndex() const noexcept;
    double getHostTempo() const noexcept;
    double getPlayheadSeconds() const noexcept;
    int getLastPlayedNote() const noexcept;
    uint64_t getPlayedNoteCount() const noexcept;
    const LevelMeters& getLevelMeters() const noexcept;
    bool clearClipIndicator() noexcept;

    // Seeds every random source the audio block plays from `seed`: each voice's noise, the LFOs'
    // sample-and-hold, the arpeggiator's chance and order, and the process's generator, which
    // each note's seed and the rack modules' seeds (when prepared) are drawn from. An offline
    // render that calls it first (the factory library's writer) plays the same every time; the
    // live app never calls it, so its notes stay random. Message thread, while no audio runs;
    // it affects the whole process.
    void reseedRandomSources (juce::int64 seed);

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    AudioBlockReadoutCalls() = default;
    ~AudioBlockReadoutCalls() = default;
    AudioBlockReadoutCalls (const AudioBlockReadoutCalls&) = delete;
    AudioBlockReadoutCalls& operator= (const AudioBlockReadoutCalls&) = delete;
};
