#include "ui/panels/WavetableChoiceMenus.h"

#include <memory>

namespace orlune::ui
{
namespace
{
using CatalogEntry = ORLUNE::WavetableCatalog::Entry;

// Entries point into the caller's vector, so the tree must not outlive it. Children are held by
// unique_ptr, so a node keeps its address while the list around it grows.
struct WavetableMenuNode
{
    juce::String name;
    std::vector<const CatalogEntry*> entries;
    std::vector<std::unique_ptr<WavetableMenuNode>> children;

    // Finds or creates. The first use of a name fixes its place, so submenus come in the order in
    // which their categories first appear.
    WavetableMenuNode& child (const juce::String& childName)
    {
        for (auto& c : children)
            if (c->name == childName)
                return *c;
        children.push_back (std::make_unique<WavetableMenuNode>());
        children.back()->name = childName;
        return *children.back();
    }
};

struct WavetableMenuBuildState
{
    int currentTableId = 0;
    juce::String oscStableId, assignedGeneratedId;
    bool found = false;
    int missingItemId = 0;
};

const juce::String uncategorised ("Uncategorised");

bool isMissingEntry (const CatalogEntry& entry)
{
    return entry.slot < 1 || entry.missing;
}

bool standsForOscillatorTable (const CatalogEntry& entry, const juce::String& oscStableId,
                               const juce::String& assignedGeneratedId)
{
    // With the generated id abc, the entry generated:sample:abc matches. The test for an empty id
    // keeps the bare prefix from matching.
    return entry.stableId == oscStableId
           || (assignedGeneratedId.isNotEmpty() && entry.stableId == "generated:sample:" + assignedGeneratedId);
}

bool addNodeToPopupMenu (juce::PopupMenu& menu, const WavetableMenuNode& node, WavetableMenuBuildState& state)
{
    bool added = false;
    for (const auto* entry : node.entries)
    {
        const bool missing = isMissingEntry (*entry);
        // A present entry has a slot of at least 1, so the test below drops only missing entries
        // without a sequence id. An id of 0 would read as nothing chosen in a popup menu.
        const int id = missing ? entry->unslottedSequence : entry->slot;
        if (id <= 0)
            continue;
        const auto name = entry->name.isNotEmpty() ? entry->name : entry->stableId;
        juce::PopupMenu::Item item (missing ? "Missing: " + name : name);
        item.itemID = id;
        // A present but unavailable entry is greyed out, yet it can still be ticked and count as
        // found.
        item.isEnabled = ! missing && entry->available;
        item.isTicked = ! missing && entry->slot == state.currentTableId;
        menu.addItem (std::move (item));
        added = true;
        if (! missing && entry->slot == state.currentTableId)
            state.found = true;
        if (missing && standsForOscillatorTable (*entry, state.oscStableId, state.assignedGeneratedId))
            state.missingItemId = id;
    }
    for (const auto& child : node.children)
    {
        juce::PopupMenu sub;
        // The submenu is filled before it is attached, so a chain of categories with nothing to
        // show vanishes as a whole.
        if (addNodeToPopupMenu (sub, *child, state))
        {
            menu.addSubMenu (child->name, std::move (sub), true);
            added = true;
        }
    }
    return added;
}
} // namespace

WavetableMenu buildWavetableMenu (const std::vector<CatalogEntry>& entries, int currentTableId,
                                  const juce::String& oscStableId, const juce::String& assignedGeneratedId)
{
    WavetableMenuNode root;
    for (const auto& entry : entries)
    {
        auto* node = &root;
        auto path = entry.categoryPath;
        if (path.isEmpty())
            path.add (uncategorised);
        for (const auto& segment : path)
        {
            // Trimming comes before the lookup, so "Bass" and "Bass " share one submenu.
            const auto trimmed = segment.trim();
            node = &node->child (trimmed.isEmpty() ? uncategorised : trimmed);
        }
        node->entries.push_back (&entry);
    }

    WavetableMenuBuildState state{currentTableId, oscStableId, assignedGeneratedId};
    WavetableMenu result;
    // Each path has at least one segment by now, so the root holds no entries of its own and only
    // its children need a visit.
    for (const auto& child : root.children)
    {
        juce::PopupMenu sub;
        if (addNodeToPopupMenu (sub, *child, state))
            result.menu.addSubMenu (child->name, std::move (sub), true);
    }
    result.foundCurrent = state.found;
    result.missingItemId = state.missingItemId;
    return result;
}

juce::String makeCleanWavetableDisplayText (const CatalogEntry& entry)
{
    const auto name = entry.name.isNotEmpty() ? entry.name : entry.stableId;
    // Factory/Bass/Saw gives Saw, and a name without a slash stays whole. One that ends in a slash
    // leaves nothing and falls back to the fixed word.
    const auto clean = name.fromLastOccurrenceOf ("/", false, false).trim();
    return clean.isEmpty() ? juce::String ("Wavetable") : clean;
}

juce::String resolveCleanWavetableDisplayText (const std::vector<CatalogEntry>& entries, int tableId,
                                               const juce::String& oscStableId, const juce::String& assignedGeneratedId)
{
    // Present entries are searched in full first, so a slot match beats a missing entry that
    // stands earlier in the list.
    for (const auto& entry : entries)
        if (! entry.missing && entry.slot == tableId)
            return makeCleanWavetableDisplayText (entry);
    for (const auto& entry : entries)
        if (entry.missing && standsForOscillatorTable (entry, oscStableId, assignedGeneratedId))
            return "Missing: " + makeCleanWavetableDisplayText (entry);
    return {};
}

void fillRecipeSelector (juce::ComboBox& box, const std::vector<juce::File>& library, const juce::String& storedName,
                         const juce::String& liveDesignName)
{
    box.setTooltip ("Load User Dedav Recipe");
    box.setTextWhenNothingSelected ("Select User Recipe...");
    box.clear (juce::dontSendNotification);
    // The item must exist before it can be disabled or selected by id. Once disabled it still
    // shows as the box's text but cannot be picked.
    const auto addDisabledAndSelect = [&box] (const juce::String& text, int id)
    {
        box.addItem (text, id);
        box.setItemEnabled (id, false);
        box.setSelectedId (id, juce::dontSendNotification);
    };
    const bool namesLiveDesign = storedName.isEmpty() && liveDesignName.isNotEmpty();
    const auto addLiveDesign = [&]
    {
        box.addSeparator();
        addDisabledAndSelect ("Live: " + liveDesignName, liveDesignItemId);
    };
    if (library.empty())
    {
        // If a live design is named as well, its item is selected after this one and becomes the
        // shown text.
        addDisabledAndSelect ("- Empty Library -", emptyLibraryItemId);
        if (namesLiveDesign)
            addLiveDesign();
        return;
    }
    for (size_t i = 0; i < library.size(); ++i)
    {
        const auto name = library[i].getFileNameWithoutExtension();
        // Ids start at 1, because 0 means no selection in a combo box.
        box.addItem (name.isNotEmpty() ? name : library[i].getFileName(), (int)i + 1);
    }
    if (namesLiveDesign)
        return addLiveDesign();
    if (storedName.isEmpty())
        return;
    for (size_t i = 0; i < library.size(); ++i)
        if (library[i].getFileName() == storedName)
        {
            box.setSelectedId ((int)i + 1, juce::dontSendNotification);
            return;
        }
    // Saw.orluneforge is shown as "Missing: Saw", with the ending matched in upper or lower case.
    // A name without that ending is shown whole.
    const int extension = storedName.lastIndexOfIgnoreCase (".orluneforge");
    box.addSeparator();
    addDisabledAndSelect ("Missing: " + (extension >= 0 ? storedName.substring (0, extension) : storedName),
                          missingRecipeItemId);
}
} // namespace orlune::ui
