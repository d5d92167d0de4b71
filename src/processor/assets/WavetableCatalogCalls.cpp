// The processor's wavetable catalog, library scans and realtime slots, forwarded to its
// wavetable library, and the oscillators' table choice.
#include "processor/assets/WavetableCatalogCalls.h"

#include "core/OrluneDataPaths.h"
#include "processor/FeatureCalls.h"
#include "processor/PluginProcessor.h"
#include "processor/assets/VoiceWavetableAssignment.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/assets/WavetableLibrary.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/mutation/ZOZFlux.h"
#include "processor/wavetables/GeneratedWavetableRegistry.h"

WavetableLibrary& WavetableCatalogCalls::getWavetableLibrary() noexcept
{
    return *processorOf (*this).wavetableLibrary;
}

const WavetableLibrary& WavetableCatalogCalls::getWavetableLibrary() const noexcept
{
    return *processorOf (*this).wavetableLibrary;
}

// Per-user sample data root ("ORLUNE/ORLUNE" in the user's application data) and the
// generated-table cache below it. Create nothing. Any thread.
juce::File WavetableCatalogCalls::getSampleDataRootDirectory() const
{
    return orlune::OrluneDataPaths::getSampleDataRoot();
}

juce::File WavetableCatalogCalls::getGeneratedWavetableRootDirectory() const
{
    return orlune::OrluneDataPaths::getGeneratedWavetableRoot();
}

WavetableCatalogCalls::WavetableCatalogEntry WavetableCatalogCalls::getWavetableCatalogEntryForSlot (int slot) const
{
    return getWavetableLibrary().getCatalog().getEntryForSlot (slot);
}

juce::String WavetableCatalogCalls::getWavetableStableIdForSlot (int slot) const
{
    return getWavetableLibrary().getCatalog().getStableIdForSlot (slot);
}

juce::String WavetableCatalogCalls::getWavetableStableIdForOsc (int osc) const
{
    return processorOf (*this).tableChoice.stableIdForOsc (osc);
}

void WavetableCatalogCalls::setWavetableStableIdForOsc (int osc, const juce::String& stableId)
{
    processorOf (*this).tableChoice.setStableIdForOsc (osc, stableId);
}

void WavetableCatalogCalls::writeWavetableStableIdsInto (juce::ValueTree& state) const
{
    processorOf (*this).tableChoice.writeStableIdsInto (state);
}

std::vector<WavetableCatalogCalls::WavetableCatalogEntry> WavetableCatalogCalls::getWavetableCatalogEntries() const
{
    return getWavetableLibrary().getCatalog().getSortedEntries();
}

bool WavetableCatalogCalls::ensureWavetableCatalogEntryLoaded (int slot)
{
    return getWavetableLibrary().getCatalog().ensureEntryLoaded (slot);
}

int WavetableCatalogCalls::addOrRefreshFileBackedWavetableCatalogEntry (WavetableCatalogEntry entry)
{
    return getWavetableLibrary().getCatalog().addOrRefreshFileBackedEntry (std::move (entry));
}

juce::String WavetableCatalogCalls::makeWavetableSourceSignature (const WavetableCatalogEntry& entry) const
{
    return ORLUNE::WavetableCatalog::makeSourceSignature (entry);
}

// The realtime table of a 0-based index (slot - 1), falling back to slot 1. Any thread, as
// are the slot publications below.
std::shared_ptr<const WavetableSet> WavetableCatalogCalls::getWavetableSet (int index) const
{
    return getWavetableLibrary().getRealtimeSlots().getWavetableSet (index);
}

void WavetableCatalogCalls::publishRealtimeWavetableSlot (int slot, std::shared_ptr<WavetableSet> set,
                                                          const WavetableCatalogEntry& entry)
{
    getWavetableLibrary().getRealtimeSlots().publish (slot, std::move (set),
                                                      ORLUNE::WavetableCatalog::isPlayable (entry));
}

void WavetableCatalogCalls::publishRealtimeFallbackForSlot (int slot)
{
    getWavetableLibrary().getRealtimeSlots().publishFallback (slot);
}

void WavetableCatalogCalls::refreshRealtimeWavetableSlotsFromCatalog()
{
    getWavetableLibrary().getCatalog().refreshRealtimeSlots();
}

void WavetableCatalogCalls::registerBuiltInWavetables()
{
    getWavetableLibrary().registerBuiltInTables();
    scanNativeFactoryWavetableManifests();
}

// Factory packs, then (for the second) generated tables, user WAV files and Dedav recipe
// files; the second also sends a change message.
void WavetableCatalogCalls::scanNativeFactoryWavetableManifests()
{
    getWavetableLibrary().scanFactoryManifests();
}

void WavetableCatalogCalls::scanUserLibraries()
{
    getWavetableLibrary().createUserFolders();
    scanNativeFactoryWavetableManifests();
    processorOf (*this).scanGeneratedWavetableCacheMetadata();
    getWavetableLibrary().scanUserFiles();

    refreshRealtimeWavetableSlotsFromCatalog();
    processorOf (*this).sendChangeMessage();
}

// Pushes each oscillator's table into the processor's voices (assignWavetablesToVoices).
void WavetableCatalogCalls::updateVoiceWavetableAssignments()
{
    auto& processor = processorOf (*this);
    assignWavetablesToVoices (processor.synth);
    processor.publishVisualizerWavetables();
}

// Gives every SynthVoice of the synthesiser the tables both oscillators select now (the table
// parameters, Dedav mode and the realtime slots). Any thread but the audio thread.
void WavetableCatalogCalls::assignWavetablesToVoices (juce::Synthesiser& target) const
{
    const auto& processor = processorOf (*this);
    std::array<ORLUNE::OscillatorWavetableSources, 2> sources;
    {
        // Copies: the tables may be replaced on the message thread at any moment.
        const juce::ScopedLock lock (processor.wavetableSetsMutex);
        for (size_t k = 0; k < sources.size(); ++k)
        {
            sources[k].tableParameter = processor.wavetableTableParameters[k];
            sources[k].forgeModeParameter = processor.forgeModeParameters[k];
            sources[k].forgeTable = processor.forgeTables().getForgeWavetableForOsc_NoLock ((int)k + 1);
            sources[k].mutatedTable = processor.wavetableMutation().getMutatedWavetableForOsc_NoLock ((int)k + 1);
            sources[k].isMutated = processor.wavetableMutation().isPlayingMutatedTable ((int)k + 1);
            sources[k].zozFluxTable = processor.zozFlux().getZOZFluxWavetableForOsc_NoLock ((int)k + 1);
            sources[k].zozFluxActive = processor.zozFlux().isZOZFluxActive ((int)k + 1);
        }
    }
    ORLUNE::assignVoiceWavetables (target, getWavetableLibrary().getRealtimeSlots(), sources);
}

// The oscillator panel's choice of a catalog slot: loads it, sets the table parameter and the
// stable id (OscillatorTableChoice::choose), and reassigns the voices' tables. Does nothing when
// it cannot be loaded.
void WavetableCatalogCalls::selectWavetableForOscFromUI (int osc, int slot)
{
    auto& processor = processorOf (*this);
    const int chosen = processor.tableChoice.choose (osc, slot);
    if (chosen == 0)
        return;

    processor.generatedWavetables().assign (osc, processor.generatedWavetables().idAtSlot (chosen));

    processor.commitGeneratedWavetableStateToAPVTS();
    updateVoiceWavetableAssignments();

    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails{}
                                     .withLatencyChanged (true)
                                     .withParameterInfoChanged (true)
                                     .withProgramChanged (true));
    processor.sendChangeMessage();
}

void WavetableCatalogCalls::hydrateWavetableStableIdSelectionsFromState()
{
    processorOf (*this).tableChoice.followStoredStableIds();
}
