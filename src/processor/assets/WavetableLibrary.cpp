/*
 * Builds the catalog's contents in stages and keeps each oscillator's stable id in a state tree.
 * The built-in bank fills the first slots of an empty set list, so it has to be registered before
 * the scans add file-backed entries. The stable id functions share one property name per
 * oscillator, so an id set on the live state and one written into a copy are read back the same
 * way.
 */
#include "processor/assets/WavetableLibrary.h"

#include "core/HelperThreads.h"
#include "core/OrluneDataPaths.h"
#include "dsp/generators/WavetableGenerator.h"
#include "processor/assets/WavetableLibraryScan.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::Identifier stableIdPropertyFor (int osc)
{
    return osc == 1 ? "OSC1_WT_STABLE_ID" : "OSC2_WT_STABLE_ID";
}

juce::File userWavetablesFolder()
{
    return orlune::OrluneDataPaths::getUserLibraryDir().getChildFile ("Wavetables");
}

juce::File userForgeFolder()
{
    return orlune::OrluneDataPaths::getUserLibraryDir().getChildFile ("Dedav");
}
} // namespace

// The catalog keeps a reference to realtimeSlots, so that member must stay declared before it: it
// is then built first and destroyed last.
WavetableLibrary::WavetableLibrary (juce::CriticalSection& setsMutex) : catalog (setsMutex, realtimeSlots) {}

void WavetableLibrary::registerBuiltInTables()
{
    const int threads = std::min (orlune::usableCores(), 8);
    catalog.registerBuiltInTables (WavetableGenerator::buildBuiltInBank (threads));
}

void WavetableLibrary::scanFactoryManifests()
{
    ORLUNE::WavetableLibraryScan::scanNativeFactoryManifests (catalog, orlune::OrluneDataPaths::getWavetableCatalogDir());
    catalog.refreshRealtimeSlots();
}

void WavetableLibrary::createUserFolders()
{
    for (const auto& folder : {userWavetablesFolder(), userForgeFolder()})
        if (!folder.isDirectory())
            folder.createDirectory();
}

void WavetableLibrary::scanUserFiles()
{
    // Both lists are replaced as a whole, so files deleted since the last scan drop out of them.
    userWavetableFiles = ORLUNE::WavetableLibraryScan::scanUserWavetables (catalog, userWavetablesFolder());
    userForgePresetFiles = ORLUNE::WavetableLibraryScan::listForgePresetFiles (userForgeFolder());
}

juce::String WavetableLibrary::getStableIdForOsc (const juce::ValueTree& state, int osc)
{
    return state.getProperty (stableIdPropertyFor (osc)).toString();
}

void WavetableLibrary::setStableIdForOsc (juce::ValueTree& state, int osc, const juce::String& stableId)
{
    // Reading an absent property gives an empty string, so removal and an empty id look alike to
    // getStableIdForOsc. The null undo manager keeps these changes out of any undo history.
    if (stableId.isEmpty())
        state.removeProperty (stableIdPropertyFor (osc), nullptr);
    else
        state.setProperty (stableIdPropertyFor (osc), stableId, nullptr);
}

void WavetableLibrary::writeStableIdsInto (juce::ValueTree& state,
                                           const std::array<const std::atomic<float>*, 2>& tableParameters) const
{
    // A table chosen by automation, MIDI learn or an undo step may not have reached the live
    // stable id yet; the copy names the table that plays.
    for (int osc = 1; osc <= 2; ++osc)
    {
        const auto* table = tableParameters[(size_t)(osc - 1)];
        if (table == nullptr)
            continue;
        // Rounding, not truncating, makes a raw value of 34.9999 mean slot 35. A slot without a
        // stable id leaves the property already in the state untouched.
        if (const auto id = catalog.getStableIdForSlot ((int)std::lround (table->load())); id.isNotEmpty())
            state.setProperty (stableIdPropertyFor (osc), id, nullptr);
    }
}
