#include "dsp/modulation/LFO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
LFO makeLfo (LFO::Shape shape, bool bipolar, float rate, double sampleRate = 1000.0)
{
    LFO lfo;
    lfo.prepare ({sampleRate, 64, 1});
    lfo.setShape ((int)shape);
    lfo.setBipolar (bipolar);
    lfo.setRate (rate);
    return lfo;
}
} // namespace

// In envelope mode the phase runs to 1 once and stays; each shape then rests at its value
// for phase 1.
TEST (LFO, EnvelopeModeStopsAtPhaseOne)
{
    struct Case
    {
        LFO::Shape shape;
        bool bipolar;
        float rest;
    };
    const Case cases[] = {
        {LFO::Shape::Sine, true, 0.0f},   {LFO::Shape::Sine, false, 0.5f},  {LFO::Shape::Saw, true, 1.0f},
        {LFO::Shape::Saw, false, 1.0f},   {LFO::Shape::Square, true, -1.0f}, {LFO::Shape::Square, false, 0.0f},
        {LFO::Shape::Triangle, true, -1.0f}, {LFO::Shape::Triangle, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        auto lfo = makeLfo (c.shape, c.bipolar, 10.0f);
        lfo.setEnvelopeMode (true);
        float y = 0.0f;
        for (int i = 0; i < 300; ++i) // three times the cycle
            y = lfo.process();
        EXPECT_EQ (lfo.getPhase(), 1.0f) << (int)c.shape;
        EXPECT_NEAR (y, c.rest, 1.0e-5f) << (int)c.shape << " bipolar " << c.bipolar;

        lfo.trigger();
        EXPECT_EQ (lfo.getPhase(), 0.0f);
    }
}

// A unipolar saw outputs its phase: it rises to just below 1 and falls to 0 at the wrap.
TEST (LFO, UnipolarSawIsThePhase)
{
    auto lfo = makeLfo (LFO::Shape::Saw, false, 100.0f); // 10 samples per cycle
    float previous = -1.0f;
    int wraps = 0;
    for (int i = 0; i < 40; ++i)
    {
        const float y = lfo.process();
        EXPECT_EQ (y, lfo.getPhase());
        if (y < previous)
        {
            ++wraps;
            EXPECT_GT (previous, 0.85f);
            EXPECT_LT (y, 0.05f);
        }
        previous = y;
    }
    EXPECT_EQ (wraps, 4);
}

// Sample-and-hold jumps to a new random value at each wrap; sample-and-glide ramps there over
// 0.05 s.
TEST (LFO, SampleAndHoldJumpsAndGlideRamps)
{
    constexpr double rate = 1000.0;
    auto hold = makeLfo (LFO::Shape::SampleAndHold, true, 2.0f, rate); // a new value every 500 samples
    auto glide = makeLfo (LFO::Shape::SampleAndGlide, true, 2.0f, rate);

    std::vector<float> held, glided;
    for (int i = 0; i < 2000; ++i)
    {
        held.push_back (hold.process());
        glided.push_back (glide.process());
    }

    int jumps = 0;
    for (size_t i = 1; i < held.size(); ++i)
        jumps += held[i] != held[i - 1] ? 1 : 0;
    EXPECT_GE (jumps, 3);
    EXPECT_LE (jumps, 4);
    for (float v : held)
        EXPECT_TRUE (v >= -1.0f && v < 1.0f);

    // The glide starts from 0 at the first wrap and reaches its target in 50 samples (0.05 s)
    // along a straight line, then holds it.
    size_t k = 0;
    while (k < glided.size() && glided[k] == 0.0f)
        ++k;
    ASSERT_GT (k, 450u);
    ASSERT_LT (k, 550u);
    const float target = glided[k + 49];
    EXPECT_NEAR (glided[k + 24], target * 25.0f / 50.0f, 1.0e-5f);
    for (size_t i = k + 49; i < k + 400; ++i)
        ASSERT_EQ (glided[i], target) << i;
}

// Rendering a run gives, bit for bit, the outputs and phases of processing its samples one by
// one: every shape (and one past the last, which is silent), both polarities, free running
// through wraps and in envelope mode up to phase 1, in runs of several lengths.
TEST (LFO, RenderingARunMatchesProcessingItsSamples)
{
    const auto bits = [] (float x)
    {
        uint32_t b;
        std::memcpy (&b, &x, sizeof (b));
        return b;
    };
    for (int shape = 0; shape <= 6; ++shape)
        for (const bool bipolar : {true, false})
            for (const bool envelope : {false, true})
            {
                SCOPED_TRACE (testing::Message() << "shape " << shape << " bipolar " << bipolar << " envelope " << envelope);
                auto processed = makeLfo ((LFO::Shape)shape, bipolar, 37.0f);
                processed.setShape (shape);
                processed.setEnvelopeMode (envelope);
                auto rendered = processed; // the same random stream
                std::vector<float> out, phases;
                for (const int count : {1, 7, 64, 33, 64, 5})
                {
                    out.assign ((size_t)count, 0.0f);
                    phases.assign ((size_t)count, 0.0f);
                    rendered.render (out.data(), phases.data(), count);
                    for (int i = 0; i < count; ++i)
                    {
                        const float y = processed.process();
                        ASSERT_EQ (bits (out[(size_t)i]), bits (y)) << count << " " << i;
                        ASSERT_EQ (bits (phases[(size_t)i]), bits (processed.getPhase())) << count << " " << i;
                    }
                }
            }
}
