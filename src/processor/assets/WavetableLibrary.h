#pragma once

#include "processor/assets/RealtimeWavetableSlots.h"
#include "processor/assets/WavetableCatalog.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <vector>

// The wavetables the oscillators can choose from: the catalog (built-in tables, factory packs,
// the user library and the tables generated from samples), the realtime slot table it
// publishes into, the user library's file lists, and each oscillator's stable id in the sound
// state. "osc" is 1 or 2; any value other than 1 means oscillator 2. Message thread only
// unless a member says otherwise.
class WavetableLibrary
{
public:
    // `setsMutex` guards the catalog's loaded sets together with the processor's other
    // tables; it outlives the library.
    explicit WavetableLibrary (juce::CriticalSection& setsMutex);

    ORLUNE::WavetableCatalog& getCatalog() noexcept { return catalog; }
    const ORLUNE::WavetableCatalog& getCatalog() const noexcept { return catalog; }
    // Any thread.
    ORLUNE::RealtimeWavetableSlots& getRealtimeSlots() noexcept { return realtimeSlots; }
    const ORLUNE::RealtimeWavetableSlots& getRealtimeSlots() const noexcept { return realtimeSlots; }

    // The 34 built-in tables as slots 1 .. 34 (their builders run side by side; the bank is
    // the same whatever the thread count).
    void registerBuiltInTables();
    // The factory packs of the catalog folder, then every slot republished.
    void scanFactoryManifests();
    // The user library's "Wavetables" and "Dedav" folders, made when missing.
    void createUserFolders();
    // Catalogs the user WAV files and lists the Dedav recipe files of the user library.
    void scanUserFiles();
    const std::vector<juce::File>& getUserWavetableFiles() const noexcept { return userWavetableFiles; }
    const std::vector<juce::File>& getUserForgePresetFiles() const noexcept { return userForgePresetFiles; }

    // The "OSCn_WT_STABLE_ID" property of the sound state; setting an empty id removes it.
    static juce::String getStableIdForOsc (const juce::ValueTree& state, int osc);
    static void setStableIdForOsc (juce::ValueTree& state, int osc, const juce::String& stableId);
    // Each oscillator's "OSCn_WT_STABLE_ID" in `state` brought in line with its table choice
    // (the raw OSC1_WT_TABLE and OSC2_WT_TABLE values), when the chosen slot has a stable id.
    void writeStableIdsInto (juce::ValueTree& state,
                             const std::array<const std::atomic<float>*, 2>& tableParameters) const;

private:
    ORLUNE::RealtimeWavetableSlots realtimeSlots;
    ORLUNE::WavetableCatalog catalog;
    std::vector<juce::File> userWavetableFiles;
    std::vector<juce::File> userForgePresetFiles;

    JUCE_DECLARE_NON_COPYABLE (WavetableLibrary)
};
