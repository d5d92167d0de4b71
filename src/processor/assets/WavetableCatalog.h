#pragma once

#include "core/WavetableCatalogEntry.h"
#include "dsp/generators/WavetableSet.h"
#include "processor/assets/RealtimeWavetableSlots.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ORLUNE
{
// Every wavetable the oscillators can play: the built-in tables, factory pack files, user
// files and tables generated from samples. Each entry owns a slot number (1 .. 4096, what
// the oscillators' table parameters hold) and a stable id (what a saved sound stores).
// File-backed tables are cataloged with an empty placeholder set and read on first use.
//
// Holds the entries (under its own catalog mutex) and the list of loaded sets, index
// slot - 1 (under the sets mutex it is given, which the processor also uses for other
// tables). When both are held, the catalog mutex is taken first. Publishes into the
// realtime slot table it is given. Message thread only, unless a member says otherwise.
class WavetableCatalog
{
public:
    using Entry = WavetableCatalogEntry;
    using Kind = WavetableCatalogEntry::Kind;
    using enum WavetableCatalogEntry::Kind;

    static constexpr int kMaxSlots = RealtimeWavetableSlots::kNumSlots;
    static constexpr int kFirstUnslottedSequence = 500000;

    WavetableCatalog (juce::CriticalSection& setsMutex, RealtimeWavetableSlots& realtimeSlots);

    // Copy of the first entry holding the slot; the default entry for a slot of 0 or less
    // or one no entry holds.
    Entry getEntryForSlot (int slot) const;
    juce::String getStableIdForSlot (int slot) const;

    // The whole catalog sorted for menus: by kind, category path, slotted before slotless,
    // slot, sequence, then the texts. Within a category, slots keep the order they were
    // handed out in.
    std::vector<Entry> getSortedEntries() const;

    // Makes the slot's table resident and published; true when the entry may be played.
    // A file that cannot be read leaves a line in the diagnostics and the slot on the
    // fallback table.
    bool ensureEntryLoaded (int slot);

    // Records a file-backed entry, or refreshes the one with the same stable id; returns
    // the slot concerned, or 0.
    int addOrRefreshFileBackedEntry (Entry entry);

    // Installs a table converted from a sample under the entry's stable id: into the slot an
    // entry with that id holds already, else into a new slot; the entry (slot set, an earlier
    // entry's sequence kept) replaces the first one with its stable id or is appended, and the
    // table is published. Returns the slot, or 0 when none is left (then nothing changes).
    int installGeneratedTable (Entry entry, std::shared_ptr<WavetableSet> table);

    // Puts back the entry of a generated table registered at `slot` before, whose entry left
    // that slot since: with a table and its file present it plays there again; otherwise it
    // is recorded detached (no slot, missing). Replaces the first entry with its stable id,
    // else appends.
    void reattachGeneratedTable (Entry entry, int slot, std::shared_ptr<WavetableSet> table);

    // The slot of the first entry, in catalog order, with this stable id, a slot and no missing
    // mark; 0 when there is none.
    int findSlotForStableId (const juce::String& stableId) const;

    // Path, size, modification time and source version of the entry's file; empty without
    // a file. Any thread.
    static juce::String makeSourceSignature (const Entry& entry);

    // True when the entry may be shown in its realtime slot. Any thread.
    static bool isPlayable (const Entry& entry) noexcept;

    // Installs the built-in bank as slots 1 .. n of an empty set list: drops every earlier
    // built-in entry, appends one entry per set and publishes each set into its slot.
    void registerBuiltInTables (const std::vector<std::shared_ptr<WavetableSet>>& bank);

    // The catalog entry of built-in slot 1 .. 34 for a set with this name.
    static Entry makeBuiltInEntry (int slot, const juce::String& name);

    // Republishes every cataloged slot from copies of the entries and sets, without
    // holding either lock while publishing. Slots no entry names stay as they are.
    void refreshRealtimeSlots();

    // Number of sets handed out so far (the highest slot given).
    int getNumSets() const;
    std::shared_ptr<WavetableSet> getSet (int slot) const;

    // Scan and capacity messages. Any thread.
    juce::StringArray getDiagnostics() const;
    void clearDiagnostics();
    void addDiagnostic (const juce::String& line);

    // Removes every entry the predicate picks (under the catalog mutex).
    void removeEntries (const std::function<bool (const Entry&)>& shouldRemove);

private:
    std::vector<Entry>::iterator findStableId (const juce::String& stableId);
    int32_t takeUnslottedSequence();
    void publish (int slot, const std::shared_ptr<WavetableSet>& set, const Entry& entry);

    juce::CriticalSection& wavetableSetsMutex;
    RealtimeWavetableSlots& realtimeWavetableSlots;

    juce::CriticalSection wavetableCatalogMutex;
    std::vector<Entry> wavetableCatalog;
    juce::StringArray wavetableCatalogDiagnostics;
    int32_t nextUnslottedSequence = kFirstUnslottedSequence;

    std::vector<std::shared_ptr<WavetableSet>> wavetableSets;

    JUCE_DECLARE_NON_COPYABLE (WavetableCatalog)
};
} // namespace ORLUNE
