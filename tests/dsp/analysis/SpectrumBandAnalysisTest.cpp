/*
 * Checks the band edges in hertz and the matching bin ranges over ordinary and very low sample
 * rates, with the lowest allowed bin set to 0 and to 1.
 */
#include "dsp/analysis/SpectrumBandAnalysis.h"

#include <gtest/gtest.h>

using ORLUNE::Analysis::SpectrumBandAnalysis;

// The bands run from 20 Hz to Nyquist less one bin, at most 20 kHz; every band covers at
// least one bin, and band edges rise.
TEST (SpectrumBandAnalysis, BandsSpanTwentyHertzToTheTopFrequency)
{
    struct Case
    {
        double rate, top;
    };
    // At 32 kHz a bin is 32000 / 2048 = 15.625 Hz, so the top is 16000 - 15.625 = 15984.375. At 40
    // Hz the same sum gives about 19.98, below the 20 Hz bottom edge; the expected 20.2 keeps the
    // range rising.
    for (const auto c : {Case{44100.0, 20000.0}, Case{48000.0, 20000.0}, Case{32000.0, 15984.375},
                         Case{22050.0, 11014.2333984375}, Case{40.0, 20.2}})
    {
        SCOPED_TRACE (c.rate);
        EXPECT_NEAR (SpectrumBandAnalysis::topFrequency (c.rate), c.top, 1.0e-6);
        EXPECT_NEAR (SpectrumBandAnalysis::bandEdgeHz (c.rate, SpectrumBandAnalysis::kBands), c.top, 1.0e-6);
        EXPECT_DOUBLE_EQ (SpectrumBandAnalysis::bandEdgeHz (c.rate, 0), 20.0);

        for (const int lowest : {0, 1})
        {
            const auto map = SpectrumBandAnalysis::makeBandMap (c.rate, lowest);
            for (int j = 0; j < SpectrumBandAnalysis::kBands; ++j)
            {
                ASSERT_GE (map.first[(size_t)j], lowest);
                ASSERT_GT (map.end[(size_t)j], map.first[(size_t)j]);
                ASSERT_LE (map.end[(size_t)j], SpectrumBandAnalysis::kHopSize + 1);
            }
        }
    }
    // Bins are about 23.4 Hz apart here, so the 20 Hz edge lies below bin 1 and the first band
    // starts at bin 0.
    EXPECT_EQ (SpectrumBandAnalysis::makeBandMap (48000.0, 0).first[0], 0);
}
