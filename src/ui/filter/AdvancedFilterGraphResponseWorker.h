#pragma once

#include "dsp/voice/filters/DualFilterResponse.h"
#include "ui/filter/AdvancedFilterGraph.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// Measures the dual filter's response on its own thread, "ORLUNE Filter Core Response"
// (DualFilterResponse: an impulse through a DualFilter set up like the voice's, through an
// 8192-point FFT), sampled at 256 log-spaced points from 20 Hz to `topHz`. Three paths per
// request: A alone, B alone, both together.
//
// The message thread talks to it only through a four-slot request ring and a four-slot result
// ring (one producer, one consumer each) and a wake-up event. Only the newest queued request
// is measured; a result that finds the ring full is dropped. Once prepared for a rate it
// allocates nothing per request.
class AdvancedFilterGraph::ResponseWorker : private juce::Thread
{
public:
    static constexpr int fftSize = DualFilterResponse::fftSize;

    // Starts the thread at low priority unless `start` is false (tests hold it back to queue
    // requests first, then call start()).
    explicit ResponseWorker (bool start = true);
    // Asks the thread to stop and waits up to 1.5 s for it.
    ~ResponseWorker() override;

    void start();
    using juce::Thread::getThreadName;

    // Message thread. False, storing nothing, when three requests are already pending.
    bool submit (const ResponseRequest& request);
    // Message thread: the newest pending result into `newest`, dropping older ones; false when
    // none is pending.
    bool readNewestResult (ResponseResult& newest);
    // Message thread: drops every pending result unread.
    void discardResults();

    // One measurement on the calling thread (the worker's own loop uses it). False when the
    // thread was asked to exit between paths; `result` is then incomplete.
    bool measure (const ResponseRequest& request, ResponseResult& result);

    // The pre-roll of silence before the impulse: sr x 0.05 samples, 512..4096 (sr at least
    // 8000).
    static int preRollLengthFor (double sampleRate) noexcept;
    // The highest measured frequency: 0.4975 x sr, at most 20000, at least 20.1.
    static float topFrequencyFor (double sampleRate) noexcept;
    // Point i's frequency for a top frequency.
    static float pointFrequency (int index, float topHz) noexcept;
    // The effective cutoffs of A and B after the link rules, each 20..20000 Hz.
    static std::array<float, 2> markersFor (const ResponseRequest& request) noexcept;

private:
    void run() override;
    void computePath (const ResponseRequest& request, int routing, float balance,
                      std::array<float, ResponseResult::numPoints>& out, float topHz);

    struct alignas (64) Index
    {
        std::atomic<int> value{0};
    };

    std::array<ResponseRequest, 4> requests{};
    Index requestWrite, requestRead;
    std::array<ResponseResult, 4> results{};
    Index resultWrite, resultRead;
    juce::WaitableEvent wake; // resets itself when a wait returns

    DualFilterResponse response;
};
