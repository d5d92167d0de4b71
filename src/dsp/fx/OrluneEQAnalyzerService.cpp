/*
 * Collects matching input and output samples from up to kLanes equaliser instances and turns them
 * into band spectra on a low-priority thread. The audio thread pushes sample pairs into a lane's
 * ring; the analyzer thread takes them out one hop at a time, slides four windows, transforms them
 * and publishes a frame for readers to poll. Filter responses skip that thread and go straight
 * from the caller to their publisher. Each lane is bound to an owner and an instance key, and
 * every change of binding or state raises its generation. Samples carry keys and generation, so
 * those from before a change never mix with later ones.
 */
#include "dsp/fx/OrluneEQAnalyzerService.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::DSP
{
namespace
{
using Analysis::SpectrumBandAnalysis;

// analyseHops relies on a window being exactly two hops long: it moves the second half to the
// front and fills the rest with the new hop.
constexpr int kHop = SpectrumBandAnalysis::kHopSize;
constexpr int kWindow = SpectrumBandAnalysis::kFftSize;
// A lane with a backlog gives way to the next lane after this many hops; the rest stays in its
// ring for the next pass.
constexpr int kMaxHopsPerPass = 3;
constexpr int kStarvedWaitMs = 3;

// One sample pair as the audio thread tags it.
struct TaggedSample
{
    float inLeft, inRight, outLeft, outRight;
    // The analyzer compares the keys and the generation with those its windows were started for,
    // and discards a hop that does not match.
    uint64_t ownerKey, instanceKey, generation, sequence;
};

// A counter of a lane, 0 for a lane outside 0..7 (no state).
template <typename State>
uint64_t counterOf (const State* state, std::atomic<uint64_t> State::* counter) noexcept
{
    return state != nullptr ? (state->*counter).load() : 0;
}
} // namespace

// The alignment starts each lane on its own 64-byte boundary, so threads busy with different lanes
// do not write to the same cache line.
struct alignas (64) OrluneEQAnalyzerService::Lane
{
    // Sample ring: the audio thread writes at writePosition, the analyzer reads at readPosition.
    // Entries are left uninitialised; each is written before its position is published.
    std::array<TaggedSample, kRingSize> ring;
    // Both positions only count upwards: their difference is the number of unread samples, and the
    // remainder by kRingSize gives the slot.
    std::atomic<uint64_t> writePosition{0};
    std::atomic<uint64_t> readPosition{0};

    std::atomic<uint64_t> droppedSamples{0}; // written by the pushing thread only
    std::atomic<uint64_t> staleHops{0};
    std::atomic<uint64_t> droppedResponses{0};
    std::atomic<uint64_t> totalPushes{0};    // written by the pushing thread only
    // Also counts samples that are then dropped because the ring is full, so a drop shows as a gap
    // in the sequence.
    std::atomic<uint64_t> sampleSequence{0}; // written by the pushing thread only

    // Binding: written by the message thread, read by the audio and analyzer threads.
    std::atomic<uint64_t> ownerKey{0};
    std::atomic<uint64_t> instanceKey{0};
    // Never 0. The analysis side starts at 0, so the first pass over a lane always finds a
    // mismatch and resets it.
    std::atomic<uint64_t> generation{1};
    std::atomic<bool> enabled{false};
    std::atomic<int> visibleCount{0};
    std::atomic<bool> rackBypassed{false};
    // The stored result of mayBeActive, so the audio thread tests one flag for each sample instead
    // of five values.
    std::atomic<bool> active{false};

    // Analysis (analyzer thread only): the four sliding windows and whose samples they hold.
    std::array<SpectrumBandAnalysis::Window, 4> windows{};
    int validSamples = 0;
    uint64_t analysisOwner = 0, analysisInstance = 0, analysisGeneration = 0;
    uint64_t lastSequence = 0;
    uint64_t frameCounter = 0;

    // Both start with empty records: lane -1, 44100 Hz, not valid.
    TriplePublisher<OrluneEQSpectrumFrame> spectrum;
    TriplePublisher<OrluneEQResponseSnapshot> responses;

    bool keysMatch (uint64_t owner, uint64_t instance) const noexcept
    {
        return ownerKey.load (std::memory_order_acquire) == owner &&
               instanceKey.load (std::memory_order_acquire) == instance;
    }

    bool mayBeActive() const noexcept
    {
        return ownerKey.load() != 0 && instanceKey.load() != 0 && enabled.load() && visibleCount.load() > 0 &&
               !rackBypassed.load();
    }

    // A wrap to 0 becomes 1, because 0 stands for an analysis that has not started.
    void advanceGeneration() noexcept
    {
        const uint64_t next = generation.load() + 1;
        generation.store (next == 0 ? 1 : next);
    }
};

OrluneEQAnalyzerService::OrluneEQAnalyzerService()
    : juce::Thread ("ORLUNE EQ Analyzer")
    , lanes (new Lane[kLanes])
{
    // The thread reads the band map, so it has to exist before the thread starts.
    bands = SpectrumBandAnalysis::makeBandMap (analysisSampleRate, 0);
    startThread (juce::Thread::Priority::low);
}

OrluneEQAnalyzerService::~OrluneEQAnalyzerService()
{
    for (int l = 0; l < kLanes; ++l)
    {
        lanes[(size_t)l].enabled.store (false);
        lanes[(size_t)l].active.store (false);
    }
    // The exit flag is set before the wake, so the woken thread finds it and leaves its loop.
    signalThreadShouldExit();
    wake();
    // Woken, the thread leaves within one short wait; it is waited for, never killed: a
    // killed thread can leave its locks held and end the process.
    waitForThreadToExit (-1);
}

// The thread can sleep in one of two places: on idleSignal when no lane is active, or in a short
// timed wait when samples are lacking. Both are ended here.
void OrluneEQAnalyzerService::wake()
{
    idleSignal.raise();
    notify();
}

template <typename Change>
void OrluneEQAnalyzerService::changeBinding (Lane& lane, Change&& change)
{
    // The order matters. Clearing active stops new pushes, and raising the generation makes a push
    // already under way fail its second check. Only then do the values change, and active is
    // worked out again from the result.
    lane.active.store (false);
    lane.advanceGeneration();
    change();
    lane.active.store (lane.mayBeActive());
    wake();
}

OrluneEQAnalyzerService::Lane* OrluneEQAnalyzerService::laneAt (int lane) const noexcept
{
    return lane >= 0 && lane < kLanes ? &lanes[(size_t)lane] : nullptr;
}

// Returns the lane only to a caller whose non-zero keys are the ones bound now, so a call from a
// previous owner changes nothing.
OrluneEQAnalyzerService::Lane* OrluneEQAnalyzerService::boundLane (int lane, uint64_t ownerKey,
                                                                   uint64_t instanceKey) noexcept
{
    auto* state = laneAt (lane);
    return state != nullptr && ownerKey != 0 && instanceKey != 0 && state->keysMatch (ownerKey, instanceKey) ? state
                                                                                                                : nullptr;
}

bool OrluneEQAnalyzerService::bindIdentity (int lane, uint64_t ownerKey, uint64_t instanceKey)
{
    auto* laneState = laneAt (lane);
    if (laneState == nullptr || ownerKey == 0 || instanceKey == 0)
        return false;
    auto& state = *laneState;
    // Binding the same keys again keeps the enabled, visible and bypass states and the running
    // analysis.
    if (state.keysMatch (ownerKey, instanceKey))
        return true;

    changeBinding (state,
                   [&]
                   {
                       // A new binding starts disabled and with no view, so the lane stays
                       // inactive until setAnalyzerEnabled and setVisibleCount have both been
                       // called for it.
                       state.enabled.store (false);
                       state.visibleCount.store (0);
                       state.rackBypassed.store (false);
                       state.ownerKey.store (ownerKey);
                       state.instanceKey.store (instanceKey);
                   });
    return true;
}

void OrluneEQAnalyzerService::resetLane (int lane)
{
    auto* laneState = laneAt (lane);
    if (laneState == nullptr)
        return;
    auto& state = *laneState;
    changeBinding (state,
                   [&]
                   {
                       state.enabled.store (false);
                       state.visibleCount.store (0);
                       state.rackBypassed.store (false);
                       // Keys of 0 match no caller in boundLane and keep mayBeActive false.
                       state.ownerKey.store (0);
                       state.instanceKey.store (0);
                   });
}

bool OrluneEQAnalyzerService::setAnalyzerEnabled (int lane, uint64_t ownerKey, uint64_t instanceKey, bool enabled)
{
    auto* state = boundLane (lane, ownerKey, instanceKey);
    if (state == nullptr)
        return false;
    // An unchanged value is skipped, because changeBinding raises the generation and so makes the
    // analysis start over with empty windows.
    if (state->enabled.load() != enabled)
        changeBinding (*state, [&] { state->enabled.store (enabled); });
    return true;
}

bool OrluneEQAnalyzerService::setVisibleCount (int lane, uint64_t ownerKey, uint64_t instanceKey, int count)
{
    auto* state = boundLane (lane, ownerKey, instanceKey);
    if (state == nullptr)
        return false;
    const int visible = std::max (count, 0);
    // Any new count restarts the analysis, a change from 1 to 2 included.
    if (state->visibleCount.load() != visible)
        changeBinding (*state, [&] { state->visibleCount.store (visible); });
    return true;
}

bool OrluneEQAnalyzerService::setRackBypassed (int lane, uint64_t ownerKey, uint64_t instanceKey, bool bypassed)
{
    auto* state = boundLane (lane, ownerKey, instanceKey);
    if (state == nullptr)
        return false;
    if (state->rackBypassed.load() != bypassed)
        changeBinding (*state, [&] { state->rackBypassed.store (bypassed); });
    return true;
}

void OrluneEQAnalyzerService::setRequestedSampleRate (double rate)
{
    requestedSampleRate.store (std::isfinite (rate) && rate > 1000.0 ? rate : 44100.0);
    // Raised after the rate is stored. The analyzer reads the counter first and the rate second,
    // so a new counter always comes with a rate at least as new.
    rateChangeCounter.fetch_add (1);
    for (int l = 0; l < kLanes; ++l)
    {
        auto& lane = lanes[(size_t)l];
        lane.active.store (false);
        // The new generation makes the samples still waiting in the rings stale, as they were
        // recorded at the previous rate.
        lane.advanceGeneration();
        lane.active.store (lane.mayBeActive());
    }
    wake();
}

void OrluneEQAnalyzerService::pushPairedSample (int lane, uint64_t ownerKey, uint64_t instanceKey, float inLeft,
                                                float inRight, float outLeft, float outRight) noexcept
{
    auto* laneState = laneAt (lane);
    if (laneState == nullptr)
        return;
    auto& state = *laneState;
    // One thread pushes into a lane (the audio thread), so its counters and its write position
    // need no read-modify-write; the write position publishes the entry to the analyzer.
    constexpr auto relaxed = std::memory_order_relaxed;
    constexpr auto acquire = std::memory_order_acquire;
    // Counts every push to a valid lane, including those refused below.
    state.totalPushes.store (state.totalPushes.load (relaxed) + 1, relaxed);
    if (!state.active.load (acquire) || !state.keysMatch (ownerKey, instanceKey))
        return;

    // Taken before the entry is written and compared again before it is published, so a change in
    // between is noticed.
    const uint64_t generation = state.generation.load (acquire);
    const uint64_t sequence = state.sampleSequence.load (relaxed) + 1;
    state.sampleSequence.store (sequence, relaxed);
    const uint64_t write = state.writePosition.load (relaxed);
    // When the ring is full the new sample is dropped; overwriting the oldest could change a slot
    // the analyzer is reading.
    if (write - state.readPosition.load (acquire) >= (uint64_t)kRingSize)
    {
        state.droppedSamples.store (state.droppedSamples.load (relaxed) + 1, relaxed);
        return;
    }

    state.ring[(size_t)(write % kRingSize)] = {inLeft,  inRight,     outLeft,    outRight,
                                               ownerKey, instanceKey, generation, sequence};
    // A sample tagged for a binding that changed meanwhile is not published.
    if (state.active.load (acquire) && state.generation.load (acquire) == generation &&
        state.keysMatch (ownerKey, instanceKey))
        state.writePosition.store (write + 1, std::memory_order_release);
}

void OrluneEQAnalyzerService::publishResponseSnapshot (const OrluneEQResponseSnapshot& snapshot) noexcept
{
    auto* state = boundLane (snapshot.lane, snapshot.ownerKey, snapshot.instanceKey);
    // A snapshot for an outdated binding is ignored without being counted; only a refused publish
    // counts as dropped.
    if (state != nullptr && !state->responses.publish (snapshot))
        state->droppedResponses.fetch_add (1);
}

bool OrluneEQAnalyzerService::readLatestSpectrum (int lane, OrluneEQSpectrumFrame& out) const noexcept
{
    const auto* state = laneAt (lane);
    return state != nullptr && state->spectrum.read (out);
}

bool OrluneEQAnalyzerService::readLatestResponse (int lane, OrluneEQResponseSnapshot& out) const noexcept
{
    const auto* state = laneAt (lane);
    return state != nullptr && state->responses.read (out);
}

bool OrluneEQAnalyzerService::isLaneActive (int lane) const noexcept
{
    const auto* state = laneAt (lane);
    return state != nullptr && state->active.load();
}

bool OrluneEQAnalyzerService::isLaneBoundTo (int lane, uint64_t ownerKey, uint64_t instanceKey) const noexcept
{
    const auto* state = laneAt (lane);
    return state != nullptr && ownerKey != 0 && instanceKey != 0 && state->keysMatch (ownerKey, instanceKey);
}

uint64_t OrluneEQAnalyzerService::getLaneGeneration (int lane) const noexcept
{
    return counterOf<Lane> (laneAt (lane), &Lane::generation);
}

uint64_t OrluneEQAnalyzerService::getDroppedSamples (int lane) const noexcept
{
    return counterOf<Lane> (laneAt (lane), &Lane::droppedSamples);
}

uint64_t OrluneEQAnalyzerService::getStaleHops (int lane) const noexcept
{
    return counterOf<Lane> (laneAt (lane), &Lane::staleHops);
}

uint64_t OrluneEQAnalyzerService::getDroppedResponses (int lane) const noexcept
{
    return counterOf<Lane> (laneAt (lane), &Lane::droppedResponses);
}

uint64_t OrluneEQAnalyzerService::getTotalPushes (int lane) const noexcept
{
    return counterOf<Lane> (laneAt (lane), &Lane::totalPushes);
}

void OrluneEQAnalyzerService::resetAnalysis (Lane& lane) noexcept
{
    // Skips everything unread and starts with the next sample pushed. The frame counter is left
    // alone, so frame numbers keep rising across bindings.
    lane.readPosition.store (lane.writePosition.load());
    lane.validSamples = 0;
    for (auto& window : lane.windows)
        window.fill (0.0f);
    // If a change lands between these loads, the stored set no longer matches the lane and the
    // next pass resets it again.
    lane.analysisOwner = lane.ownerKey.load();
    lane.analysisInstance = lane.instanceKey.load();
    lane.analysisGeneration = lane.generation.load();
    lane.lastSequence = 0;
}

void OrluneEQAnalyzerService::run()
{
    while (!threadShouldExit())
    {
        const uint64_t rateChange = rateChangeCounter.load();
        if (rateChange != processedRateChange)
        {
            // Noted before the rate is loaded: a change arriving in between raises the counter
            // once more, and the next pass handles it.
            processedRateChange = rateChange;
            analysisSampleRate = requestedSampleRate.load();
            bands = SpectrumBandAnalysis::makeBandMap (analysisSampleRate, 0);
            for (int l = 0; l < kLanes; ++l)
                resetAnalysis (lanes[(size_t)l]);
        }

        bool anyActive = false;
        bool anyHop = false;
        for (int l = 0; l < kLanes && !threadShouldExit(); ++l)
        {
            auto& lane = lanes[(size_t)l];
            if (lane.ownerKey.load() != lane.analysisOwner || lane.instanceKey.load() != lane.analysisInstance ||
                lane.generation.load() != lane.analysisGeneration)
                resetAnalysis (lane);

            if (lane.active.load())
            {
                anyActive = true;
                // The call stands to the left of the ||, so a hop found in an earlier lane does
                // not skip this one.
                anyHop = analyseHops (l, lane) || anyHop;
            }
        }

        if (threadShouldExit())
            break;
        // With no active lane the thread sleeps until wake is called. Pushing a sample wakes
        // nobody, so an active lane short of samples is polled after a brief wait.
        if (!anyActive)
            idleSignal.waitAndClear();
        else if (!anyHop)
        {
            wait (kStarvedWaitMs);
        }
    }
}

bool OrluneEQAnalyzerService::analyseHops (int laneIndex, Lane& lane)
{
    bool analysed = false;
    for (int hop = 0; hop < kMaxHopsPerPass; ++hop)
    {
        const uint64_t read = lane.readPosition.load();
        if (lane.writePosition.load() - read < (uint64_t)kHop)
            break;

        // Every sample of the hop must belong to the binding the windows hold.
        for (int i = 0; i < kHop; ++i)
        {
            const auto& s = lane.ring[(size_t)((read + (uint64_t)i) % kRingSize)];
            if (s.ownerKey != lane.analysisOwner || s.instanceKey != lane.analysisInstance ||
                s.generation != lane.analysisGeneration)
            {
                // One foreign sample is enough to discard the hop, everything else unread and the
                // windows. The whole hop is checked before the windows are touched.
                lane.staleHops.fetch_add (1);
                resetAnalysis (lane);
                return analysed;
            }
        }

        for (auto& window : lane.windows)
            std::copy (window.begin() + kHop, window.end(), window.begin());
        for (int i = 0; i < kHop; ++i)
        {
            const auto& s = lane.ring[(size_t)((read + (uint64_t)i) % kRingSize)];
            // The new hop fills the second half of each window, after the older samples.
            const auto at = (size_t)(kHop + i);
            lane.windows[0][at] = s.inLeft;
            lane.windows[1][at] = s.inRight;
            lane.windows[2][at] = s.outLeft;
            lane.windows[3][at] = s.outRight;
        }
        lane.lastSequence = lane.ring[(size_t)((read + kHop - 1) % kRingSize)].sequence;
        // Moved on only after the samples are copied, because this hands their slots back to the
        // audio thread.
        lane.readPosition.store (read + kHop);
        // Counts up to a full window: the first hop after a reset publishes nothing, and from the
        // second on each hop yields a frame.
        lane.validSamples = std::min (lane.validSamples + kHop, kWindow);
        analysed = true;

        if (lane.validSamples == kWindow)
            publishSpectrum (laneIndex, lane);
    }
    return analysed;
}

void OrluneEQAnalyzerService::publishSpectrum (int laneIndex, Lane& lane)
{
    for (size_t w = 0; w < lane.windows.size(); ++w)
        analysis.transform (lane.windows[w], spectra[w]);

    // The binding can change while the transforms run, so it is checked again and an outdated
    // result is thrown away.
    if (!lane.active.load() || lane.ownerKey.load() != lane.analysisOwner ||
        lane.instanceKey.load() != lane.analysisInstance || lane.generation.load() != lane.analysisGeneration)
        return;

    OrluneEQSpectrumFrame frame;
    frame.lane = laneIndex;
    frame.ownerKey = lane.analysisOwner;
    frame.instanceKey = lane.analysisInstance;
    frame.generation = lane.analysisGeneration;
    frame.frameSequence = ++lane.frameCounter;
    frame.sampleRate = analysisSampleRate;
    frame.lastSampleSequence = lane.lastSequence;
    for (int j = 0; j < SpectrumBandAnalysis::kBands; ++j)
    {
        const auto b = (size_t)j;
        // Each band gets one value for the channel pair: windows 0 and 1 hold the input, 2 and 3
        // the output.
        frame.inputDb[b] =
            SpectrumBandAnalysis::toDecibels (2.0f * SpectrumBandAnalysis::bandPeak (bands, j, spectra[0], spectra[1]) / kHop);
        frame.outputDb[b] =
            SpectrumBandAnalysis::toDecibels (2.0f * SpectrumBandAnalysis::bandPeak (bands, j, spectra[2], spectra[3]) / kHop);
    }
    // The lane's running total, not the number lost since the previous frame.
    frame.droppedSamples = lane.droppedSamples.load();
    frame.timeStampMs = std::max (juce::Time::getMillisecondCounterHiRes(), 0.0);
    frame.valid = true;
    lane.spectrum.publish (frame);
}
} // namespace ORLUNE::DSP
