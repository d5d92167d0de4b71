#include "processor/GlobalModulation.h"
#include "processor/LfoTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
float valueAt (float phase)
{
    return std::sin (phase * 6.2831853f) * 0.5f + phase;
}

int binOf (float phase)
{
    return std::clamp ((int)std::floor (phase * LfoTrace::kBins), 0, LfoTrace::kBins - 1);
}
} // namespace

// An LFO at 0.01 Hz (48 kHz, blocks of 512) stays many blocks in one bin: every bin it passes
// is written when the phase enters it, and the bin of each block's last sample holds that
// sample; the generation stays, so the drawing keeps every bin.
TEST (LfoTrace, SlowLfoWritesEachBinAndTheLastSampleOfEachBlock)
{
    LfoTrace trace;
    const double step = 0.01 / 48000.0;
    double phase = 0.0;
    trace.beginBlock (0, true, false);
    const int generation = trace.getGeneration();
    for (int block = 0; block < 400; ++block)
    {
        trace.beginBlock (0, true, false);
        for (int i = 0; i < 512; ++i)
        {
            const auto before = (float)phase;
            phase += step;
            trace.record (before, (float)phase, valueAt ((float)phase), false, i == 511);
        }

        LfoTrace::Bin last;
        ASSERT_TRUE (trace.readBin (binOf ((float)phase), last));
        ASSERT_EQ (last.phase, (float)phase) << block;
        ASSERT_EQ (last.value, valueAt ((float)phase));
        ASSERT_EQ (trace.getLastPhase(), (float)phase);
    }
    EXPECT_EQ (trace.getGeneration(), generation);

    const int reached = binOf ((float)phase);
    ASSERT_GE (reached, 10);
    for (int b = 0; b < LfoTrace::kBins; ++b)
    {
        LfoTrace::Bin bin;
        ASSERT_TRUE (trace.readBin (b, bin));
        if (b <= reached)
        {
            EXPECT_EQ (bin.generation, generation) << b;
            EXPECT_EQ (binOf (bin.phase), b);
            EXPECT_EQ (bin.value, valueAt (bin.phase));
        }
        else
        {
            EXPECT_EQ (bin.generation, 0) << b; // never written
        }
    }
}

// Phases on the edges of the bins, at 1, wrapping back into the bin written last and held at 1
// in envelope mode: each bin holds the last sample that entered it (or ended a block) and the
// generation moves once per wrap, as a plain per-sample model of the rule says.
TEST (LfoTrace, BinEdgesWrapsAndHeldPhasesFollowTheRule)
{
    const float edge = 1.0f / (float)LfoTrace::kBins;
    struct Case
    {
        const char* name;
        bool envelopeMode;
        std::vector<float> phases;
    };
    const Case cases[] = {
        {"edges", false, {0.0f, edge * 0.5f, edge, edge * 1.5f, edge * 2.0f, edge * 2.0f, 1.0f - edge, 1.0f, 0.0f}},
        {"a wrap inside the bin", false, {edge * 3.2f, edge * 3.6f, edge * 3.1f, edge * 3.4f, edge * 3.9f, edge * 4.0f}},
        {"held at 1", true, {1.0f - edge * 0.5f, 1.0f, 1.0f, 1.0f, 1.0f}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LfoTrace trace;
        trace.beginBlock (0, true, c.envelopeMode);
        int generation = trace.getGeneration();
        std::array<LfoTrace::Bin, LfoTrace::kBins> expected{};
        int lastBin = -1;
        float before = 0.0f;
        const int blockLength = 4;
        for (size_t i = 0; i < c.phases.size(); ++i)
        {
            if (i % blockLength == 0)
            {
                trace.beginBlock (0, true, c.envelopeMode);
                lastBin = -1;
            }
            const bool last = i % blockLength == blockLength - 1;
            const float phase = c.phases[i];
            const float value = valueAt (phase) + (float)i; // tells the samples apart
            trace.record (before, phase, value, c.envelopeMode, last);

            if (!c.envelopeMode && phase < before)
                ++generation;
            const int b = binOf (phase);
            if (b != lastBin || last)
                expected[(size_t)b] = {generation, phase, value};
            lastBin = b;
            before = phase;
        }
        EXPECT_EQ (trace.getGeneration(), generation);
        for (int b = 0; b < LfoTrace::kBins; ++b)
        {
            LfoTrace::Bin bin;
            ASSERT_TRUE (trace.readBin (b, bin));
            EXPECT_EQ (bin.generation, expected[(size_t)b].generation) << "bin " << b;
            EXPECT_EQ (bin.phase, expected[(size_t)b].phase) << "bin " << b;
            EXPECT_EQ (bin.value, expected[(size_t)b].value) << "bin " << b;
        }
    }
}

// A reader on another thread takes the LFO bins and the filter display record while the
// audio thread rewrites them: every copy it accepts is one whole write (the fields of a bin
// agree with each other, as do those of a filter record).
TEST (LfoTrace, ReaderNeverAcceptsATornRecord)
{
    LfoTrace trace;
    GlobalModulation modulation;
    modulation.prepare (48000.0);
    std::atomic<bool> done{false};

    std::thread audio (
        [&]
        {
            ProcessorParams params;
            float phase = 0.0f;
            for (int block = 0; block < 3000; ++block)
            {
                trace.beginBlock (block / 500, false, false);
                for (int i = 0; i < 64; ++i)
                {
                    const float before = phase;
                    phase = std::fmod (phase + 0.013f, 1.0f);
                    trace.record (before, phase, valueAt (phase), false, i == 63);
                }
                const float x = (float)(block % 100) / 100.0f;
                params.filters[0].cutoff = params.filters[1].cutoff = 100.0f + 1000.0f * x;
                params.filters[0].drive = params.filters[1].drive = params.filterBalance = x;
                modulation.updateDisplay (nullptr, params);
            }
            done = true;
        });

    int bins = 0, records = 0, torn = 0;
    const auto readEverything = [&]
    {
        for (int b = 0; b < LfoTrace::kBins; ++b)
        {
            LfoTrace::Bin bin;
            if (trace.readBin (b, bin) && bin.generation != 0)
            {
                ++bins;
                torn += bin.value != valueAt (bin.phase) || binOf (bin.phase) != b;
            }
        }
        GlobalModulation::FilterDisplay display;
        if (modulation.readFilterDisplay (display))
        {
            ++records;
            torn += display.cutoff1 != display.cutoff2 || display.drive1 != display.drive2 ||
                    display.drive1 != display.balance;
        }
    };
    while (!done)
        readEverything();
    audio.join();
    // A writer that finished before the reader's first pass still left its last records.
    readEverything();
    EXPECT_EQ (torn, 0);
    EXPECT_GT (bins, 0);
    EXPECT_GT (records, 0);
}

// A run of samples recorded at once leaves every bin, the generation and the last phase and
// value as recording its samples one by one: a slow phase that stays in its bins, a fast one
// that wraps, phases outside 0..1 and one held at 1 in envelope mode, in runs of several
// lengths, each block's last run ending on its last sample.
TEST (LfoTrace, ARunRecordsAsItsSamples)
{
    struct Case
    {
        const char* name;
        double step;
        bool envelopeMode;
        double start, wrapAt, wrapBy; // the phase starts at `start` and drops by wrapBy at wrapAt
    };
    const Case cases[] = {{"slow", 0.3 / 48000.0, false, 0.0, 1.0, 1.0},
                          {"fast", 0.011, false, 0.0, 1.0, 1.0},
                          {"beyond the range", 0.037, false, -0.2, 1.3, 1.5},
                          {"held at 1", 0.004, true, 0.0, 2.0, 0.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LfoTrace bySample, byRun;
        double phase = c.start;
        for (int block = 0; block < 12; ++block)
        {
            bySample.beginBlock (0, true, c.envelopeMode);
            byRun.beginBlock (0, true, c.envelopeMode);
            std::vector<float> phases, values;
            const auto before = (float)phase;
            for (int i = 0; i < 160; ++i)
            {
                phase += c.step;
                if (phase >= c.wrapAt)
                    phase -= c.wrapBy;
                if (c.envelopeMode)
                    phase = std::min (phase, 1.0);
                phases.push_back ((float)phase);
                values.push_back (valueAt ((float)phase) + (float)block);
            }
            float previous = before;
            for (size_t i = 0; i < phases.size(); ++i)
            {
                bySample.record (previous, phases[i], values[i], c.envelopeMode, i + 1 == phases.size());
                previous = phases[i];
            }
            int start = 0;
            previous = before;
            for (const int count : {1, 64, 7, 33, 55})
            {
                byRun.recordRun (phases.data() + start, values.data() + start, count, previous, c.envelopeMode,
                                 start + count == (int)phases.size());
                start += count;
                previous = phases[(size_t)start - 1];
            }
            ASSERT_EQ (start, (int)phases.size());

            ASSERT_EQ (byRun.getGeneration(), bySample.getGeneration()) << block;
            ASSERT_EQ (byRun.getLastPhase(), bySample.getLastPhase()) << block;
            ASSERT_EQ (byRun.getLastValue(), bySample.getLastValue()) << block;
            for (int b = 0; b < LfoTrace::kBins; ++b)
            {
                LfoTrace::Bin x, y;
                ASSERT_TRUE (bySample.readBin (b, x));
                ASSERT_TRUE (byRun.readBin (b, y));
                ASSERT_EQ (y.generation, x.generation) << block << " " << b;
                ASSERT_EQ (y.phase, x.phase) << block << " " << b;
                ASSERT_EQ (y.value, x.value) << block << " " << b;
            }
        }
    }
}
