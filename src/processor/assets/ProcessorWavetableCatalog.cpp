// The processor's wavetable catalog, library scans and realtime slot members.
#include "processor/PluginProcessor.h"

#include "core/HelperThreads.h"
#include "core/OrluneDataPaths.h"
#include "core/ParamIDs.h"
#include "dsp/generators/WavetableGenerator.h"
#include "processor/assets/VoiceWavetableAssignment.h"
#include "processor/assets/WavetableLibraryScan.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/mutation/ZOZFlux.h"
#include "processor/state/StateSyncParameterWrites.h"

#include <algorithm>

namespace
{
juce::Identifier stableIdPropertyFor (int osc)
{
    return osc == 1 ? "OSC1_WT_STABLE_ID" : "OSC2_WT_STABLE_ID";
}
} // namespace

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
    return wavetableCatalog.getEntryForSlot (slot);
}

juce::String MirewhelpAudioProcessor::getWavetableStableIdForSlot (int slot) const
{
    return wavetableCatalog.getStableIdForSlot (slot);
}

juce::String MirewhelpAudioProcessor::getWavetableStableIdForOsc (int osc) const
{
    return apvts.state.getProperty (stableIdPropertyFor (osc)).toString();
}

void MirewhelpAudioProcessor::setWavetableStableIdForOsc (int osc, const juce::String& stableId)
{
    if (stableId.isEmpty())
        apvts.state.removeProperty (stableIdPropertyFor (osc), nullptr);
    else
        apvts.state.setProperty (stableIdPropertyFor (osc), stableId, nullptr);
}

void MirewhelpAudioProcessor::writeWavetableStableIdsInto (juce::ValueTree& state) const
{
    // A table chosen by automation, MIDI learn or an undo step may not have reached the live
    // stable id yet; the copy names the table that plays.
    for (int osc = 1; osc <= 2; ++osc)
    {
        const auto* table = wavetableTableParameters[(size_t)(osc - 1)];
        if (table == nullptr)
            continue;
        if (const auto id = getWavetableStableIdForSlot ((int)std::lround (table->load())); id.isNotEmpty())
            state.setProperty (stableIdPropertyFor (osc), id, nullptr);
    }
}

std::vector<MirewhelpAudioProcessor::WavetableCatalogEntry> MirewhelpAudioProcessor::getWavetableCatalogEntries() const
{
    return wavetableCatalog.getSortedEntries();
}

bool MirewhelpAudioProcessor::ensureWavetableCatalogEntryLoaded (int slot)
{
    return wavetableCatalog.ensureEntryLoaded (slot);
}

int MirewhelpAudioProcessor::addOrRefreshFileBackedWavetableCatalogEntry (WavetableCatalogEntry entry)
{
    return wavetableCatalog.addOrRefreshFileBackedEntry (std::move (entry));
}

juce::String MirewhelpAudioProcessor::makeWavetableSourceSignature (const WavetableCatalogEntry& entry) const
{
    return ORLUNE::WavetableCatalog::makeSourceSignature (entry);
}

juce::StringArray MirewhelpAudioProcessor::getWavetableCatalogDiagnostics() const
{
    return wavetableCatalog.getDiagnostics();
}

std::shared_ptr<const WavetableSet> MirewhelpAudioProcessor::getWavetableSet (int index) const
{
    return realtimeWavetableSlots.getWavetableSet (index);
}

void MirewhelpAudioProcessor::publishRealtimeWavetableSlot (int slot, std::shared_ptr<WavetableSet> set,
                                                           const WavetableCatalogEntry& entry)
{
    realtimeWavetableSlots.publish (slot, std::move (set), ORLUNE::WavetableCatalog::isPlayable (entry));
}

void MirewhelpAudioProcessor::publishRealtimeFallbackForSlot (int slot)
{
    realtimeWavetableSlots.publishFallback (slot);
}

void MirewhelpAudioProcessor::refreshRealtimeWavetableSlotsFromCatalog()
{
    wavetableCatalog.refreshRealtimeSlots();
}

void MirewhelpAudioProcessor::registerBuiltInWavetables()
{
    // The 34 builders are independent, so they run side by side; the bank is the same
    // whatever the thread count.
    const int threads = std::min (orlune::usableCores(), 8);
    wavetableCatalog.registerBuiltInTables (WavetableGenerator::buildBuiltInBank (threads));
    scanNativeFactoryWavetableManifests();
}

void MirewhelpAudioProcessor::scanNativeFactoryWavetableManifests()
{
    ORLUNE::WavetableLibraryScan::scanNativeFactoryManifests (wavetableCatalog,
                                                              orlune::OrluneDataPaths::getWavetableCatalogDir());
    refreshRealtimeWavetableSlotsFromCatalog();
}

void MirewhelpAudioProcessor::scanUserLibraries()
{
    const auto library = orlune::OrluneDataPaths::getUserLibraryDir();
    const auto wavetablesFolder = library.getChildFile ("Wavetables");
    const auto forgeFolder = library.getChildFile ("Dedav");
    for (const auto& folder : {wavetablesFolder, forgeFolder})
        if (!folder.isDirectory())
            folder.createDirectory();

    scanNativeFactoryWavetableManifests();
    scanGeneratedWavetableCacheMetadata();
    userWavetableFiles = ORLUNE::WavetableLibraryScan::scanUserWavetables (wavetableCatalog, wavetablesFolder);
    userForgePresetFiles = ORLUNE::WavetableLibraryScan::listForgePresetFiles (forgeFolder);

    refreshRealtimeWavetableSlotsFromCatalog();
    sendChangeMessage();
}

void MirewhelpAudioProcessor::updateVoiceWavetableAssignments()
{
    assignWavetablesToVoices (synth);
    publishVisualizerWavetables();
}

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
    ORLUNE::assignVoiceWavetables (target, realtimeWavetableSlots, sources);
}

void MirewhelpAudioProcessor::selectWavetableForOscFromUI (int osc, int slot)
{
    const int count = wavetableCatalog.getNumSets();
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

    juce::String generatedId;
    for (const auto& entry : generatedWavetableRegistry)
    {
        if (entry.slot == chosen && !entry.descriptor.missing)
        {
            generatedId = entry.descriptor.generatedId;
            break;
        }
    }
    generatedWavetableIdForOsc[osc == 1 ? 0 : 1] = generatedId;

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
    auto& assigned = generatedWavetableIdForOsc[osc == 1 ? 0 : 1];
    if (assigned.isEmpty())
        return;
    assigned = juce::String();
    commitGeneratedWavetableStateToAPVTS();
    sendChangeMessage();
}

juce::String MirewhelpAudioProcessor::getGeneratedWavetableIdForOsc (int osc) const
{
    return generatedWavetableIdForOsc[osc == 1 ? 0 : 1];
}
