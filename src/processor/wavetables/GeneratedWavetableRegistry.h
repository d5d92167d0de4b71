#pragma once

#include "processor/assets/GeneratedWavetableDescriptor.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <memory>
#include <vector>

class WavetableSet;

namespace ORLUNE
{
class WavetableCatalog;
}

namespace orlune::wavetables
{
// One table converted from a sample, as the registry knows it.
struct GeneratedWavetableRegistryEntry
{
    ORLUNE::GeneratedWT::GeneratedWavetableDescriptor descriptor;
    std::shared_ptr<WavetableSet> table; // empty while missing
    int slot = 0;                        // 0 while missing
};

// The generated-wavetable registry: tables converted from samples, by generated id, each with
// a catalog entry "generated:sample:" + id, found again in the cache folder at start-up and
// in the sound state's "GeneratedWavetables" on a restore; and the generated table each
// oscillator is assigned. "osc" is 1 or 2; any value other than 1 means oscillator 2. Message
// thread only.
class GeneratedWavetableRegistry
{
public:
    using Descriptor = ORLUNE::GeneratedWT::GeneratedWavetableDescriptor;
    using Entry = GeneratedWavetableRegistryEntry;

    // The tables go into `catalog`; the registry records itself in `soundState` (the
    // processor's live tree).
    GeneratedWavetableRegistry (ORLUNE::WavetableCatalog& catalog, juce::ValueTree& soundState);

    // Registers the table (null: recorded missing) and returns its slot, or 0 without one. An
    // id registered with a table before keeps its slot and table.
    int registerTable (Descriptor descriptor, std::shared_ptr<WavetableSet> table);
    // The cached WAV the descriptor names, or an empty File: a path that is absolute, has a
    // ".." step or leads outside "Generated/Wavetables" counts as absent, as does anything
    // but a regular file.
    juce::File resolveFile (const Descriptor& descriptor) const;
    // Registers every table of the cache folder's "metadata.json" files; a file that is no
    // JSON object leaves a line in the catalog diagnostics.
    void scanCacheMetadata();

    // Registration order.
    const std::vector<Entry>& entries() const noexcept { return registry; }
    // The slot of a generated id registered with a table, else 0.
    int slotOf (const juce::String& generatedId) const;
    // The id of the table registered (not missing) at the catalog slot, else empty.
    juce::String idAtSlot (int slot) const;

    // The generated table assigned to the oscillator (empty: none).
    juce::String assignedId (int osc) const;
    void assign (int osc, const juce::String& generatedId);

    // Rewrites the sound state's "GeneratedWavetables".
    void commitState();
    // Writes "GeneratedWavetables" from the registry and the assignments into `state` (the live
    // tree or a copy); none when there is nothing to record.
    void writeStateInto (juce::ValueTree& state) const;
    // Registers the tables the sound state's last "GeneratedWavetables" records (a table whose
    // cached file no longer holds the recorded frames counts as missing) and takes its
    // assignments; every oscillator it assigns nothing loses its assignment. False, with no
    // assignment left, when the state records nothing.
    bool restoreFromState();

private:
    ORLUNE::WavetableCatalog& catalog;
    juce::ValueTree& soundState;

    std::vector<Entry> registry;                      // registration order
    juce::HashMap<juce::String, int> slotsById;       // ids registered with a table
    std::array<juce::String, 2> assignedIds;          // by oscillator

    JUCE_DECLARE_NON_COPYABLE (GeneratedWavetableRegistry)
};
} // namespace orlune::wavetables
