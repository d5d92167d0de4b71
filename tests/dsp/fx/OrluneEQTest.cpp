/*
 * Runs the whole equaliser module in a harness and checks the audio it returns and the telemetry
 * it sends. A test writes band settings into lane snapshot 0 or modulation into the harness
 * targets, renders some samples, then reads the buffer or the response snapshots a sink has
 * recorded. Those snapshots come from a control tick every 16 samples, so many render lengths and
 * expected positions are counted in steps of 16. Each test or case builds its own module, so no
 * filter state passes from one to the next.
 */
#include <gtest/gtest.h>

#include "dsp/fx/FXModuleHarness.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/OrluneEQTelemetrySink.h"
#include "support/AllocationCounter.h"

#include <limits>
#include <vector>

using orlune::test::FXModuleHarness;
using ORLUNE::DSP::OrluneEQ;
using ORLUNE::DSP::OrluneEQLaneSnapshot;
using ORLUNE::DSP::OrluneEQResponseSnapshot;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Keeps everything the module sends.
struct RecordingSink : ORLUNE::DSP::OrluneEQTelemetrySink
{
    // One call's arguments in call order, because pushPairedSample fills the struct by position.
    struct Pair
    {
        int lane;
        uint64_t ownerKey, instanceKey;
        float inLeft, inRight, outLeft, outRight;
    };

    // The vector may allocate here, which rules this sink out for the allocation test; as the
    // method is noexcept, a failed allocation would end the program.
    void pushPairedSample (int lane, uint64_t ownerKey, uint64_t instanceKey, float inLeft, float inRight, float outLeft,
                           float outRight) noexcept override
    {
        pairs.push_back ({ lane, ownerKey, instanceKey, inLeft, inRight, outLeft, outRight });
    }

    void publishResponseSnapshot (const OrluneEQResponseSnapshot& snapshot) noexcept override
    {
        // Stores a copy, so a test can compare ticks after the render has finished.
        snapshots.push_back (snapshot);
    }

    std::vector<Pair> pairs;
    std::vector<OrluneEQResponseSnapshot> snapshots;
};

// Counts without keeping anything, so the audio path can be checked for allocations.
struct CountingSink : ORLUNE::DSP::OrluneEQTelemetrySink
{
    void pushPairedSample (int, uint64_t, uint64_t, float, float, float, float) noexcept override { ++pairs; }
    void publishResponseSnapshot (const OrluneEQResponseSnapshot&) noexcept override { ++snapshots; }

    int pairs = 0, snapshots = 0;
};

// Bands are numbered from 1 here but from 0 in the arrays: band (harness, 3) is bands[2], the same
// index the snapshots and eqLaneIndex use. A number of 0 would wrap to a huge index. The reference
// points into the harness, so a write takes effect with a later render.
OrluneEQLaneSnapshot::Band& band (FXModuleHarness& harness, int number)
{
    return harness.params.eqLaneSnapshots[0].bands[(size_t) number - 1];
}

void switchAllBandsOff (FXModuleHarness& harness)
{
    for (auto& b : harness.params.eqLaneSnapshots[0].bands)
        b.on = 0;
}

// Noise within 0.25 of zero plus a sine of 0.2, so samples stay below about 0.45. The right sine
// runs twice as fast as the left, which gives the pair a real side signal, and equal seeds give
// equal buffers.
juce::AudioBuffer<float> stereoNoise (int numSamples, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f) + 0.2f * (float) std::sin (0.01 * i * (ch + 1)));
    return buffer;
}
} // namespace

TEST (OrluneEQ, DefaultSettingsPassTheInputUnchanged)
{
    for (const auto channels : { 1, 2 })
    {
        OrluneEQ eq;
        FXModuleHarness harness (eq, 48000.0, 512, channels);
        auto buffer = stereoNoise (4000, 3);
        // Keeps the existing content, so the mono run gets the left channel of the same noise.
        buffer.setSize (channels, buffer.getNumSamples(), true);
        const auto input = buffer;
        harness.process (buffer);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << channels << ": " << ch << ", " << i;
    }
}

// Each shape at its defining frequency, alone in the chain.
TEST (OrluneEQ, BandShapesShapeTheResponse)
{
    struct Case
    {
        const char* name;
        // For the passes, slope is one less than the number of stages: 0 runs one and 3 runs four.
        uint32_t type, slope;
        float frequency, q, gain;
        double probe, lowestDb, highestDb;
    };
    // A second-order pass with q 0.7071 is at -3.01 dB at its corner, and stages add in dB: two
    // give -6.02 and four -12.04, each in the middle of its window. The shelves are probed far
    // from their corner, where they have nearly reached full gain.
    const Case cases[] = {
        { "Peak +6 dB", OrluneEQLaneSnapshot::Peak, 1, 1000.0f, 1.0f, 6.0f, 1000.0, 5.95, 6.05 },
        { "LowShelf -12 dB, far below", OrluneEQLaneSnapshot::LowShelf, 1, 200.0f, 0.707f, -12.0f, 30.0, -12.3, -11.7 },
        { "HighShelf +9 dB, far above", OrluneEQLaneSnapshot::HighShelf, 1, 1000.0f, 0.707f, 9.0f, 12000.0, 8.7, 9.3 },
        { "HighPass, one stage", OrluneEQLaneSnapshot::HighPass, 0, 1000.0f, 0.7071f, 0.0f, 1000.0, -3.06, -2.96 },
        { "HighPass, four stages", OrluneEQLaneSnapshot::HighPass, 3, 1000.0f, 0.7071f, 0.0f, 1000.0, -12.14, -11.94 },
        { "LowPass, two stages", OrluneEQLaneSnapshot::LowPass, 1, 1000.0f, 0.7071f, 0.0f, 1000.0, -6.07, -5.97 },
        { "BandPass", OrluneEQLaneSnapshot::BandPass, 1, 1000.0f, 2.0f, 0.0f, 1000.0, -0.05, 0.05 },
        { "Notch", OrluneEQLaneSnapshot::Notch, 3, 1000.0f, 4.0f, 0.0f, 1000.0, -400.0, -60.0 },
    };

    for (const auto& c : cases)
    {
        OrluneEQ eq;
        FXModuleHarness harness (eq);
        switchAllBandsOff (harness);
        auto& b = band (harness, 4);
        // Filled by position: the 1 after the gain switches the band back on, and the 0 after the
        // slope keeps its dynamics off, so the last two values, threshold and amount, play no
        // part.
        b = { c.type, c.frequency, c.q, c.gain, 1, c.slope, 0, -12.0f, 0.0f };
        const auto gain = harness.sineGainDb (c.probe);
        EXPECT_GE (gain, c.lowestDb) << c.name;
        EXPECT_LE (gain, c.highestDb) << c.name;
    }
}

// A structure change cross-fades over 5 ms (221 samples at 44.1 kHz); one arriving during
// the cross-fade starts when it ends, unless the structure in force comes back first.
TEST (OrluneEQ, StructureChangesCrossFade)
{
    // 0.005 * 44100 is 220.5, rounded up to whole samples.
    constexpr float length = 221.0f;
    for (const auto cancelled : { false, true })
    {
        SCOPED_TRACE (cancelled ? "cancelled" : "pending");
        OrluneEQ eq;
        FXModuleHarness harness (eq, 44100.0, 16);
        RecordingSink sink;
        eq.setTelemetryBinding (&sink, 0, 1, 2);
        // render takes seconds, so the sample count is divided by the same rate the harness runs
        // at.
        const auto run = [&] (int samples) { harness.render (samples / 44100.0, [] (int i) { return 0.1f * (float) std::sin (0.05 * i); }); };

        run (64);
        for (const auto& s : sink.snapshots)
            EXPECT_FALSE (s.transitioning);
        // Dropping the ticks so far makes index 0 the first tick that sees the new structure.
        sink.snapshots.clear();

        auto& b2 = band (harness, 2);
        b2.type = OrluneEQLaneSnapshot::LowPass;
        b2.slope = 3;
        run (32);
        b2.type = OrluneEQLaneSnapshot::HighPass; // waits for the running cross-fade
        run (32);
        // This happens 64 samples into the 221-sample cross-fade, so the high pass is still
        // waiting and can be withdrawn.
        if (cancelled)
            b2.type = OrluneEQLaneSnapshot::LowPass; // back to the structure in force
        // Together 32 + 32 + 480 = 544 samples, more than two cross-fades of 221 in a row, so the
        // last snapshot is at rest in both runs.
        run (480);

        // Ticks every 16 samples see the first cross-fade at positions 0, 16 … 208.
        ASSERT_GE (sink.snapshots.size(), 15u);
        for (size_t k = 0; k < 14; ++k)
        {
            const auto& s = sink.snapshots[k];
            ASSERT_TRUE (s.transitioning) << k;
            // The tick's own sample is already counted: the first tick reports 1 / 221 and the
            // fourteenth, at position 208, reports 209 / 221.
            EXPECT_FLOAT_EQ (s.progress, (16.0f * (float) k + 1.0f) / length) << k;
            // Bank A holds the structure being faded in and bank B the one being faded out. The
            // waiting high pass must not show in either yet.
            EXPECT_EQ (s.bands[1].bankA.type, (int32_t) OrluneEQLaneSnapshot::LowPass) << k;
            EXPECT_EQ (s.bands[1].bankA.stageCount, 4) << k;
            EXPECT_EQ (s.bands[1].bankB.type, (int32_t) OrluneEQLaneSnapshot::Peak) << k;
            EXPECT_EQ (s.bands[1].bankB.stageCount, 1) << k;
        }

        // It ended after its 221st sample; the tick at 224 sees the next one 3 samples in.
        const auto& after = sink.snapshots[14];
        if (cancelled)
        {
            EXPECT_FALSE (after.transitioning);
            // At rest, progress stays at its end value and bank A alone describes the sound.
            EXPECT_EQ (after.progress, 1.0f);
            EXPECT_EQ (after.bands[1].bankA.type, (int32_t) OrluneEQLaneSnapshot::LowPass);
        }
        else
        {
            ASSERT_TRUE (after.transitioning);
            EXPECT_FLOAT_EQ (after.progress, 4.0f / length);
            EXPECT_EQ (after.bands[1].bankA.type, (int32_t) OrluneEQLaneSnapshot::HighPass);
            // The second cross-fade starts from the low pass that has just arrived, not from the
            // first peak.
            EXPECT_EQ (after.bands[1].bankB.type, (int32_t) OrluneEQLaneSnapshot::LowPass);
        }
        EXPECT_FALSE (sink.snapshots.back().transitioning);
    }
}

// Mid-only processing filters (L + R) / 2 and leaves (L - R) / 2 alone.
TEST (OrluneEQ, MidOnlyCutsKeepTheSideSignal)
{
    OrluneEQ eq;
    FXModuleHarness harness (eq);
    harness.params.eqLaneSnapshots[0].mode = OrluneEQLaneSnapshot::MidOnly;
    for (auto& b : harness.params.eqLaneSnapshots[0].bands)
        b.gain = -6.0f;

    auto buffer = stereoNoise (9600, 5);
    const auto input = buffer;
    harness.process (buffer);

    float midChange = 0.0f;
    for (int i = 2400; i < buffer.getNumSamples(); ++i)
    {
        // This is twice the side signal. Going to mid and side and back rounds in float, hence a
        // small tolerance and no exact match.
        const auto inSide = input.getSample (0, i) - input.getSample (1, i);
        ASSERT_NEAR (buffer.getSample (0, i) - buffer.getSample (1, i), inSide, 1.0e-5f) << i;
        midChange = std::max (midChange, std::abs ((buffer.getSample (0, i) + buffer.getSample (1, i))
                                                   - (input.getSample (0, i) + input.getSample (1, i))));
    }
    // Without this check a module that did nothing at all would pass too.
    EXPECT_GT (midChange, 0.05f);
}

// A sample that is not a finite number enters as 0 on the left and as the left sample on
// the right: the output is exactly the one those inputs give, before and after.
TEST (OrluneEQ, NonFiniteSamplesEnterAsZeroOrTheLeftSample)
{
    struct Case
    {
        const char* name;
        float left, right;         // at sample 1000
        float standInLeft, standInRight; // what the module takes instead (NaN: the other input)
    };
    const auto inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { "NaN left", kNaN, 0.3f, 0.0f, 0.3f },
        { "NaN right", 0.25f, kNaN, 0.25f, 0.25f },
        { "infinite both", inf, -inf, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        // Each run starts a new module on the same noise, so the two outputs can differ only
        // through the samples at position 1000.
        const auto run = [] (float left, float right)
        {
            OrluneEQ eq;
            FXModuleHarness harness (eq);
            auto& b3 = band (harness, 3);
            // The static gain, the dynamics and the sixth band give the module state that carries
            // on: a bad sample that got in would still show long after position 1000.
            b3.gain = 4.0f;
            b3.dynOn = 1;
            b3.dynThresh = -30.0f;
            b3.dynAmt = -0.5f;
            harness.params.eqLaneSnapshots[0].bands[5].on = 1;
            auto buffer = stereoNoise (4800, 9);
            buffer.setSample (0, 1000, left);
            buffer.setSample (1, 1000, right);
            harness.process (buffer);
            return buffer;
        };

        const auto output = run (c.left, c.right);
        const auto reference = run (c.standInLeft, c.standInRight);
        // Exact equality over all 4800 samples, the 1000 before the replaced one included.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (ch, i), reference.getSample (ch, i)) << c.name << " " << ch << ", " << i;
    }
}

// Outside 0..7 the lane selector leaves the settings as they were and drops all modulation.
TEST (OrluneEQ, NoLaneKeepsTheSettingsAndDropsTheModulation)
{
    OrluneEQ eq;
    FXModuleHarness harness (eq);
    RecordingSink sink;
    eq.setTelemetryBinding (&sink, 0, 1, 2);
    band (harness, 3).gain = 6.0f;
    // The arguments are the lane, the band's index and the field, where 0 is the frequency; 1 and
    // 2 are q and gain. The value 1 pushes band 3 to the top of its range.
    harness.targets.eqLane[(size_t) ModTargets::eqLaneIndex (0, 2, 0)] = 1.0f;
    harness.render (0.05, [] (int) { return 0.0f; });
    EXPECT_FLOAT_EQ (sink.snapshots.back().bands[2].frequency, 20000.0f);
    EXPECT_FLOAT_EQ (sink.snapshots.back().bands[2].staticGain, 6.0f);

    // The first value past the valid range.
    harness.lane = 8;
    // Written only to show that it is not read: the snapshot below must still report 6 dB.
    band (harness, 3).gain = -6.0f;
    harness.render (0.05, [] (int) { return 0.0f; });
    // Without modulation the frequency returns to the band's own 1 kHz; 0.05 s leaves the glide
    // ample time to finish.
    EXPECT_FLOAT_EQ (sink.snapshots.back().bands[2].frequency, 1000.0f);
    EXPECT_FLOAT_EQ (sink.snapshots.back().bands[2].staticGain, 6.0f);
}

// Modulation travels on the band frequency's logarithmic range; the frequency stays below
// 0.45 times the rate.
TEST (OrluneEQ, ControlTickMapsModulationAndLimitsTheFrequency)
{
    struct Case
    {
        double rate;
        float frequency, modulation, expected;
    };
    // Modulation covers a share of the logarithmic distance from the set frequency to the end of
    // the range: 0.5 goes halfway from 1 kHz to 20 kHz and -1 all the way down to 20 Hz. At 32 kHz
    // the limit is 0.45 * 32000 = 14400 Hz, which also holds without modulation. At 48 kHz it is
    // 21600 Hz and does not touch the 20 kHz row.
    const Case cases[] = {
        { 48000.0, 1000.0f, 1.0f, 20000.0f },
        { 48000.0, 1000.0f, -1.0f, 20.0f },
        { 48000.0, 1000.0f, 0.5f, 4472.136f }, // sqrt (1000 * 20000)
        { 32000.0, 15000.0f, 0.0f, 14400.0f },
        { 32000.0, 1000.0f, 1.0f, 14400.0f },
    };

    for (const auto& c : cases)
    {
        OrluneEQ eq;
        FXModuleHarness harness (eq, c.rate);
        RecordingSink sink;
        eq.setTelemetryBinding (&sink, 0, 1, 2);
        band (harness, 3).freq = c.frequency;
        harness.targets.eqLane[(size_t) ModTargets::eqLaneIndex (0, 2, 0)] = c.modulation;
        // 30 ms is longer than the 10 ms glide, so the last snapshot shows the settled value.
        harness.render (0.03, [] (int) { return 0.0f; });
        EXPECT_NEAR (sink.snapshots.back().bands[2].frequency, c.expected, 0.05f) << c.frequency << " " << c.modulation;
    }
}

// Sample-and-hold modulation of a band's frequency (and its q or gain) through its lane,
// stepped every 64 or 512 samples, with a full-scale input, on still bands and on bands whose
// dynamics move their gain at every tick: the band glides to each new value and its filters
// stay bounded while they move, so the output stays finite and under +24 dBFS. (Applied at
// once to the direct-form sections, the steps drove the output to 1e9 and beyond.)
TEST (OrluneEQ, SteppedBandModulationStaysBounded)
{
    // Single bits, tested with & below, so a case could also combine q and gain.
    enum AlsoStepped { frequencyOnly = 0, withQ = 1, withGain = 2 }; // the frequency is always stepped
    struct Case
    {
        const char* name;
        uint32_t type, slope;
        float q, gain;
        int also;
        // The defaults let the rows for still bands leave out their dynamics.
        uint32_t dynamic = 0;
        float threshold = -12.0f, amount = 0.0f;
    };
    const Case cases[] = {
        { "Peak +12 dB", OrluneEQLaneSnapshot::Peak, 1, 8.0f, 12.0f, frequencyOnly },
        { "Peak +12 dB, q stepped too", OrluneEQLaneSnapshot::Peak, 1, 8.0f, 12.0f, withQ },
        { "Peak +6 dB, gain stepped too", OrluneEQLaneSnapshot::Peak, 1, 4.0f, 6.0f, withGain },
        { "Dynamic peak +12 dB", OrluneEQLaneSnapshot::Peak, 1, 8.0f, 12.0f, frequencyOnly, 1, -40.0f, -0.8f },
        { "Dynamic high shelf, gain stepped too", OrluneEQLaneSnapshot::HighShelf, 1, 0.707f, 6.0f, withGain, 1,
          -30.0f, -1.0f },
        { "LowPass, four stages", OrluneEQLaneSnapshot::LowPass, 3, 0.7071f, 0.0f, frequencyOnly },
        { "HighPass, two stages", OrluneEQLaneSnapshot::HighPass, 1, 1.0f, 0.0f, frequencyOnly },
        { "HighShelf +12 dB", OrluneEQLaneSnapshot::HighShelf, 1, 0.707f, 12.0f, frequencyOnly },
        { "LowShelf -12 dB", OrluneEQLaneSnapshot::LowShelf, 1, 2.0f, -12.0f, withQ },
        { "BandPass q 18", OrluneEQLaneSnapshot::BandPass, 1, 18.0f, 0.0f, frequencyOnly },
        { "Notch q 18", OrluneEQLaneSnapshot::Notch, 1, 18.0f, 0.0f, withQ },
    };
    // 24 dB is a factor of about 15.85, while the input never exceeds 1.
    const auto limit = juce::Decibels::decibelsToGain (24.0f);

    for (const auto& c : cases)
    {
        // At 48 kHz, 64 samples last 1.33 ms, so a new target comes long before the 10 ms glide
        // arrives. 512 samples last 10.67 ms, so each glide just gets there before the next one
        // starts.
        for (const int step : { 64, 512 })
        {
            SCOPED_TRACE (juce::String (c.name) + ", a new value every " + juce::String (step) + " samples");
            OrluneEQ eq;
            FXModuleHarness harness (eq, 48000.0, 64);
            // Only the tested band sounds, so the peak cannot come from another one.
            switchAllBandsOff (harness);
            band (harness, 2) = { c.type, 1000.0f, c.q, c.gain, 1, c.slope, c.dynamic, c.threshold, c.amount };
            RecordingSink sink;
            eq.setTelemetryBinding (&sink, 0, 1, 2);

            juce::Random random (step);
            juce::AudioBuffer<float> chunk (2, step);
            float peak = 0.0f;
            // For 512-sample steps the last chunk runs past 48000, giving 94 chunks or 48128
            // samples; the buffer always has full length.
            for (int start = 0; start < 48000; start += step)
            {
                // Each stepped field draws its own value from -1 up to 1, which is then held for
                // the whole chunk.
                for (const auto& [field, stepped] : { std::pair { 0, true }, std::pair { 1, (c.also & withQ) != 0 },
                                                     std::pair { 2, (c.also & withGain) != 0 } })
                    if (stepped)
                        harness.targets.eqLane[(size_t) ModTargets::eqLaneIndex (0, 1, field)] = 2.0f * random.nextFloat() - 1.0f;
                // Every sample is at full scale with a random sign, which puts energy at all
                // frequencies, wherever the band has moved.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < step; ++i)
                        chunk.setSample (ch, i, random.nextBool() ? 1.0f : -1.0f);

                harness.process (chunk);
                // A NaN could slip through the peak below, since std::max keeps its first argument
                // when the comparison is false.
                for (int i = 0; i < step; ++i)
                    ASSERT_TRUE (std::isfinite (chunk.getSample (0, i))) << start + i;
                peak = std::max (peak, chunk.getMagnitude (0, step));
            }
            EXPECT_LT (peak, limit);

            if (c.dynamic != 0)
            {
                // With an empty list the iterators taken below could not be read, so the test has
                // to stop here.
                ASSERT_FALSE (sink.snapshots.empty());
                const auto [lowest, highest] = std::minmax_element (sink.snapshots.begin(), sink.snapshots.end(),
                                                                    [] (const auto& x, const auto& y)
                                                                    { return x.bands[1].dynamicGain < y.bands[1].dynamicGain; });
                // A spread above 3 dB proves that the gain really moved during the run; otherwise
                // the bound would say nothing about dynamic bands.
                EXPECT_GT (highest->bands[1].dynamicGain - lowest->bands[1].dynamicGain, 3.0f) << "the dynamics move the gain";
            }
        }
    }
}

// A stepped modulation value reaches the band over the 10 ms glide, not at once.
TEST (OrluneEQ, ModulationGlidesOverTenMilliseconds)
{
    OrluneEQ eq;
    FXModuleHarness harness (eq, 48000.0, 16);
    RecordingSink sink;
    eq.setTelemetryBinding (&sink, 0, 1, 2);
    // Settles the band at 1 kHz first, so the glide starts from a known value.
    harness.render (0.02, [] (int) { return 0.0f; });
    harness.targets.eqLane[(size_t) ModTargets::eqLaneIndex (0, 2, 0)] = 1.0f;

    std::vector<float> frequencies;
    // One tick per render and 40 in all, that is 640 samples: the glide takes 480 samples or 30
    // ticks, and the rest shows that it stays at its end.
    for (int tick = 0; tick < 40; ++tick)
    {
        harness.render (16.0 / 48000.0, [] (int) { return 0.0f; });
        frequencies.push_back (sink.snapshots.back().bands[2].frequency);
    }
    EXPECT_GT (frequencies.front(), 1000.0f);
    // Gliding along the logarithmic range, the first step reaches about 1000 * 20^(1/30) = 1105
    // Hz. Steps of equal size in Hz would already give 1633 Hz and fail here.
    EXPECT_LT (frequencies.front(), 1400.0f); // one 16-sample step of 30 from 1 kHz to 20 kHz
    for (size_t t = 1; t < frequencies.size(); ++t)
        EXPECT_GE (frequencies[t], frequencies[t - 1]) << t;
    // Index 20 is the 21st tick, about two thirds of the way.
    EXPECT_LT (frequencies[20], 20000.0f);
    EXPECT_NEAR (frequencies.back(), 20000.0f, 0.05f);
}

// The gain is the amount times the decibels above the threshold, 0 below it, and limited to 24 dB
// either way. The level comes from an envelope and has a floor.
TEST (OrluneEQ, DynamicGainFollowsTheLevelAboveTheThreshold)
{
    struct Case
    {
        float amount, threshold, level, expected;
    };
    // Row by row: -0.5 * (-10 + 20) = -5; a level 10 dB under the threshold gives 0; 1 * 30 is
    // held at 24; -1 * 60 is held at -24.
    const Case cases[] = {
        { -0.5f, -20.0f, -10.0f, -5.0f },
        { -0.5f, -20.0f, -30.0f, 0.0f },
        { 1.0f, -40.0f, -10.0f, 24.0f },
        { -1.0f, -60.0f, 0.0f, -24.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (OrluneEQ::dynamicGainDb (c.amount, c.threshold, c.level), c.expected) << c.level;

    // 0.31622777 is 10^(-0.5), so 20 * log10 gives -10 dB: the envelope is an amplitude, not a
    // power.
    EXPECT_NEAR (OrluneEQ::levelDbOf (0.31622777), -10.0f, 1.0e-5f);
    // Zero, negative values and NaN have no usable logarithm, and 1e-9 would be -180 dB; all of
    // them end at the floor of -80 dB.
    for (const auto envelope : { 0.0, -1.0, 1.0e-9, (double) kNaN })
        EXPECT_EQ (OrluneEQ::levelDbOf (envelope), -80.0f) << envelope;
}

// A loud signal in a dynamic band's range turns the band down; switching its dynamics off
// returns the band to its static gain at the next tick.
TEST (OrluneEQ, DynamicBandFollowsTheSignalLevel)
{
    OrluneEQ eq;
    FXModuleHarness harness (eq);
    RecordingSink sink;
    eq.setTelemetryBinding (&sink, 0, 1, 2);
    auto& b3 = band (harness, 3);
    b3.gain = 3.0f;
    b3.dynOn = 1;
    b3.dynThresh = -30.0f;
    b3.dynAmt = -0.5f;

    // 1 kHz is band 3's own frequency, so its detector gets the tone at full strength.
    const auto tone = [] (int i) { return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 48000.0); };
    harness.render (0.5, tone);
    // A copy, not a reference: later ticks append to the vector and may move its elements.
    const auto loud = sink.snapshots.back().bands[2];
    EXPECT_LT (loud.dynamicGain, -8.0f); // about -0.5 * (-8 + 30) dB
    EXPECT_GT (loud.dynamicGain, -13.0f);
    EXPECT_FLOAT_EQ (loud.totalGain, loud.staticGain + loud.dynamicGain);

    b3.dynOn = 0;
    // Sixteen samples hold a single tick, so the dynamic part must drop to exactly 0 at once,
    // without a slow release.
    harness.render (16 / 48000.0, tone);
    EXPECT_EQ (sink.snapshots.back().bands[2].dynamicGain, 0.0f);
    EXPECT_FLOAT_EQ (sink.snapshots.back().bands[2].totalGain, 3.0f);
}

// A valid binding receives every input/output pair and a response snapshot every 16
// samples; any other binding receives nothing.
TEST (OrluneEQ, TelemetryReachesOnlyAValidBinding)
{
    struct Case
    {
        const char* name;
        int lane;
        uint64_t ownerKey, instanceKey;
        bool valid;
    };
    // Every invalid row spoils just one value of the valid one, so each condition is tested alone.
    const Case cases[] = {
        { "lane 2", 2, 11, 12, true },
        { "lane 9", 9, 11, 12, false },
        { "lane -1", -1, 11, 12, false },
        { "no owner key", 2, 0, 12, false },
        { "no instance key", 2, 11, 0, false },
    };

    for (const auto& c : cases)
    {
        OrluneEQ eq;
        FXModuleHarness harness (eq);
        band (harness, 2).gain = -3.0f;
        RecordingSink sink;
        eq.setTelemetryBinding (&sink, c.lane, c.ownerKey, c.instanceKey);

        auto buffer = stereoNoise (100, 4);
        // The two bad samples sit at different positions, so both replacement rules show up in the
        // recorded pairs.
        buffer.setSample (0, 10, kNaN);
        buffer.setSample (1, 20, kNaN);
        const auto input = buffer;
        harness.process (buffer);

        if (! c.valid)
        {
            EXPECT_TRUE (sink.pairs.empty()) << c.name;
            EXPECT_TRUE (sink.snapshots.empty()) << c.name;
            continue;
        }

        ASSERT_EQ (sink.pairs.size(), 100u);
        for (int i = 0; i < 100; ++i)
        {
            const auto& p = sink.pairs[(size_t) i];
            // The pairs carry the input after replacement: left sample 10 arrives as 0, and right
            // sample 20 as the left sample at that position.
            const auto inLeft = i == 10 ? 0.0f : input.getSample (0, i);
            const auto inRight = i == 20 ? inLeft : input.getSample (1, i);
            EXPECT_EQ (p.lane, 2);
            EXPECT_EQ (p.ownerKey, 11u);
            EXPECT_EQ (p.instanceKey, 12u);
            EXPECT_EQ (p.inLeft, inLeft) << i;
            EXPECT_EQ (p.inRight, inRight) << i;
            EXPECT_EQ (p.outLeft, buffer.getSample (0, i)) << i;
            EXPECT_EQ (p.outRight, buffer.getSample (1, i)) << i;
        }

        ASSERT_EQ (sink.snapshots.size(), 7u); // ticks before samples 0, 16 … 96
        for (size_t k = 0; k < sink.snapshots.size(); ++k)
        {
            // The sequence counts from 1 and rises by one with each tick.
            EXPECT_EQ (sink.snapshots[k].sequence, k + 1);
            EXPECT_EQ (sink.snapshots[k].lane, 2);
            EXPECT_EQ (sink.snapshots[k].instanceKey, 12u);
        }

        // Unbound, it stops.
        eq.clearTelemetryBinding();
        // This plays the already filtered buffer again; only the unchanged counts matter here.
        harness.process (buffer);
        EXPECT_EQ (sink.pairs.size(), 100u);
        EXPECT_EQ (sink.snapshots.size(), 7u);
    }
}

// The settings, the lane selector's mode, the block length and the channel count change while the
// module runs, and the heap must stay untouched. Everything that allocates by itself, such as the
// buffers and the module, is built before the counter starts.
TEST (OrluneEQ, ProcessingAllocatesNothing)
{
    OrluneEQ eq;
    FXModuleHarness harness (eq, 48000.0, 256);
    CountingSink sink;
    eq.setTelemetryBinding (&sink, 1, 5, 6);
    auto& lane = harness.params.eqLaneSnapshots[0];
    lane.bands[2].dynOn = 1;
    lane.bands[2].dynAmt = 0.7f;
    lane.bands[2].dynThresh = -40.0f;
    auto stereo = stereoNoise (256, 1);
    juce::AudioBuffer<float> mono (1, 100);

    const orlune::test::ScopedAllocationCount allocations;
    for (int block = 0; block < 60; ++block)
    {
        // The settings change at different paces, every 7, 5, 1 and 3 blocks, so they meet in many
        // combinations. Sixty blocks are enough for all three modes and all seven types.
        lane.mode = (uint32_t) (block / 7) % 3;
        lane.bands[1].type = (uint32_t) (block / 5) % 7;
        lane.bands[1].slope = (uint32_t) block % 4;
        lane.bands[5].on = (uint32_t) (block / 3) % 2;
        lane.bands[3].gain = 12.0f * std::sin (0.3f * (float) block);
        harness.targets.eqLane[(size_t) ModTargets::eqLaneIndex (0, 0, 0)] = std::cos (0.2f * (float) block);
        // Every fifth block is mono and 100 samples long, which is no multiple of 16, so ticks
        // also fall at shifting places inside later blocks.
        harness.process (block % 5 == 4 ? mono : stereo);
    }
    EXPECT_EQ (allocations.count(), 0u);
    // The counts show that telemetry was really sent during the run, so the zero above covers that
    // path as well.
    EXPECT_GT (sink.pairs, 0);
    EXPECT_GT (sink.snapshots, 0);
}
