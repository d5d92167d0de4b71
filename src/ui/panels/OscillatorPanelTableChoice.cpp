// The oscillator panel's wavetable and Dedav-recipe selectors and its user-wavetable chooser.

#include "processor/assets/WavetableLibrary.h"
#include "ui/panels/OscillatorPanel.h"

#include "core/DisplayText.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/assets/WavetableCatalogCalls.h"
#include "processor/forge/ForgeCalls.h"
#include "processor/forge/ForgeTables.h"
#include "processor/wavetables/GeneratedWavetableCalls.h"
#include "ui/foundation/desktop/DialogPresenter.h"
#include "ui/panels/WavetableChoiceMenus.h"

#include <cmath>

namespace
{
// Index of the wavetable engine in the engine type parameter, compared and written in
// handleWavetableFileChosen.
constexpr int tableChoiceWavetableEngine = 1;
// Highest slot number that chooseWavetableItem accepts from the selector.
constexpr int tableChoiceLastSlotId = 499999;
// Key of the component property that carries the short text for a selector, set and removed by
// applyCleanWavetableDisplayText.
const juce::Identifier cleanTextProperty ("cleanText");
} // namespace

void OscillatorPanel::updateWavetableChoices()
{
    // Comes before the parameter test, so the recipes are refreshed even when the table parameter
    // isn't found.
    rebuildRecipeSelector();

    auto* table = parameter (wtTableParamId);
    if (table == nullptr)
        return;
    const int currentTableId = juce::roundToInt (table->convertFrom0to1 (table->getValue()));
    const int number = oscillatorNumber();
    const auto oscStableId = catalogCalls.getWavetableStableIdForOsc (number);
    const auto assignedGeneratedId = generatedTableCalls.getGeneratedWavetableIdForOsc (number);
    const auto entries = catalogCalls.getWavetableCatalogEntries();

    auto built = orlune::ui::buildWavetableMenu (entries, currentTableId, oscStableId, assignedGeneratedId);
    // Cleared without a notification, then the whole root menu is replaced. Selections can be set
    // only after that, because they refer to items of the new menu.
    wavetableSelector.clear (juce::dontSendNotification);
    *wavetableSelector.getRootMenu() = std::move (built.menu);

    juce::String clean;
    if (built.missingItemId >= 1)
    {
        wavetableSelector.setSelectedId (built.missingItemId, juce::dontSendNotification);
        lastWavetableSelectionId = currentTableId < 2 ? 1 : currentTableId;
        clean = orlune::ui::resolveCleanWavetableDisplayText (entries, currentTableId, oscStableId, assignedGeneratedId);
    }
    else if (built.foundCurrent)
    {
        wavetableSelector.setSelectedId (currentTableId, juce::dontSendNotification);
        lastWavetableSelectionId = currentTableId;
        clean = orlune::ui::resolveCleanWavetableDisplayText (entries, currentTableId, oscStableId, assignedGeneratedId);
    }
    else
    {
        // Neither found nor reported missing: the box falls back to item 1. Only the display
        // changes; the parameter keeps its value.
        wavetableSelector.setSelectedId (1, juce::dontSendNotification);
        lastWavetableSelectionId = 1;
        clean = orlune::ui::resolveCleanWavetableDisplayText (entries, 1, {}, {});
    }
    applyCleanWavetableDisplayText (wavetableSelector, clean);
}

void OscillatorPanel::rebuildRecipeSelector()
{
    // One property per oscillator, holding the file name that chooseRecipeItem stores after a
    // successful load.
    const auto stored = valueTreeState.state.getProperty ("lastForgePresetFile_Osc" + juce::String (oscillatorNumber()))
                            .toString();
    // The design the oscillator's Dedav table was last rendered from, by the name it carries.
    juce::String liveDesign;
    if (const auto* live = forgeCalls.forgeTables().findLiveForgePreset (oscillatorNumber()))
    {
        // The name comes from a preset, so it is cleaned and shortened before display. A name with
        // nothing left becomes "Untitled", which leaves an empty liveDesign to mean that there is
        // no live design.
        liveDesign = orlune::boundedForDisplay (orlune::sanitizeForDisplay (live->presetName)).trim();
        if (liveDesign.isEmpty())
            liveDesign = "Untitled";
    }
    orlune::ui::fillRecipeSelector (forgeRecipeSelector, catalogCalls.getWavetableLibrary().getUserForgePresetFiles(), stored,
                                    liveDesign);
}

void OscillatorPanel::applyCleanWavetableDisplayText (juce::ComboBox& box, const juce::String& text)
{
    auto& properties = box.getProperties();
    // An empty text removes the property, so the box no longer carries a short text. Repaints
    // happen only on a real change.
    if (text.isEmpty())
    {
        if (properties.contains (cleanTextProperty))
        {
            properties.remove (cleanTextProperty);
            box.repaint();
        }
        return;
    }
    if (properties[cleanTextProperty].toString() == text && properties.contains (cleanTextProperty))
        return;
    properties.set (cleanTextProperty, text);
    box.repaint();
}

void OscillatorPanel::chooseWavetableItem()
{
    const int id = wavetableSelector.getSelectedId();
    // Puts back the last accepted table without a notification, so a refused choice neither sticks
    // in the box nor starts another one.
    const auto refuse = [this] { wavetableSelector.setSelectedId (lastWavetableSelectionId, juce::dontSendNotification); };
    if (id < 1 || id > tableChoiceLastSlotId)
        return refuse();
    const auto entry = catalogCalls.getWavetableCatalogEntryForSlot (id);
    // The lookup may answer with an entry for another slot, so the slot is compared as well as the
    // availability.
    if (entry.slot != id || entry.missing || ! entry.available)
        return refuse();
    // Loading comes before the selection: if it fails, the oscillator keeps its table and the box
    // goes back.
    if (! catalogCalls.ensureWavetableCatalogEntryLoaded (id))
        return refuse();
    lastWavetableSelectionId = id;
    catalogCalls.selectWavetableForOscFromUI (oscillatorNumber(), id);
    applyCleanWavetableDisplayText (wavetableSelector, orlune::ui::makeCleanWavetableDisplayText (entry));
}

void OscillatorPanel::chooseRecipeItem()
{
    const int id = forgeRecipeSelector.getSelectedId();
    // These three ids belong to items that stand for no library file, so choosing them loads
    // nothing.
    if (id < 1 || id == orlune::ui::liveDesignItemId || id == orlune::ui::missingRecipeItemId
        || id == orlune::ui::emptyLibraryItemId)
        return;
    // Item ids start at 1 and the library at 0: id 3 means library[2]. The size test catches an id
    // beyond the current list.
    const auto& library = catalogCalls.getWavetableLibrary().getUserForgePresetFiles();
    if (id > (int)library.size())
        return;
    const auto file = library[(size_t)id - 1];
    // A file that is no design changes nothing, so the box goes back to the recipe it showed.
    if (! forgeCalls.loadUserForgePreset (file, oscillatorNumber()))
        return rebuildRecipeSelector();
    // Stored only after the load succeeded, and with no undo manager, so this property change is
    // not an undo step of its own.
    valueTreeState.state.setProperty ("lastForgePresetFile_Osc" + juce::String (oscillatorNumber()), file.getFileName(),
                                      nullptr);
}

void OscillatorPanel::handleWavetableFileChosen (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return;

    // The full path makes the id, so choosing the same file again finds its existing entry and
    // reuses the slot. Slot 0 means not found.
    const auto stableId = "user:wavetable:" + file.getFullPathName();
    int slot = 0;
    // An entry marked missing is passed over; the file then goes through the add or refresh call
    // below with a newly filled entry.
    for (const auto& entry : catalogCalls.getWavetableCatalogEntries())
        if (entry.stableId == stableId && entry.slot >= 1 && ! entry.missing)
        {
            slot = entry.slot;
            break;
        }
    if (slot == 0)
    {
        ORLUNE::WavetableCatalog::Entry entry;
        entry.stableId = stableId;
        entry.name = file.getFileNameWithoutExtension();
        entry.kind = ORLUNE::WavetableCatalog::UserWavetable;
        entry.categoryPath = {"User", "Wavetables"};
        entry.file = file;
        entry.available = true;
        slot = catalogCalls.addOrRefreshFileBackedWavetableCatalogEntry (entry);
    }

    // All checks and the load run before the engine or table is touched, so a failure shows the
    // warning and leaves the sound as it was. The file is tested again because it may have
    // vanished since the first test.
    if (slot < 1 || ! file.existsAsFile() || ! catalogCalls.ensureWavetableCatalogEntryLoaded (slot))
    {
        orlune::ui::presentWarning (
            "Wavetable Load Failed",
            "Could not read the selected audio file. Please ensure it is a valid wavetable (mono, "
            "2048 samples per frame).");
        return;
    }

    // The engine switch and the table choice are one undo step: the engine's gesture stays
    // open until the table is set.
    auto* engine = parameter (engineTypeParamId);
    const orlune::ui::SoundEdit edit (valueTreeState, "Wavetable Choice", orlune::ui::SoundEdit::HostGestures{engine});
    // Written only when another engine is active; the rounding guards against a float just below
    // the index.
    if (engine != nullptr && (int)std::nearbyint (engine->convertFrom0to1 (engine->getValue())) != tableChoiceWavetableEngine)
        edit.setValue (engine, (float)tableChoiceWavetableEngine);
    catalogCalls.selectWavetableForOscFromUI (oscillatorNumber(), slot);
}
