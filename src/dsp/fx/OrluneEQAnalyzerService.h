#pragma once

#include "core/WakeSignal.h"
#include "dsp/analysis/SpectrumBandAnalysis.h"
#include "dsp/fx/OrluneEQSpectrumFrame.h"
#include "dsp/fx/OrluneEQTelemetrySink.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace ORLUNE::DSP
{
// The live data of the six-band dynamic EQ panels: per lane 0..7 an input and an output
// spectrum in 128 bands and the EQ's filters in force. The EQ modules feed it on the audio
// thread through OrluneEQTelemetrySink; a background thread ("ORLUNE EQ Analyzer") turns the
// samples into spectra. Results are published per lane through lock-free triple buffers.
//
// A lane is bound to one EQ instance by two non-zero keys; samples, snapshots and frames carry
// the keys (and samples and frames the lane's generation), so data of an earlier binding is
// never shown for a later one. A lane analyses only while it is bound, enabled, visible at
// least once and not bypassed with the rack.
//
// Threads: the sink operations are the audio thread's (lock-free, no allocation); binding,
// setRequestedSampleRate and the readers are the message thread's; the analysis runs on the
// service's own thread.
class OrluneEQAnalyzerService : public OrluneEQTelemetrySink, private juce::Thread
{
public:
    static constexpr int kLanes = 8;
    static constexpr int kRingSize = 32768;

    // Three slots, the latest index and a reader count per slot: the writer never waits and
    // never writes the latest slot or one a reader holds; a reader retries at most three times
    // while the latest slot moves. One writer thread.
    template <typename Record>
    class TriplePublisher
    {
    public:
        // False when no slot was free (the record is dropped).
        bool publish (const Record& record) noexcept
        {
            const int latestIndex = latest.load();
            for (int step = 1; step <= 2; ++step)
            {
                const int candidate = (latestIndex + step + 3) % 3;
                if (candidate == latestIndex || readers[(size_t)candidate].load() != 0)
                    continue;
                slots[(size_t)candidate] = record;
                latest.store (candidate);
                return true;
            }
            return false;
        }

        // False before the first publication or when the latest slot kept moving.
        bool read (Record& out) const noexcept
        {
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                const int index = latest.load();
                if (index < 0 || index > 2)
                    return false;
                readers[(size_t)index].fetch_add (1);
                if (latest.load() != index)
                {
                    readers[(size_t)index].fetch_sub (1);
                    continue;
                }
                out = slots[(size_t)index];
                readers[(size_t)index].fetch_sub (1);
                return true;
            }
            return false;
        }

    private:
        std::array<Record, 3> slots{};
        std::atomic<int> latest{-1};
        mutable std::array<std::atomic<int>, 3> readers{};
    };

    // Builds the lanes (unbound) and the band map for 44100 Hz and starts the thread at low
    // priority.
    OrluneEQAnalyzerService();
    // Deactivates every lane, wakes the thread and waits at most 1500 ms for it to exit.
    ~OrluneEQAnalyzerService() override;

    // Binding. Each refuses (false) a lane outside 0..7 or a zero key; the setters also refuse
    // keys other than the lane's binding. A new binding starts disabled, invisible, not bypassed.
    bool bindIdentity (int lane, uint64_t ownerKey, uint64_t instanceKey);
    bool setAnalyzerEnabled (int lane, uint64_t ownerKey, uint64_t instanceKey, bool enabled);
    bool setVisibleCount (int lane, uint64_t ownerKey, uint64_t instanceKey, int count);
    bool setRackBypassed (int lane, uint64_t ownerKey, uint64_t instanceKey, bool bypassed);
    // Unbinds a lane 0..7: no keys, analyzer off, nothing visible, not bypassed, a new
    // generation; the thread is woken. Other lanes are ignored.
    void resetLane (int lane);

    // The rate playback runs at (not above 1000 Hz or not finite: 44100): every lane starts a
    // new generation and the thread lays its bands out again.
    void setRequestedSampleRate (double rate);

    // OrluneEQTelemetrySink
    void pushPairedSample (int lane, uint64_t ownerKey, uint64_t instanceKey, float inLeft, float inRight,
                           float outLeft, float outRight) noexcept override;
    void publishResponseSnapshot (const OrluneEQResponseSnapshot& snapshot) noexcept override;

    // The newest frame or snapshot of a lane; false when there is none yet (or the lane is
    // outside 0..7).
    bool readLatestSpectrum (int lane, OrluneEQSpectrumFrame& out) const noexcept;
    bool readLatestResponse (int lane, OrluneEQResponseSnapshot& out) const noexcept;

    // Counters and state of a lane (0..7). Any thread.
    bool isLaneActive (int lane) const noexcept;
    // Whether lane 0..7 is bound to exactly these two non-zero keys.
    bool isLaneBoundTo (int lane, uint64_t ownerKey, uint64_t instanceKey) const noexcept;
    // The rate playback runs at, as last set (44100 until then).
    double getRequestedSampleRate() const noexcept { return requestedSampleRate.load(); }
    uint64_t getLaneGeneration (int lane) const noexcept;
    uint64_t getDroppedSamples (int lane) const noexcept;
    uint64_t getStaleHops (int lane) const noexcept;
    uint64_t getDroppedResponses (int lane) const noexcept;
    uint64_t getTotalPushes (int lane) const noexcept;
    bool isAnalyserThreadRunning() const { return isThreadRunning(); }
    using juce::Thread::getThreadName;

private:
    struct Lane;

    void run() override;
    // Applies a change to a lane's binding: inactive, next generation, change, active again
    // when it may be, thread woken. Message thread.
    template <typename Change>
    void changeBinding (Lane& lane, Change&& change);
    Lane* laneAt (int lane) const noexcept;
    Lane* boundLane (int lane, uint64_t ownerKey, uint64_t instanceKey) noexcept;
    void wake();
    void resetAnalysis (Lane& lane) noexcept;
    bool analyseHops (int laneIndex, Lane& lane);
    void publishSpectrum (int laneIndex, Lane& lane);

    std::unique_ptr<Lane[]> lanes;

    std::atomic<double> requestedSampleRate{44100.0};
    std::atomic<uint64_t> rateChangeCounter{0};

    // Analyzer thread only.
    double analysisSampleRate = 44100.0;
    uint64_t processedRateChange = 0;
    Analysis::SpectrumBandAnalysis analysis;
    Analysis::SpectrumBandAnalysis::BandMap bands;
    std::array<Analysis::SpectrumBandAnalysis::Magnitudes, 4> spectra{};

    WakeSignal idleSignal; // wakes the thread while no lane is active
};
} // namespace ORLUNE::DSP
