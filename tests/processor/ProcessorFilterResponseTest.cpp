#include "dsp/voice/filters/DualFilter.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using orlune::test::setRaw;

namespace
{
// The gain in dB of a quiet sine at `frequency` through the voice's dual filter with one filter's
// settings, that filter alone (A in serial at balance 0, B in parallel at balance 1): what the
// voice plays, measured the plain way.
double playedGainDb (int slot, int type, float cutoff, float resonance, double frequency)
{
    constexpr double rate = 48000.0;
    DualFilter filter;
    filter.prepare ({rate, 512, 2});
    filter.setType (0, type);
    filter.setType (1, type);
    filter.setRouting (slot);
    const auto character = (DualFilter::Character)0;
    filter.setParams (cutoff, resonance, 0.0f, character, cutoff, resonance, 0.0f, character, slot == 0 ? 0.0f : 1.0f,
                      false, 60.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
    juce::AudioBuffer<float> block (2, 512);
    double in = 0.0, out = 0.0;
    for (int b = 0, n = 0; b < 200; ++b, n += 512)
    {
        for (int i = 0; i < 512; ++i)
        {
            const auto x = 0.01f * (float)std::sin (juce::MathConstants<double>::twoPi * frequency * (n + i) / rate);
            block.setSample (0, i, x);
            block.setSample (1, i, x);
            if (b >= 100)
                in += (double)x * x;
        }
        filter.processBlock (block, 261.6256f);
        if (b >= 100)
            for (int i = 0; i < 512; ++i)
                out += (double)block.getSample (0, i) * block.getSample (0, i);
    }
    return 10.0 * std::log10 (out / in);
}
} // namespace

// The response is the filter as the voice plays it, each filter with its own settings: within
// 0.5 dB of a sine through the voice's filter. The ladder's closed-form model drew 0 dB where,
// with the cutoff at 20 kHz, its pre-drive lifts the passband by 3.5 dB (and its slope falls
// far sooner), and the other models missed by as much. A positive override replaces the cutoff.
TEST (ProcessorFilterResponse, IsTheFilterAsTheVoicePlaysIt)
{
    MirewhelpAudioProcessor processor;
    setRaw (processor, "FILTER1_TYPE", 0.0f);
    setRaw (processor, "FILTER1_CUTOFF", 20000.0f);
    setRaw (processor, "FILTER2_TYPE", 3.0f); // BP12
    setRaw (processor, "FILTER2_CUTOFF", 4000.0f);
    setRaw (processor, "FILTER2_RESONANCE", 0.7f);
    const auto raw = [&] (const char* id) { return processor.getValueTreeState().getRawParameterValue (id)->load(); };
    const float cutoff1 = raw ("FILTER1_CUTOFF"), cutoff2 = raw ("FILTER2_CUTOFF");
    const float resonance2 = raw ("FILTER2_RESONANCE");

    EXPECT_EQ (processor.getFilterMagnitudeResponse (0, 1000.0, 0.0f), 1.0) << "not prepared yet";

    processor.prepareToPlay (48000.0, 256);
    const auto drawnDb = [&] (int filter, double f, float cutoffOverride)
    { return 20.0 * std::log10 (processor.getFilterMagnitudeResponse (filter, f, cutoffOverride)); };
    for (const double f : {100.0, 1000.0, 8000.0, 15000.0})
    {
        EXPECT_NEAR (drawnDb (0, f, 0.0f), playedGainDb (0, 0, cutoff1, 0.0f, f), 0.5) << "ladder at " << f << " Hz";
        EXPECT_NEAR (drawnDb (1, f, -5.0f), playedGainDb (1, 3, cutoff2, resonance2, f), 0.5) << "band pass at " << f << " Hz";
        EXPECT_NEAR (drawnDb (0, f, 2000.0f), playedGainDb (0, 0, 2000.0f, 0.0f, f), 0.5) << "override at " << f << " Hz";
    }
    EXPECT_NEAR (drawnDb (0, 1000.0, 0.0f), 3.5, 0.5) << "the ladder's pre-drive at 20 kHz";
    EXPECT_EQ (processor.getFilterMagnitudeResponse (2, 1000.0, 0.0f), 1.0);

    // A type value the choice cannot hold, as a damaged tree could leave it.
    processor.getValueTreeState().getRawParameterValue ("FILTER1_TYPE")->store (13.0f);
    EXPECT_EQ (processor.getFilterMagnitudeResponse (0, 1000.0, 0.0f), 1.0);
    processor.releaseResources();
}

// A whole curve from one measurement answers each frequency as the single query does, and flat
// (1) in every case the single query answers 1.
TEST (ProcessorFilterResponse, CurveEqualsThePointQueries)
{
    MirewhelpAudioProcessor processor;
    setRaw (processor, "FILTER2_TYPE", 7.0f); // Comb
    setRaw (processor, "FILTER2_RESONANCE", 0.6f);
    const double frequencies[] = {20.0, 250.0, 1000.0, 7500.0, 23000.0};
    double curve[5] = {};

    processor.getFilterMagnitudeCurve (1, frequencies, curve, 5, 0.0f);
    for (double m : curve)
        EXPECT_EQ (m, 1.0) << "not prepared yet";

    processor.prepareToPlay (48000.0, 256);
    for (const float cutoffOverride : {0.0f, 640.0f})
    {
        processor.getFilterMagnitudeCurve (1, frequencies, curve, 5, cutoffOverride);
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ (curve[i], processor.getFilterMagnitudeResponse (1, frequencies[i], cutoffOverride))
                << frequencies[i] << " Hz, override " << cutoffOverride;
    }
    processor.getFilterMagnitudeCurve (3, frequencies, curve, 5, 0.0f);
    for (double m : curve)
        EXPECT_EQ (m, 1.0) << "no such filter";
    processor.releaseResources();
}
