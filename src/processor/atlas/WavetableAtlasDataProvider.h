#pragma once

#include "processor/atlas/AtlasClock.h"
#include "processor/atlas/WavetableAtlasPreviewLightSnapshot.h"
#include "processor/atlas/WavetableAtlasProviders.h"

#include <atomic>
#include <cstdint>

class MirewhelpAudioProcessor;

namespace juce
{
class AudioProcessorValueTreeState;
}

namespace ORLUNE::Visualization
{
struct VisualizerTelemetry;
}

namespace orlune::ui
{
// The one place where the wavetable atlas gets data about an oscillator's wavetable: its
// frame stack (copied from the processor's atlas preview cache, normalised, stamped and
// classified), a light header snapshot of it without samples, and the oscillator's live
// values as atlas telemetry with rates of change.
//
// Serves one oscillator with caches of its own: a table is classified once per new preview
// revision. Asked about the other oscillator, it answers through a fresh provider for that
// one, which shares no cache and no telemetry history.
//
// Takes the processor's wavetable-set lock only to resolve the table and to refresh and read
// the cache; normalisation, classification and telemetry run outside it. Message thread.
class WavetableAtlasDataProvider : public ORLUNE::Visualization::Atlas::IWavetableAtlasPreviewProvider,
                                   public ORLUNE::Visualization::Atlas::IWavetableAtlasTelemetryProvider
{
public:
    using Preview = ORLUNE::Visualization::Atlas::WavetableAtlasPreview;
    using Profile = ORLUNE::Visualization::Atlas::WavetableAtlasStructureProfile;
    using LightSnapshot = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewLightSnapshot;
    using Telemetry = ORLUNE::Visualization::Atlas::WavetableVizTelemetry;
    using FailureReason = ORLUNE::Visualization::Atlas::WavetableAtlasAnalysisFailureReason;

    // `oscIndex` is clamped to 1..2; `positionParameterId` names the oscillator's wavetable
    // position ("OSC1_WT_POSITION"), read as 0 when the tree lacks it. Without a clock the
    // provider reads the high-resolution counter.
    WavetableAtlasDataProvider (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& valueTreeState,
                                int oscIndex, juce::String positionParameterId, AtlasMillisecondClock clock = {});

    // The oscillator's classified frame stack; false with the empty preview ("No Preview
    // Data") when it shows no table.
    bool getAtlasPreviewForOsc (int osc, Preview& out) const override;
    // The oscillator's live values; returns out.isValid().
    bool getAtlasTelemetryForOsc (int osc, Telemetry& out) const override;
    // The header of the oscillator's frame stack without copying samples, with the last
    // classification of that same preview and the live scan position laid over it. False,
    // with every field reset, when there is no table.
    bool getAtlasPreviewLightSnapshotForOsc (int osc, LightSnapshot& out) const;

    // This provider's oscillator: getAtlasPreviewForOsc and the telemetry of one record.
    bool pullPreview (Preview& out) const;
    Telemetry makeAtlasTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& source) const;
    // The same with the live wavetable position given; a position that is not finite gives
    // way to the position parameter.
    Telemetry makeAtlasTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& source, float livePosition) const;

    // A real preview from the processor's cache made ready for the atlas: provenance flags,
    // the active frame, revision defaults, and per-frame RMS, slope (mean absolute difference
    // of neighbouring samples) and centroid recomputed from the samples.
    void normaliseRealPreview (Preview& preview) const;
    // Classifies the preview unless it is not real, not fresh or too small (then an
    // unavailable profile), or it has the identity of the last one classified (then that
    // profile again).
    void enrichWithStructureProfile (Preview& preview) const;
    void invalidateStructureProfile (Preview& preview, FailureReason reason, const juce::String& text) const;
    // The last classification, when the snapshot shows that very preview and it is usable;
    // then the shell eligibility again.
    void applyCachedStructureProfile (LightSnapshot& snapshot) const;
    // The live wavetable position as the snapshot's active frame.
    void applyLiveScanState (LightSnapshot& snapshot) const;

    int getOscIndex() const noexcept { return oscIndex; }

private:
    bool takeLightSnapshot (LightSnapshot& out) const;
    // True when these are the revisions and shape of the preview last classified.
    bool isCachedIdentity (uint64_t previewRevision, uint64_t sourceRevision, uint64_t tableRevision,
                           int32_t frameCount, int32_t samplesPerFrame) const noexcept;
    float readLivePosition() const noexcept;
    float readParameterPosition() const noexcept;

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    const int oscIndex;
    const juce::String positionParameterId;
    const std::atomic<float>* positionParameter;
    const AtlasMillisecondClock clock;

    mutable uint64_t telemetrySequence = 0;
    mutable uint64_t analysisCounter = 0;

    // The identity of the preview last classified, and its profile.
    mutable uint64_t cachedPreviewRevision = 0, cachedSourceRevision = 0, cachedTableRevision = 0;
    mutable int32_t cachedFrameCount = 0, cachedSamplesPerFrame = 0;
    mutable Profile cachedProfile;

    // Telemetry of the previous call.
    mutable float lastScanPosition = 0.0f, lastScanVelocity = 0.0f, lastWarp = 0.0f, lastMutate = 0.0f,
                  lastEventEnvelope = 0.0f;
    mutable double lastTelemetryTimeSec = 0.0;
};
} // namespace orlune::ui
