#pragma once

#include "processor/assets/WavetableCatalog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The menus of an oscillator's table and Dedav-recipe selectors, built from copies of the
// catalog and the recipe library. Message thread.
namespace orlune::ui
{
// The table menu: one submenu per category path (an empty or blank segment reads
// "Uncategorised"; names compare case-sensitively), entries in catalog order, item id the
// entry's slot. A missing entry is a disabled "Missing: " item under its sequence id; an
// entry with neither is left out, as is a submenu left empty.
struct WavetableMenu
{
    juce::PopupMenu menu;
    bool foundCurrent = false; // a present entry holds the current slot (it is ticked)
    int missingItemId = 0;     // the missing entry that stands for the oscillator's table
};
WavetableMenu buildWavetableMenu (const std::vector<ORLUNE::WavetableCatalog::Entry>& entries, int currentTableId,
                                  const juce::String& oscStableId, const juce::String& assignedGeneratedId);

// The closed box's text for an entry: the part of its name (its stable id when unnamed)
// after the last "/", trimmed; "Wavetable" when that is empty.
juce::String makeCleanWavetableDisplayText (const ORLUNE::WavetableCatalog::Entry& entry);

// The clean text of the present entry holding `tableId`, else "Missing: " and the clean text
// of the missing entry standing for the oscillator's table, else empty.
juce::String resolveCleanWavetableDisplayText (const std::vector<ORLUNE::WavetableCatalog::Entry>& entries,
                                               int tableId, const juce::String& oscStableId,
                                               const juce::String& assignedGeneratedId);

// Item ids of the recipe box besides the library positions 1..N.
constexpr int liveDesignItemId = 997;
constexpr int missingRecipeItemId = 998;
constexpr int emptyLibraryItemId = 999;

// Refills the recipe box without notification: one item per library file (its name without
// extension), the stored file name (with extension, compared exactly) selected; a stored
// name not in the library adds a disabled "Missing: " item; an empty library shows a disabled
// "- Empty Library -". Without a stored name, the design the oscillator plays (`liveDesignName`,
// empty when it plays none: its first table) is named by a disabled, selected "Live: " item
// after the library's items and a separator, so the box never says the library is empty, or
// asks for a recipe, while a design sent from the Dedav page plays.
void fillRecipeSelector (juce::ComboBox& box, const std::vector<juce::File>& library, const juce::String& storedName,
                         const juce::String& liveDesignName = {});
} // namespace orlune::ui
