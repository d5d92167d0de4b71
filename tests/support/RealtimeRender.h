#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// An audio device's thread over a prepared processor: it asks for a block of `blockSize` frames
// every block's duration, as a sound card does, strikes the notes it is given at the start of
// the block it next renders, records every output sample and counts the heap calls it made and
// the samples that were no finite number. The thread that makes it is the message thread, which
// loads, edits or previews while the audio thread renders.
namespace orlune::test
{
class RealtimeRender
{
public:
    RealtimeRender (juce::AudioProcessor& processor, double seconds, double sampleRate = 48000.0,
                    int blockSize = 512);
    ~RealtimeRender();

    void start();
    // Ends the audio thread; the recording holds what it rendered. Called by the destructor.
    void stop();

    // Note-ons (velocity 100, channel 1) the audio thread puts at the start of its next block.
    // Any thread, one request at a time.
    void strike (std::vector<int> notes);
    // The same as note-offs.
    void release (std::vector<int> notes);
    // The sustain pedal (controller 64 on channel 1) down or up at the start of the next block.
    void sustain (bool down);

    // Frames rendered so far. Any thread.
    std::int64_t rendered() const noexcept { return framesRendered.load(); }
    // Runs the message loop until `frames` frames have been rendered or the recording is full;
    // false when the audio thread did not get there within `timeoutMs` of wall-clock time.
    bool waitUntilRendered (std::int64_t frames, int timeoutMs);
    // Frames of the given length in seconds.
    std::int64_t framesOf (double seconds) const noexcept { return (std::int64_t)std::llround (seconds * rate); }

    // After stop(): the output, two channels of the frames rendered.
    const juce::AudioBuffer<float>& recording() const noexcept { return take; }
    std::size_t heapCalls() const noexcept { return heapCallCount.load(); }
    int nonFiniteSamples() const noexcept { return nonFinite.load(); }

    RealtimeRender (const RealtimeRender&) = delete;
    RealtimeRender& operator= (const RealtimeRender&) = delete;

private:
    void run();
    void ask (int kind, std::vector<int> notes);

    juce::AudioProcessor& processor;
    const double rate;
    const int block;
    juce::AudioBuffer<float> take;
    juce::MidiBuffer midi;
    std::thread audio;
    std::atomic<bool> stopRequested{false};
    std::atomic<std::int64_t> framesRendered{0};
    std::atomic<std::size_t> heapCallCount{0};
    std::atomic<int> nonFinite{0};

    // One pending request of notes to strike or release, handed to the audio thread whole.
    std::vector<int> requestedNotes;
    std::atomic<int> request{0}; // 0 none, 1 strike, 2 release, 3 pedal down, 4 pedal up; set after requestedNotes
};
} // namespace orlune::test
