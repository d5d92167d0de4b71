#pragma once

#include "core/SequenceCounterRecord.h"
#include "dsp/fx/Delay.h"

#include <array>
#include <atomic>
#include <cstdint>

// What a delay panel shows of the delay in its lane: its tap pattern, the lane settings the
// pattern follows and its onset count.
struct DelayTelemetry
{
    static constexpr int kMaxTaps = 32;

    std::array<DelayTapTelemetry, kMaxTaps> taps{}; // the first tapCount are the delay's taps
    int32_t tapCount = 0;
    uint8_t sync = 0;         // the lane's tempo sync on
    double tempo = 120.0;     // bpm
    float tone = 0.5f;        // the lane's tone, 0..1
    double lineSeconds = 1.0; // the longest echo the line holds
    int32_t onsetCount = 0;
};

// The audio block's hand-over of DelayTelemetry: two records and the index of the one written
// last. The audio thread fills the other record and then switches the index, so a reader
// takes whole records while the next one is written; each record also carries a sequence
// counter, so a reader that a slow read let the writer lap is told to try again.
//
// write: the audio thread. read: any thread.
class DelayTelemetryFeed
{
public:
    DelayTelemetryFeed() noexcept { records[0].write (DelayTelemetry{}); }

    void write (const Delay& delay, bool sync, double tempo, float tone) noexcept;
    // Publishes a record as it is.
    void publish (const DelayTelemetry& record) noexcept;

    // Copies the record written last (the initial record before the first write); false, with
    // out unchanged, while that record is being rewritten.
    bool read (DelayTelemetry& out) const noexcept;

    // Records written so far. Any thread.
    uint32_t getWriteCount() const noexcept { return writeCount.load (std::memory_order_acquire); }

private:
    std::array<SequenceCounterRecord<DelayTelemetry>, 2> records;
    std::atomic<int32_t> index{0};
    std::atomic<uint32_t> writeCount{0};
    DelayTelemetry scratch; // the audio thread's record under construction
};
