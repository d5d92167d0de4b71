#pragma once

#include "core/WakeSignal.h"
#include "dsp/analysis/SpectrumBandAnalysis.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace ORLUNE::Visualization
{
// One published spectrum of the filter analyzer.
struct AnalyzerFrame
{
    std::array<float, Analysis::SpectrumBandAnalysis::kBands> bandDb{}; // -96 at the floor, band 0 lowest
    double sampleRate = 44100.0; // the rate the bands were laid out for
    uint64_t sequence = 0;       // 1 for the first frame after a reconfiguration
    uint64_t droppedFrames = 0;  // input frames dropped since the activation
};

// The spectrum of the synthesiser's dry output for the dual filter view: a background thread
// ("ORLUNE Filter Core Analyzer") turns the blocks the audio thread copies into two 32768-frame
// rings into 128-band spectra and publishes them through a four-slot ring the view reads.
// While inactive it sleeps and the audio thread copies nothing.
//
// Threads: pushBlock is the audio thread's (lock-free, bounded, never overwrites unread
// frames); setActive, activateForView, setSampleRate and readNewestFrame are the message
// thread's; everything else runs on the analyzer's own thread.
class AdvancedFilterAnalyzer : private juce::Thread
{
public:
    static constexpr int kRingSize = 32768;
    static constexpr int kSlots = 4;

    // Starts the thread at low priority, inactive.
    AdvancedFilterAnalyzer();
    // Deactivates, wakes the thread and waits at most 1500 ms for it to exit.
    ~AdvancedFilterAnalyzer() override;

    // Switches the analysis on or off. Each switch-on starts a new generation: input and
    // frames of an earlier one are never stored or published.
    void setActive (bool on);
    // The view's switch-on: frames left unread from before are dropped first.
    void activateForView();
    bool isActive() const noexcept { return active.load(); }
    // Active, and the thread has laid out the current activation: input pushed from now on is
    // analysed.
    bool isAnalysing() const noexcept { return active.load() && configuredGeneration.load() == generation.load(); }
    // The rate the next reconfiguration lays its bands out for (above 1000 Hz, else 44100). Call
    // while inactive, as playback preparation does.
    void setSampleRate (double rate) noexcept;

    // Copies the first channels of a block (channel 0 twice for a mono block) into the rings,
    // as much as fits; the rest counts as dropped. Nothing while inactive. Audio thread.
    void pushBlock (const juce::AudioBuffer<float>& block, int numSamples) noexcept;

    // Takes every frame waiting in the slot ring; true with the newest in `newest` when there
    // was one.
    bool readNewestFrame (AnalyzerFrame& newest);

    uint64_t getDroppedFrames() const noexcept { return droppedFrames.load(); }
    uint64_t getGeneration() const noexcept { return generation.load(); }
    bool isAnalyserThreadRunning() const { return isThreadRunning(); }
    using juce::Thread::getThreadName;

private:
    void run() override;
    void reconfigure();
    void analyseHop();
    void publishFrame();

    // Input rings: written by the audio thread at writePosition, read by the analyzer thread
    // at readPosition; a frame is written only when the analyzer has consumed it.
    std::array<float, kRingSize> inputLeft{}, inputRight{};
    std::atomic<uint64_t> writePosition{0};
    std::atomic<uint64_t> readPosition{0};
    std::atomic<uint64_t> droppedFrames{0};
    std::atomic<bool> active{false};
    std::atomic<uint64_t> generation{0};
    std::atomic<double> sampleRate{44100.0};

    // Analyzer thread only.
    double configuredSampleRate = 44100.0;
    std::atomic<uint64_t> configuredGeneration{0}; // written by the analyzer thread
    Analysis::SpectrumBandAnalysis analysis;
    Analysis::SpectrumBandAnalysis::BandMap bands;
    Analysis::SpectrumBandAnalysis::Window historyLeft{}, historyRight{};
    Analysis::SpectrumBandAnalysis::Magnitudes magnitudesLeft{}, magnitudesRight{};
    int filledSamples = 0;
    uint64_t frameSequence = 0;

    // Published frames: the analyzer writes at slotWriteIndex, the view reads at slotReadIndex.
    std::array<AnalyzerFrame, kSlots> slots{};
    std::atomic<int> slotWriteIndex{0};
    std::atomic<int> slotReadIndex{0};

    WakeSignal idleSignal; // wakes the thread from its inactive sleep
};
} // namespace ORLUNE::Visualization
