/*
 * Builds the header bar, lays it out, and turns presses and menu choices into calls on the preset
 * manager or on the callback slots the owner has set. Button clicks meet in buttonClicked, while
 * the WRITE button is served by mouseDown and the quick menu by actions stored in its items. Menus
 * and dialogs finish after the call that opened them, so their callbacks hold a SafePointer to the
 * header and check it before use. The setters for pages, WRITE, help and hero state change only
 * what is shown and never call back to the owner. A theme change rebuilds materials, then colours,
 * then the buttons and menus that read them.
 */
#include "ui/header/HeaderPanel.h"

#include "core/ClientVersion.h"
#include "core/FolderContainment.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/desktop/OpenUrlInBrowser.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/header/CommunityUrl.h"
#include "ui/header/HeaderHeroGeometry.h"
#include "ui/presets/SavePresetDialog.h"

#include <algorithm>
#include <map>

namespace
{
// The community chat's invite page, from the build's ORLUNE_COMMUNITY_URL.
constexpr const char* kOrluneDiscordUrl = ORLUNE_COMMUNITY_URL;

// A category submenu lists this many presets; the rest are found in the browser.
constexpr size_t presetsPerCategory = 31;

const char* const writeOffTooltip = "Click: Arm Key Seal WRITE | Double-click: Open Full Panel | Right-click: Menu";

// The WRITE button's tooltip for the state it shows.
juce::String writeTooltip (HeaderHeroGeometry::WriteState state)
{
    // There is no default case, so a compiler that checks enum switches can point out a new state;
    // the off state leaves the switch for the shared text below.
    switch (state)
    {
        case HeaderHeroGeometry::WriteState::waiting:
            return "Key Seal WRITE - waiting for note | Double-click: Open Full Panel | Right-click: Menu";
        case HeaderHeroGeometry::WriteState::noteSelected:
            return "Key Seal WRITE - note selected | Double-click: Open Full Panel | Right-click: Menu";
        case HeaderHeroGeometry::WriteState::capturing:
            return "Key Seal WRITE - capturing local Lock | Double-click: Open Full Panel | Right-click: Menu";
        case HeaderHeroGeometry::WriteState::off:
            break;
    }
    return writeOffTooltip;
}

// Cuts slots of nominal widths from either end of a span; a slot takes what is left when
// less than its width remains, so on a narrow bar the later slots shrink to nothing.
struct SlotCutter
{
    // The uncut span, which both ends eat into. From 0 to 40, takeLeft (32) gives 0 to 32, a
    // second takeLeft (32) gives 32 to 40, and later cuts are empty.
    int start, end;

    int room() const { return juce::jmax (0, end - start); }

    juce::Range<int> takeLeft (int width)
    {
        const int taken = juce::jmin (room(), width);
        start += taken;
        // The start has already moved, so the slot is found by stepping back over what was taken.
        return {start - taken, start};
    }

    juce::Range<int> takeRight (int width)
    {
        const int taken = juce::jmin (room(), width);
        end -= taken;
        // Here the end has moved down to the slot's left edge, so the slot reaches up from it.
        return {end, end + taken};
    }
};

// A menu item made from its text alone: the action does the work, after the menu has
// closed, and only while the header exists.
juce::PopupMenu::Item actionItem (const juce::String& text, juce::Component::SafePointer<HeaderPanel> header,
                                  std::function<void (HeaderPanel&)> action, bool ticked = false)
{
    juce::PopupMenu::Item item (text);
    // Zero is the menu's result for "nothing chosen", so an item needs another ID. The action
    // tells the items apart, so they can all share this one.
    item.itemID = -1;
    item.isTicked = ticked;
    item.action = [header, action = std::move (action)]
    {
        // The header may be destroyed while the menu is open; the choice then does nothing.
        if (auto* live = header.getComponent())
            action (*live);
    };
    return item;
}

// An item that runs one of the header's slots, looked up when it runs.
template <typename... Args>
juce::PopupMenu::Item slotItem (const juce::String& text, juce::Component::SafePointer<HeaderPanel> header,
                                std::function<void (Args...)> HeaderPanel::*slot, Args... args)
{
    // Keeps a pointer to the member, not a copy of the callback, so a slot replaced or cleared
    // while the menu is open is seen as it is at the choice. The arguments are copied now.
    return actionItem (text, header,
                       [slot, args...] (HeaderPanel& live)
                       {
                           if (live.*slot)
                               (live.*slot) (args...);
                       });
}

// An async modal window of its own, taking keyboard focus, deleted once its result has been
// handled.
void runDialog (juce::AlertWindow* dialog, std::function<void (int result, juce::AlertWindow&)> onResult)
{
    // The caller gives up ownership: the last argument of enterModalState has the window deleted
    // on dismissal. onResult therefore must use the window inside the call and keep no reference
    // to it. If the window has been destroyed some other way, onResult isn't called.
    juce::Component::SafePointer<juce::AlertWindow> safeDialog (dialog);
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safeDialog, onResult = std::move (onResult)] (int result)
                                 {
                                     if (safeDialog != nullptr)
                                         onResult (result, *safeDialog);
                                 }),
                             true);
}
} // namespace

// The theme starts as the first one in the registry. Materials are built from the descriptor and
// colours from the materials, so these three members must be initialised in that order.
HeaderPanel::HeaderPanel (PresetManager& presetManagerToUse)
    : presetManager (presetManagerToUse)
    , themeDescriptor (registry().front())
    , materials (buildMaterialsForDescriptor (themeDescriptor))
    , colours (makeHeaderColours (materials))
    , communityUrl (kOrluneDiscordUrl)
    , nameFont (OrluneFonts::regular (12.0f, 0.012f))
{
    // Each entry ties a button to its navigation target and page index. An index of -1 means there
    // is no page number: such a button can be lit through setActiveNavigationTarget but not
    // through setActivePage.
    navigationEntries = {
        {&forgeButton, Dedav, 5},   {&synthButton, Synth, 0}, {&sampleButton, Sample, -1}, {&filterButton, Filter, -1},
        {&matrixButton, Matrix, 1}, {&arpButton, Arp, 2},     {&fxButton, Fx, 3},          {&globalButton, Global, 4},
    };

    // Clears the button's own fill in both toggle states, so that what the bar paints beneath it
    // stays visible.
    const auto transparent = [] (juce::Button& button)
    {
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    };

    for (const auto& entry : navigationEntries)
    {
        auto& button = *entry.button;
        addAndMakeVisible (button);
        button.addListener (this);
        button.setClickingTogglesState (true);
        // One shared group makes the page buttons exclusive: turning one on turns the others off.
        button.setRadioGroupId (1);
        button.setLookAndFeel (&navButtonLookAndFeel);
        transparent (button);
        button.setWantsKeyboardFocus (false);
    }
    // Synth, with page index 0, starts lit. No notification is sent, so construction doesn't ask
    // the owner for a page.
    for (const auto& entry : navigationEntries)
        entry.button->setToggleState (entry.pageIndex == 0, juce::dontSendNotification);

    for (auto* button : {&undoButton, &redoButton, &helpButton})
    {
        addAndMakeVisible (*button);
        button->addListener (this);
        button->setButtonText ({});
        button->setLookAndFeel (&menuLookAndFeel);
        button->setWantsKeyboardFocus (false);
        transparent (*button);
    }
    undoButton.setTooltip ("Undo");
    redoButton.setTooltip ("Redo");
    helpButton.setTooltip ("Help Mode");
    // Help switches its own state on a click, outside the page buttons' group; buttonClicked then
    // reads the new state from it.
    helpButton.setClickingTogglesState (true);

    addAndMakeVisible (mainMenuButton);
    mainMenuButton.addListener (this);
    mainMenuButton.setTooltip ("Main Menu");
    mainMenuButton.setLookAndFeel (&menuLookAndFeel);
    transparent (mainMenuButton);

    for (auto* hero : {&genomeButton, &velmiraButton, &keysealWriteButton})
    {
        addAndMakeVisible (*hero);
        hero->setLookAndFeel (&menuLookAndFeel);
        hero->setWantsKeyboardFocus (false);
        hero->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        transparent (*hero);
    }
    genomeButton.addListener (this);
    genomeButton.setTooltip ("Open Genome");
    velmiraButton.addListener (this);
    velmiraButton.setTooltip ("Open Velmira");
    // WRITE reacts to presses, not clicks, so the header listens to its mouse.
    keysealWriteButton.setTooltip (writeOffTooltip);
    // The events reach mouseDown with this button as their eventComponent, which is how they are
    // told from presses on the bar itself. False leaves out events of child components.
    keysealWriteButton.addMouseListener (this, false);

    addAndMakeVisible (presetNameButton);
    presetNameButton.addListener (this);
    presetNameButton.setTooltip ("Open Preset Browser");
    presetNameButton.setLookAndFeel (&menuLookAndFeel);
    transparent (presetNameButton);

    for (auto* button : {&previousPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton})
    {
        addAndMakeVisible (*button);
        button->addListener (this);
        button->setLookAndFeel (&menuLookAndFeel);
        button->setWantsKeyboardFocus (false);
        transparent (*button);
    }

    applyMenuColours();
    applyHeaderButtonColours();
    // Set directly and not through updatePresetSelector, so the update counter doesn't count
    // construction.
    presetNameButton.setButtonText (presetManager.getCurrentPresetName());
}

HeaderPanel::~HeaderPanel()
{
    for (const auto& entry : navigationEntries)
        entry.button->removeListener (this);
    for (auto* button :
         {&mainMenuButton, &genomeButton, &velmiraButton, &presetNameButton, &previousPresetButton, &nextPresetButton,
          &savePresetButton, &deletePresetButton, &undoButton, &redoButton, &helpButton})
        button->removeListener (this);
    // Registered with addMouseListener and not as a button listener, so it needs its own removal.
    keysealWriteButton.removeMouseListener (this);
}

// Splits the bar, inside 12 px side margins, into page buttons on the left and a block on the
// right. That block is cut from both ends by one SlotCutter, and the preset name gets the middle.
// Widths are clamped at zero, so a very narrow bar gives empty buttons and not negative ones.
void HeaderPanel::resized()
{
    const int inner = juce::jmax (0, getWidth() - 24);
    // From a width of 837 the block takes 48 % of the inner width, at most 560. The two cases meet
    // without a jump: an inner width of 813 gives 813 * 48 / 100 = 390. A bar 1000 px wide has 976
    // inside and a block of 468.
    int right = getWidth() - 24 >= 813 ? juce::jmin (inner * 48 / 100, 560) : 390;
    // When even 390 doesn't fit, the block takes the whole inner width and the page buttons get
    // none.
    right = juce::jmin (right, inner);

    // The page buttons share the left part evenly; the remainder stays empty at the right.
    const int pagesWidth = juce::jmax (0, inner - right - 12);
    const int height = juce::jmax (0, getHeight() - 12);
    // Used as a divisor below, so the list must not be empty; the constructor fills it before
    // anything else in its body.
    const int count = (int)navigationEntries.size();
    for (int i = 0; i < count; ++i)
        navigationEntries[(size_t)i].button->setBounds (18 + i * (pagesWidth / count), 6, pagesWidth / count, height);

    // The right block from its left edge: the Genome, Velmira and WRITE buttons, then undo,
    // redo and help as squares centred in their slots.
    const int blockLeft = 12 + inner - right;
    SlotCutter cutter{blockLeft, blockLeft + right};
    for (auto* hero : {&genomeButton, &velmiraButton, &keysealWriteButton})
    {
        const auto slot = cutter.takeLeft (32);
        hero->setBounds (slot.getStart() + 1, 6, juce::jmax (0, slot.getLength() - 2), height);
        // The gap is cut like a slot, so it too shrinks when room runs out. The wider one after
        // WRITE sets the hero buttons apart from undo, redo and help.
        cutter.takeLeft (hero == &keysealWriteButton ? 7 : 3);
    }
    for (auto* button : {&undoButton, &redoButton, &helpButton})
    {
        const auto slot = cutter.takeLeft (28);
        const auto box = juce::Rectangle<int> (slot.getStart(), 0, slot.getLength(), getHeight()).reduced (2);
        // The square fits the smaller of slot and bar: a 28 px slot allows 24, and a bar 40 px
        // high allows 28, so the side is 24.
        const int side = juce::jmax (0, juce::jmin (slot.getLength() - 4, height));
        button->setBounds (box.withSizeKeepingCentre (side, side));
    }
    // A gap that keeps the preset name away from the help button.
    cutter.takeLeft (6);

    // From its right edge inwards: the preset buttons and the main-menu button, each slot
    // followed by the gap on its left.
    struct RightSlot
    {
        juce::TextButton* button;
        // The slot's width includes 2 px on either side of the button, so a slot of 56 holds a
        // button of 52.
        int width, gap;
    };
    // The order is the layout: the first entry ends up furthest right. It is also the priority,
    // since earlier entries take their full width first. With a full block of 560, the cuts from
    // the left take 199 and these take 235, which leaves 126 for the name and 122 for its button.
    for (const auto& [button, width, gap] :
         {RightSlot{&deletePresetButton, 56, 4}, RightSlot{&savePresetButton, 56, 8},
          RightSlot{&nextPresetButton, 32, 2}, RightSlot{&previousPresetButton, 32, 8},
          RightSlot{&mainMenuButton, 34, 3}})
    {
        const auto slot = cutter.takeRight (width);
        button->setBounds (slot.getStart() + 2, 6, juce::jmax (0, slot.getLength() - 4), height);
        cutter.takeRight (gap);
    }

    // The name takes what is left between them.
    presetNameButton.setBounds (cutter.start + 2, 7, juce::jmax (0, cutter.room() - 4),
                                juce::jmax (0, getHeight() - 14));
    // The font height comes from the name button's bounds, so it must be set after them and again
    // at each layout.
    nameFont.setHeight (HeaderHeroGeometry::nameFontHeight (
        HeaderHeroGeometry::nameDisplayArea (presetNameButton.getBounds().toFloat(), false).getHeight()));
}

// Gets presses on the bar itself and, through the listener added in the constructor, on the WRITE
// button. The WRITE cases return early, so a right press there opens its menu and never selects a
// page.
void HeaderPanel::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &keysealWriteButton)
    {
        // Control with a click counts as a right click, as is usual on macOS. It is tested before
        // the left button, or such a click would toggle WRITE.
        if (event.mods.isRightButtonDown() || event.mods.isCtrlDown())
        {
            juce::Component::SafePointer<HeaderPanel> safeThis (this);
            // The choice arrives after this function has returned, when the header may be gone.
            orlune::ui::showMenu (createKeysealWriteMenu(), keysealWriteButton,
                                  [safeThis] (int itemId)
                                  {
                                      if (safeThis != nullptr)
                                          safeThis->keysealWriteMenuItemChosen (itemId);
                                  });
            return;
        }
        if (event.mods.isLeftButtonDown())
        {
            // The first press of a double-click has toggled already; the second toggles back,
            // so a double-click only opens the page.
            const int clicks = event.getNumberOfClicks();
            // One press toggles. A double-click toggles twice and then opens the panel, so WRITE
            // is back in its earlier state by then. A third quick press has a click count of 3 and
            // does neither.
            if (clicks <= 2 && onKeysealWriteToggle)
                onKeysealWriteToggle();
            if (clicks == 2 && onOpenKeysealPanel)
                onOpenKeysealPanel();
            return;
        }
    }

    // What remains are presses on the bar; only a right press does anything.
    if (!onPageSelected || !event.mods.isRightButtonDown())
        return;
    // With Control held, the owner gets the second of the two codes in place of a page index, so
    // its handler must accept values beyond the page range.
    onPageSelected (event.mods.isCtrlDown() ? 1001 : 1000);
}

juce::PopupMenu HeaderPanel::createKeysealWriteMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("KEY SEAL");
    // The IDs 1 and 2 must match those in keysealWriteMenuItemChosen. An entry whose slot is empty
    // is shown disabled.
    menu.addItem (1, "Open Full Panel", onOpenKeysealPanel != nullptr);
    menu.addItem (2, keysealWriteArmed ? "Disarm WRITE" : "Arm WRITE", onKeysealWriteToggle != nullptr);
    return menu;
}

// Checks the slots again, since they may have been cleared while the menu was open. An ID other
// than 1 or 2, such as the 0 of a dismissed menu, does nothing.
void HeaderPanel::keysealWriteMenuItemChosen (int itemId)
{
    if (itemId == 1 && onOpenKeysealPanel)
        onOpenKeysealPanel();
    else if (itemId == 2 && onKeysealWriteToggle)
        onKeysealWriteToggle();
}

void HeaderPanel::updatePresetSelector()
{
    // Counts the calls, including those that leave the name unchanged.
    ++presetSelectorUpdates;
    presetNameButton.setButtonText (presetManager.getCurrentPresetName());
}

// Adds one submenu per category to the menu. The map holds pointers into the caller's vector,
// which must stay unchanged during the call; the finished items hold copies and don't need it
// afterwards.
void HeaderPanel::buildCategoryMenu (juce::PopupMenu& menu, const std::vector<orlune::PresetInfo>& presets)
{
    // juce::String's operator< compares case-sensitively, so "Bass" sorts before "ambient".
    std::map<juce::String, std::vector<const orlune::PresetInfo*>> categories;
    // The first type tag alone decides, so a preset with several types is listed once.
    for (const auto& preset : presets)
        categories[preset.tags.type.empty() ? juce::String ("Uncategorized") : preset.tags.type.front()].push_back (
            &preset);

    const juce::Component::SafePointer<HeaderPanel> safeThis (this);
    for (auto& [category, entries] : categories)
    {
        // The stable sort keeps presets of the same name in the order they came in, so the menu
        // doesn't reshuffle them between openings.
        std::stable_sort (entries.begin(), entries.end(),
                          [] (const auto* a, const auto* b) { return a->name < b->name; });
        juce::PopupMenu submenu;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            // Reached only when there is at least one preset more than the limit. With 40 presets,
            // indexes 0 to 30 are listed and index 31 brings the browser entry; with exactly 31
            // there is none.
            if (i == presetsPerCategory)
            {
                submenu.addSeparator();
                submenu.addItem (slotItem ("... (More in Browser)", safeThis, &HeaderPanel::onBrowserToggle));
                break;
            }
            // The preset's details are copied into the action, because the vector they come from
            // is gone by the time the user chooses.
            submenu.addItem (actionItem (entries[i]->name, safeThis,
                                         [info = *entries[i]] (HeaderPanel& header)
                                         {
                                             // A preset that no longer loads leaves the sound and the name as
                                             // they are, and the owner is told why.
                                             auto& manager = header.presetManager;
                                             juce::String error;
                                             // The slot is asked for at the moment of loading, so
                                             // the preset goes to the slot that is current then
                                             // and not when the menu was built.
                                             if (manager.tryLoadPreset (info, manager.getCurrentSlot(), &error))
                                                 header.updatePresetSelector();
                                             else if (header.onPresetLoadFailed)
                                                 header.onPresetLoadFailed (info.name, error);
                                         }));
        }
        menu.addSubMenu (category, submenu, true);
    }
}

// Opens the dialog and returns at once. Saving begins in the result callback, and the shown name
// changes in a second callback once the save has ended.
void HeaderPanel::showSaveDialog()
{
    auto* dialog = orlune::createSavePresetDialog (presetManager.getCurrentPresetName());

    juce::Component::SafePointer<HeaderPanel> safeThis (this);
    runDialog (dialog,
               [safeThis] (int result, juce::AlertWindow& window)
               {
                   // The text is read here, while the window still exists; it is deleted after
                   // this callback.
                   const auto* field = window.getTextEditor ("presetName");
                   // Anything but result 1 cancels, and an empty name is dropped without a
                   // message.
                   if (safeThis == nullptr || result != 1 || field == nullptr || field->getText().isEmpty())
                       return;
                   // The manager trims the name; a failure is told by the save notification the
                   // editor installs on the manager.
                   safeThis->presetManager.savePreset (field->getText(),
                                                       [safeThis] (const PresetManager::SaveResult& saved)
                                                       {
                                                           // The header is checked anew, since it may have gone
                                                           // while the save ran. Only a finished save refreshes
                                                           // the name; otherwise the old one stays.
                                                           if (safeThis != nullptr &&
                                                               saved.status == PresetManager::SaveStatus::Saved)
                                                               safeThis->updatePresetSelector();
                                                       });
               });
}

void HeaderPanel::showDeleteDialog()
{
    // The name is copied when the dialog opens and passed on as it is. If another preset is loaded
    // before the answer, the one named in the question is still the one meant.
    const auto name = presetManager.getCurrentPresetName();
    if (name.isEmpty())
        return;

    auto* dialog = new juce::AlertWindow ("Delete", "Delete '" + name + "'?", juce::MessageBoxIconType::WarningIcon);
    // Return confirms and Escape cancels; only the result 1 leads to a deletion.
    dialog->addButton ("Delete", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<HeaderPanel> safeThis (this);
    runDialog (dialog,
               [safeThis, name] (int result, juce::AlertWindow&)
               {
                   if (safeThis != nullptr && result == 1)
                       safeThis->deletePresetNamed (name);
               });
}

// Finds the files for the name, deletes the state file and then its sidecar, and has the user
// folder scanned again. The name on the bar is refreshed in every case, even when nothing was
// deleted.
void HeaderPanel::deletePresetNamed (const juce::String& name)
{
    const auto userFolder = presetManager.getIndex().userDir;
    // A reference into the manager, so it shows the new entry after resetCurrentPresetEntry;
    // whatever is needed from the old one is copied or compared before that call.
    const auto& current = presetManager.getCurrentPreset();

    // Both stay empty when neither case below applies. An empty juce::File doesn't exist on disk,
    // so the test further down then deletes nothing.
    juce::File stateFile, sidecar;
    // For the loaded preset the paths are known, and its file may be called something other than
    // the preset.
    if (name == current.name && current.stateFile.existsAsFile())
    {
        stateFile = current.stateFile;
        sidecar = current.metaFile;
    }
    else if (!name.containsAnyOf ("/\\"))
    {
        // For another preset the path is built from its name. A name with a slash, such as
        // "Bass/Sub", never gets here, because it would point into a different folder.
        stateFile = orlune::childFileNamed (userFolder, name + orlune::PresetStorage::stateFileExtension);
        sidecar = orlune::childFileNamed (userFolder, name + orlune::PresetStorage::metaFileExtension);
    }

    // Only the user's own presets are deleted: a factory, pack or community preset, or a file
    // that merely links into the user folder, stays.
    const auto deletable = [&userFolder] (const juce::File& file)
    { return file.existsAsFile() && orlune::resolvesInsideFolder (file, userFolder); };
    // The state file goes first. If it can't be deleted, the sidecar is left too, so the pair
    // stays whole.
    if (deletable (stateFile) && stateFile.deleteFile())
    {
        if (deletable (sidecar))
            sidecar.deleteFile();
        // Only when the loaded preset's own file is gone does the manager drop its entry; deleting
        // another preset leaves it alone.
        if (stateFile == current.stateFile)
            presetManager.resetCurrentPresetEntry();
        // The scan runs in the background, so a menu opened before it ends can still list the
        // deleted preset.
        presetManager.getIndex().rescanSourceAsync (orlune::PresetSourceType::User, {});
    }
    updatePresetSelector();
}

// Builds the main menu afresh for one showing. Ticks and the presence of optional entries reflect
// the state right now, while the actions read the slots when they run.
juce::PopupMenu HeaderPanel::createQuickMenu()
{
    const juce::Component::SafePointer<HeaderPanel> safeThis (this);
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);

    menu.addSectionHeader ("Actions");
    // Remembered so that the separator appears only when at least one of the three entries stands
    // above it.
    const bool heroItems = onOpenGenome || onOpenVelmira || onOpenMutationPage;
    if (onOpenGenome)
        menu.addItem (slotItem ("Open Genome", safeThis, &HeaderPanel::onOpenGenome));
    if (onOpenVelmira)
        menu.addItem (slotItem ("Open Velmira", safeThis, &HeaderPanel::onOpenVelmira));
    if (onOpenMutationPage)
        menu.addItem (slotItem ("Open Mutation Page", safeThis, &HeaderPanel::onOpenMutationPage));
    if (heroItems)
        menu.addSeparator();
    // Sent through buttonClicked, so the entry and the save button behave the same, dialog
    // included.
    menu.addItem (actionItem ("Save Changes", safeThis,
                              [] (HeaderPanel& header) { header.buttonClicked (&header.savePresetButton); }));
    menu.addItem (actionItem ("Initialize Preset", safeThis,
                              [] (HeaderPanel& header)
                              {
                                  header.presetManager.loadInitPreset();
                                  header.updatePresetSelector();
                              }));

    // Appearance: ticks read once, now.
    juce::PopupMenu themes;
    themes.setLookAndFeel (&menuLookAndFeel);
    // The theme's key is copied into the action, which may run long after this loop. The header
    // itself only reports the key; its own look changes when applyThemeDescriptor is called.
    for (const auto& row : ThemeManager::getVisibleThemeDescriptors())
        themes.addItem (actionItem (
            row.displayName, safeThis,
            [key = row.key] (HeaderPanel& header)
            {
                if (header.onThemeKeySelected)
                    header.onThemeKeySelected (key);
            },
            row.key == themeDescriptor.key));

    // Without a getter a default stands in: a scale of 1.0, which ticks "100%", and no scaling to
    // the monitor.
    const float scale = getUiScale ? getUiScale() : 1.0f;
    const bool toMonitor = isScaleToMonitorEnabled ? isScaleToMonitorEnabled() : false;
    juce::PopupMenu scales;
    scales.setLookAndFeel (&menuLookAndFeel);
    scales.addItem (actionItem (
        "Scale to Monitor Size", safeThis,
        [toMonitor] (HeaderPanel& header)
        {
            // Sends the opposite of the state shown by the tick, as it was read when the menu was
            // built.
            if (header.onScaleToMonitorToggled)
                header.onScaleToMonitorToggled (!toMonitor);
        },
        toMonitor));
    scales.addSeparator();
    for (const float choice : {0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f})
    {
        auto item = slotItem (juce::String (juce::roundToInt (choice * 100.0f)) + "%", safeThis,
                              &HeaderPanel::onUiScaleSelected, choice);
        // Compared with a tolerance because the scale is a float: 1.255 still ticks "125%", while
        // 1.3 ticks nothing.
        item.isTicked = std::abs (scale - choice) < 0.01f;
        scales.addItem (std::move (item));
    }

    // With no getter the camera counts as free, so one of the two entries is ticked in any case.
    const bool cameraFree = isStartupCameraFree ? isStartupCameraFree() : true;
    juce::PopupMenu camera;
    camera.setLookAndFeel (&menuLookAndFeel);
    for (const bool free : {true, false})
    {
        auto item = slotItem (free ? "Free" : "Overview", safeThis, &HeaderPanel::onStartupCameraSelected, free);
        item.isTicked = cameraFree == free;
        camera.addItem (std::move (item));
    }
    juce::PopupMenu genome;
    genome.setLookAndFeel (&menuLookAndFeel);
    genome.addSubMenu ("Startup Camera", camera, true);

    juce::PopupMenu master;
    master.setLookAndFeel (&menuLookAndFeel);
    // Unlike the monitor entry, this one and the next pass no value: the owner is told to toggle
    // and must know the current state itself.
    auto skin = slotItem ("Silk-Grain Skin", safeThis, &HeaderPanel::onSilkGrainSkinToggle);
    skin.isTicked = isSilkGrainSkinActive ? isSilkGrainSkinActive() : false;
    master.addItem (std::move (skin));
    auto hud = slotItem ("Floating HUD", safeThis, &HeaderPanel::onFloatingHudToggle);
    hud.isTicked = isFloatingHudEnabled ? isFloatingHudEnabled() : false;
    master.addItem (std::move (hud));

    juce::PopupMenu appearance;
    appearance.setLookAndFeel (&menuLookAndFeel);
    appearance.addSubMenu ("Theme", themes, true);
    appearance.addSubMenu ("Interface Scale", scales, true);
    appearance.addSubMenu ("Genome", genome, true);
    appearance.addSubMenu ("Master Reactor", master, true);
    menu.addSubMenu ("Appearance & Interface", appearance, true);
    menu.addSeparator();

    // The library as the last scan found it, copied whole and split by source.
    menu.addSectionHeader ("Library");
    const auto entries = presetManager.getIndex().getEntries();
    // Entries from other sources are left out of these two submenus.
    for (const auto source : {orlune::PresetSourceType::Factory, orlune::PresetSourceType::User})
    {
        std::vector<orlune::PresetInfo> presets;
        std::copy_if (entries.begin(), entries.end(), std::back_inserter (presets),
                      [source] (const orlune::PresetInfo& entry) { return entry.source == source; });
        juce::PopupMenu submenu;
        // The filtered list lives for this round of the loop only, which works because the items
        // copy what they need.
        buildCategoryMenu (submenu, presets);
        menu.addSubMenu (source == orlune::PresetSourceType::Factory ? "Factory" : "User", submenu, true);
    }
    menu.addSeparator();
    // Added without a check, so with an empty slot the entry is shown but does nothing.
    menu.addItem (slotItem ("Open Full Browser...", safeThis, &HeaderPanel::onBrowserToggle));
    if (onOpenCommunityPresets)
        menu.addItem (slotItem ("Open Community Presets...", safeThis, &HeaderPanel::onOpenCommunityPresets));

    // Pairs each text with a pointer to its slot, so that one table serves both the test for any
    // set slot and the entries themselves.
    const std::pair<const char*, std::function<void()> HeaderPanel::*> tours[] = {
        {"Replay Synth Tour", &HeaderPanel::onReplaySynthTour},
        {"Replay Dedav Tour", &HeaderPanel::onReplayForgeTour},
        {"Reset Synth Tour", &HeaderPanel::onResetSynthTour},
        {"Reset Dedav Tour", &HeaderPanel::onResetForgeTour},
    };
    // The section needs at least one set slot; otherwise its header would stand over nothing.
    if (std::any_of (std::begin (tours), std::end (tours),
                     [this] (const auto& tour) { return (bool)(this->*tour.second); }))
    {
        menu.addSeparator();
        menu.addSectionHeader ("Getting Started");
        for (const auto& [text, slot] : tours)
            if (this->*slot)
                menu.addItem (slotItem (text, safeThis, slot));
    }

    // Help and the community link; the link is offered only for an "https:" address and opens
    // through the desktop's browser without a shell.
    std::vector<juce::PopupMenu::Item> help;
    if (onOpenSynthManual)
        help.push_back (slotItem ("Open Synth Manual", safeThis, &HeaderPanel::onOpenSynthManual));
    if (onOpenForgeManual)
        help.push_back (slotItem ("Open Dedav Manual", safeThis, &HeaderPanel::onOpenForgeManual));
    if (onCheckForUpdates)
        help.push_back (slotItem ("Check for Updates... (current v" + orlune::build::getClientVersionString() + ")",
                                  safeThis, &HeaderPanel::onCheckForUpdates));
    if (orlune::ui::isBrowsableUrl (communityUrl))
        help.push_back (actionItem ("Join the Community (Discord)...", safeThis,
                                    [url = communityUrl] (HeaderPanel&) { orlune::ui::openUrlInBrowser (url); }));
    if (!help.empty())
    {
        menu.addSeparator();
        menu.addSectionHeader ("Help & Community");
        for (auto& item : help)
            menu.addItem (std::move (item));
    }
    return menu;
}

void HeaderPanel::showQuickMenu()
{
    // No result handler is passed, because the items carry their own actions.
    orlune::ui::showMenu (createQuickMenu(), mainMenuButton);
}

// Lights the button of a page without asking for the page. Index 3 lights Fx. A negative index
// lights none: without that test, -1 would match both Sample and Filter.
void HeaderPanel::setActivePage (int pageIndex)
{
    for (const auto& entry : navigationEntries)
        entry.button->setToggleState (pageIndex >= 0 && entry.pageIndex == pageIndex, juce::dontSendNotification);
}

// Finds the button by target and not by index, so it can also light Sample and Filter, which have
// no page index.
void HeaderPanel::setActiveNavigationTarget (NavigationTarget target)
{
    for (const auto& entry : navigationEntries)
        entry.button->setToggleState (entry.target == target, juce::dontSendNotification);
}

void HeaderPanel::setKeysealWriteState (bool armed, bool noteSelected, bool capturing)
{
    // Repeated calls with the same state cost nothing, so the owner may send it as often as it
    // likes.
    if (armed == keysealWriteArmed && noteSelected == keysealNoteSelected && capturing == keysealCapturing)
        return;

    keysealWriteArmed = armed;
    keysealNoteSelected = noteSelected;
    keysealCapturing = capturing;
    keysealWriteButton.setTooltip (writeTooltip (HeaderHeroGeometry::writeStateOf (armed, noteSelected, capturing)));
    // The bar draws the WRITE icon, so the bar is repainted and not the button. The 3 px margin
    // covers drawing just outside the button's bounds, clipped to the bar.
    repaint (keysealWriteButton.getBounds().expanded (3).getIntersection (getLocalBounds()));
}

void HeaderPanel::setHelpModeState (bool active)
{
    // Both are compared because a click flips the button before the flag follows; if they differ,
    // the call brings them together. The owner isn't notified, so it can call this from
    // onHelpModeChanged without starting a loop.
    if (helpModeActive == active && helpButton.getToggleState() == active)
        return;
    helpModeActive = active;
    helpButton.setToggleState (active, juce::dontSendNotification);
    helpButton.setTooltip (active ? "Exit Help Mode" : "Help Mode");
    repaint (helpButton.getBounds().expanded (3).getIntersection (getLocalBounds()));
}

void HeaderPanel::setHeroSystemActiveState (bool genome, bool velmira)
{
    if (genome == genomeActive && velmira == velmiraActive)
        return;

    genomeActive = genome;
    velmiraActive = velmira;
    juce::Rectangle<int> area;
    // Buttons without room are skipped, as an empty rectangle would still stretch the union to its
    // position. On a 1000 px bar the buttons span 521 to 551 and 556 to 586, so the union is 65 px
    // wide before the margin.
    for (const auto* button : {&genomeButton, &velmiraButton})
        if (!button->getBounds().isEmpty())
            area = area.isEmpty() ? button->getBounds() : area.getUnion (button->getBounds());
    repaint (area.expanded (3).getIntersection (getLocalBounds()));
}

void HeaderPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    // Each step reads the one before: materials need the descriptor, colours need the materials,
    // and the two apply calls read the results. Repainting comes last.
    themeDescriptor = descriptor;
    materials = buildMaterialsForDescriptor (descriptor);
    colours = makeHeaderColours (materials);
    applyMenuColours();
    applyHeaderButtonColours();
    repaint();
}

// Puts the theme's colours on the look and feel, from which the menu drawing fetches them. It must
// run after the members it reads are rebuilt.
void HeaderPanel::applyMenuColours()
{
    auto& look = menuLookAndFeel;
    look.setColour (juce::PopupMenu::backgroundColourId, materials.menu.popupBackground);
    look.setColour (juce::PopupMenu::textColourId, colours.menuText);
    look.setColour (juce::PopupMenu::headerTextColourId, themeDescriptor.theme.accent);
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, colours.menuHighlightBackground);
    look.setColour (juce::PopupMenu::highlightedTextColourId, materials.menu.popupHighlightedText);
}

void HeaderPanel::applyHeaderButtonColours()
{
    // Tone 1 marks the light bar; any other value is handled as dark.
    const bool light = materials.shell.tone == 1;
    const auto& text = materials.shell.textPrimary;
    const auto indicator = materials.control.indicator;
    // The light bar's deep red needs all of its alpha to read on the cream.
    const auto off = light ? indicator : text.withMultipliedAlpha (0.85f);
    // withAlpha sets a fixed alpha of 245 out of 255, while withMultipliedAlpha scales the one the
    // text has: an alpha of 200 becomes 190 here.
    const auto on = light ? indicator.withAlpha ((juce::uint8)0xF5) : text.withMultipliedAlpha (0.95f);

    for (const auto& entry : navigationEntries)
    {
        entry.button->setColour (juce::TextButton::textColourOffId, colours.navTextOff);
        entry.button->setColour (juce::TextButton::textColourOnId, colours.navTextOn);
    }
    for (auto* button : {&undoButton, &redoButton, &helpButton, &previousPresetButton, &nextPresetButton,
                         &savePresetButton, &deletePresetButton})
    {
        button->setColour (juce::TextButton::textColourOffId, off);
        button->setColour (juce::TextButton::textColourOnId, on);
    }
    // The bar draws the preset's name itself.
    presetNameButton.setColour (juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
    // Both toggle states are cleared, or the button would print its text over the name drawn by
    // the bar. The text itself is still set.
    presetNameButton.setColour (juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
}

// Finds the clicked button by its address and runs its command. Each branch returns, so the page
// buttons are looked at only when nothing else matched.
void HeaderPanel::buttonClicked (juce::Button* button)
{
    if (button == &mainMenuButton)
    {
        showQuickMenu();
        return;
    }
    // Holds pointers to the slots and not copies, so the current callback is the one that runs.
    const std::pair<juce::Button*, std::function<void()>*> commands[] = {
        {&genomeButton, &onOpenGenome}, {&velmiraButton, &onOpenVelmira}, {&presetNameButton, &onBrowserToggle},
        {&undoButton, &onUndo},         {&redoButton, &onRedo},
    };
    for (const auto& [source, command] : commands)
    {
        if (source != button)
            continue;
        // An empty slot ends the click here too, without trying the remaining branches.
        if (*command)
            (*command)();
        return;
    }
    if (button == &helpButton)
    {
        // The button has toggled by now, so its state is the new one. Flag and tooltip are updated
        // before the owner is told, and a setHelpModeState call from there with the same value
        // returns at once.
        helpModeActive = helpButton.getToggleState();
        helpButton.setTooltip (helpModeActive ? "Exit Help Mode" : "Help Mode");
        repaint (helpButton.getBounds().expanded (3).getIntersection (getLocalBounds()));
        if (onHelpModeChanged)
            onHelpModeChanged (helpModeActive);
        return;
    }
    if (button == &previousPresetButton || button == &nextPresetButton)
    {
        if (button == &previousPresetButton)
            presetManager.loadPreviousPreset();
        else
            presetManager.loadNextPreset();
        // The name is read from the manager again after either step, whatever the step led to.
        updatePresetSelector();
        return;
    }
    if (button == &savePresetButton)
    {
        showSaveDialog();
        return;
    }
    if (button == &deletePresetButton)
    {
        showDeleteDialog();
        return;
    }

    for (const auto& entry : navigationEntries)
    {
        if (entry.button != button)
            continue;
        // The radio group switches the lit button off with a click message of its own before
        // the clicked one turns on; only the button that is on asks for its page.
        if (!button->getToggleState())
            return;
        // onNavigate takes precedence because it covers every target. With onPageSelected alone, a
        // click on Fx sends 3, while Sample and Filter, at -1, send nothing.
        if (onNavigate)
            onNavigate (entry.target);
        else if (entry.pageIndex >= 0 && onPageSelected)
            onPageSelected (entry.pageIndex);
        return;
    }
}
