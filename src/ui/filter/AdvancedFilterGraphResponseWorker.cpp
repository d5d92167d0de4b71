/*
 * Turns filter settings into three response curves and two marker frequencies away from the
 * message thread. submit queues a request and wakes run, which skips to the newest one, has
 * measure fill a result and queues it for readNewestResult. In both rings the producer alone moves
 * the write index and the consumer alone the read index; a slot's content is copied before the
 * index that hands it over is released.
 */
#include "ui/filter/AdvancedFilterGraphResponseWorker.h"

#include <cmath>

namespace
{
// Equal indices mean empty, so one of the four slots stays unused and a ring holds three entries.
int nextSlot (int index) noexcept
{
    return (index + 1) % 4;
}

bool isBandMode (const AdvancedFilterGraph::ResponseRequest& r) noexcept
{
    return (r.typeA == 0 || r.typeA == 1) && r.typeB == 2;
}
} // namespace

AdvancedFilterGraph::ResponseWorker::ResponseWorker (bool startNow)
    : juce::Thread ("ORLUNE Filter Core Response")
{
    if (startNow)
        start();
}

AdvancedFilterGraph::ResponseWorker::~ResponseWorker()
{
    // The flag must be set before the wake-up: run waits without a timeout, and if woken first it
    // could find no exit request and sleep again.
    signalThreadShouldExit();
    wake.signal();
    stopThread (1500);
}

void AdvancedFilterGraph::ResponseWorker::start()
{
    startThread (juce::Thread::Priority::low);
}

bool AdvancedFilterGraph::ResponseWorker::submit (const ResponseRequest& request)
{
    const int write = requestWrite.value.load (std::memory_order_relaxed);
    if (nextSlot (write) == requestRead.value.load (std::memory_order_acquire))
        return false;
    requests[(size_t)write] = request;
    requestWrite.value.store (nextSlot (write), std::memory_order_release);
    wake.signal();
    return true;
}

bool AdvancedFilterGraph::ResponseWorker::readNewestResult (ResponseResult& newest)
{
    bool any = false;
    int read = resultRead.value.load (std::memory_order_relaxed);
    while (read != resultWrite.value.load (std::memory_order_acquire))
    {
        newest = results[(size_t)read];
        read = nextSlot (read);
        // Moved on only after the copy, since this hands the slot back to the worker for
        // overwriting.
        resultRead.value.store (read, std::memory_order_release);
        any = true;
    }
    return any;
}

void AdvancedFilterGraph::ResponseWorker::discardResults()
{
    int write;
    while ((write = resultWrite.value.load (std::memory_order_acquire)) != resultRead.value.load (std::memory_order_relaxed))
        resultRead.value.store (write, std::memory_order_release);
}

int AdvancedFilterGraph::ResponseWorker::preRollLengthFor (double sampleRate) noexcept
{
    return DualFilterResponse::preRollLengthFor (sampleRate);
}

float AdvancedFilterGraph::ResponseWorker::topFrequencyFor (double sampleRate) noexcept
{
    return juce::jmax (20.1f, juce::jmin (20000.0f, (float)(0.5 * juce::jmax (sampleRate, 8000.0) * 0.995)));
}

float AdvancedFilterGraph::ResponseWorker::pointFrequency (int index, float topHz) noexcept
{
    return 20.0f * std::pow (topHz / 20.0f, (float)index / 255.0f);
}

std::array<float, 2> AdvancedFilterGraph::ResponseWorker::markersFor (const ResponseRequest& r) noexcept
{
    const float a = juce::jlimit (20.0f, 20000.0f, r.cutoffA);
    float markerA = a, markerB = juce::jlimit (20.0f, 20000.0f, r.cutoffB);
    if (r.linked)
    {
        // With A at 1000 Hz and B's setting at 200 Hz, p is 1/3. Band mode moves the markers 20
        // semitones either way, to about 3175 and 315 Hz; otherwise A stays put and B lands 16
        // semitones lower, near 397 Hz.
        const float p = std::log10 (juce::jmax (r.cutoffB, 20.0f) / 20.0f) / 3.0f;
        if (isBandMode (r))
        {
            const float spread = 60.0f * p;
            markerA = a * std::exp2 (spread / 12.0f);
            markerB = a * std::exp2 (-spread / 12.0f);
        }
        else
            markerB = a * std::exp2 ((96.0f * p - 48.0f) / 12.0f);
    }
    return {juce::jlimit (20.0f, 20000.0f, markerA), juce::jlimit (20.0f, 20000.0f, markerB)};
}

void AdvancedFilterGraph::ResponseWorker::computePath (const ResponseRequest& r, int routing, float balance,
                                                       std::array<float, ResponseResult::numPoints>& out, float topHz)
{
    response.measure (r, routing, balance);
    for (int i = 0; i < ResponseResult::numPoints; ++i)
    {
        const float m = response.magnitudeAt (pointFrequency (i, topHz));
        // The floor avoids the logarithm of zero; silence becomes -180 dB and is then clamped to
        // -60.
        out[(size_t)i] = juce::jlimit (-60.0f, 24.0f, 20.0f * std::log10 (juce::jmax (m, 1.0e-9f)));
    }
}

bool AdvancedFilterGraph::ResponseWorker::measure (const ResponseRequest& request, ResponseResult& result)
{
    const double sampleRate = juce::jmax (request.sampleRate, 8000.0);
    response.prepare (sampleRate);

    const float top = topFrequencyFor (sampleRate);
    const std::pair<int, float> paths[3] = {{request.routing, 0.0f}, {1, 1.0f}, {request.routing, request.balance}};
    for (size_t c = 0; c < 3; ++c)
    {
        // Checked before each path, so a shutdown waits for at most the path in progress.
        if (threadShouldExit())
            return false;
        computePath (request, paths[c].first, paths[c].second, result.curves[c], top);
    }
    result.markerHz = markersFor (request);
    result.topHz = top;
    result.generation = request.generation;
    return true;
}

void AdvancedFilterGraph::ResponseWorker::run()
{
    ResponseResult result;
    while (!threadShouldExit())
    {
        int read = requestRead.value.load (std::memory_order_relaxed);
        if (read == requestWrite.value.load (std::memory_order_acquire))
        {
            // A submit that lands between the test above and this wait isn't lost: the event stays
            // signalled and the wait returns at once.
            wake.wait (-1);
            continue;
        }

        ResponseRequest request;
        // Later requests overwrite earlier ones, so a burst of edits costs a single measurement.
        while (read != requestWrite.value.load (std::memory_order_acquire))
        {
            request = requests[(size_t)read];
            read = nextSlot (read);
            requestRead.value.store (read, std::memory_order_release);
        }

        if (!measure (request, result))
            return;
        const int write = resultWrite.value.load (std::memory_order_relaxed);
        if (nextSlot (write) != resultRead.value.load (std::memory_order_acquire))
        {
            results[(size_t)write] = result;
            resultWrite.value.store (nextSlot (write), std::memory_order_release);
        }
    }
}
