// The processor's wavetable catalog, library scans and realtime slots, forwarded to its
// wavetable library, and the oscillators' table choice.
#include "processor/PluginProcessor.h"

#include "core/OrluneDataPaths.h"
#include "core/ParamIDs.h"
#include "processor/assets/VoiceWavetableAssignment.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/assets/WavetableLibrary.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/mutation/ZOZFlux.h"
#include "processor/state/StateSyncParameterWrites.h"
#include "processor/wavetables/GeneratedWavetableRegistry.h"

#include <algorithm>

// Per-user sample data root ("ORLUNE/ORLUNE" in the user's application data) and the
// generated-table cache below it. Create nothing. Any thread.
juce::File MirewhelpAudioProcessor::getSampleDataRootDirectory() const
{
    return orlune::OrluneDataPaths::getSampleDataRoot();
}

juce::File MirewhelpAudioProcessor::getGeneratedWavetableRootDirectory() const
{
    return orlune::OrluneDataPaths::getGeneratedWavetableRoot();
}

MirewhelpAudioProcessor::WavetableCatalogEntry MirewhelpAudioProcessor::getWavetableCatalogEntryForSlot (int slot) const
{
    return wavetableLibrary->getCatalog().getEntryForSlot (slot);
}

juce::String MirewhelpAudioProcessor::getWavetableStableIdForSlot (int slot) const
{
    return wavetableLibrary->getCatalog().getStableIdForSlot (slot);
}

juce::String MirewhelpAudioProcessor::getWavetableStableIdForOsc (int osc) const
{
    return WavetableLibrary::getStableIdForOsc (apvts.state, osc);
}

void MirewhelpAudioProcessor::setWavetableStableIdForOsc (int osc, const juce::String& stableId)
{
    WavetableLibrary::setStableIdForOsc (apvts.state, osc, stableId);
}

// Each oscillator's "OSCn_WT_STABLE_ID" in `state` brought in line with its table choice,
// when the chosen slot has a stable id.
void MirewhelpAudioProcessor::writeWavetableStableIdsInto (juce::ValueTree& state) const
{
    wavetableLibrary->writeStableIdsInto (state, wavetableTableParameters);
}

std::vector<MirewhelpAudioProcessor::WavetableCatalogEntry> MirewhelpAudioProcessor::getWavetableCatalogEntries() const
{
    return wavetableLibrary->getCatalog().getSortedEntries();
}

bool MirewhelpAudioProcessor::ensureWavetableCatalogEntryLoaded (int slot)
{
    return wavetableLibrary->getCatalog().ensureEntryLoaded (slot);
}

int MirewhelpAudioProcessor::addOrRefreshFileBackedWavetableCatalogEntry (WavetableCatalogEntry entry)
{
    return wavetableLibrary->getCatalog().addOrRefreshFileBackedEntry (std::move (entry));
}

juce::String MirewhelpAudioProcessor::makeWavetableSourceSignature (const WavetableCatalogEntry& entry) const
{
    return ORLUNE::WavetableCatalog::makeSourceSignature (entry);
}

// The realtime table of a 0-based index (slot - 1), falling back to slot 1. Any thread, as
// are the slot publications below.
std::shared_ptr<const WavetableSet> MirewhelpAudioProcessor::getWavetableSet (int index) const
{
    return wavetableLibrary->getRealtimeSlots().getWavetableSet (index);
}

void MirewhelpAudioProcessor::publishRealtimeWavetableSlot (int slot, std::shared_ptr<WavetableSet> set,
                                                           const WavetableCatalogEntry& entry)
{
    wavetableLibrary->getRealtimeSlots().publish (slot, std::move (set), ORLUNE::WavetableCatalog::isPlayable (entry));
}

void MirewhelpAudioProcessor::publishRealtimeFallbackForSlot (int slot)
{
    wavetableLibrary->getRealtimeSlots().publishFallback (slot);
}

void MirewhelpAudioProcessor::refreshRealtimeWavetableSlotsFromCatalog()
{
    wavetableLibrary->getCatalog().refreshRealtimeSlots();
}

void MirewhelpAudioProcessor::registerBuiltInWavetables()
{
    wavetableLibrary->registerBuiltInTables();
    scanNativeFactoryWavetableManifests();
}

// Factory packs, then (for the second) generated tables, user WAV files and Dedav recipe
// files; the second also sends a change message.
void MirewhelpAudioProcessor::scanNativeFactoryWavetableManifests()
{
    wavetableLibrary->scanFactoryManifests();
}

void MirewhelpAudioProcessor::scanUserLibraries()
{
    wavetableLibrary->createUserFolders();
    scanNativeFactoryWavetableManifests();
    scanGeneratedWavetableCacheMetadata();
    wavetableLibrary->scanUserFiles();

    refreshRealtimeWavetableSlotsFromCatalog();
    sendChangeMessage();
}

// Pushes each oscillator's table into the processor's voices (assignWavetablesToVoices).
void MirewhelpAudioProcessor::updateVoiceWavetableAssignments()
{
    assignWavetablesToVoices (synth);
    publishVisualizerWavetables();
}

// Gives every SynthVoice of the synthesiser the tables both oscillators select now (the table
// parameters, Dedav mode and the realtime slots). Any thread but the audio thread.
void MirewhelpAudioProcessor::assignWavetablesToVoices (juce::Synthesiser& target) const
{
    std::array<ORLUNE::OscillatorWavetableSources, 2> sources;
    {
        // Copies: the tables may be replaced on the message thread at any moment.
        const juce::ScopedLock lock (wavetableSetsMutex);
        for (size_t k = 0; k < sources.size(); ++k)
        {
            sources[k].tableParameter = wavetableTableParameters[k];
            sources[k].forgeModeParameter = forgeModeParameters[k];
            sources[k].forgeTable = forgeState->getForgeWavetableForOsc_NoLock ((int)k + 1);
            sources[k].mutatedTable = mutationState->getMutatedWavetableForOsc_NoLock ((int)k + 1);
            sources[k].isMutated = mutationState->isPlayingMutatedTable ((int)k + 1);
            sources[k].zozFluxTable = zozFluxState->getZOZFluxWavetableForOsc_NoLock ((int)k + 1);
            sources[k].zozFluxActive = zozFluxState->isZOZFluxActive ((int)k + 1);
        }
    }
    ORLUNE::assignVoiceWavetables (target, wavetableLibrary->getRealtimeSlots(), sources);
}

// The oscillator panel's choice of a catalog slot: loads it, sets the table parameter and the
// stable id, and reassigns the voices' tables. Does nothing when it cannot be loaded.
void MirewhelpAudioProcessor::selectWavetableForOscFromUI (int osc, int slot)
{
    const int count = wavetableLibrary->getCatalog().getNumSets();
    const int chosen = std::min (slot, std::max (count, 1));
    if (!ensureWavetableCatalogEntryLoaded (chosen))
        return;

    const juce::String parameterId = osc == 1 ? ParamIDs::OSC1_WT_TABLE : ParamIDs::OSC2_WT_TABLE;
    if (auto* table = dynamic_cast<juce::AudioParameterInt*> (apvts.getParameter (parameterId)))
    {
        table->beginChangeGesture();
        if (table->get() != chosen)
            table->setValueNotifyingHost (table->convertTo0to1 ((float)chosen));
        table->endChangeGesture();
    }
    else
    {
        orlune::state::setDiscreteParameterByNativeValue (apvts, parameterId, (float)chosen);
    }

    setWavetableStableIdForOsc (osc, getWavetableStableIdForSlot (chosen));

    generatedWavetables().assign (osc, generatedWavetables().idAtSlot (chosen));

    commitGeneratedWavetableStateToAPVTS();
    updateVoiceWavetableAssignments();

    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails{}
                           .withLatencyChanged (true)
                           .withParameterInfoChanged (true)
                           .withProgramChanged (true));
    sendChangeMessage();
}

void MirewhelpAudioProcessor::clearGeneratedWavetableAssignmentForOsc (int osc)
{
    if (generatedWavetables().assignedId (osc).isEmpty())
        return;
    generatedWavetables().assign (osc, {});
    commitGeneratedWavetableStateToAPVTS();
    sendChangeMessage();
}

juce::String MirewhelpAudioProcessor::getGeneratedWavetableIdForOsc (int osc) const
{
    return generatedWavetables().assignedId (osc);
}
