/*
 * Keeps the list of known wavetables and the vector of their sets, and publishes to the realtime
 * slots what each slot plays. Slot s is position s - 1 in the vector; sets are appended or
 * replaced in place, so a slot number keeps its position. Entries are matched by stable ID across
 * refreshes. File-backed tables first get a slot that plays the fallback and are read from disk
 * only when ensureEntryLoaded is called. The catalog mutex guards the list, the diagnostics and
 * the sequence counter, while the mutex handed to the constructor guards the sets.
 */
#include "processor/assets/WavetableCatalog.h"

#include <algorithm>

namespace ORLUNE
{
namespace
{
// Catalog group of built-in slot index i (slot - 1), i >= 1.
juce::String builtInGroupForIndex (int i)
{
    // The index is one less than the slot, so this range is slots 25 to 34.
    if (i >= 24 && i <= 33)
        return "Frontier Suite";
    // Only indices above 33 get this far, which leaves 1 to 23 to the switch.
    if (i > 23)
        return "Spectral / Motion";
    switch (i)
    {
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 22:
    case 23:
        return "Classic / Analog";
    case 2:
    case 12:
    case 13:
    case 14:
        return "Digital / FM";
    case 3:
    case 9:
    case 15:
    case 21:
        return "Organic / Vocal";
    // Takes indices 10, 11 and 16 to 20, that is slots 11, 12 and 17 to 21.
    default:
        return "Spectral / Motion";
    }
}

// Strict weak order of the sorted listing.
bool listsBefore (const WavetableCatalog::Entry& a, const WavetableCatalog::Entry& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind;

    if (const int path = a.categoryPath.joinIntoString ("/").compare (b.categoryPath.joinIntoString ("/")); path != 0)
        return path < 0;

    // Puts slotted entries ahead of slotless ones; by number alone, slot 0 would come before slot
    // 1.
    if ((a.slot > 0) != (b.slot > 0))
        return a.slot > 0;
    if (a.slot != b.slot)
        return a.slot < b.slot;
    if (a.unslottedSequence != b.unslottedSequence)
        return a.unslottedSequence < b.unslottedSequence;

    // Last tie-breakers, compared in this order until one differs. The third place is for the file
    // path, filled in once the local strings that hold the paths exist.
    const juce::String* textsA[] = {&a.name, &a.stableId, nullptr, &a.sourceVersion, &a.sourceSignature};
    const juce::String* textsB[] = {&b.name, &b.stableId, nullptr, &b.sourceVersion, &b.sourceSignature};
    const auto pathA = a.file.getFullPathName();
    const auto pathB = b.file.getFullPathName();
    textsA[2] = &pathA;
    textsB[2] = &pathB;
    for (size_t k = 0; k < std::size (textsA); ++k)
        if (const int c = textsA[k]->compare (*textsB[k]); c != 0)
            return c < 0;
    // Entries equal in all compared fields must give false both ways, or std::sort's precondition
    // is broken.
    return false;
}

// The file exists and is not a folder.
bool isPresentFile (const juce::File& file)
{
    return file != juce::File() && file.existsAsFile();
}
} // namespace

WavetableCatalog::WavetableCatalog (juce::CriticalSection& setsMutex, RealtimeWavetableSlots& realtimeSlots)
    : wavetableSetsMutex (setsMutex)
    , realtimeWavetableSlots (realtimeSlots)
{
}

// Hands out a copy, which stays readable after the mutex is released but does not follow later
// changes. Slots of 0 or less skip the search, since slotless entries carry 0 and would match. An
// unknown slot gives a default entry.
WavetableCatalog::Entry WavetableCatalog::getEntryForSlot (int slot) const
{
    const juce::ScopedLock lock (wavetableCatalogMutex);
    if (slot > 0)
        for (const auto& entry : wavetableCatalog)
            if (entry.slot == slot)
                return entry;
    return {};
}

juce::String WavetableCatalog::getStableIdForSlot (int slot) const
{
    return getEntryForSlot (slot).stableId;
}

std::vector<WavetableCatalog::Entry> WavetableCatalog::getSortedEntries() const
{
    std::vector<Entry> copy;
    {
        const juce::ScopedLock lock (wavetableCatalogMutex);
        copy = wavetableCatalog;
    }
    // Sorting happens on the copy after the lock is gone, so the string comparisons do not hold up
    // other users of the catalog.
    std::sort (copy.begin(), copy.end(), listsBefore);
    return copy;
}

// Differs when the path, size, modification time or manifest version differs, which is how
// addOrRefreshFileBackedEntry notices a replaced file. An absent file gives -1 for size and time,
// so it cannot be confused with an empty file of 0 bytes.
juce::String WavetableCatalog::makeSourceSignature (const Entry& entry)
{
    if (entry.file == juce::File())
        return {};

    const bool present = entry.file.existsAsFile();
    const juce::int64 bytes = present ? entry.file.getSize() : -1;
    const juce::int64 mtime = present ? entry.file.getLastModificationTime().toMilliseconds() : -1;
    return entry.file.getFullPathName() + "|bytes=" + juce::String (bytes) + "|mtime=" + juce::String (mtime) +
           "|manifest=" + entry.sourceVersion;
}

bool WavetableCatalog::isPlayable (const Entry& entry) noexcept
{
    return entry.slot > 0 && !entry.missing && entry.available && entry.loaded;
}

// The caller must hold the catalog mutex for as long as it uses the iterator, because a push_back
// or erase can invalidate it.
std::vector<WavetableCatalog::Entry>::iterator WavetableCatalog::findStableId (const juce::String& stableId)
{
    return std::find_if (wavetableCatalog.begin(), wavetableCatalog.end(),
                         [&] (const Entry& e) { return e.stableId == stableId; });
}

// Call with the catalog mutex held; nothing else guards the counter.
int32_t WavetableCatalog::takeUnslottedSequence()
{
    return nextUnslottedSequence++;
}

// Whether the set counts as playable is taken from the entry, so its flags must be final before
// this call.
void WavetableCatalog::publish (int slot, const std::shared_ptr<WavetableSet>& set, const Entry& entry)
{
    realtimeWavetableSlots.publish (slot, set, isPlayable (entry));
}

// Works on a copied entry and reads the file with no mutex held, so other threads do not wait for
// the disk. The result then goes to the sets, to the catalog and last to the realtime slots, so an
// entry is not marked loaded before its set is in place.
bool WavetableCatalog::ensureEntryLoaded (int slot)
{
    auto entry = getEntryForSlot (slot);
    if (entry.slot <= 0 || entry.missing || !entry.available)
        return false;
    // An entry without a file has nothing to read and counts as ready.
    if (entry.loaded || entry.file == juce::File())
        return true;

    if (!entry.file.existsAsFile())
    {
        // The file has vanished since it was registered. The entry is marked missing but keeps its
        // slot number, unlike in addOrRefreshFileBackedEntry, which detaches it.
        const juce::ScopedLock lock (wavetableCatalogMutex);
        for (auto& e : wavetableCatalog)
        {
            if (e.slot != slot)
                continue;
            e.available = false;
            e.loaded = false;
            e.missing = true;
            if (e.unslottedSequence == 0)
                e.unslottedSequence = takeUnslottedSequence();
            break;
        }
        realtimeWavetableSlots.publishFallback (slot);
        return false;
    }

    auto set = std::make_shared<WavetableSet>();
    juce::String reason;
    // An unreadable file leaves the entry's flags as they were, so the next call tries to read it
    // again.
    if (!set->loadFromFile (entry.file, &reason))
    {
        addDiagnostic ("Could not read wavetable " + entry.file.getFullPathName() + ": " + reason);
        realtimeWavetableSlots.publishFallback (slot);
        return false;
    }

    set->name = entry.name.toStdString();
    set->sourceFile = entry.file;
    {
        const juce::ScopedLock lock (wavetableSetsMutex);
        if (slot > (int)wavetableSets.size())
            return false;
        wavetableSets[(size_t)(slot - 1)] = set;
    }

    entry.loaded = true;
    entry.missing = false;
    entry.available = true;
    entry.sourceSignature = makeSourceSignature (entry);
    {
        const juce::ScopedLock lock (wavetableCatalogMutex);
        // Finds the entry again, since the list may have changed during the read, and copies just
        // the four load fields so that other changes to it survive.
        for (auto& e : wavetableCatalog)
        {
            if (e.slot != slot)
                continue;
            e.loaded = entry.loaded;
            e.missing = entry.missing;
            e.available = entry.available;
            e.sourceSignature = entry.sourceSignature;
            break;
        }
    }
    publish (slot, set, entry);
    return true;
}

// Registers a file without reading its samples. A known entry whose file is present keeps its
// slot; one whose file is gone is detached; an unknown or slotless one with a present file is
// given a new slot if one is free. A new or changed table plays the fallback until
// ensureEntryLoaded has read it.
int WavetableCatalog::addOrRefreshFileBackedEntry (Entry entry)
{
    if (entry.stableId.isEmpty())
        return 0;

    entry.sourceSignature = makeSourceSignature (entry);
    const bool exists = isPresentFile (entry.file);
    entry.missing = !exists;
    entry.available = exists;
    entry.loaded = false;

    // What to publish once the catalog mutex is released: the fallback into a slot.
    int fallbackSlot = 0;
    {
        const juce::ScopedLock lock (wavetableCatalogMutex);
        if (auto found = findStableId (entry.stableId); found != wavetableCatalog.end())
        {
            // Must be worked out before the stored entry is overwritten. A stored entry without a
            // signature counts as changed, as there is nothing to compare.
            const bool changed = found->sourceSignature.isEmpty() || found->sourceSignature != entry.sourceSignature;
            // Carries slot and sequence number over, because the assignments below replace the
            // stored entry as a whole.
            entry.slot = found->slot;
            entry.unslottedSequence = found->unslottedSequence;

            if (!exists)
            {
                // Detach: the old slot keeps its set but shows the fallback from now on.
                const int oldSlot = found->slot;
                entry.slot = 0;
                if (entry.unslottedSequence == 0)
                    entry.unslottedSequence = takeUnslottedSequence();
                *found = entry;
                if (oldSlot <= 0)
                    return 0;
                fallbackSlot = oldSlot;
            }
            else if (found->slot > 0)
            {
                // Loaded and unchanged: the set in use stays valid, so nothing is published and
                // playback is not switched to the fallback.
                if (found->loaded && !changed)
                {
                    entry.loaded = true;
                    entry.missing = false;
                    entry.available = found->available;
                    *found = entry;
                    return entry.slot;
                }
                *found = entry;
                // The entry is stored with loaded false, so the next ensureEntryLoaded reads the
                // file anew.
                fallbackSlot = entry.slot;
            }
            else
            {
                // A slotless entry whose file is back: recorded again as a new entry.
                wavetableCatalog.erase (found);
            }
        }
    }
    if (fallbackSlot > 0)
    {
        realtimeWavetableSlots.publishFallback (fallbackSlot);
        return fallbackSlot;
    }

    // Only an unknown stable ID gets here without a file, as the known ones have returned above.
    // It is recorded without a slot and so still appears in the sorted listing.
    if (!exists)
    {
        const juce::ScopedLock lock (wavetableCatalogMutex);
        entry.slot = 0;
        if (entry.unslottedSequence == 0)
            entry.unslottedSequence = takeUnslottedSequence();
        wavetableCatalog.push_back (entry);
        return 0;
    }

    int slot = 0;
    {
        // The placeholder reserves the position, and the size after the push is the slot number:
        // with 40 sets present, the new one sits at index 40 and is slot 41.
        const juce::ScopedLock lock (wavetableSetsMutex);
        if ((int)wavetableSets.size() < kMaxSlots)
        {
            auto placeholder = std::make_shared<WavetableSet>();
            placeholder->name = entry.name.toStdString();
            placeholder->sourceFile = entry.file;
            wavetableSets.push_back (std::move (placeholder));
            slot = (int)wavetableSets.size();
        }
    }

    const juce::ScopedLock lock (wavetableCatalogMutex);
    // No slot was free. The entry is kept without one and marked missing although its file exists.
    // A later call with the same stable ID finds it slotless, erases it and tries for a slot
    // again.
    if (slot == 0)
    {
        entry.slot = 0;
        entry.loaded = false;
        entry.missing = true;
        entry.available = false;
        entry.unslottedSequence = takeUnslottedSequence();
        wavetableCatalogDiagnostics.add ("Wavetable slot capacity reached while registering " + entry.name);
        wavetableCatalog.push_back (entry);
        return 0;
    }

    entry.slot = slot;
    wavetableCatalog.push_back (entry);
    realtimeWavetableSlots.publishFallback (slot);
    return slot;
}

// A missing entry gives 0 even while it still holds a slot, as it does after ensureEntryLoaded
// found its file gone.
int WavetableCatalog::findSlotForStableId (const juce::String& stableId) const
{
    const juce::ScopedLock lock (wavetableCatalogMutex);
    for (const auto& e : wavetableCatalog)
        if (e.stableId == stableId && e.slot > 0 && !e.missing)
            return e.slot;
    return 0;
}

// Replaces the set in place when the stable ID already has a slot, otherwise appends it as a new
// one. A null table, an empty ID or a full vector gives 0 and leaves catalog and sets as they
// were. The entry's flags are taken as given, so the caller decides whether the table is published
// as playable.
int WavetableCatalog::installGeneratedTable (Entry entry, std::shared_ptr<WavetableSet> table)
{
    if (table == nullptr || entry.stableId.isEmpty())
        return 0;

    // Named before any other thread can see it.
    table->name = entry.name.toStdString();
    table->sourceFile = entry.file;

    int slot = 0;
    {
        const juce::ScopedLock lock (wavetableCatalogMutex);
        for (const auto& e : wavetableCatalog)
        {
            // A slotless entry with this ID does not match here; it gets a new slot below and its
            // record is then overwritten.
            if (e.stableId == entry.stableId && e.slot > 0)
            {
                slot = e.slot;
                break;
            }
        }
    }
    {
        const juce::ScopedLock lock (wavetableSetsMutex);
        if (slot > 0)
        {
            if (slot > (int)wavetableSets.size())
                return 0;
            wavetableSets[(size_t)(slot - 1)] = table;
        }
        else
        {
            if ((int)wavetableSets.size() >= kMaxSlots)
                return 0;
            wavetableSets.push_back (table);
            slot = (int)wavetableSets.size();
        }
    }

    entry.slot = slot;
    {
        const juce::ScopedLock lock (wavetableCatalogMutex);
        if (auto found = findStableId (entry.stableId); found != wavetableCatalog.end())
        {
            // Keeps the number the entry was given earlier, so its place among slotless entries is
            // the same if it loses its slot again.
            entry.unslottedSequence = found->unslottedSequence;
            *found = entry;
        }
        else
        {
            wavetableCatalog.push_back (entry);
        }
    }
    publish (slot, table, entry);
    return slot;
}

// Ties a table to a slot the caller names. Without a table or a present file the entry is recorded
// with slot 0, and neither the sets nor the realtime slots are touched.
void WavetableCatalog::reattachGeneratedTable (Entry entry, int slot, std::shared_ptr<WavetableSet> table)
{
    const bool detached = table == nullptr || !isPresentFile (entry.file);
    entry.slot = detached ? 0 : slot;
    // Says only that the samples are in memory. A table whose file is gone is loaded and missing
    // at once, and isPlayable turns it down.
    entry.loaded = table != nullptr;
    entry.missing = detached;
    entry.available = !detached;
    {
        const juce::ScopedLock lock (wavetableCatalogMutex);
        auto found = findStableId (entry.stableId);
        if (found != wavetableCatalog.end())
            entry.unslottedSequence = found->unslottedSequence;
        if (detached && entry.unslottedSequence == 0)
            entry.unslottedSequence = takeUnslottedSequence();
        if (found != wavetableCatalog.end())
            *found = entry;
        else
            wavetableCatalog.push_back (entry);
    }
    if (detached)
        return;

    {
        const juce::ScopedLock lock (wavetableSetsMutex);
        // Replaces an existing position but never appends one; a slot outside the vector ends the
        // method before anything is published.
        if (slot < 1 || slot > (int)wavetableSets.size())
            return;
        wavetableSets[(size_t)(slot - 1)] = table;
    }
    publish (slot, table, entry);
}

// Slot 1 has an ID and kind of its own; the others are numbered with two digits. Slot 7 gets an ID
// ending in slot_07 and, through index 6, the group Classic / Analog.
WavetableCatalog::Entry WavetableCatalog::makeBuiltInEntry (int slot, const juce::String& name)
{
    Entry entry;
    entry.slot = slot;
    entry.name = name;
    entry.builtIn = true;
    entry.loaded = true;
    entry.available = true;
    entry.missing = false;
    if (slot == 1)
    {
        entry.stableId = "orlune.basic.shapes";
        entry.kind = BuiltInBasic;
        entry.categoryPath = juce::StringArray ("Basic");
    }
    else
    {
        entry.stableId = "orlune.factory.procedural.slot_" + juce::String (slot).paddedLeft ('0', 2);
        entry.kind = BuiltInProcedural;
        entry.categoryPath = juce::StringArray ("Factory", "Procedural", builtInGroupForIndex (slot - 1));
    }
    return entry;
}

// Has to run while no set exists yet, because a table's place in the bank becomes its slot. It
// takes the sets mutex while holding the catalog mutex, so code that holds the sets mutex must not
// ask for the catalog mutex, or the two can deadlock.
void WavetableCatalog::registerBuiltInTables (const std::vector<std::shared_ptr<WavetableSet>>& bank)
{
    const juce::ScopedLock catalogLock (wavetableCatalogMutex);
    // Relies on the numeric order of the kinds: those below NativeFactory are dropped and the rest
    // stay.
    wavetableCatalog.erase (std::remove_if (wavetableCatalog.begin(), wavetableCatalog.end(),
                                            [] (const Entry& e) { return e.kind < NativeFactory; }),
                            wavetableCatalog.end());

    const juce::ScopedLock setsLock (wavetableSetsMutex);
    jassert (wavetableSets.empty());
    for (const auto& set : bank)
    {
        // A null set is pushed as well, so the tables after it keep their numbers: if the second
        // of three is null, the third is still slot 3. The null one gets no entry and is not
        // published.
        wavetableSets.push_back (set);
        if (set == nullptr)
            continue;
        const int slot = (int)wavetableSets.size();
        auto entry = makeBuiltInEntry (slot, juce::String (set->name));
        wavetableCatalog.push_back (entry);
        publish (slot, set, entry);
    }
}

// Publishes from copies of the list and the sets, so neither mutex is held meanwhile. The copied
// pointers keep each set alive until the loop is done.
void WavetableCatalog::refreshRealtimeSlots()
{
    std::vector<Entry> entries;
    {
        const juce::ScopedLock lock (wavetableCatalogMutex);
        entries = wavetableCatalog;
    }
    std::vector<std::shared_ptr<WavetableSet>> sets;
    {
        const juce::ScopedLock lock (wavetableSetsMutex);
        sets = wavetableSets;
    }

    for (const auto& entry : entries)
    {
        if (entry.slot < 1 || entry.slot > kMaxSlots)
            continue;
        const auto index = (size_t)(entry.slot - 1);
        // A slot beyond the end of the vector is published with a null set instead of being read
        // out of range.
        publish (entry.slot, index < sets.size() ? sets[index] : nullptr, entry);
    }
}

int WavetableCatalog::getNumSets() const
{
    const juce::ScopedLock lock (wavetableSetsMutex);
    return (int)wavetableSets.size();
}

// The shared pointer is copied under the lock, so the caller's set stays alive even if the slot is
// given another one.
std::shared_ptr<WavetableSet> WavetableCatalog::getSet (int slot) const
{
    const juce::ScopedLock lock (wavetableSetsMutex);
    if (slot < 1 || slot > (int)wavetableSets.size())
        return nullptr;
    return wavetableSets[(size_t)(slot - 1)];
}

juce::StringArray WavetableCatalog::getDiagnostics() const
{
    const juce::ScopedLock lock (wavetableCatalogMutex);
    return wavetableCatalogDiagnostics;
}

void WavetableCatalog::clearDiagnostics()
{
    const juce::ScopedLock lock (wavetableCatalogMutex);
    wavetableCatalogDiagnostics.clear();
}

void WavetableCatalog::addDiagnostic (const juce::String& line)
{
    const juce::ScopedLock lock (wavetableCatalogMutex);
    wavetableCatalogDiagnostics.add (line);
}

// Removes catalog records only. The sets stay where they are, so no slot number shifts, and the
// realtime slots go on as before. The predicate runs under the catalog mutex, which is re-entrant
// and would let it back in, so it must not change the catalog.
void WavetableCatalog::removeEntries (const std::function<bool (const Entry&)>& shouldRemove)
{
    const juce::ScopedLock lock (wavetableCatalogMutex);
    wavetableCatalog.erase (std::remove_if (wavetableCatalog.begin(), wavetableCatalog.end(),
                                            [&] (const Entry& e) { return shouldRemove (e); }),
                            wavetableCatalog.end());
}
} // namespace ORLUNE
