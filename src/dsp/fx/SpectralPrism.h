#pragma once

#include "dsp/fx/FXModule.h"
#include "dsp/fx/FXSnapshotRing.h"
#include "dsp/fx/SpectralPrismSnapshot.h"

#include <array>
#include <cstdint>
#include <vector>

// The rack's short-time spectral processor (type "Prism"). Every 64 samples it takes the
// last 256 samples of each channel through a windowed FFT and reshapes the spectrum bin
// by bin around a focus frequency: bins are pulled towards or pushed away from the focus
// (warp), smeared with their neighbours and phase-rotated (diffuse), the stereo image is
// widened above and narrowed below the focus (split), the spectrum is tilted around the
// focus (tilt) and blended with earlier frames (memory). Lost energy is restored, the
// frames are overlap-added back, soft-clipped and mixed with the dry signal, which is
// delayed by 192 samples; the wet path arrives 447 samples after its input, so the two
// stay 255 samples apart. A one-channel block carries the full left wet signal. Settings
// glide over 35 ms, per sample.
//
// Reads the lane rows ProcessorParams::fxLanes.prism and the lane's "Mx Prism" offsets.
// Every frame it publishes a snapshot of its input and output spectra for the panel.
class SpectralPrism : public FXModule
{
public:
    static constexpr int kFftOrder = 8;
    static constexpr int kFftSize = 1 << kFftOrder;
    static constexpr int kNumBins = kFftSize / 2 + 1;
    static constexpr int kHopSize = 64;
    static constexpr int kDryDelaySamples = 192;

    using SnapshotRing = FXSnapshotRing<SpectralPrismSnapshot>;

    SpectralPrism();
    ~SpectralPrism() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void updateParams (const ProcessorParams& params) override;
    void applyModulation (const ModTargets& targets) override;

    // Message thread: the panel's feed, one reader.
    SnapshotRing& getSnapshots() noexcept { return snapshots; }

    // Audio thread, or a test between blocks: the smoothed energy restoration gain,
    // 1..2.5 (1 after prepare).
    float getRestorationGain() const noexcept { return normGain; }

private:
    enum Setting
    {
        focus,
        span,
        warp,
        diffuse,
        memory,
        tilt,
        split,
        mix,
        numSettings
    };

    struct Spectrum
    {
        std::array<float, kNumBins> re {}, im {};
    };

    void processFrame (bool stereo) noexcept;
    void publishSnapshot() noexcept;

    juce::dsp::FFT fft { kFftOrder };

    double sampleRate = 44100.0;
    int32_t maxBlockSize = 1;
    int32_t laneIndex = 0;
    int32_t analysisPos = 0;
    int32_t dryLength = 0;
    int32_t olaLength = 0; // a power of two
    int32_t hopCountdown = 0;
    int32_t frameCounter = 0;
    int64_t outCounter = 0;

    std::array<float, kFftSize> window {};
    std::array<std::array<float, kFftSize>, 2> analysisRing {};
    std::array<std::array<float, 2 * kFftSize>, 2> frameBuffers {}; // FFT work space
    std::array<Spectrum, 2> inputSpectra, outputSpectra, memoryState;
    std::array<std::vector<float>, 2> dryDelay, ola;

    SnapshotRing snapshots;

    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numSettings> smoothers;
    std::array<float, numSettings> current {};
    std::array<float, numSettings> offsets {};
    float normGain = 1.0f;
};
