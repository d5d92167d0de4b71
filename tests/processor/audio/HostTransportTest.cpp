#include "processor/audio/HostTransport.h"

#include <gtest/gtest.h>

namespace
{
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    void playAt (juce::int64 samples, double bpm)
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setTimeInSamples (samples);
        info.setBpm (bpm);
        info.setPpqPosition ((double)samples / 48000.0 * 2.0);
        position = info;
    }

    juce::Optional<PositionInfo> position;
};
} // namespace

// Without a play head every block runs on the processor's own clocks at 120 BPM.
TEST (HostTransport, FreeRunsWithoutAPlayHead)
{
    HostTransport transport;
    for (int i = 0; i < 3; ++i)
    {
        const auto& b = transport.advance (nullptr, 480, 48000.0);
        EXPECT_TRUE (b.running);
        EXPECT_TRUE (b.freeRunning);
        EXPECT_FALSE (b.jumped);
        EXPECT_EQ (b.started, i == 0);
        EXPECT_EQ (b.timeInSamples, 480 * i);
        EXPECT_DOUBLE_EQ (b.ppqPosition, 0.02 * i); // 10 ms at 120 BPM is 0.02 beats
        EXPECT_EQ (b.tempo, 120.0);
    }
    EXPECT_EQ (transport.getSampleClock(), 1440.0);
}

// A host tempo of 0 or 20000 keeps the last valid tempo, 120 before any.
TEST (HostTransport, InvalidTempoKeepsTheLastValidOne)
{
    const std::vector<std::pair<double, double>> sequence = {{0.0, 120.0}, {20000.0, 120.0}, {90.0, 90.0},
                                                             {0.0, 90.0},  {20000.0, 90.0},  {9999.0, 9999.0}};
    FakePlayHead head;
    HostTransport transport;
    juce::int64 at = 0;
    for (const auto& [hostTempo, expected] : sequence)
    {
        head.playAt (at, hostTempo);
        EXPECT_EQ (transport.advance (&head, 256, 48000.0).tempo, expected) << hostTempo;
        at += 256;
    }
}

// A playing host drives the block; positions advancing by the block length are no jump, a
// step back by more than the tolerance is; the first playing block is a start.
TEST (HostTransport, FollowsAPlayingHost)
{
    FakePlayHead head;
    HostTransport transport;

    head.playAt (0, 100.0);
    auto b = transport.advance (&head, 256, 48000.0);
    EXPECT_TRUE (b.started);
    EXPECT_FALSE (b.freeRunning);

    head.playAt (256, 100.0);
    b = transport.advance (&head, 256, 48000.0);
    EXPECT_FALSE (b.started);
    EXPECT_FALSE (b.jumped);
    EXPECT_EQ (b.timeInSamples, 256);

    // Back by more than the tolerance of max(2 x 256, 64) samples.
    head.playAt (512 - 600, 100.0);
    b = transport.advance (&head, 256, 48000.0);
    EXPECT_TRUE (b.jumped);
    EXPECT_EQ (b.timeInSamples, -88);

    // A stopped host leaves the block to the processor's clocks.
    head.position->setIsPlaying (false);
    b = transport.advance (&head, 256, 48000.0);
    EXPECT_FALSE (b.running);
    EXPECT_TRUE (b.freeRunning);
    EXPECT_FALSE (b.positionInfo.isPlaying);
}

// The beat grid the arpeggiator follows: the host's beat position while it plays and moves
// (or just started or jumped); a stopped host, or one without a beat position, does not
// advance it, and the block's own beat clock stands in for a missing position.
TEST (HostTransport, AdvancingBeatPosition)
{
    FakePlayHead head;
    HostTransport transport;

    head.playAt (4800, 120.0);
    auto b = transport.advance (&head, 480, 48000.0);
    EXPECT_TRUE (b.advancing); // started
    EXPECT_DOUBLE_EQ (b.lastPpqPosition, 0.2);

    head.playAt (5280, 120.0);
    b = transport.advance (&head, 480, 48000.0);
    EXPECT_TRUE (b.advancing);
    EXPECT_DOUBLE_EQ (b.lastPpqPosition, 0.22);

    head.playAt (5280, 120.0); // the host repeats its position while playing
    b = transport.advance (&head, 480, 48000.0);
    EXPECT_FALSE (b.advancing);

    head.position->setIsPlaying (false);
    b = transport.advance (&head, 480, 48000.0);
    EXPECT_FALSE (b.advancing);

    head.playAt (6000, 120.0);
    head.position->setPpqPosition ({});
    b = transport.advance (&head, 480, 48000.0);
    EXPECT_FALSE (b.advancing);
    EXPECT_DOUBLE_EQ (b.lastPpqPosition, b.ppqPosition);
}

// A play head like the standalone player's counts time and nothing else: no playing flag, no
// tempo. It drives nothing, so the blocks run on the processor's clocks as without a play head.
TEST (HostTransport, APlayHeadThatOnlyCountsTimeIsNoTransport)
{
    FakePlayHead head;
    HostTransport transport;
    for (int i = 0; i < 3; ++i)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setTimeInSamples (96000 + 480 * i);
        info.setTimeInSeconds (2.0 + 0.01 * i);
        head.position = info;

        const auto& b = transport.advance (&head, 480, 48000.0);
        EXPECT_TRUE (b.running);
        EXPECT_TRUE (b.freeRunning);
        EXPECT_TRUE (b.positionInfo.isPlaying);
        EXPECT_EQ (b.started, i == 0);
        EXPECT_EQ (b.timeInSamples, 480 * i);
        EXPECT_DOUBLE_EQ (b.ppqPosition, 0.02 * i);
    }

    // A tempo, a playing flag or no position at all each make it a host again.
    head.position->setBpm (120.0);
    EXPECT_FALSE (transport.advance (&head, 480, 48000.0).running);
    head.position->setBpm ({});
    head.position->setIsPlaying (true);
    EXPECT_FALSE (transport.advance (&head, 480, 48000.0).freeRunning);
    head.position = {};
    EXPECT_FALSE (transport.advance (&head, 480, 48000.0).running);
}
