/*
 * Copies the searchable fields of the index's presets, one by one in index order, into a snapshot
 * returned by value, so later searches need not touch the index.
 */
#include "intent/PresetSearchSnapshot.h"

#include "presets/PresetIndex.h"

namespace orlune::intent
{
PresetSearchSnapshot PresetSearchSnapshot::captureOnMessageThread (const PresetIndex& index)
{
    const auto& presets = index.getEntries();
    PresetSearchSnapshot snapshot;
    snapshot.entries.reserve (presets.size());
    for (const auto& preset : presets)
    {
        // Filled in place; the reference is used only within this pass, before the next entry is
        // appended.
        auto& entry = snapshot.entries.emplace_back();
        entry.stateFile = preset.stateFile;
        entry.name = preset.name;
        entry.author = preset.author;
        entry.description = preset.description;
        entry.tags = preset.tags;
        entry.analysis = preset.analysis;
        entry.source = preset.source;
        entry.packId = preset.packId;
        entry.macroNames.ensureStorageAllocated (static_cast<int> (preset.macroSnapshot.size()));
        for (const auto& macro : preset.macroSnapshot)
            entry.macroNames.add (macro.name);
    }
    return snapshot;
}
} // namespace orlune::intent
