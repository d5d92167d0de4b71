#pragma once

#include "core/WavetableCatalogEntry.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

class MirewhelpAudioProcessor;

class WavetableLibrary;
class WavetableSet;

namespace juce
{
class Synthesiser;
class ValueTree;
}

// The processor's calls of the wavetable catalog, stable ids, realtime slots and library scans,
// forwarded to the wavetable library (WavetableLibrary.h, WavetableCatalog.h; the definitions
// in WavetableCatalogCalls.cpp say what each does), and the oscillators' table choice.
// MirewhelpAudioProcessor inherits it. "osc" is 1 or 2; any value other than 1 means
// oscillator 2. Message thread only unless a definition says otherwise.
class WavetableCatalogCalls
{
public:
    using WavetableCatalogEntry = ORLUNE::WavetableCatalogEntry;
    WavetableLibrary& getWavetableLibrary() noexcept;
    const WavetableLibrary& getWavetableLibrary() const noexcept;
    juce::File getSampleDataRootDirectory() const;
    juce::File getGeneratedWavetableRootDirectory() const;
    WavetableCatalogEntry getWavetableCatalogEntryForSlot (int slot) const;
    juce::String getWavetableStableIdForSlot (int slot) const;
    juce::String getWavetableStableIdForOsc (int osc) const;
    void setWavetableStableIdForOsc (int osc, const juce::String& stableId);
    std::vector<WavetableCatalogEntry> getWavetableCatalogEntries() const;
    bool ensureWavetableCatalogEntryLoaded (int slot);
    int addOrRefreshFileBackedWavetableCatalogEntry (WavetableCatalogEntry entry);
    juce::String makeWavetableSourceSignature (const WavetableCatalogEntry& entry) const;
    std::shared_ptr<const WavetableSet> getWavetableSet (int index) const;
    void publishRealtimeWavetableSlot (int slot, std::shared_ptr<WavetableSet> set, const WavetableCatalogEntry& entry);
    void publishRealtimeFallbackForSlot (int slot);
    void refreshRealtimeWavetableSlotsFromCatalog();
    void scanNativeFactoryWavetableManifests();
    void scanUserLibraries();
    void selectWavetableForOscFromUI (int osc, int slot);
    void assignWavetablesToVoices (juce::Synthesiser& target) const;

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    WavetableCatalogCalls() = default;
    ~WavetableCatalogCalls() = default;
    WavetableCatalogCalls (const WavetableCatalogCalls&) = delete;
    WavetableCatalogCalls& operator= (const WavetableCatalogCalls&) = delete;

protected:
    void registerBuiltInWavetables();
    void writeWavetableStableIdsInto (juce::ValueTree& state) const;
    void updateVoiceWavetableAssignments();
    // Restore step: each oscillator's table choice follows its stored stable id when the
    // catalog can still serve it, else its stored slot, whose stable id it then takes.
    void hydrateWavetableStableIdSelectionsFromState();
};
