#include "dsp/voice/filters/FilterModelFactory.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using orlune::test::setRaw;

// The ladder at its cutoff with no resonance passes half the amplitude: the response reads
// each filter's own parameters, and a positive override replaces the cutoff.
TEST (ProcessorFilterResponse, DescribesEachFiltersCurrentSettings)
{
    MirewhelpAudioProcessor processor;
    setRaw (processor, "FILTER1_TYPE", 0.0f);
    setRaw (processor, "FILTER1_CUTOFF", 1000.0f);
    setRaw (processor, "FILTER2_TYPE", 0.0f);
    setRaw (processor, "FILTER2_CUTOFF", 4000.0f);
    const float cutoff1 = processor.getValueTreeState().getRawParameterValue ("FILTER1_CUTOFF")->load();
    const float cutoff2 = processor.getValueTreeState().getRawParameterValue ("FILTER2_CUTOFF")->load();

    EXPECT_EQ (processor.getFilterMagnitudeResponse (0, cutoff1, 0.0f), 1.0) << "not prepared yet";

    processor.prepareToPlay (48000.0, 256);
    EXPECT_NEAR (processor.getFilterMagnitudeResponse (0, cutoff1, 0.0f), 0.5, 1.0e-3);
    EXPECT_NEAR (processor.getFilterMagnitudeResponse (0, cutoff1, -5.0f), 0.5, 1.0e-3);
    EXPECT_NEAR (processor.getFilterMagnitudeResponse (1, cutoff2, 0.0f), 0.5, 1.0e-3);
    EXPECT_NEAR (processor.getFilterMagnitudeResponse (0, 2000.0, 2000.0f), 0.5, 1.0e-3);
    EXPECT_LT (processor.getFilterMagnitudeResponse (0, 8000.0, 0.0f), 0.1);
    EXPECT_EQ (processor.getFilterMagnitudeResponse (2, 1000.0, 0.0f), 1.0);

    // Another type: the same answer as a model of that type prepared and set alike.
    setRaw (processor, "FILTER2_TYPE", 3.0f); // BP12
    setRaw (processor, "FILTER2_RESONANCE", 0.7f);
    const float resonance = processor.getValueTreeState().getRawParameterValue ("FILTER2_RESONANCE")->load();
    auto model = ORLUNEFilters::createFilterModel (3);
    model->prepare ({48000.0, 512, 2});
    model->setParams (cutoff2, resonance, 0.0f, 0, 261.63f);
    for (const double f : {100.0, 4000.0, 15000.0})
        EXPECT_DOUBLE_EQ (processor.getFilterMagnitudeResponse (1, f, 0.0f), model->getMagnitudeForFrequency (f, 48000.0))
            << f;

    // A type value the choice cannot hold, as a damaged tree could leave it.
    processor.getValueTreeState().getRawParameterValue ("FILTER1_TYPE")->store (13.0f);
    EXPECT_EQ (processor.getFilterMagnitudeResponse (0, cutoff1, 0.0f), 1.0);
    processor.releaseResources();
}

// A whole curve from one model answers each frequency as the single query does, and flat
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
