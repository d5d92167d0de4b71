#include "dsp/voice/OrluneMseg.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

using namespace ORLUNE::Envelopes;

namespace
{
std::shared_ptr<const PointBuffer> ramp (std::vector<SegmentShape> shapes = {SegmentShape::Linear})
{
    return PointBuffer::prepare ({{0.0, 0.0, 0.0f}, {1.0, 1.0, 0.0f}}, shapes);
}

// A rate that is a power of two keeps the timeline's sums exact.
constexpr double kRate = 1024.0;

void configure (OrluneMseg& m, std::shared_ptr<const PointBuffer> set, int playMode)
{
    m.setSampleRate (kRate);
    m.setPlayMode (playMode);
    m.setPointsLockFree (std::move (set));
}
} // namespace

TEST (PointBuffer, SortsStablyAndCarriesShapesAlong)
{
    // Input order: times 0.5, 0, 0.5, 1 with the shapes of input segments 0..2.
    const std::vector<ModPoint> points{{0.5, 0.1, 0.0f}, {0.0, 0.0, 0.0f}, {0.5, 0.2, 0.0f}, {1.0, 1.0, 0.0f}};
    const auto set = PointBuffer::prepare (points, {SegmentShape::Sine, SegmentShape::Triangle, SegmentShape::Step});

    ASSERT_EQ (set->points.size(), 4u);
    const double expectedLevels[] = {0.0, 0.1, 0.2, 1.0};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (set->points[i].l, expectedLevels[i]);
    EXPECT_EQ (set->totalTime, 1.0);

    // Sorted segments join input points (1,0), (0,2), (2,3).
    EXPECT_EQ (set->shapes, (std::vector<SegmentShape>{SegmentShape::Sine, SegmentShape::Sine, SegmentShape::Step}));

    // A shape list of the wrong length plays every segment as a custom curve.
    const auto unshaped = PointBuffer::prepare (points, {SegmentShape::Linear});
    EXPECT_EQ (unshaped->shapes, std::vector<SegmentShape> (3, SegmentShape::CustomCurve));

    // No points give the single zero point.
    const auto none = PointBuffer::prepare ({}, {});
    ASSERT_EQ (none->points.size(), 1u);
    EXPECT_EQ (none->totalTime, 0.0);
}

TEST (PointBuffer, CurvatureDampsTheTangents)
{
    const std::vector<ModPoint> flat{{0.0, 0.0, 1.0f}, {1.0, 1.0, 1.0f}, {2.0, 0.0, 1.0f}};
    const auto flatSet = PointBuffer::prepare (flat, {});
    for (const auto& p : flatSet->points)
        EXPECT_EQ (p.slope, 0.0);

    const std::vector<ModPoint> plain{{0.0, 0.0, 0.0f}, {1.0, 1.0, 0.0f}, {2.0, 4.0, -1.0f}};
    const auto set = PointBuffer::prepare (plain, {});
    EXPECT_EQ (set->points[0].slope, 1.0); // secant to the next point
    EXPECT_EQ (set->points[1].slope, 2.0); // secant across both neighbours
    EXPECT_EQ (set->points[2].slope, 6.0); // doubled secant from the previous point

    // Flat tangents make each smooth segment an S-curve: half-way is half-way.
    OrluneMseg m;
    configure (m, PointBuffer::prepare (flat, {}), OrluneMseg::Envelope);
    m.noteOn();
    for (int i = 0; i < 512; ++i)
        m.getNextSample();
    EXPECT_DOUBLE_EQ (m.getNextSample(), 0.5);
}

TEST (OrluneMseg, EqualTimesMakeAVerticalJump)
{
    const std::vector<ModPoint> points{{0.0, 0.0, 0.0f}, {0.5, 0.2, 0.0f}, {0.5, 0.9, 0.0f}, {1.0, 0.9, 0.0f}};
    OrluneMseg m;
    configure (m, PointBuffer::prepare (points, std::vector<SegmentShape> (3, SegmentShape::Linear)),
               OrluneMseg::Envelope);
    m.noteOn();
    float before = 0.0f;
    for (int i = 0; i < 512; ++i)
        before = m.getNextSample();
    EXPECT_NEAR (before, 0.2f * 511.0f / 512.0f, 1.0e-6f);
    EXPECT_EQ (m.getNextSample(), 0.9f); // at t = 0.5 the later point already rules
}

TEST (OrluneMseg, ShapeTable)
{
    // Value at x = 0.25 of a segment from 0.2 to 0.6 (delta 0.4).
    const struct
    {
        SegmentShape shape;
        double expected;
    } cases[] = {
        {SegmentShape::Linear, 0.3},
        {SegmentShape::RampUp, 0.3},
        {SegmentShape::Sine, 0.2 + (0.5 - 0.5 * std::cos (std::numbers::pi * 0.25)) * 0.4},
        {SegmentShape::Triangle, 0.4},
        {SegmentShape::Square, 0.2},
        {SegmentShape::RampDown, 0.5},
        {SegmentShape::ExpUp, 0.2 + 0.015625 * 0.4},
        {SegmentShape::ExpDown, 0.2 + (1.0 - 0.421875) * 0.4},
        {SegmentShape::LogUp, 0.2 + std::cbrt (0.25) * 0.4},
        {SegmentShape::LogDown, 0.2 + (1.0 - std::cbrt (0.75)) * 0.4},
        {SegmentShape::Bounce, 0.2 + (1.0 - std::exp (-0.375) * std::cos (std::numbers::pi * 0.5)) * 0.4},
        {SegmentShape::Stair, 0.2 + 2.0 * 0.125 * 0.4},
        {SegmentShape::Chaos, 0.2 + (0.5 + 0.5 * std::sin (2.0 * std::sin (2.5) + 5.0)) * 0.4},
        {SegmentShape::Step, 0.2},
        {(SegmentShape)99, 0.2 + (3.0 * 0.0625 - 2.0 * 0.015625) * 0.4}, // smooth with flat tangents
    };

    for (const auto& c : cases)
    {
        const std::vector<ModPoint> points{{0.0, 0.2, 1.0f}, {1.0, 0.6, 1.0f}};
        OrluneMseg m;
        configure (m, PointBuffer::prepare (points, {c.shape}), OrluneMseg::Envelope);
        m.noteOn();
        for (int i = 0; i < 256; ++i)
            m.getNextSample();
        EXPECT_NEAR (m.getNextSample(), c.expected, 1.0e-6) << "shape " << (int)c.shape;
    }
}

TEST (OrluneMseg, RandomShapesRepeat)
{
    for (auto shape : {SegmentShape::SampleHold, SegmentShape::SampleGlide})
    {
        OrluneMseg a;
        configure (a, ramp ({shape}), OrluneMseg::Envelope);
        OrluneMseg b;
        configure (b, ramp ({shape}), OrluneMseg::Envelope);
        a.noteOn();
        b.noteOn();
        float lowest = 1.0f, highest = 0.0f;
        for (int i = 0; i < 1024; ++i)
        {
            const float v = a.getNextSample();
            ASSERT_EQ (v, b.getNextSample());
            lowest = std::min (lowest, v);
            highest = std::max (highest, v);
            if (shape == SegmentShape::SampleGlide && i < 64)
            {
                ASSERT_EQ (v, 0.0f); // the first sixteenth stays at the start level
            }
        }
        EXPECT_GE (lowest, 0.0f);
        EXPECT_LE (highest, 1.0f);
        EXPECT_GT (highest - lowest, 0.3f);
    }
}

TEST (OrluneMseg, EnvelopeHoldsTheLastPointThenReleases)
{
    OrluneMseg m;
    configure (m, ramp(), OrluneMseg::Envelope);
    m.setReleaseFactor (0.5f);
    m.noteOn();
    for (int i = 0; i < 3000; ++i)
        m.getNextSample();
    EXPECT_EQ (m.getNextSample(), 1.0f);
    EXPECT_EQ (m.getState(), OrluneMseg::Running);

    m.noteOff();
    int samples = 0;
    float out = 1.0f;
    while (m.getState() == OrluneMseg::Releasing)
    {
        const float next = m.getNextSample();
        if (next > 0.0f)
        {
            EXPECT_EQ (next, out * 0.5f);
        }
        out = next;
        ++samples;
    }
    EXPECT_EQ (samples, 14); // 0.5^13 is the last value above 1e-4
    EXPECT_EQ (out, 0.0f);
}

TEST (OrluneMseg, ReleaseFactorZeroEndsOnTheFirstSample)
{
    OrluneMseg m;
    configure (m, ramp(), OrluneMseg::Envelope);
    m.setReleaseFactor (0.0f);
    m.noteOn();
    for (int i = 0; i < 700; ++i)
        m.getNextSample();
    m.noteOff();
    EXPECT_EQ (m.getNextSample(), 0.0f);
    EXPECT_EQ (m.getState(), OrluneMseg::Idle);
}

TEST (OrluneMseg, LoopAndLfoRetriggerCycle)
{
    // LFO Retrigger at 120 bpm, "1/4" (index 6), step grid of 16 steps: 16 beats = 8 s.
    OrluneMseg lfo;
    configure (lfo, ramp(), OrluneMseg::LfoRetrigger);
    lfo.setBpm (120.0);
    lfo.setSyncDivision (6);
    lfo.setStepGrid (true, 16);
    lfo.noteOn();
    const int cycle = (int)(8.0 * kRate);
    float peak = 0.0f;
    for (int i = 0; i < cycle; ++i)
    {
        const float v = lfo.getNextSample();
        if (i == cycle / 2)
        {
            EXPECT_EQ (v, 0.5f);
        }
        peak = std::max (peak, v);
    }
    EXPECT_GT (peak, 0.999f);
    EXPECT_EQ (lfo.getNextSample(), 0.0f); // the next cycle starts
    lfo.noteOff();
    EXPECT_EQ (lfo.getState(), OrluneMseg::Running); // LFOs keep running after note-off

    // Envelope mode with loop cycles over the shape's own length at its rate.
    OrluneMseg looped;
    configure (looped, ramp(), OrluneMseg::Envelope);
    looped.setLoopEnabled (true);
    looped.setRate (2.0f);
    looped.noteOn();
    for (int i = 0; i < 512; ++i)
        looped.getNextSample();
    EXPECT_EQ (looped.getNextSample(), 0.0f);
}

TEST (OrluneMseg, LfoSyncFollowsTheHost)
{
    OrluneMseg m;
    configure (m, ramp(), OrluneMseg::LfoSync);
    m.setSyncDivision (6); // "1/4": one beat per cycle

    // 120 bpm at 5.5 beats: half-way through the beat, 0.25 s into the cycle.
    m.noteOn();
    m.syncToHost (120.0, 5.5, true);
    EXPECT_DOUBLE_EQ (m.getPosition(), 0.25);
    EXPECT_EQ (m.getNextSample(), 0.5f);
    m.noteOn(); // a running sync LFO keeps its place
    EXPECT_GT (m.getPosition(), 0.25);

    m.setStepGrid (true, 4); // four beats per cycle
    m.syncToHost (120.0, 5.5, true);
    EXPECT_DOUBLE_EQ (m.getPosition(), 0.75);

    // Transport stopped: the position freezes and a new note does not restart it.
    m.syncToHost (120.0, 5.5, false);
    const float frozen = m.getNextSample();
    EXPECT_EQ (m.getNextSample(), frozen);
    m.noteOn();
    EXPECT_EQ (m.getNextSample(), frozen);
    EXPECT_DOUBLE_EQ (m.getPosition(), 0.75);

    // A playing host at or before beat 0 changes nothing.
    m.syncToHost (90.0, 0.0, true);
    EXPECT_DOUBLE_EQ (m.getPosition(), 0.75);
}

TEST (OrluneMseg, WithoutAUsableSetTheGateDecides)
{
    OrluneMseg m;
    configure (m, nullptr, OrluneMseg::Envelope);
    m.noteOn();
    EXPECT_EQ (m.getNextSample(), 0.0f);
    EXPECT_EQ (m.getState(), OrluneMseg::Running);

    // A point set that runs out of points mid-note: the last value stays until the gate closes.
    m.setPointsLockFree (ramp());
    for (int i = 0; i < 100; ++i)
        m.getNextSample();
    const float held = m.getNextSample();
    m.setPointsLockFree (nullptr);
    EXPECT_EQ (m.getNextSample(), held);
    EXPECT_EQ (m.getState(), OrluneMseg::Running);
    m.noteOff();
    m.setLoopEnabled (false);
    m.getNextSample();
    EXPECT_NE (m.getState(), OrluneMseg::Running);
}

TEST (OrluneMseg, InstallingAndPlayingAllocateNothing)
{
    auto first = ramp();
    auto second = PointBuffer::prepare ({{0.0, 1.0, 0.0f}, {0.5, 0.0, 0.0f}, {2.0, 1.0, 0.0f}}, {});
    OrluneMseg m;
    configure (m, first, OrluneMseg::Envelope);

    orlune::test::ScopedAllocationCount allocations;
    m.noteOn();
    for (int i = 0; i < 2000; ++i)
    {
        if (i == 1000)
            m.setPointsLockFree (second);
        m.getNextSample();
    }
    m.noteOff();
    m.getNextSample();
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (OrluneMseg, DisplayReadsNeverChangeTheSound)
{
    OrluneMseg played;
    configure (played, ramp ({SegmentShape::Bounce}), OrluneMseg::Envelope);
    OrluneMseg watched;
    configure (watched, ramp ({SegmentShape::Bounce}), OrluneMseg::Envelope);
    played.setReleaseFactor (0.99f);
    watched.setReleaseFactor (0.99f);
    played.noteOn();
    watched.noteOn();
    for (int i = 0; i < 2500; ++i)
    {
        if (i == 1500)
        {
            played.noteOff();
            watched.noteOff();
        }
        const float out = played.getNextSample();
        ASSERT_EQ (watched.getNextSample(), out);
        EXPECT_EQ (watched.getLastOutput(), out);
        EXPECT_EQ (watched.getLastOutput(), out);
    }
}

// A chunk-wise advance, and a chunk rendered at once, leave the envelope exactly where as many
// single samples do (the rendered chunk holding their outputs), in every play mode, through
// loops, wraps, holds, a host transport and a release into silence, and with positions that
// land exactly on the points, one of them doubled (a segment of no length), and through flat
// segments of several shapes (a level of 0, of -0, held and negative levels), bit for bit.
TEST (OrluneMseg, AdvancingAChunkMatchesSteppingItsSamples)
{
    const auto shape = PointBuffer::prepare ({{0.0, 0.2, 0.0f}, {0.3, 1.0, 0.4f}, {0.7, 0.4, -0.3f}, {1.2, 0.9, 0.0f}},
                                             {SegmentShape::Sine, SegmentShape::Bounce, SegmentShape::Linear});
    // Points on multiples of 1 / kRate, passed exactly at a rate of 1.
    const auto onTheGrid = PointBuffer::prepare (
        {{0.0, 0.0, 0.0f}, {0.25, 0.8, 0.5f}, {0.25, 0.3, 0.0f}, {0.5, 0.6, -0.4f}, {0.75, 0.1, 0.0f}},
        {SegmentShape::CustomCurve, SegmentShape::Square, SegmentShape::ExpUp, SegmentShape::CustomCurve});
    const auto flat = PointBuffer::prepare ({{0.0, 0.0, 0.0f},
                                             {0.05, 0.0, 0.0f},
                                             {0.1, 0.5, 0.0f},
                                             {0.2, 0.5, 0.0f},
                                             {0.3, 0.5, 0.3f},
                                             {0.4, 0.5, 0.0f},
                                             {0.5, -0.25, 0.0f},
                                             {0.6, -0.25, 0.0f},
                                             {0.7, -0.0, 0.0f},
                                             {0.8, -0.0, 0.0f},
                                             {0.9, 0.0, 0.0f}},
                                            {SegmentShape::Sine, SegmentShape::Linear, SegmentShape::Linear,
                                             SegmentShape::Square, SegmentShape::CustomCurve, SegmentShape::Bounce,
                                             SegmentShape::Chaos, SegmentShape::Linear, SegmentShape::Step,
                                             SegmentShape::Square});
    struct Case
    {
        const char* name;
        int playMode;
        bool loop;
        bool hostPlaying;
        const std::shared_ptr<const PointBuffer>& points;
        float rate;
    };
    const Case cases[] = {
        { "envelope holding its last point", OrluneMseg::Envelope, false, false, shape, 1.3f },
        { "looping envelope", OrluneMseg::Envelope, true, false, shape, 1.3f },
        { "retriggered LFO", OrluneMseg::LfoRetrigger, false, false, shape, 1.3f },
        { "tempo-synced LFO following the host", OrluneMseg::LfoSync, false, true, shape, 1.3f },
        { "looping envelope landing on its points", OrluneMseg::Envelope, true, false, onTheGrid, 1.0f },
        { "envelope through flat segments", OrluneMseg::Envelope, false, false, flat, 1.1f },
        { "retriggered LFO through flat segments", OrluneMseg::LfoRetrigger, false, false, flat, 2.9f },
    };
    const auto bits = [] (const std::vector<float>& values)
    {
        std::vector<uint32_t> b (values.size());
        std::memcpy (b.data(), values.data(), values.size() * sizeof (float));
        return b;
    };
    const int chunks[] = { 16, 7, 1, 300, 16, 0, 33 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OrluneMseg stepped, advanced, rendered;
        for (auto* m : { &stepped, &advanced, &rendered })
        {
            configure (*m, c.points, c.playMode);
            m->setLoopEnabled (c.loop);
            m->setRate (c.rate);
            m->setReleaseFactor (0.97f);
            m->syncToHost (128.0, 3.25, c.hostPlaying);
            m->noteOn();
        }

        for (int round = 0; round < 40; ++round)
        {
            if (round == 30)
                for (auto* m : { &stepped, &advanced, &rendered })
                    m->noteOff();
            const int n = chunks[(size_t)round % std::size (chunks)];
            std::vector<float> outputs ((size_t)n), renderedOutputs ((size_t)n);
            for (auto& out : outputs)
                out = stepped.getNextSample();
            advanced.advance (n);
            rendered.render (renderedOutputs.data(), n);
            ASSERT_EQ (bits (renderedOutputs), bits (outputs)) << "round " << round;
            for (const auto* m : { &advanced, &rendered })
            {
                ASSERT_EQ (m->getLastOutput(), stepped.getLastOutput()) << "round " << round;
                ASSERT_EQ (m->getState(), stepped.getState()) << "round " << round;
                ASSERT_EQ (m->getPosition(), stepped.getPosition()) << "round " << round;
            }
            const float next = stepped.getNextSample();
            ASSERT_EQ (advanced.getNextSample(), next) << "round " << round;
            ASSERT_EQ (rendered.getNextSample(), next) << "round " << round;
        }
        if (c.playMode == OrluneMseg::Envelope)
        {
            EXPECT_EQ (advanced.getState(), OrluneMseg::Idle);
        }
    }
}
