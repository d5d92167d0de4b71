#pragma once

#include "dsp/voice/filters/BaseFilter.h"
#include "dsp/voice/filters/LadderKernel.h"

#include <array>
#include <vector>

namespace ORLUNEFilters
{
// Filter type 0, "LP24 Ladder": a 24 dB transistor-ladder low-pass with a tanh-saturated
// input and feedback path. Its response is, sample for sample, that of JUCE's
// dsp::LadderFilter in LPF24 mode at its default drive (the sound ORLUNE has always made);
// this version keeps its state in place, computes the coefficients once per block when
// cutoff and resonance are not gliding, and runs a stereo pair of channels side by side
// (LadderKernel). Drive and Character act only through the dual
// filter's pre-drive stage (whose plain gain this model applies, see setInputGain); cutoff
// and resonance glide over 50 ms.
class LadderFilterModel final : public BaseFilter
{
public:
    LadderFilterModel();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void process (juce::dsp::AudioBlock<float>& block) override;
    void setParams (float cutoff, float resonance, float drive, int mode, float extra) override;
    double getMagnitudeForFrequency (double frequency, double sampleRate) const override;

    // A gain the samples take before the input drive: the dual filter's plain pre-drive,
    // applied here in the same pass instead of one of its own (1, the default, for none).
    void setInputGain (float newGain) noexcept { inputGain = newGain; }

    // How a serial run of two ladders ended.
    enum class SerialOutcome
    {
        notRun,         // nothing was touched
        ran,             // both ran, and both outputs are finite
        secondNotFinite, // the first ran, with a finite output; the second gave a non-finite
                         // sample and is as it was
        firstNotFinite,  // the first ran and gave a non-finite sample; the second is as it was
    };

    // How the second's output is mixed with the first's on the way out (none: mixes false).
    struct SerialMix
    {
        bool mixes;
        float secondGain, firstGain;
    };

    // Runs `first` over a stereo pair and `second` over first's output in one pass
    // (LadderKernel::runSerial), giving the samples of first.process and then second.process.
    // left/right hold the input and receive second's output, mixed as asked, firstLeft/
    // firstRight receive first's. When an output is not finite, second is put back as it was,
    // so that the caller can run it on its own (on a cleaned copy of first's output). Not run
    // while the kernels are off, for a model not prepared for two channels, or for a glide
    // longer than the prepared block.
    static SerialOutcome processSerial (LadderFilterModel& first, LadderFilterModel& second, float* left,
                                        float* right, float* firstLeft, float* firstRight, size_t numSamples,
                                        SerialMix mix) noexcept;

private:
    using Coefficients = LadderKernel::Coefficients;

    // The feedback-summed input and the four pole outputs of one channel.
    using Stages = std::array<float, 5>;

    void setRate (float rate);
    void setCutoffHz (float hz);
    static Coefficients coefficientsFor (float cutoffTransform, float scaledResonance) noexcept;
    void runStages (Stages& stages, float* samples, size_t count, const Coefficients* coefficients,
                    size_t coefficientStride) const noexcept;
    // Every channel over a stretch: pairs through the kernel, a last odd one on its own.
    void runChannels (juce::dsp::AudioBlock<float>& block, size_t start, size_t count, const Coefficients* coefficients,
                      size_t coefficientStride) noexcept;
    // The kernel's view of this ladder over `count` samples: the coefficients of a block
    // that glides are worked out into glideCoefficients first.
    LadderKernel::SerialJob::Ladder serialLadder (size_t count) noexcept;

    std::vector<Stages> state;
    std::vector<Coefficients> glideCoefficients; // one per sample of the prepared block
    Coefficients steadyCoefficients{};
    juce::SmoothedValue<float> cutoffTransform, scaledResonance;
    float cutoffScale = 0.0f;
    float ladderCutoffHz = 200.0f;
    float drive = 1.2f, drive2 = 0.0f, gain = 0.0f, gain2 = 0.0f;
    float inputGain = 1.0f;

    double sampleRate = 44100.0;
    size_t numChannels = 0;
    float lastCutoff = 20000.0f;
    float lastResonance = 0.0f;
};
} // namespace ORLUNEFilters
