#pragma once

#include "dsp/fx/FXSnapshotRing.h"
#include "dsp/fx/FXVisualizerTelemetry.h"

#include <juce_dsp/juce_dsp.h>

// The live feed of a modulation effect's panel: 512-sample snapshots of the module's
// output and, with each, the settings in effect, through two four-slot rings. A snapshot
// spans 512 consecutive output samples across block boundaries; one that starts while a
// ring is full is not kept in that ring, and the telemetry record holds the values of
// the block in which the snapshot ended.
class FXSnapshotPublisher
{
public:
    static constexpr int kSnapshotLength = 512;

    using AudioRing = FXSnapshotRing<juce::AudioBuffer<float>>;
    using TelemetryRing = FXSnapshotRing<ORLUNE::Visualization::FXVisualizerTelemetry>;

    // Message thread (audio stopped): sizes each audio slot to channels x 512, keeping
    // the storage when the size is unchanged.
    void resize (int numChannels);

    // Message thread (audio stopped): starts the next snapshot afresh.
    void restart() noexcept;

    // Audio thread: records a processed block and the settings it ran with.
    void record (const juce::dsp::AudioBlock<float>& output, float rateHz, float depth, float feedback, float mix) noexcept;

    // Message thread: the panel's read side.
    AudioRing& getAudioRing() noexcept { return audioSnapshots; }
    TelemetryRing& getTelemetryRing() noexcept { return telemetrySnapshots; }

private:
    AudioRing audioSnapshots;
    TelemetryRing telemetrySnapshots;
    int position = 0;
    int32_t audioSlot = -1;
    int32_t telemetrySlot = -1;
};
