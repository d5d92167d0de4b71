// The processor's listeners on its own parameters and sound state, and its timer: the route
// mirror, the voices' wavetables, the envelope shapes and the EQ route bindings follow them
// here.
#include "processor/PluginProcessor.h"

#include "core/ParamIDs.h"
#include "core/VoiceParameterIds.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/ZOZFlux.h"
#include "processor/params/RouteSlotParameter.h"
#include "processor/mutation/WavetableMutation.h"

namespace
{
using Routing = ORLUNE::DSP::OrluneEQModRouting;
using enum ParameterFollowRecords::PendingWavetableChange;

// The route-slot parameter suffixes in the order of routeSlotIds.
// In the order of RouteSlotParameter.
constexpr const char* kRouteSuffixes[] = {"SRC", "DST", "GRAIN_DST", "OEQ_DST", "DEPTH"};
static_assert (std::size (kRouteSuffixes) == numRouteSlotParameters);
constexpr Routing::RouteField kRouteFields[] = {Routing::RouteField::source, Routing::RouteField::destination,
                                               Routing::RouteField::grainDestination,
                                               Routing::RouteField::eqDestination, Routing::RouteField::depth};

bool sameId (const juce::String& a, const juce::String& b) noexcept
{
    return a.getCharPointer() == b.getCharPointer() || a == b;
}
} // namespace

// parameterChanged's steps (params/ProcessorListeners.cpp): a route-slot parameter into the route
// mirror (true when the ID was one), and an oscillator's table choice.
void MirewhelpAudioProcessor::initialiseRouteSlotIds()
{
    for (size_t slot = 0; slot < listenerRecords.routeSlotIds.size(); ++slot)
    {
        for (size_t f = 0; f < listenerRecords.routeSlotIds[slot].size(); ++f)
            listenerRecords.routeSlotIds[slot][f] = VoiceParameterIds::route (slot, kRouteSuffixes[f]);
        listenerRecords.routeLaneProperties[slot] = VoiceParameterIds::route (slot, "LANE");
        listenerRecords.routeInstanceProperties[slot] = VoiceParameterIds::route (slot, "OEQ_INSTANCE_ID");
    }
}

void MirewhelpAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (writeRouteSlotParameter (parameterID, newValue))
        return;
    if (envelopes.followParameter (parameterID))
        return;
    // ZOZ flux switched on is polled by the timer from now on; switched off, cleared by it.
    if (parameterID.endsWith ("_DNAFLUX_ENABLE"))
        wakeTimer();

    uint32_t change = 0;
    if (parameterID == ParamIDs::OSC1_WT_TABLE)
        change = osc1TableChanged;
    else if (parameterID == ParamIDs::OSC2_WT_TABLE)
        change = osc2TableChanged;
    else if (parameterID == ParamIDs::OSC1_FORGE_MODE || parameterID == ParamIDs::OSC1_ENGINE_TYPE ||
             parameterID == ParamIDs::OSC2_FORGE_MODE || parameterID == ParamIDs::OSC2_ENGINE_TYPE)
        change = wavetableSourceChanged;
    if (change == 0)
        return;

    // A table chosen while a state load applies its values is the loaded sound's own.
    if (isStateLoadInProgress())
        change = (change & wavetableSourceChanged) | ((change & osc1TableChanged) != 0 ? osc1TableLoaded : 0u)
                 | ((change & osc2TableChanged) != 0 ? osc2TableLoaded : 0u);

    // Host automation and other threads only leave a note for the timer: the hand-over of
    // tables to the voices may wait, and the sound state may be touched only here.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr && !messageManager->isThisTheMessageThread())
    {
        listenerRecords.pendingWavetableChanges.fetch_or (change);
        return;
    }
    followWavetableChanges (change);
}

// The processor's 16 ms message-thread timer: the generation steps, then the wavetable
// and envelope-mode changes noted off the message thread.
void MirewhelpAudioProcessor::timerCallback()
{
    runGenerationTimerStep();

    if (const auto changes = listenerRecords.pendingWavetableChanges.exchange (0); changes != 0)
        followWavetableChanges (changes);
    envelopes.followPendingChanges();

    if (timerWorkWatched && !timerHasWork())
        stopTimer();
}

bool MirewhelpAudioProcessor::timerHasWork() const
{
    const auto jobs = forgeState->getForgeJobCounts();
    return jobs.pendingForge > 0 || jobs.completedForge > 0 || jobs.pendingZOZFlux > 0 || jobs.completedZOZFlux > 0 ||
           jobs.workerBusy || zozFluxState->needsPolling() || listenerRecords.pendingWavetableChanges.load() != 0 ||
           envelopes.hasPendingChanges();
}

bool MirewhelpAudioProcessor::soundStillSettling() const
{
    const auto jobs = forgeState->getForgeJobCounts();
    return sound.isLoadInProgress() || jobs.pendingForge > 0 || jobs.completedForge > 0
           || (jobs.workerBusy && jobs.workerRendersForge) || listenerRecords.pendingWavetableChanges.load() != 0
           || envelopes.hasPendingChanges() || zozFluxState->awaitsTable();
}

void MirewhelpAudioProcessor::wakeTimer()
{
    // Off the message thread (a host's automation may come on its audio thread) nothing may
    // lock: the work waits for the watcher's next look, or for the timer that never sleeps
    // while nobody watches.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr && messageManager->isThisTheMessageThread() && !isTimerRunning())
        startTimer (16);
}

void MirewhelpAudioProcessor::setTimerWorkWatched (bool watched)
{
    timerWorkWatched = watched;
    if (!watched)
        wakeTimer();
}

// The wavetable work of table, Dedav-mode and engine changes (PendingWavetableChange bits):
// each table choice changed outside a state load is followed at its parameter's present
// value, then the voices take their tables. Message thread.
void MirewhelpAudioProcessor::followWavetableChanges (uint32_t changes)
{
    // Tables a state load chose, or chosen while one runs, only reach the voices: the loaded
    // sound keeps its Dedav modes and mutated tables.
    for (int k = 0; k < 2 && !isStateLoadInProgress(); ++k)
    {
        const auto tableChanged = k == 0 ? osc1TableChanged : osc2TableChanged;
        const auto* table = wavetableTableParameters[(size_t)k];
        if ((changes & tableChanged) != 0 && table != nullptr)
            followWavetableChoice (k, table->load());
    }
    updateVoiceWavetableAssignments();
}

bool MirewhelpAudioProcessor::writeRouteSlotParameter (const juce::String& parameterID, float newValue) noexcept
{
    if (!parameterID.startsWith ("MOD"))
        return false;

    for (size_t slot = 0; slot < listenerRecords.routeSlotIds.size(); ++slot)
    {
        for (size_t f = 0; f < listenerRecords.routeSlotIds[slot].size(); ++f)
        {
            if (sameId (parameterID, listenerRecords.routeSlotIds[slot][f]))
            {
                eqModRouting.writeRouteField ((int)slot, kRouteFields[f], newValue);
                return true;
            }
        }
    }
    return false;
}

void MirewhelpAudioProcessor::followWavetableChoice (int oscIndex, float newValue)
{
    const auto k = (size_t)oscIndex;
    const int index = (int)std::lround (newValue);
    const int previous = listenerRecords.lastSeenWavetable[k].exchange (index);

    // The stored stable id names the chosen table (a reload prefers it to the slot number).
    if (const auto stableId = getWavetableStableIdForSlot (index);
        stableId.isNotEmpty() && stableId != getWavetableStableIdForOsc (oscIndex + 1))
        setWavetableStableIdForOsc (oscIndex + 1, stableId);

    // The first notification after start only records the table (the voices still take it,
    // in parameterChanged).
    if (!listenerRecords.wavetableSeenOnce[k].exchange (true))
        return;

    if (index == previous)
        return;

    // Another table ends the Dedav mode and the mutated copy of the old one.
    if (auto* forgeMode = apvts.getParameter (oscIndex == 0 ? ParamIDs::OSC1_FORGE_MODE : ParamIDs::OSC2_FORGE_MODE))
        forgeMode->setValueNotifyingHost (0.0f);
    mutationState->stopPlayingMutatedTable (oscIndex + 1);
    apvts.state.setProperty (oscIndex == 0 ? "OSC1_IS_MUTATED" : "OSC2_IS_MUTATED", false, nullptr);
}

// State-tree properties: envelope shapes, route bindings and views that follow the sound
// state. Message thread.
void MirewhelpAudioProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    for (size_t slot = 0; slot < listenerRecords.routeLaneProperties.size(); ++slot)
    {
        if (property == listenerRecords.routeLaneProperties[slot] || property == listenerRecords.routeInstanceProperties[slot])
        {
            refreshOrluneEQRouteBindingFromState ((int)slot);
            break;
        }
    }

    if (envelopes.followProperty (tree, property))
        return;

    if (property == juce::Identifier ("OSC1_PRISM_UI_JSON") || property == juce::Identifier ("OSC2_PRISM_UI_JSON"))
        sendChangeMessage();
}
