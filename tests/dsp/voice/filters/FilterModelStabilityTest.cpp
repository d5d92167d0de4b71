#include <gtest/gtest.h>

#include "FilterTestSupport.h"

using namespace orlune::test;

namespace
{
// Every model, at every supported rate, under noise while the cutoff sweeps the whole 20 Hz..
// 20 kHz range up and down (so below 40 kHz it passes Nyquist), then held at 20 kHz, then
// silence: the output stays finite and bounded. An unstable design explodes to infinity
// within the run; the cubic shapers of the SVF and formant models are bounded only by the
// cube of their (stable) filter output.
class ModelStability : public testing::TestWithParam<double>
{
};

bool hasCubicShaper (int type, int character)
{
    return character == 1 && type >= 1 && type <= 6;
}

TEST_P (ModelStability, SweptCutoffStaysFiniteAndBounded)
{
    const double rate = GetParam();
    const int sweepChunks = static_cast<int> (0.2 * rate) / kChunk;
    const int holdChunks = static_cast<int> (0.05 * rate) / kChunk;
    juce::AudioBuffer<float> chunk (2, kChunk);
    juce::Random random (7);

    for (int type = 0; type < ORLUNEFilters::numFilterTypes; ++type)
        for (const float resonance : { 0.0f, 1.0f })
            for (const float drive : { 0.0f, 0.3f, 1.0f })
                for (int character = 0; character < 4; ++character)
                {
                    auto model = makePreparedModel (type, rate);
                    const float bound = hasCubicShaper (type, character) ? 1.0e8f : 1.0e3f;
                    float peak = 0.0f;
                    bool finite = true;

                    for (int i = 0; i < 2 * sweepChunks + 2 * holdChunks; ++i)
                    {
                        // Up and down a logarithmic sweep, hold at the top, then silence.
                        const int sweepIndex = i < sweepChunks ? i : juce::jmax (0, 2 * sweepChunks - i);
                        const float position = i < 2 * sweepChunks ? static_cast<float> (sweepIndex) / sweepChunks : 1.0f;
                        const float cutoff = 20.0f * std::pow (1000.0f, position);
                        const bool silent = i >= 2 * sweepChunks + holdChunks;

                        for (int ch = 0; ch < 2; ++ch)
                            for (int s = 0; s < kChunk; ++s)
                                chunk.setSample (ch, s, silent ? 0.0f : 0.5f * (2.0f * random.nextFloat() - 1.0f));

                        juce::dsp::AudioBlock<float> block (chunk);
                        model->setParams (cutoff, resonance, drive, character, 440.0f);
                        model->process (block);

                        for (int ch = 0; ch < 2; ++ch)
                            for (int s = 0; s < kChunk; ++s)
                            {
                                const float y = chunk.getSample (ch, s);
                                finite = finite && std::isfinite (y);
                                peak = std::isfinite (y) ? juce::jmax (peak, std::abs (y)) : peak;
                            }
                    }

                    EXPECT_TRUE (finite && peak < bound)
                        << "type " << type << " resonance " << resonance << " drive " << drive << " Character "
                        << character << " peak " << peak;
                }
}

INSTANTIATE_TEST_SUITE_P (Rates, ModelStability,
                          testing::Values (8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0,
                                           96000.0, 176400.0, 192000.0),
                          [] (const auto& testInfo) { return std::to_string (static_cast<int> (testInfo.param)); });
} // namespace
