#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

class MirewhelpAudioProcessor;

class PerformanceTelemetry;
class VisualizerFeeds;
class WavetableSet;

namespace ORLUNE::Visualization
{
struct ParallaxTelemetry;
struct RerareraTelemetry;
} // namespace ORLUNE::Visualization

// The processor's calls of the visualizer and telemetry feeds (VisualizerFeeds.h;
// VisualizerFeedCalls.cpp says what each call does), and the performance telemetry: wheels and
// held keys, any thread. MirewhelpAudioProcessor inherits it.
class VisualizerFeedCalls
{
public:
    void updatePerformanceTelemetryFromMidiMessage (const juce::MidiMessage& message) noexcept;
    const PerformanceTelemetry& getPerformanceTelemetry() const noexcept;
    const VisualizerFeeds& getVisualizerFeeds() const noexcept;
    void getVisualizerWaveformForOsc (int osc, juce::AudioBuffer<float>& out) const;
    bool getParallaxTelemetry (ORLUNE::Visualization::ParallaxTelemetry& telemetry);
    bool getRerareraTelemetry (ORLUNE::Visualization::RerareraTelemetry& telemetry);
    std::shared_ptr<const WavetableSet> resolveVisualizerWavetableSetForOsc_NoLock (int osc) const;
    void runVisualizerFeeds (double tempo) noexcept;

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    VisualizerFeedCalls() = default;
    ~VisualizerFeedCalls() = default;
    VisualizerFeedCalls (const VisualizerFeedCalls&) = delete;
    VisualizerFeedCalls& operator= (const VisualizerFeedCalls&) = delete;

protected:
    void publishVisualizerWavetables();
};
