/*
 * Cuts the stream of processed blocks into fixed-length snapshots and passes them to the panel
 * through two independent rings. record keeps its place between calls in position and the two slot
 * indices, where -1 means that ring takes no part in the current snapshot.
 */
#include "dsp/fx/FXSnapshotPublisher.h"

void FXSnapshotPublisher::resize (int numChannels)
{
    for (int32_t s = 0; s < AudioRing::kNumSlots; ++s)
    {
        auto& buffer = audioSnapshots.slot (s);
        if (buffer.getNumChannels() != numChannels || buffer.getNumSamples() != kSnapshotLength)
            buffer.setSize (numChannels, kSnapshotLength);
    }
}

void FXSnapshotPublisher::restart() noexcept
{
    // A snapshot cut short here is simply dropped: claiming does not move a ring's write index, so
    // the same slot can be claimed again.
    position = 0;
    audioSlot = -1;
    telemetrySlot = -1;
}

void FXSnapshotPublisher::record (const juce::dsp::AudioBlock<float>& output,
                                  float rateHz, float depth, float feedback, float mix) noexcept
{
    const auto total = (int) output.getNumSamples();

    for (int done = 0; done < total;)
    {
        // Slots are claimed only at a snapshot's start, so a ring that frees up midway waits for
        // the next one.
        if (position == 0)
        {
            audioSlot = audioSnapshots.claim();
            telemetrySlot = telemetrySnapshots.claim();
        }

        // At position 400, a 256-sample block gives 112 samples to finish this snapshot, then 144
        // to begin the next.
        const auto count = juce::jmin (kSnapshotLength - position, total - done);

        if (audioSlot >= 0)
        {
            auto& buffer = audioSnapshots.slot (audioSlot);
            const auto channels = juce::jmin (buffer.getNumChannels(), (int) output.getNumChannels());
            for (int ch = 0; ch < channels; ++ch)
                buffer.copyFrom (ch, position, output.getChannelPointer ((size_t) ch) + done, count);
        }

        if (telemetrySlot >= 0)
        {
            auto& record = telemetrySnapshots.slot (telemetrySlot);
            record.rateHz.store (rateHz, std::memory_order_relaxed);
            record.depth.store (depth, std::memory_order_relaxed);
            record.feedback.store (feedback, std::memory_order_relaxed);
            record.mix.store (mix, std::memory_order_relaxed);
        }

        position += count;
        done += count;

        if (position == kSnapshotLength)
        {
            if (audioSlot >= 0)
                audioSnapshots.publish (audioSlot);
            if (telemetrySlot >= 0)
                telemetrySnapshots.publish (telemetrySlot);

            // Must follow the publishing, since it clears the slot indices.
            restart();
        }
    }
}
