#pragma once

#include "processor/forge/ForgeJobQueues.h"
#include "processor/forge/RenderedDesignCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ORLUNE
{
class ForgeGenerationThread;

// The oscillators' Dedav tables and the Dedav worker that renders them. Each oscillator plays
// its Dedav table in Dedav mode: a one-frame saw until the first render of a design is
// installed. The design of each oscillator is stored in the sound state (OSCn_FORGE_JSON); a
// request queues its render on the worker "ORLUNE Dedav Generator", which also runs the ZOZ-flux
// mutations, and the processor's timer installs what it finished. Targets: 1 oscillator 1,
// 2 oscillator 2, 3 both. Message thread only unless a line says otherwise.
class ForgeTables
{
public:
    // What the tables need of the processor that holds them. The lock guards the tables (it is
    // the processor's lock over every oscillator table, which the voice assignment holds while
    // it reads them); `tablesChanged` runs after a table was installed, `jobQueued` after a
    // render was queued for the worker (on the thread that queued it).
    struct Host
    {
        juce::AudioProcessorValueTreeState& apvts;
        juce::CriticalSection& tablesLock;
        juce::Synthesiser& synth;
        juce::ChangeBroadcaster& changes;
        std::function<void()> tablesChanged;
        std::function<void()> jobQueued;
    };

    explicit ForgeTables (Host host);
    // Stops the worker first.
    ~ForgeTables();

    // The one-frame saws "Dedav 1" and "Dedav 2" as both oscillators' tables.
    void installInitialTables();
    // Starts the worker. Stopping it waits for it: it leaves a render at the next frame.
    void startWorker();
    void stopWorker();

    // Stores the design as the target oscillators' design (and its JSON in OSCn_FORGE_JSON)
    // and queues its render; a newer request replaces waiting and finished renders of the
    // same oscillators. Returns the request id (1, 2, ...), or 0 while requests are suspended
    // (then nothing is stored or queued).
    int requestForgeWavetableUpdateFromPreset (const OrluneForgePreset& preset, int target);
    // Installs a finished table as the target oscillators' Dedav table, in the tables and in
    // every voice. Nothing for a null table or another target.
    void updateForgeWavetable (std::shared_ptr<const WavetableSet> table, int target);
    // The same from a rendered buffer (frames of 2048 samples in channel 0), named "Live Dedav
    // 1", "Live Dedav 2" or "Live Dedav Both"; nothing for less than one frame.
    void updateForgeWavetable (const juce::AudioBuffer<float>& buffer, int target);
    // Writes OSCn_FORGE_JSON of the target oscillators.
    void updateForgeJSON (int target, const juce::String& json);
    // The restore step: renders the oscillator's stored design (OSCn_FORGE_JSON) here, on the
    // message thread, and installs its table before it returns, so a restored sound never plays
    // the table of the sound before it (a render takes a tenth of a second or more on a busy
    // machine; a design rendered a moment ago comes from the cache at once). Nothing without a design or when it does not
    // parse; while requests are suspended, or when the render fails, the render is queued as a
    // request is.
    void syncForgeFromStateForOsc (int osc);
    // The same for both oscillators, whose renders run side by side.
    void syncForgeFromState();
    // Puts a Dedav design file (".orluneforge") on oscillator 1 or 2: the oscillator goes to
    // the wavetable engine in Dedav mode, stores the file's JSON and both oscillators render
    // their stored designs. A file that is not JSON changes nothing and gives false.
    bool loadUserForgePreset (const juce::File& file, int osc);
    // Drops every waiting and finished render and restarts the worker; requests made meanwhile
    // are refused. False, touching nothing, while requests are suspended (a restart runs), or
    // when the worker did not start again.
    bool restartForgeGenerationWorker();
    // While suspended, requestForgeWavetableUpdateFromPreset refuses requests. Any thread.
    void setForgeRequestsSuspended (bool shouldSuspend) noexcept { forgeRequestsSuspended.store (shouldSuspend); }
    // The request id of the render installed last (0 before the first).
    int getLastCompletedForgeRequestId() const noexcept { return lastCompletedForgeRequestId; }
    // The design last requested for the oscillator.
    OrluneForgePreset getLiveForgePreset (int osc) const;
    // The same, or null before the first request for the oscillator (it then plays its
    // one-frame saw). Valid until the next request.
    const OrluneForgePreset* findLiveForgePreset (int osc) const;
    // Any thread.
    std::shared_ptr<const WavetableSet> getForgeWavetableForOsc (int osc) const;
    // The same for a caller that holds the tables' lock.
    const std::shared_ptr<const WavetableSet>& getForgeWavetableForOsc_NoLock (int osc) const noexcept;
    // The worker's queues, for progress displays and tests. Any thread.
    ForgeJobCounts getForgeJobCounts() const;

    // Advances the Dedav generation and drops every waiting and finished render: renders of
    // the sound being replaced never reach it.
    void abandonForgeJobsForRestore();

    // The timer's step: installs at most one finished Dedav render (unless a restore made it
    // stale; true when one was installed) and hands over the oldest finished ZOZ-flux job.
    bool installFinishedRender (std::optional<ZOZFluxJob>& finishedZOZFlux);
    // Queues a ZOZ-flux mutation on the worker (replacing a waiting one of its oscillator)
    // and wakes it.
    void queueZOZFluxJob (ZOZFluxJob job);
    // Drops the waiting and finished ZOZ-flux jobs of an oscillator.
    void clearZOZFluxJobsOf (int osc);

private:
    static std::shared_ptr<const WavetableSet> makeInitialForgeTable (const char* name);
    // Makes the design the target oscillators' live design and writes its JSON; returns the JSON.
    juce::String storeLiveDesign (const OrluneForgePreset& design, int target);
    // The oscillator's stored design, or nothing without one or when it does not parse.
    std::optional<OrluneForgePreset> storedDesign (int osc) const;
    // The restore step of the oscillators marked (index 0: oscillator 1).
    void syncStoredDesigns (std::array<bool, 2> oscillators);
    // The design's table rendered on the calling thread; null when the render failed. Any thread.
    static std::shared_ptr<const WavetableSet> renderDesignNow (const OrluneForgePreset& design, int target);
    // Makes the design and its rendered table the target oscillators' own at once.
    void installNow (const OrluneForgePreset& design, int target, std::shared_ptr<const WavetableSet> table);

    Host host;

    // Replaced only under host.tablesLock.
    std::array<std::shared_ptr<const WavetableSet>, 2> forgeWavetables;

    // The designs last requested, request ids and the generation that a restore advances to
    // abandon older renders. Message thread, except the atomics.
    std::array<OrluneForgePreset, 2> liveForgePresets;
    std::array<bool, 2> liveForgePresetRequested{};
    std::atomic<int32_t> forgeRequestCounter{0};
    int32_t lastCompletedForgeRequestId = 0;
    std::atomic<uint32_t> forgeGeneration{1};
    std::atomic<bool> forgeRequestsSuspended{false};
    // The request id of the design each oscillator had installed at once last: a render
    // requested before it that the worker still finishes is not installed over it.
    std::array<int32_t, 2> newestRequestIds{};
    RenderedDesignCache renderedDesigns;

    // The worker is declared after what it reads, so it stops before they go.
    ForgeJobQueues forgeJobQueues;
    std::unique_ptr<ForgeGenerationThread> forgeGenerationThread;

    JUCE_DECLARE_NON_COPYABLE (ForgeTables)
};
} // namespace ORLUNE
