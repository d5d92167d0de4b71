#include <gtest/gtest.h>

#include "dsp/fx/Dynamics.h"
#include "dsp/fx/FXModuleHarness.h"
#include "support/AllocationCounter.h"

#include <functional>

using orlune::test::FXModuleHarness;

namespace
{
// Writes a settings record into lane `lane`'s rows (the rows start at zero, not at the
// layout's defaults).
void setLane (ProcessorParams& params, const DynamicsParams& s, int lane = 0)
{
    auto& rows = params.fxLanes.dyn;
    const auto l = (size_t) lane;
    rows.mode[l] = s.mode;
    rows.detector[l] = s.detector;
    rows.clip[l] = s.clip;
    rows.autoMakeup[l] = s.autoMakeup;
    rows.drive[l] = s.drive;
    rows.threshold[l] = s.threshold;
    rows.ratio[l] = s.ratio;
    rows.amount[l] = s.amount;
    rows.attack[l] = s.attack;
    rows.release[l] = s.release;
    rows.knee[l] = s.knee;
    rows.makeup[l] = s.makeup;
    rows.output[l] = s.output;
    rows.ceiling[l] = s.ceiling;
    rows.mix[l] = s.mix;
    rows.scHpf[l] = s.scHpf;
    rows.bandMode[l] = s.bandMode;
    rows.lowXover[l] = s.lowXover;
    rows.highXover[l] = s.highXover;
    rows.lowTrim[l] = s.lowTrim;
    rows.midTrim[l] = s.midTrim;
    rows.highTrim[l] = s.highTrim;
    rows.updownBalance[l] = s.updownBalance;
    rows.quality[l] = s.quality;
}

// The gain computer out of the way: no compression, no clip, no ceiling.
DynamicsParams transparent()
{
    DynamicsParams s;
    s.amount = 0.0f;
    s.clip = DynamicsParams::clipOff;
    s.ceiling = 0.0f;
    return s;
}

float sine (int i, double frequency, float amplitude)
{
    return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / 48000.0);
}

int drainTelemetry (Dynamics& dynamics, DynamicsTelemetry* last = nullptr)
{
    int count = 0;
    while (dynamics.getTelemetry().readOldest ([&] (const DynamicsTelemetry& t) { if (last != nullptr) *last = t; }))
        ++count;
    return count;
}
} // namespace

TEST (DynamicsGainComputer, GainFollowsModeKneeAndBalance)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        float threshold, knee, ratio, amount, balance;
        bool upward;
        float envelope, expectedDb;
    };
    const Case cases[] = {
        { "Punch inside the knee", DynamicsParams::punch, -18.0f, 6.0f, 4.0f, 1.0f, 0.0f, false, -16.0f, -1.1458333f },
        { "Clean widens the knee to 9 dB", DynamicsParams::clean, -18.0f, 6.0f, 4.0f, 1.0f, 0.0f, false, -16.0f, -0.9328704f },
        { "hard knee, half amount", DynamicsParams::punch, -18.0f, 0.0f, 4.0f, 0.5f, 0.0f, false, -8.0f, -3.75f },
        { "below the knee", DynamicsParams::glue, -18.0f, 6.0f, 4.0f, 1.0f, 0.0f, false, -21.5f, 0.0f },
        { "Up/Down balance 0", DynamicsParams::upDownMultiband, -18.0f, 6.0f, 4.0f, 1.0f, 0.0f, true, -40.0f, 3.9285715f },
        { "Up/Down balance -1", DynamicsParams::upDownMultiband, -18.0f, 6.0f, 4.0f, 1.0f, -1.0f, true, -40.0f, 0.0f },
        { "Up/Down full band has no upward gain", DynamicsParams::upDownMultiband, -18.0f, 6.0f, 4.0f, 1.0f, 1.0f, false, -40.0f, 0.0f },
        { "Limit computes no gain", DynamicsParams::limit, -18.0f, 6.0f, 4.0f, 1.0f, 0.0f, false, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        DynamicsGainComputer::Settings s;
        s.mode = c.mode;
        s.threshold = c.threshold;
        s.knee = c.knee;
        s.ratio = c.ratio;
        s.amount = c.amount;
        s.updownBalance = c.balance;
        s.upward = c.upward;
        EXPECT_NEAR (DynamicsGainComputer::gainDb (s, c.envelope), c.expectedDb, 1.0e-4f) << c.name;
    }
}

// The effective settings the block uses: "Limit" is full band only, "Up/Down MB" never runs
// full band, the oversampled clip is for the full band only and an unknown quality is
// "High".
TEST (Dynamics, EffectiveSettingsFollowTheModeAndQualityRules)
{
    struct Case
    {
        const char* name;
        int32_t mode, bandMode, quality;
        int32_t expectedBandMode, expectedQuality;
    };
    const Case cases[] = {
        { "Limit with 3-Band", DynamicsParams::limit, DynamicsParams::threeBand, DynamicsParams::high, DynamicsParams::fullBand, DynamicsParams::high },
        { "Up/Down MB with Full", DynamicsParams::upDownMultiband, DynamicsParams::fullBand, DynamicsParams::high, DynamicsParams::threeBand, DynamicsParams::high },
        { "Up/Down MB with 2-Band", DynamicsParams::upDownMultiband, DynamicsParams::twoBand, DynamicsParams::high, DynamicsParams::twoBand, DynamicsParams::high },
        { "Oversampled with 2-Band", DynamicsParams::punch, DynamicsParams::twoBand, DynamicsParams::oversampled, DynamicsParams::twoBand, DynamicsParams::high },
        { "Oversampled with Full", DynamicsParams::punch, DynamicsParams::fullBand, DynamicsParams::oversampled, DynamicsParams::fullBand, DynamicsParams::oversampled },
        { "stored quality 7", DynamicsParams::punch, DynamicsParams::fullBand, 7, DynamicsParams::fullBand, DynamicsParams::high },
        { "stored quality -3", DynamicsParams::punch, DynamicsParams::fullBand, -3, DynamicsParams::fullBand, DynamicsParams::high },
        { "stored band mode 5", DynamicsParams::punch, 5, DynamicsParams::eco, DynamicsParams::threeBand, DynamicsParams::eco },
    };

    for (const auto& c : cases)
    {
        Dynamics dynamics;
        FXModuleHarness harness (dynamics);
        DynamicsParams s;
        s.mode = c.mode;
        s.bandMode = c.bandMode;
        s.quality = c.quality;
        setLane (harness.params, s);
        harness.render (0.01, [] (int i) { return sine (i, 440.0, 0.3f); });

        EXPECT_EQ (dynamics.getEffectiveParams().bandMode, c.expectedBandMode) << c.name;
        EXPECT_EQ (dynamics.getEffectiveParams().quality, c.expectedQuality) << c.name;
        DynamicsTelemetry frame;
        ASSERT_GT (drainTelemetry (dynamics, &frame), 0) << c.name;
        EXPECT_EQ (frame.multiband, c.expectedBandMode != DynamicsParams::fullBand) << c.name;
    }
}

// With the defaults (ratio 4, threshold -18, amount 0.5) the automatic make-up is 2.025 dB:
// a quiet signal, never compressed, comes out 1.2626 times louder once the 15 ms glides
// from the preparation values have ended.
TEST (Dynamics, DefaultsMakeUpTwoDecibels)
{
    Dynamics dynamics;
    FXModuleHarness harness (dynamics);
    setLane (harness.params, DynamicsParams {});

    const auto input = [] (int i) { return sine (i, 997.0, 0.001f); };
    const auto output = harness.render (0.05, input);

    EXPECT_NEAR (dynamics.getAutomaticMakeupDb(), 2.025f, 1.0e-5f);
    for (int i = 1200; i < output.getNumSamples(); i += 97)
    {
        if (std::abs (input (i)) > 0.0005f)
        {
            ASSERT_NEAR (output.getSample (0, i) / input (i), 1.2626f, 1.0e-3f) << i;
        }
    }
}

// "Limit" pushes into the ceiling by the amount times the ceiling's distance below -0.5 dB
// (at most 12 dB); the ceiling itself acts after the mix.
TEST (Dynamics, LimitPushAndOutputCeiling)
{
    struct Case
    {
        const char* name;
        float ceiling, mix, input;
        float expectedOutput;
    };
    const Case cases[] = {
        { "push at -1 dB", -1.0f, 1.0f, 0.1f, 0.1f * 1.0592537f }, // +0.5 dB
        { "push at -24 dB", -24.0f, 1.0f, 0.01f, 0.01f * 3.9810717f }, // +12 dB
        { "a mixed 1.2 meets the -1 dB ceiling", -1.0f, 0.0f, 1.2f, 0.8912509f },
    };

    for (const auto& c : cases)
    {
        Dynamics dynamics;
        FXModuleHarness harness (dynamics);
        auto s = transparent();
        s.mode = DynamicsParams::limit;
        s.amount = 1.0f;
        s.autoMakeup = false;
        s.ceiling = c.ceiling;
        s.mix = c.mix;
        setLane (harness.params, s);

        harness.render (0.03, [&] (int) { return c.input; });
        drainTelemetry (dynamics);
        const auto output = harness.render (512 / 48000.0, [&] (int) { return c.input; });
        EXPECT_NEAR (output.getSample (0, 511), c.expectedOutput, 1.0e-5f) << c.name;
        EXPECT_NEAR (output.getSample (1, 511), c.expectedOutput, 1.0e-5f) << c.name;

        DynamicsTelemetry frame;
        ASSERT_EQ (drainTelemetry (dynamics, &frame), 1) << c.name;
        const auto limited = c.input > 1.0f;
        EXPECT_EQ (frame.ceilingHit, limited) << c.name;
        EXPECT_NEAR (frame.ceilingReductionDb, limited ? -2.5836f : 0.0f, 1.0e-3f) << c.name;
    }
}

// Two bands split once, at the geometric mean of the two crossovers (547.7 Hz for 120 and
// 2500 Hz), where each Linkwitz-Riley half passes half the signal in phase: with the low
// band trimmed by 12 dB the response there is 20 log10 ((0.2512 + 1) / 2) = -4.07 dB.
TEST (Dynamics, TwoBandsSplitAtTheGeometricMeanOfTheCrossovers)
{
    Dynamics dynamics;
    FXModuleHarness harness (dynamics);
    auto s = transparent();
    s.bandMode = DynamicsParams::twoBand;
    s.lowTrim = -12.0f;
    setLane (harness.params, s);

    EXPECT_NEAR (harness.sineGainDb (std::sqrt (120.0 * 2500.0)), -4.074, 0.03);
    EXPECT_NEAR (harness.sineGainDb (40.0), -12.0, 0.1);
    EXPECT_NEAR (harness.sineGainDb (8000.0), 0.0, 0.05);
}

// The three bands sum flat: the low band carries the one all-pass of the high crossover that
// the mid and high bands' sum carries.
TEST (Dynamics, ThreeBandsSumFlat)
{
    for (const auto& [low, high] : { std::pair { 400.0f, 800.0f }, std::pair { 120.0f, 2500.0f } })
    {
        Dynamics dynamics;
        FXModuleHarness harness (dynamics);
        auto s = transparent();
        s.bandMode = DynamicsParams::threeBand;
        s.lowXover = low;
        s.highXover = high;
        setLane (harness.params, s);
        harness.render (0.05, [] (int) { return 0.0f; }); // the crossovers glide to the settings

        constexpr int order = 14;
        constexpr int size = 1 << order;
        const auto response = harness.render ((double) size / 48000.0, [] (int i) { return i == 0 ? 0.1f : 0.0f; });

        std::vector<float> spectrum (2 * size, 0.0f);
        for (int i = 0; i < size; ++i)
            spectrum[(size_t) i] = response.getSample (0, i) / 0.1f;
        juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (spectrum.data(), true);

        float worst = 0.0f;
        for (int bin = (int) std::ceil (20.0 * size / 48000.0); bin <= (int) (20000.0 * size / 48000.0); ++bin)
            worst = std::max (worst, std::abs (juce::Decibels::gainToDecibels (spectrum[(size_t) bin])));
        EXPECT_LT (worst, 0.01f) << low << " / " << high;
    }
}

// The spectra update every 256 samples, or every 2048 under "Eco".
TEST (Dynamics, SpectraUpdateOncePerHop)
{
    for (const auto& [quality, expectedUpdates] : { std::pair { (int32_t) DynamicsParams::eco, 1 },
                                                    std::pair { (int32_t) DynamicsParams::high, 8 } })
    {
        Dynamics dynamics;
        FXModuleHarness harness (dynamics, 48000.0, 256);
        auto s = DynamicsParams {};
        s.quality = quality;
        setLane (harness.params, s);

        juce::Random random (7);
        DynamicsTelemetry previous;
        previous.inputSpectrum.fill (-120.0f); // the spectra before their first update
        int updates = 0;
        for (int block = 0; block < 8; ++block)
        {
            harness.render (256 / 48000.0, [&] (int) { return 0.3f * (random.nextFloat() - 0.5f); });
            DynamicsTelemetry frame;
            ASSERT_EQ (drainTelemetry (dynamics, &frame), 1);
            if (frame.inputSpectrum != previous.inputSpectrum)
                ++updates;
            previous = frame;
        }
        EXPECT_EQ (updates, expectedUpdates) << quality;
    }
}

// Spectrum A shows the driven input, spectrum B the output: a 1 kHz sine at half scale peaks
// near 20 log10 (0.5 x 0.5) = -12 dB (the Hann window halves a sine's peak) in the band that
// holds 1 kHz, and 24 dB lower after a -24 dB output gain.
TEST (Dynamics, SpectraShowTheDrivenInputAndTheOutput)
{
    Dynamics dynamics;
    FXModuleHarness harness (dynamics);
    auto s = transparent();
    s.output = -24.0f;
    setLane (harness.params, s);
    harness.render (0.1, [] (int i) { return sine (i, 1000.0, 0.5f); });

    DynamicsTelemetry frame;
    ASSERT_GT (drainTelemetry (dynamics, &frame), 0);

    // The band whose edges hold 1 kHz (96 logarithmic bands from 20 Hz to 20 kHz).
    const auto band = (size_t) std::floor (96.0 * std::log (1000.0 / 20.0) / std::log (1000.0));
    EXPECT_NEAR (frame.inputSpectrum[band], -12.0f, 1.5f); // within the window's scalloping
    EXPECT_NEAR (frame.outputSpectrum[band] - frame.inputSpectrum[band], -24.0f, 0.05f);

    // Far from the tone both stay low.
    EXPECT_LT (frame.inputSpectrum[5], -60.0f);
    EXPECT_LT (frame.outputSpectrum[5], -80.0f);
}

// A sample that is not a finite number enters every path as silence: the output is the one
// a 0 there gives, and nothing sticks in a filter, envelope or oversampler state.
TEST (Dynamics, NonFiniteInputEntersAsSilence)
{
    struct Case
    {
        const char* name;
        int32_t bandMode, quality;
    };
    const Case cases[] = {
        { "Full", DynamicsParams::fullBand, DynamicsParams::high },
        { "2-Band", DynamicsParams::twoBand, DynamicsParams::high },
        { "3-Band", DynamicsParams::threeBand, DynamicsParams::eco },
        { "Oversampled", DynamicsParams::fullBand, DynamicsParams::oversampled },
    };

    for (const auto& c : cases)
    {
        auto run = [&] (float sample)
        {
            Dynamics dynamics;
            FXModuleHarness harness (dynamics);
            DynamicsParams s;
            s.mode = DynamicsParams::punch;
            s.detector = DynamicsParams::rms;
            s.threshold = -30.0f;
            s.amount = 1.0f;
            s.bandMode = c.bandMode;
            s.quality = c.quality;
            setLane (harness.params, s);
            return harness.render (0.2, [&] (int i) { return i == 3000 ? sample : sine (i, 330.0, 0.5f); });
        };

        const auto reference = run (0.0f);
        for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        {
            const auto output = run (bad);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < output.getNumSamples(); ++i)
                    ASSERT_EQ (output.getSample (ch, i), reference.getSample (ch, i)) << c.name << " " << ch << ", " << i;
        }

        // Still compressing afterwards: well below the 0.5 input.
        const auto tail = reference.getMagnitude (0, reference.getNumSamples() - 2400, 2400);
        EXPECT_GT (tail, 0.01f) << c.name;
        EXPECT_LT (tail, 0.45f) << c.name;
    }
}

TEST (Dynamics, ProcessingAllocatesNothing)
{
    Dynamics dynamics;
    FXModuleHarness harness (dynamics);
    DynamicsParams s;
    s.amount = 0.8f;
    setLane (harness.params, s);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::AudioBuffer<float> mono (1, 300);

    const std::function<void (DynamicsParams&, int)> changes[] = {
        [] (DynamicsParams& p, int b) { p.quality = b % 3; },
        [] (DynamicsParams& p, int b) { p.bandMode = b % 3; p.quality = DynamicsParams::oversampled; },
        [] (DynamicsParams& p, int b) { p.mode = b % 5; p.detector = b % 3; p.clip = (b + 1) % 3; },
        [] (DynamicsParams& p, int b) { p.lowXover = 60.0f + 30.0f * (float) b; p.highXover = 8000.0f - 300.0f * (float) b; },
    };

    const orlune::test::ScopedAllocationCount allocations;
    for (const auto& change : changes)
    {
        for (int block = 0; block < 12; ++block)
        {
            change (s, block);
            setLane (harness.params, s);
            harness.targets.mxDynThreshold[0] = std::sin (0.4f * (float) block);
            harness.targets.mxDynMix[0] = -0.3f * std::cos (0.3f * (float) block);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, sine (i + 512 * block, 220.0 + 50.0 * ch, 0.7f));
            harness.process (block % 4 == 3 ? mono : buffer);
        }
        drainTelemetry (dynamics);
    }
    EXPECT_EQ (allocations.count(), 0u);
}
