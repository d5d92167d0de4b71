#pragma once

#include "processor/forge/ForgeGenerationJobs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace ORLUNE
{
class ForgeTables;
class WavetableCatalog;
class WavetableMutation;

// What ZOZ flux last queued for an oscillator, and when (millisecond clock).
struct ZOZFluxRequestRecord
{
    int32_t mode = -1;
    int64_t seed = 0;
    bool sourceForge = false;
    float smfDensity = 1.0f;
    float smfDecay = 1.0f;
    float smfGain = 1.0f;
    uint32_t requestTimeMs = 0;

    static ZOZFluxRequestRecord of (const ZOZFluxSettings& s, uint32_t timeMs) noexcept
    {
        return {s.mode, s.seed, s.sourceForge, s.smfDensity, s.smfDecay, s.smfGain, timeMs};
    }
};

// ZOZ flux: while OSCn_DNAFLUX_ENABLE is on, the oscillator's voices also hold a live-mutated
// copy of its table (its Dedav table with the source-Dedav switch on, else its mutated or
// library table), mutated again on the Dedav worker whenever the mode, seed (OSCn_DNAFLUX_SEED
// in the sound state), source switch, SMF controls or that table itself change (a table
// choice, a restore), at most once per 40 ms. "osc" is 1 or 2. Message thread only unless a
// line says otherwise.
class ZOZFlux
{
public:
    // What ZOZ flux needs of the processor that holds it. The lock guards the ZOZ-flux tables
    // (the processor's lock over every oscillator table); `tablesChanged` hands the
    // oscillators' tables to the voices again.
    struct Host
    {
        juce::AudioProcessorValueTreeState& apvts;
        juce::CriticalSection& tablesLock;
        juce::ChangeBroadcaster& changes;
        const WavetableCatalog& catalog;
        ForgeTables& forge;
        const WavetableMutation& mutation;
        // Raw values of OSC1_WT_TABLE and OSC2_WT_TABLE (null when the tree lacks one).
        std::array<const std::atomic<float>*, 2> tableParameters;
        std::function<void()> tablesChanged;
    };

    explicit ZOZFlux (Host host);

    // Brings the oscillator's ZOZ flux up to date and queues a render: an out-of-range mode is
    // written back as 2, a missing seed (or any, with forceNewSeed) is drawn and stored. The
    // resolved mode, or -1 for another oscillator or when its ZOZ flux is off.
    int ensureZOZFluxReadyForOsc (int osc, bool forceNewSeed);
    // Captures the source table and queues a mutation of it, replacing a waiting one.
    void requestZOZFluxRegenerate (int osc, ZOZFluxSettings settings);
    // Removes the oscillator's ZOZ-flux jobs and table and turns it off.
    void clearZOZFlux (int osc);
    // A mode 0..7 is itself; any other value is 2. Any thread.
    static int resolveZOZFluxModeChoiceIndex (int mode) noexcept;
    // One poll of the timer for an oscillator at time nowMs.
    void pollZOZFluxForOsc (int osc, uint32_t nowMs);
    // The timer's poll of both oscillators at the millisecond clock's time.
    void pollBothOscillators();
    // Whether the poll has anything to do: ZOZ flux switched on for an oscillator, or still
    // active on one where it was switched off (the next poll clears it). Any thread.
    bool needsPolling() const noexcept;
    // Whether an oscillator's ZOZ flux is on and plays no mutated table yet, or was switched
    // off and still plays one (the next poll clears it). A flux that plays its table counts as
    // settled even while it mutates it again. Any thread.
    bool awaitsTable() const;
    // Installs a mutation the worker finished.
    void installZOZFluxResult (ZOZFluxJob& job);

    // Whether ZOZ flux was requested or installed for the oscillator. Any thread.
    bool isZOZFluxActive (int osc) const noexcept;
    // The same flags by oscillator index (0, 1), for readers that keep a reference. Any thread.
    const std::array<std::atomic<bool>, 2>& getActiveFlags() const noexcept { return zozFluxActive; }
    // Any thread.
    std::shared_ptr<const WavetableSet> getZOZFluxWavetableForOsc (int osc) const;
    // The same for a caller that holds the tables' lock.
    const std::shared_ptr<const WavetableSet>& getZOZFluxWavetableForOsc_NoLock (int osc) const noexcept;
    ZOZFluxRequestRecord getZOZFluxLastRequest (int osc) const;
    // The table the oscillator's last queued ZOZ-flux mutation started from; null after a
    // clear or once nothing else holds that table.
    std::shared_ptr<const WavetableSet> getZOZFluxSourceForOsc (int osc) const;
    // Replaces the millisecond counter that spaces ZOZ-flux requests (tests step a clock by
    // hand); an empty function restores the system counter.
    void setMillisecondClock (std::function<uint32_t()> clock);

private:
    // The oscillator's ZOZ-flux controls (k: 0 or 1) with the given mode and seed.
    ZOZFluxSettings currentZOZFluxSettings (size_t k, int mode, int64_t seed) const;
    // The table a ZOZ-flux mutation of oscillator k (0 or 1) starts from: its Dedav table with
    // the source switch on, else its mutated table while it plays one, else its catalog table
    // (slot 1 when that has none).
    std::shared_ptr<const WavetableSet> chooseZOZFluxSource (size_t k, bool sourceForge);

    Host host;

    // Raw values of one oscillator's ZOZ-flux parameters, resolved once (null when the tree
    // lacks one).
    struct Parameters
    {
        const std::atomic<float>* enable = nullptr;
        const std::atomic<float>* mode = nullptr;
        const std::atomic<float>* sourceForge = nullptr;
        const std::atomic<float>* density = nullptr;
        const std::atomic<float>* decay = nullptr;
        const std::atomic<float>* gain = nullptr;
    };
    std::array<Parameters, 2> parameters;

    // Replaced only under host.tablesLock.
    std::array<std::shared_ptr<const WavetableSet>, 2> zozFluxWavetables;
    std::array<std::atomic<bool>, 2> zozFluxActive{};
    std::array<ZOZFluxRequestRecord, 2> zozFluxLastRequests;
    std::array<std::weak_ptr<const WavetableSet>, 2> zozFluxSources; // of the last requests
    std::function<uint32_t()> millisecondClock{[] { return juce::Time::getMillisecondCounter(); }};

    JUCE_DECLARE_NON_COPYABLE (ZOZFlux)
};
} // namespace ORLUNE
