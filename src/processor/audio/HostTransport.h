#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// Follows the host's transport and tempo block by block, or runs on its own clocks when the
// host does not drive it: without a play head, or with one that reports neither playing nor
// a tempo (a player that only counts time), every block counts as running and free-runs at
// the last valid tempo (120 at first); a host tempo that is not finite or lies outside
// 1..9999 BPM is ignored. Detects starts and position jumps.
//
// Audio thread only; reset runs while no audio runs.
class HostTransport
{
public:
    static constexpr double kDefaultTempo = 120.0;

    // What one block sees of the transport.
    struct Block
    {
        double tempo = kDefaultTempo;
        double ppqPosition = 0.0;
        double ppqPositionOfLastBarStart = 0.0;
        int64_t timeInSamples = 0;
        double timeInSeconds = 0.0;
        bool running = false;
        bool started = false;    // running now and not in the previous block
        bool jumped = false;     // the host moved its position
        bool freeRunning = true; // the processor's own clocks drive the block
        bool playing = false;    // the host's flag while it drives, else running
        bool runningWithTempo = false;
        // The host's quarter-note position when it gave a valid one, else the block's; and
        // whether the host's beat position moves (it plays and the position changed, or the
        // transport started or jumped). The arpeggiator's beat grid follows these.
        double lastPpqPosition = 0.0;
        bool advancing = false;
        juce::AudioPlayHead::CurrentPositionInfo positionInfo;
    };

    // The sample clock back to 0 and the host position forgotten; the beat clock and the
    // tempo stay. Called by playback preparation.
    void reset() noexcept;

    // The transport of the next block of numSamples at a sample rate.
    const Block& advance (juce::AudioPlayHead* playHead, int numSamples, double sampleRate) noexcept;

    const Block& getBlock() const noexcept { return block; }
    double getLastValidTempo() const noexcept { return lastValidTempo; }
    double getSampleClock() const noexcept { return sampleClock; }
    double getBeatClock() const noexcept { return beatClock; }

private:
    double sampleClock = 0.0;
    double beatClock = 0.0;
    double lastValidTempo = kDefaultTempo;
    bool previousFreeRunning = true;
    bool previousRunning = false;
    double lastHostSamplePosition = -1.0;
    double lastPpqPosition = 0.0;
    Block block;
};
