// The oscillators' Dedav tables: the designs requested for them and stored in the sound state,
// the renders queued for the Dedav worker, and the installation of finished tables, which the
// processor's timer runs together with the ZOZ-flux steps.
#include "processor/forge/ForgeTables.h"

#include "core/ParamIDs.h"
#include "core/ShallowParsing.h"
#include "dsp/generators/Source_Oscillator.h"
#include "dsp/voice/SynthVoice.h"
#include "processor/forge/ForgeGenerationThread.h"
#include "processor/state/restore/StateSyncParameterWrites.h"

#include <system_error>
#include <thread>

namespace
{
using ORLUNE::ForgeGenerationJob;

// Index 0 belongs to oscillator 1 and index 1 to oscillator 2, as in every two-element array of
// this class, so index k stands for oscillator k + 1.
const juce::Identifier forgeJsonProperty[] = {"OSC1_FORGE_JSON", "OSC2_FORGE_JSON"};

bool targetsOsc1 (int target) noexcept
{
    return target == ForgeGenerationJob::kTargetOsc1 || target == ForgeGenerationJob::kTargetBoth;
}

bool targetsOsc2 (int target) noexcept
{
    return target == ForgeGenerationJob::kTargetOsc2 || target == ForgeGenerationJob::kTargetBoth;
}

// Relies on the three targets being consecutive numbers: 1, 2 and 3 pass, 0 and 4 do not.
bool isTarget (int target) noexcept
{
    return target >= ForgeGenerationJob::kTargetOsc1 && target <= ForgeGenerationJob::kTargetBoth;
}

// A stored design or design file: JSON text, or nothing when it does not parse or nests too
// deeply to read safely.
juce::var parseDesignText (const juce::String& text)
{
    return orlune::parsing::parseJson (text);
}
} // namespace

namespace ORLUNE
{
ForgeTables::ForgeTables (Host h) : host (std::move (h)) {}

ForgeTables::~ForgeTables()
{
    // The worker uses the queues and the generation counter of this object, so it has to end
    // before any member is destroyed.
    stopWorker();
}

void ForgeTables::installInitialTables()
{
    const juce::ScopedLock lock (host.tablesLock);
    // Fills only the two table slots: no voice is given a table here and tablesChanged does not
    // run, unlike in updateForgeWavetable.
    forgeWavetables = {makeInitialForgeTable ("Dedav 1"), makeInitialForgeTable ("Dedav 2")};
}

void ForgeTables::startWorker()
{
    // Requests, ZOZ-flux jobs and restarts use this pointer without a null check, so the worker
    // has to be started before the first of them.
    forgeGenerationThread = std::make_unique<ForgeGenerationThread> (forgeJobQueues, forgeGeneration);
    forgeGenerationThread->start();
}

void ForgeTables::stopWorker()
{
    // Null when the worker was never started. The object is kept after the stop, so the pointer
    // stays valid for a later start.
    if (forgeGenerationThread != nullptr)
        forgeGenerationThread->stop();
}

std::shared_ptr<const WavetableSet> ForgeTables::makeInitialForgeTable (const char* name)
{
    Generators::Source_Oscillator saw (Generators::Source_Oscillator::Waveform::Saw, 1.0f);
    juce::AudioBuffer<float> frame (1, WavetableSet::kFrameSize);
    saw.generateFrame (0.0f, frame);
    const auto* samples = frame.getReadPointer (0);
    auto table = std::make_shared<WavetableSet>();
    table->loadFromFloatVector (std::vector<float> (samples, samples + WavetableSet::kFrameSize), std::string (name));
    return table;
}

juce::String ForgeTables::storeLiveDesign (const OrluneForgePreset& design, int target)
{
    // Target 3 passes for both values of k; target 2 fails for k = 0 and writes index 1 alone.
    for (int k = 0; k < 2; ++k)
        if (k == 0 ? targetsOsc1 (target) : targetsOsc2 (target))
        {
            liveForgePresets[(size_t)k] = design;
            liveForgePresetRequested[(size_t)k] = true;
        }

    auto json = juce::JSON::toString (design.toVar());
    updateForgeJSON (target, json);
    return json;
}

int ForgeTables::requestForgeWavetableUpdateFromPreset (const OrluneForgePreset& preset,
                                                                     int target)
{
    // Copied before storeLiveDesign overwrites liveForgePresets, so a caller may pass the very
    // design that findLiveForgePreset points to.
    OrluneForgePreset design = preset;
    if (forgeRequestsSuspended.load())
        return 0;

    storeLiveDesign (design, target);

    ForgeGenerationJob job;
    job.preset = std::move (design);
    job.target = target;
    // fetch_add gives the value before the addition, so the first request gets 0 + 1 = 1 and 0
    // stays free to mean a refused request.
    job.requestId = forgeRequestCounter.fetch_add (1) + 1;
    // installFinishedRender compares this stamp with the current generation and drops the render
    // when a restore or restart has advanced it since.
    job.generation = forgeGeneration.load();
    // Read now because the job is moved into the queue next.
    const auto requestId = job.requestId;

    forgeJobQueues.queueForgeJob (std::move (job));
    // Comes after the job is queued, so that the woken worker finds it.
    forgeGenerationThread->notify();
    if (host.jobQueued)
        host.jobQueued();
    return requestId;
}

std::shared_ptr<const WavetableSet> ForgeTables::renderDesignNow (const OrluneForgePreset& design, int target)
{
    ForgeGenerationJob job;
    job.preset = design;
    job.target = target;
    try
    {
        // This job never enters the queues, so it needs no request id or generation. Running out
        // of memory counts as a failed render and gives null.
        if (ForgeGenerationThread::renderForgeJob (job, {}))
            return std::move (job.result);
    }
    catch (const std::bad_alloc&)
    {
    }
    return nullptr;
}

void ForgeTables::installNow (const OrluneForgePreset& design, int target, std::shared_ptr<const WavetableSet> table)
{
    storeLiveDesign (design, target);
    // Renders of the oscillator's earlier designs, waiting or finished, never replace this one.
    forgeJobQueues.dropForgeJobsOverlapping (target);
    // A fresh id outranks any render still under way. If the worker is busy with request 5, this
    // takes 6, and installFinishedRender later drops 5 because 5 < 6, while a following request 7
    // passes.
    const auto requestId = forgeRequestCounter.fetch_add (1) + 1;
    for (int k = 0; k < 2; ++k)
        if (k == 0 ? targetsOsc1 (target) : targetsOsc2 (target))
            newestRequestIds[(size_t)k] = requestId;
    updateForgeWavetable (std::move (table), target);
    lastCompletedForgeRequestId = requestId;
}

std::optional<OrluneForgePreset> ForgeTables::storedDesign (int osc) const
{
    const auto& property = forgeJsonProperty[osc == 1 ? 0 : 1];
    const auto text = host.apvts.state.getProperty (property).toString();
    if (text.isEmpty())
        return std::nullopt;
    const auto parsed = parseDesignText (text);
    if (parsed.isVoid())
        return std::nullopt;
    return OrluneForgePreset::fromVar (parsed);
}

void ForgeTables::syncStoredDesigns (std::array<bool, 2> oscillators)
{
    std::array<std::optional<OrluneForgePreset>, 2> designs;
    std::array<juce::String, 2> keys;
    std::array<std::shared_ptr<const WavetableSet>, 2> tables;
    // An oscillator that is not marked, or has no readable design, keeps an empty entry in
    // designs, and each later step skips it.
    for (size_t k = 0; k < 2; ++k)
        if (oscillators[k] && (designs[k] = storedDesign ((int)k + 1)).has_value())
        {
            // The key is written from the parsed design, not taken from the stored text, so two
            // texts that differ only in spacing share one cache entry.
            keys[k] = juce::JSON::toString (designs[k]->toVar());
            tables[k] = renderedDesigns.find (keys[k], (int)k + 1);
        }

    // Suspension stops only the rendering here: a table found in the cache is still installed
    // below.
    if (!forgeRequestsSuspended.load())
    {
        // What the cache lacks: oscillator 2's design renders on a thread of its own while this
        // one renders oscillator 1's, so a sound of two designs takes the time of one.
        std::thread second;
        if (designs[1].has_value() && tables[1] == nullptr)
        {
            try
            {
                // The thread refers to this function's local arrays and writes only tables[1],
                // while this thread writes only tables[0], so they need no lock between them.
                second = std::thread ([&] { tables[1] = renderDesignNow (*designs[1], 2); });
            }
            catch (const std::system_error&)
            {
                // No thread could be started, so both designs render here one after the other.
                tables[1] = renderDesignNow (*designs[1], 2);
            }
        }
        if (designs[0].has_value() && tables[0] == nullptr)
            tables[0] = renderDesignNow (*designs[0], 1);
        // Has to come before tables[1] is read below and before the arrays go out of scope.
        // Without a second thread there is nothing to join.
        if (second.joinable())
            second.join();
    }

    for (size_t k = 0; k < 2; ++k)
    {
        if (!designs[k].has_value())
            continue;
        // Gives 1 or 2, never 3: the same design on both oscillators is rendered and cached once
        // for each.
        const int target = (int)k + 1;
        if (tables[k] == nullptr)
        {
            // Refused while requests are suspended; a render that failed here is tried again
            // on the worker.
            requestForgeWavetableUpdateFromPreset (*designs[k], target);
            continue;
        }
        renderedDesigns.add (keys[k], target, tables[k]);
        installNow (*designs[k], target, tables[k]);
    }
}

void ForgeTables::updateForgeWavetable (std::shared_ptr<const WavetableSet> table, int target)
{
    if (!isTarget (target) || table == nullptr)
        return;

    std::array<std::shared_ptr<const WavetableSet>, 2> replaced; // released after the lock
    {
        // The old tables outlive this block in `replaced`, so freeing a large table never makes
        // others wait for the lock.
        const juce::ScopedLock lock (host.tablesLock);
        if (targetsOsc1 (target))
            replaced[0] = std::exchange (forgeWavetables[0], table);
        if (targetsOsc2 (target))
            replaced[1] = std::exchange (forgeWavetables[1], table);
    }

    // Runs without the tables' lock. A voice that is not a SynthVoice has no Dedav table and is
    // skipped.
    for (int v = 0; v < host.synth.getNumVoices(); ++v)
    {
        auto* voice = dynamic_cast<SynthVoice*> (host.synth.getVoice (v));
        if (voice == nullptr)
            continue;
        if (targetsOsc1 (target))
            voice->setForgeWavetableForOsc (1, table);
        if (targetsOsc2 (target))
            voice->setForgeWavetableForOsc (2, table);
    }
    // Called last, when the slots and the voices already hold the new table.
    if (host.tablesChanged)
        host.tablesChanged();
}

void ForgeTables::updateForgeWavetable (const juce::AudioBuffer<float>& buffer, int target)
{
    if (!isTarget (target) || buffer.getNumSamples() <= 0 || buffer.getNumChannels() < 1
        || buffer.getNumSamples() < WavetableSet::kFrameSize)
        return;

    // Only channel 0 is read, and its samples are copied, so the buffer may be reused after the
    // call.
    const auto* samples = buffer.getReadPointer (0);
    const char* name = target == ForgeGenerationJob::kTargetOsc1   ? "Live Dedav 1"
                       : target == ForgeGenerationJob::kTargetOsc2 ? "Live Dedav 2"
                                                                   : "Live Dedav Both";
    auto table = std::make_shared<WavetableSet>();
    // When the samples cannot be loaded, the oscillators keep the table they have.
    if (table->loadFromFloatVector (std::vector<float> (samples, samples + buffer.getNumSamples()), std::string (name)))
        updateForgeWavetable (std::shared_ptr<const WavetableSet> (std::move (table)), target);
}

void ForgeTables::updateForgeJSON (int target, const juce::String& json)
{
    // The null undo manager keeps these writes out of the undo history. Target 3 stores the same
    // text for both oscillators; a number outside 1 to 3 stores nothing.
    if (targetsOsc1 (target))
        host.apvts.state.setProperty (forgeJsonProperty[0], json, nullptr);
    if (targetsOsc2 (target))
        host.apvts.state.setProperty (forgeJsonProperty[1], json, nullptr);
}

void ForgeTables::syncForgeFromStateForOsc (int osc)
{
    // Any number other than 1 counts as oscillator 2.
    syncStoredDesigns ({osc == 1, osc != 1});
}

void ForgeTables::syncForgeFromState()
{
    syncStoredDesigns ({true, true});
}

bool ForgeTables::loadUserForgePreset (const juce::File& file, int osc)
{
    if (osc != 1 && osc != 2)
        return false;
    // Parsed before the first write, so a bad file leaves parameters and state as they were.
    const auto parsed = parseDesignText (file.loadFileAsString());
    if (parsed.isVoid())
        return false;

    orlune::state::setDiscreteParameterByNativeValue (host.apvts, osc == 1 ? ParamIDs::OSC1_ENGINE_TYPE
                                                                      : ParamIDs::OSC2_ENGINE_TYPE, 1.0f);
    orlune::state::setDiscreteParameterByNativeValue (host.apvts, osc == 1 ? ParamIDs::OSC1_FORGE_MODE
                                                                      : ParamIDs::OSC2_FORGE_MODE, 1.0f);

    // The file's content is stored as read, not rebuilt from a design.
    updateForgeJSON (osc, juce::JSON::toString (parsed));
    // The other oscillator gets its own stored design installed again, from the cache if it is
    // still there.
    syncForgeFromState();
    host.changes.sendChangeMessage();
    return true;
}

bool ForgeTables::restartForgeGenerationWorker()
{
    // Tests and sets the flag in one step, so of two overlapping restarts only one goes on.
    if (forgeRequestsSuspended.exchange (true))
        return false;

    // Advanced before the queues are cleared: a render that finishes after the clearing still
    // carries the old number and is dropped at pick-up.
    forgeGeneration.fetch_add (1);
    forgeJobQueues.clearForgeJobs();
    // The worker leaves a render at its next frame, so this waits at most one frame.
    forgeGenerationThread->stop();
    forgeGenerationThread->start();
    forgeRequestsSuspended.store (false);
    return forgeGenerationThread->isThreadRunning();
}

OrluneForgePreset ForgeTables::getLiveForgePreset (int osc) const
{
    // Before the first request this is a default-constructed design; findLiveForgePreset tells the
    // two cases apart.
    return liveForgePresets[osc == 1 ? 0 : 1];
}

const OrluneForgePreset* ForgeTables::findLiveForgePreset (int osc) const
{
    const size_t k = osc == 1 ? 0 : 1;
    return liveForgePresetRequested[k] ? &liveForgePresets[k] : nullptr;
}

std::shared_ptr<const WavetableSet> ForgeTables::getForgeWavetableForOsc (int osc) const
{
    const juce::ScopedLock lock (host.tablesLock);
    // The pointer is copied under the lock, so the caller's table stays alive even if the slot is
    // replaced right afterwards.
    return forgeWavetables[osc == 1 ? 0 : 1];
}

ForgeJobCounts ForgeTables::getForgeJobCounts() const
{
    return forgeJobQueues.getCounts();
}

void ForgeTables::abandonForgeJobsForRestore()
{
    // Requests stay open here, unlike in a restart: one made after this line carries the new
    // generation and is installed normally.
    forgeGeneration.fetch_add (1);
    forgeJobQueues.clearForgeJobs();
}

const std::shared_ptr<const WavetableSet>& ForgeTables::getForgeWavetableForOsc_NoLock (int osc) const noexcept
{
    // Refers to the slot itself, so a caller that needs the table after releasing the lock has to
    // copy the pointer.
    return forgeWavetables[osc == 1 ? 0 : 1];
}

bool ForgeTables::installFinishedRender (std::optional<ZOZFluxJob>& finishedZOZFlux)
{
    std::optional<ForgeGenerationJob> forgeJob;
    // Fills finishedZOZFlux before any early return, so the caller has to look at it even when the
    // result is false.
    forgeJobQueues.takeCompleted (forgeJob, finishedZOZFlux);

    // A render of an older generation (queued before a restore), or one that was under way
    // when a design was installed at once on one of its oscillators, is dropped.
    if (!forgeJob.has_value() || forgeJob->generation != forgeGeneration.load())
        return false;
    // A render for both oscillators is dropped whole when either has a newer design: request 5 for
    // target 3 reaches neither once oscillator 2 holds id 6.
    for (int k = 0; k < 2; ++k)
        if (forgeJob->overlaps (k + 1) && forgeJob->requestId < newestRequestIds[(size_t)k])
            return false;

    // A finished job brings either a ready table or a plain sample buffer, which the other
    // overload first turns into a table.
    if (forgeJob->result != nullptr)
        updateForgeWavetable (std::shared_ptr<const WavetableSet> (forgeJob->result), forgeJob->target);
    else
        updateForgeWavetable (forgeJob->output, forgeJob->target);
    lastCompletedForgeRequestId = forgeJob->requestId;
    return true;
}

void ForgeTables::queueZOZFluxJob (ZOZFluxJob job)
{
    // Not subject to forgeRequestsSuspended: a mutation is queued even while Dedav requests are
    // refused.
    forgeJobQueues.queueZOZFluxJob (std::move (job));
    forgeGenerationThread->notify();
    if (host.jobQueued)
        host.jobQueued();
}

void ForgeTables::clearZOZFluxJobsOf (int osc)
{
    forgeJobQueues.clearZOZFluxJobsOf (osc);
}
} // namespace ORLUNE
