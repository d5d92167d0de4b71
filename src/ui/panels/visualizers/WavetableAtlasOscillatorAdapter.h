#pragma once

#include "core/WavetableAtlasPreview.h"
#include "processor/atlas/AtlasClock.h"
#include "processor/atlas/WavetableAtlasDataProvider.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasPresentation.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasRenderPolicy.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>

class MirewhelpAudioProcessor;
class PrismOrreryHybrid;

namespace orlune::ui
{
// Ties one oscillator's wavetable atlas to the oscillator: forwards the atlas settings to the
// atlas its visualizer host embeds, decides when the atlas is on, and on every tick of its
// owner builds the preview to show (the processor's real frame stack, an analytic stand-in
// made from the oscillator's current waveform, or the empty preview), judges how far it can be
// trusted, writes one "[ATLAS][osc=" line to the standard error stream whenever that result
// changes, and hands telemetry and preview to the atlas. Message thread.
class WavetableAtlasOscillatorAdapter
{
public:
    using Preview = ORLUNE::Visualization::Atlas::WavetableAtlasPreview;
    using PreviewTruth = ORLUNE::Visualization::Atlas::WavetableAtlasPreviewTruth;

    // `oscillator` is clamped to 1..2. Time stamps read `clock` (the high-resolution counter
    // when empty), which the data provider shares.
    WavetableAtlasOscillatorAdapter (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&, int oscillator,
                                     juce::String positionParameterId, juce::String engineTypeParameterId,
                                     juce::String forgeModeParameterId, AtlasMillisecondClock clock = {});

    // Gives the host's atlas every stored setting and the presentation mode. Not null.
    void attachPrismHost (PrismOrreryHybrid* host);
    PrismOrreryHybrid* getPrismHost() const noexcept { return prismHost; }

    void setDisplayContext (int context) noexcept { displayContext = context; }
    int getDisplayContext() const noexcept { return displayContext; }

    // Each stores the value and applies it to the host's atlas.
    void setQuality (WavetableAtlasQuality);
    void setGuardMode (bool);
    void setRequestedProfile (WavetableAtlasRenderProfile);
    void setCameraOverride (WavetableAtlasCameraOverride);
    bool hasIsometricCamera() const noexcept { return cameraOverride == WavetableAtlasCameraOverride::TrueIsometric; }
    void setAnalyzerAidsEnabled (bool);
    // Also the flags of the analytic stand-in's revisions: without a stable fallback the last
    // stand-in is forgotten.
    void setPresentationMode (WavetableAtlasPresentationMode);
    // The user's atlas switch; turning it on takes effect at the next syncModeState.
    void setPrototypeEnabled (bool);
    // The atlas is on while the switch is on and the oscillator plays a wavetable or Dedav.
    void syncModeState();
    // The host shows the atlas and its timer runs: pushFrame has something to feed.
    bool isRuntimeActive() const;
    // One tick: the preview and telemetry of this oscillator into the host's atlas.
    void pushFrame (const ORLUNE::Visualization::VisualizerTelemetry& telemetry);

    // The line pushFrame wrote last for `preview` (without the newline).
    static juce::String makeDiagnosticsLine (const Preview& preview);

    const int oscillatorIndex;
    const juce::String positionId, engineTypeId, forgeModeId;

    // Where a tick's data comes from: the processor's visualizer waveform and the provider's
    // pull, unless a test puts a source of its own here.
    std::function<void (juce::AudioBuffer<float>&)> fetchWaveform;
    std::function<bool (Preview&)> pullPreview;

    WavetableAtlasQuality quality = WavetableAtlasQuality::HighDPI;
    WavetableAtlasRenderProfile requestedProfile = WavetableAtlasRenderProfile::DepthShowcase;
    WavetableAtlasCameraOverride cameraOverride = WavetableAtlasCameraOverride::Auto;
    bool guardMode = false;
    bool prototypeEnabled = false;
    bool analyzerAidsEnabled = false;
    WavetableAtlasPresentationMode presentationMode = WavetableAtlasPresentationMode::FullFirstMilestone;

    // The analytic stand-in's revision state, one set per oscillator.
    WavetableAtlasPresentationFlags fallbackFlags;
    uint64_t fallbackRevisionCounter = 1;
    uint64_t lastFallbackContentHash = 0;
    uint64_t lastFallbackRevision = 0;

    // What the last diagnostics line said.
    PreviewTruth lastLoggedTruth = PreviewTruth::Empty;
    uint64_t lastLoggedPreviewRevision = 0;
    uint64_t lastLoggedTableRevision = 0;
    juce::String lastLoggedStatusCode;

private:
    static float rawValue (const std::atomic<float>* value) noexcept;
    bool oscillatorShowsTable() const noexcept;
    void makeAnalyticFallback (const juce::AudioBuffer<float>& waveform, Preview& out);
    void restamp (Preview& preview) const;
    void restampTimes (Preview& preview, double now) const;
    void finalise (Preview& preview) const;
    Preview makeEmptyPreview() const;
    void logIfChanged (const Preview& preview);

    // The engine type's and the forge mode's raw values, looked up once (null without them).
    const std::atomic<float>* const engineTypeValue;
    const std::atomic<float>* const forgeModeValue;
    AtlasMillisecondClock clock;
    WavetableAtlasDataProvider provider;
    PrismOrreryHybrid* prismHost = nullptr;
    int displayContext = 0;
    juce::AudioBuffer<float> waveformBuffer;
};
} // namespace orlune::ui
