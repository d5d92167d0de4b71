/*
 * Checks the worker that measures filter response curves in decibels: its request queue, its
 * pre-roll and frequency limits, the cutoff markers of linked filters, and the curves themselves.
 * Only the queue test starts the worker's thread and polls for results; the others call its static
 * functions, or measure() directly on the test thread. The last test sets the same filter up in a
 * real processor and compares the two curves point by point.
 */
#include "processor/PluginProcessor.h"
#include "ui/filter/AdvancedFilterGraphResponseWorker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using Worker = AdvancedFilterGraph::ResponseWorker;
using Request = AdvancedFilterGraph::ResponseRequest;
using Result = AdvancedFilterGraph::ResponseResult;

// Waits, with a generous limit, for the worker's newest result.
bool filterWorkerResultArrives (Worker& worker, Result& result)
{
    // One minute, in milliseconds. It is spent in full only when no result comes, so a slow
    // machine does not fail the test.
    const auto end = juce::Time::getMillisecondCounterHiRes() + 60000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        if (worker.readNewestResult (result))
            return true;
        // Gives up the processor between polls so that the worker's thread can run.
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    // Callers assert on this, so a timeout ends the test before it reads a result that never
    // arrived.
    return false;
}
} // namespace

TEST (FilterResponseWorker, MeasuresOnlyTheNewestOfTheQueuedRequests)
{
    // Not started yet, so the requests stay queued and the test does not race the worker.
    Worker worker (false);
    EXPECT_EQ (worker.getThreadName(), "ORLUNE Filter Core Response");
    for (std::uint64_t generation = 1; generation <= 3; ++generation)
    {
        Request request;
        request.generation = generation;
        // A different cutoff per request, so the marker shows which one was measured: 500 x 3 =
        // 1500 Hz for the third.
        request.cutoffA = 500.0f * (float)generation;
        EXPECT_TRUE (worker.submit (request));
    }
    Request fourth;
    fourth.generation = 4;
    // The ring holds three. A refused request is not kept, so the same one has to be submitted
    // again below.
    EXPECT_FALSE (worker.submit (fourth)) << "three are pending";

    worker.start();
    Result result;
    ASSERT_TRUE (filterWorkerResultArrives (worker, result));
    EXPECT_EQ (result.generation, 3u);
    EXPECT_FLOAT_EQ (result.markerHz[0], 1500.0f);

    // Nothing else was measured; the ring takes requests again.
    EXPECT_TRUE (worker.submit (fourth));
    ASSERT_TRUE (filterWorkerResultArrives (worker, result));
    EXPECT_EQ (result.generation, 4u);
    // Reading takes the result: a second read finds nothing until another request has been
    // measured.
    EXPECT_FALSE (worker.readNewestResult (result));
}

TEST (FilterResponseWorker, PreRollAndTopFollowTheSampleRate)
{
    EXPECT_EQ (Worker::preRollLengthFor (8000.0), 512);
    EXPECT_EQ (Worker::preRollLengthFor (4000.0), 512) << "counts as 8 kHz";
    // 2400 samples are 50 ms at 48 kHz. The same time would be 400 samples at 8 kHz and 9600 at
    // 192 kHz, where the limits of 512 and 4096 take over.
    EXPECT_EQ (Worker::preRollLengthFor (48000.0), 2400);
    EXPECT_EQ (Worker::preRollLengthFor (192000.0), 4096);
    // 0.4975 of the sample rate, just under Nyquist. At 44.1 kHz that would be about 21.9 kHz, so
    // the 20 kHz cap applies.
    EXPECT_FLOAT_EQ (Worker::topFrequencyFor (32000.0), 15920.0f);
    EXPECT_FLOAT_EQ (Worker::topFrequencyFor (44100.0), 20000.0f);
    EXPECT_FLOAT_EQ (Worker::topFrequencyFor (192000.0), 20000.0f);
    EXPECT_FLOAT_EQ (Worker::pointFrequency (0, 20000.0f), 20.0f);
    // The last of the 256 points lands on the top frequency.
    EXPECT_NEAR (Worker::pointFrequency (255, 20000.0f), 20000.0f, 0.05f);
}

// Unlinked, each marker is its own cutoff. Linked, filter B's cutoff acts as a control over A's.
// With types 0 or 1 against 2 it spreads the markers apart by up to five octaves each way; in the
// other pairs here it shifts B's marker and leaves A's in place.
TEST (FilterResponseWorker, MarkersFollowTheLinkRules)
{
    struct Case
    {
        const char* name;
        int typeA, typeB;
        bool linked;
        float cutoffB, markerA, markerB;
    };
    // Full spread puts A at 1000 x 32 Hz, clamped to 20 kHz, and B at 1000 / 32 = 31.25 Hz. For
    // the offset, 632.456 Hz is the geometric middle of 20 Hz and 20 kHz and means no shift, while
    // 20 Hz means four octaves down: 1000 / 16 = 62.5 Hz.
    for (const auto& c : {Case{"not linked", 0, 2, false, 300.0f, 1000.0f, 300.0f},
                          Case{"band, no spread", 0, 2, true, 20.0f, 1000.0f, 1000.0f},
                          Case{"band, full spread", 1, 2, true, 20000.0f, 20000.0f, 1000.0f / 32.0f},
                          Case{"offset 0", 0, 1, true, 632.456f, 1000.0f, 1000.0f},
                          Case{"offset -48 st", 3, 2, true, 20.0f, 1000.0f, 62.5f}})
    {
        SCOPED_TRACE (c.name);
        Request request;
        request.typeA = c.typeA;
        request.typeB = c.typeB;
        request.linked = c.linked;
        request.cutoffA = 1000.0f;
        request.cutoffB = c.cutoffB;
        const auto markers = Worker::markersFor (request);
        // The tolerance is relative, as the markers span several octaves.
        EXPECT_NEAR (markers[0], c.markerA, c.markerA * 1.0e-4f);
        EXPECT_NEAR (markers[1], c.markerB, c.markerB * 1.0e-4f);
    }
    Request low;
    low.linked = true;
    low.typeB = 2;
    low.cutoffA = 100.0f;
    low.cutoffB = 20000.0f;
    // Five octaves below 100 Hz is 3.125 Hz, so this checks the lower clamp, where the full spread
    // case above checks the upper one.
    EXPECT_EQ (Worker::markersFor (low)[1], 20.0f) << "100 / 32 clamps to 20 Hz";
}

TEST (FilterResponseWorker, EveryTypeGivesFiniteCurvesInRange)
{
    // Never started: measure() runs on this thread. One worker serves all rates and types, so
    // nothing left from one measurement may spoil the next.
    Worker worker (false);
    Result result;
    for (const double rate : {44100.0, 48000.0, 192000.0})
        for (int type = 0; type < 13; ++type)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, type " + juce::String (type));
            Request request;
            request.sampleRate = rate;
            request.typeA = type;
            // Runs through the types in the opposite order, so each type is measured as filter B
            // as well as filter A.
            request.typeB = 12 - type;
            request.cutoffA = 1200.0f;
            request.cutoffB = 3000.0f;
            request.resonanceA = request.resonanceB = 0.7f;
            request.driveA = 0.4f;
            request.characterA = 5; // clamped to 3
            ASSERT_TRUE (worker.measure (request, result));
            EXPECT_FLOAT_EQ (result.topHz, 20000.0f);
            for (const auto& curve : result.curves)
                for (float db : curve)
                {
                    ASSERT_TRUE (std::isfinite (db));
                    // Both limits are inclusive because the curves are clamped to this range: a
                    // deep stopband sits exactly at -60 dB.
                    ASSERT_GE (db, -60.0f);
                    ASSERT_LE (db, 24.0f);
                }
        }

    // A low-pass at 1 kHz passes the bass and cuts the treble; alone, B is its own curve.
    Request lowPass;
    lowPass.sampleRate = 48000.0;
    lowPass.typeA = 0;
    lowPass.cutoffA = 1000.0f;
    lowPass.typeB = 2; // HP12
    lowPass.cutoffB = 5000.0f;
    ASSERT_TRUE (worker.measure (lowPass, result));
    // Point 0 is 20 Hz, well below both cutoffs. The 3 dB of tolerance leaves room for the
    // ladder's passband gain, which lies above 0 dB there.
    EXPECT_NEAR (result.curves[0][0], 0.0f, 3.0f);
    EXPECT_LT (result.curves[0][240], -30.0f);
    EXPECT_LT (result.curves[1][0], -30.0f);
    // Near the top of the range, well above the high-pass's cutoff at 5 kHz.
    EXPECT_NEAR (result.curves[1][250], 0.0f, 3.0f);
}

// The dual filter page's curve of filter A and the synth page's curve of it agree within
// 0.5 dB for every type over the cutoffs, with and without resonance: both are the filter as
// the voice plays it. The synth page drew each type's closed-form model, which put the ladder
// at 20 kHz 3.5 dB under what it plays in its passband (the page showed A and B at +3 dB and
// both together at +5 dB, which the filter does play) and missed most other types as widely.
TEST (FilterResponseWorker, ThePagesCurveAndTheSynthPagesCurveAgree)
{
    MirewhelpAudioProcessor processor;
    // The rate must equal the request's sampleRate below, or the two curves would describe
    // different filters.
    processor.prepareToPlay (48000.0, 256);
    // Writes a plain value through the parameter's 0 to 1 range and returns what the parameter
    // then holds. The request is filled from that, so any rounding in the conversion reaches both
    // curves alike.
    const auto set = [&processor] (const char* id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        return processor.getValueTreeState().getRawParameterValue (id)->load();
    };
    Worker worker (false);
    for (int type = 0; type < 13; ++type)
        for (const float cutoff : {200.0f, 1000.0f, 5000.0f, 20000.0f})
            for (const float resonance : {0.0f, 0.6f})
            {
                SCOPED_TRACE ("type " + std::to_string (type) + ", " + std::to_string (cutoff) + " Hz, resonance "
                              + std::to_string (resonance));
                Request request;
                request.sampleRate = 48000.0;
                // Both filters get the same settings, but only curve 0 is compared.
                request.typeA = request.typeB = (int)set ("FILTER1_TYPE", (float)type);
                request.cutoffA = request.cutoffB = set ("FILTER1_CUTOFF", cutoff);
                request.resonanceA = request.resonanceB = set ("FILTER1_RESONANCE", resonance);
                request.driveA = request.driveB = set ("FILTER1_DRIVE", 0.0f);
                request.characterA = request.characterB = (int)set ("FILTER1_CHARACTER", 0.0f);
                Result result;
                ASSERT_TRUE (worker.measure (request, result));

                float worst = 0.0f, worstHz = 0.0f;
                for (int i = 0; i < Result::numPoints; ++i)
                {
                    const auto hz = Worker::pointFrequency (i, result.topHz);
                    // The floor of 1e-9 keeps a zero magnitude out of the logarithm. It gives -180
                    // dB, which the clamp then raises to -60. The worker's curves have the same
                    // limits, so differences below -60 dB do not count.
                    const auto drawn = juce::jlimit (
                        -60.0f, 24.0f, (float)(20.0 * std::log10 (juce::jmax (1.0e-9, processor.getFilterMagnitudeResponse (0, hz, 0.0f)))));
                    // Keeps only the largest difference and its frequency, so a bad curve gives
                    // one failure that says where, not one for each point.
                    if (std::abs (drawn - result.curves[0][(size_t)i]) > worst)
                    {
                        worst = std::abs (drawn - result.curves[0][(size_t)i]);
                        worstHz = hz;
                    }
                }
                EXPECT_LE (worst, 0.5f) << "at " << worstHz << " Hz";
            }
    processor.releaseResources();
}
