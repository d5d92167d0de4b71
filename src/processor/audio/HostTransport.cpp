/*
 * Turns what the play head reports into one consistent transport record per block. The advance
 * call settles the tempo and the run state first, then decides whether the host's sample position
 * or the object's own clocks supply the times, and moves those clocks on so that a later
 * free-running block continues from there. Starts, jumps and beat movement come from comparison
 * with what the previous call stored, so it has to be called once per block, in order.
 */
#include "processor/audio/HostTransport.h"

#include <cmath>

namespace
{
bool isValidTempo (double bpm) noexcept
{
    return std::isfinite (bpm) && bpm >= 1.0 && bpm <= 9999.0;
}
} // namespace

void HostTransport::reset() noexcept
{
    sampleClock = 0.0;
    lastHostSamplePosition = -1.0;
}

const HostTransport::Block& HostTransport::advance (juce::AudioPlayHead* playHead, int numSamples,
                                                    double sampleRate) noexcept
{
    const double rate = std::isfinite (sampleRate) && sampleRate > 1.0 ? sampleRate : 1.0;
    const int n = std::max (numSamples, 0);
    const double blockSeconds = (double)n / rate;

    if (!std::isfinite (sampleClock))
        sampleClock = 0.0;
    if (!std::isfinite (beatClock))
        beatClock = 0.0;
    if (!isValidTempo (lastValidTempo))
        lastValidTempo = kDefaultTempo;

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (playHead != nullptr)
        position = playHead->getPosition();

    // A play head that reports neither a running transport nor a tempo only counts time (the
    // standalone player's does): there is no host transport to follow, as without one.
    if (position.hasValue() && !position->getIsPlaying() && !position->getIsRecording() &&
        !position->getBpm().hasValue())
    {
        // Clearing the pointer as well as the position makes the block count as running below; a
        // play head that merely gives no position counts as stopped.
        playHead = nullptr;
        position = {};
    }

    // Stays at its defaults without a position, so every optional read from it below takes its
    // fallback.
    juce::AudioPlayHead::PositionInfo host;
    if (position.hasValue())
        host = *position;
    if (const auto bpm = host.getBpm(); bpm.hasValue() && isValidTempo (*bpm))
        lastValidTempo = *bpm;

    const double tempo = lastValidTempo;
    const bool running =
        playHead == nullptr ? true : position.hasValue() && (host.getIsPlaying() || host.getIsRecording());
    const auto hostSamples = host.getTimeInSamples();
    const auto hostPpq = host.getPpqPosition();
    const bool ppqValid = hostPpq.hasValue() && std::isfinite (*hostPpq);
    // A running host that reports the same sample position twice is not moving, and the own clocks
    // take over; the first running block after a stop counts as moving even at an unchanged
    // position.
    const bool hostMoving =
        hostSamples.hasValue() && running && ((double)*hostSamples != lastHostSamplePosition || !previousRunning);

    Block b;
    b.tempo = tempo;
    b.running = running;
    b.freeRunning = !hostMoving;
    if (hostMoving)
    {
        b.timeInSamples = *hostSamples;
        b.timeInSeconds = host.getTimeInSeconds().orFallback (0.0);
        b.playing = host.getIsPlaying();
        // A host that gives no beat position yields 0 here, while one that gives a non-finite
        // value yields the own beat clock.
        b.ppqPosition = hostPpq.hasValue() ? (ppqValid ? *hostPpq : beatClock) : 0.0;
    }
    else
    {
        b.timeInSamples = (int64_t)sampleClock;
        b.timeInSeconds = (double)b.timeInSamples / rate;
        b.playing = running;
        b.ppqPosition = beatClock;
    }
    b.ppqPositionOfLastBarStart = host.getPpqPositionOfLastBarStart().orFallback (0.0);

    // Kept for the jump test below, which needs the clock as it stood before this block.
    const double previousSampleClock = sampleClock;
    sampleClock = (hostMoving ? (double)*hostSamples : sampleClock) + n;
    // Seconds times beats per second: 480 samples at 48000 Hz last 0.01 s, which at 120 BPM adds
    // 0.02 quarter notes.
    beatClock = (hostMoving && ppqValid ? *hostPpq : beatClock) + blockSeconds * tempo / 60.0;
    if (!std::isfinite (b.timeInSeconds))
        b.timeInSeconds = (double)b.timeInSamples / rate;
    if (!std::isfinite (b.ppqPositionOfLastBarStart))
        b.ppqPositionOfLastBarStart = 0.0;

    // Slack for uneven host positions: 1024 samples for a block of 512, and never less than 64 for
    // tiny blocks.
    const double tolerance = std::max (2.0 * n, 64.0);
    if (hostSamples.hasValue())
    {
        const auto at = (double)*hostSamples;
        const bool gap =
            running && lastHostSamplePosition >= 0.0 && std::abs (at - (lastHostSamplePosition + n)) > tolerance;
        // When the host takes over from free running, its position is compared with the own clock
        // instead of the last host position, so a takeover near that clock is no jump.
        b.jumped = hostMoving && (gap || (previousFreeRunning && std::abs (at - previousSampleClock) > tolerance));
    }
    b.started = running && !previousRunning;
    b.runningWithTempo = tempo > 0.0 && running;

    if (ppqValid)
    {
        // A start or a jump counts as movement even if the beat position happens to equal the last
        // one.
        const bool moved = std::abs (*hostPpq - lastPpqPosition) > 1.0e-9 || b.started || b.jumped;
        b.advancing = (host.getIsPlaying() || host.getIsRecording()) && moved;
        lastPpqPosition = *hostPpq;
    }
    else
    {
        b.advancing = false;
        lastPpqPosition = b.ppqPosition;
    }
    b.lastPpqPosition = lastPpqPosition;

    // Stored only now, since the tests above compare with the previous block's values.
    previousFreeRunning = !hostMoving;
    previousRunning = running;
    if (hostSamples.hasValue())
        lastHostSamplePosition = (double)*hostSamples;

    auto& info = b.positionInfo;
    info.bpm = tempo;
    if (const auto signature = host.getTimeSignature(); signature.hasValue())
    {
        info.timeSigNumerator = signature->numerator;
        info.timeSigDenominator = signature->denominator;
    }
    info.timeInSamples = b.timeInSamples;
    info.timeInSeconds = b.timeInSeconds;
    info.editOriginTime = host.getEditOriginTime().orFallback (0.0);
    info.ppqPosition = b.ppqPosition;
    info.ppqPositionOfLastBarStart = b.ppqPositionOfLastBarStart;
    if (const auto frameRate = host.getFrameRate(); frameRate.hasValue())
        info.frameRate = *frameRate;
    info.isPlaying = hostMoving ? host.getIsPlaying() : running;
    info.isRecording = host.getIsRecording();
    if (const auto loop = host.getLoopPoints(); loop.hasValue())
    {
        info.ppqLoopStart = loop->ppqStart;
        info.ppqLoopEnd = loop->ppqEnd;
    }
    info.isLooping = host.getIsLooping();

    block = b;
    return block;
}
