/*
 * Gathers a delay's state into scratch and hands it over through two records that take turns. The
 * audio thread writes the record the index does not name, then moves the index, and read copies
 * from wherever it points.
 */
#include "processor/feeds/DelayTelemetryFeed.h"

#include <algorithm>

void DelayTelemetryFeed::write (const Delay& delay, bool sync, double tempo, float tone) noexcept
{
    const auto taps = delay.getTapTelemetry();
    const auto count = std::min (taps.size(), scratch.taps.size());
    std::copy_n (taps.begin(), count, scratch.taps.begin());
    scratch.tapCount = (int32_t)count;
    scratch.sync = sync ? 1 : 0;
    scratch.tempo = tempo;
    scratch.tone = tone;
    // For example, 96002 samples at 48000 Hz give 2 seconds; the floor of 1.0 avoids dividing by
    // zero.
    scratch.lineSeconds = (double)(delay.getMaximumDelaySamples() - 2) / std::max (delay.getSampleRate(), 1.0);
    scratch.onsetCount = delay.getOnsetCount();
    publish (scratch);
}

void DelayTelemetryFeed::publish (const DelayTelemetry& record) noexcept
{
    const int32_t next = 1 - index.load (std::memory_order_relaxed);
    records[(size_t)next].write (record);
    // The release store comes after the record is written, so a reader that sees the new index
    // also sees its contents.
    index.store (next, std::memory_order_release);
    writeCount.fetch_add (1, std::memory_order_release);
}

bool DelayTelemetryFeed::read (DelayTelemetry& out) const noexcept
{
    return records[(size_t)index.load (std::memory_order_acquire)].read (out);
}
