/*
 * Carries out the lock commands of the Key Seal page: adding a lock, editing its value or mode,
 * removing it, copying, pasting or clearing a note's locks, and jumping to a target's control.
 * Menu and text input ends in a controller call for the note from pageNote(). After a successful
 * change the interaction service is told first, then refreshFromController rereads the page, then
 * a notice may appear; a refused change shows the controller's error and leaves the page
 * unrefreshed. Value edits go through commitLockWrite, which adds an undo bracket around the
 * write. Menus answer later through callbacks, so these check that the panel still exists, and the
 * value menu also checks that its note, target and state are unchanged.
 */
#include "ui/keyseal/KeysealPanel.h"

#include "core/OrluneModRouting.h"
#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "keyseal/ValueCodec.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/keyseal/KeysealInteractionService.h"

#include <bitset>
#include <map>

namespace
{
namespace KS = ORLUNE::KeySeal;

// Shown when parseNativeText refuses the typed text, so the suffixes listed here have to match
// what that parser accepts.
const char* const entryErrorDetail =
    "Enter a numeric native value. Hz, kHz, ms, s, st, ct, x, x/s, /s and % suffixes are accepted.";

// Puts a page menu on screen, targeted at the page and opening beside `area`.
void presentMenu (KeysealPanel& page, juce::PopupMenu menu, juce::Rectangle<float> area,
                  std::function<void (int)> onResult)
{
    // `area` is in the page's own coordinates. It is converted to screen coordinates and rounded
    // outwards to whole pixels, so the menu opens clear of the full area.
    orlune::ui::showMenu (std::move (menu),
                          juce::PopupMenu::Options().withTargetComponent (&page).withTargetScreenArea (
                              page.localAreaToGlobal (area).getSmallestIntegerContainer()),
                          std::move (onResult));
}

bool isRouteDestination (KS::TargetId id)
{
    // The range is half open: with a first id of 100 and 16 routes, 100 to 115 would match and 116
    // would not.
    return id >= KS::KnownTargets::firstRouteDestination
           && id < KS::KnownTargets::firstRouteDestination + KS::KnownTargets::routeCount;
}

juce::String routeDestinationGroupTitle (int group)
{
    // The numbers are the `group` values of the rows in OrluneModRouting::kModDestinations. A new
    // group there shows up as "Other" until it gets a case here.
    switch (group)
    {
        case 1: return "Pitch & Osc";
        case 2: return "Filter";
        case 3: return "Mix & Voice";
        case 7: return "Envelopes & MSEG";
        case 8: return "Macros";
        case 9: return "Ridud";
        case 11: return "Route Depth";
        default: return "Other";
    }
}
} // namespace

//==============================================================================
juce::PopupMenu KeysealPanel::buildTargetPickerMenu() const
{
    // Builds the menu from the cached `locks` and the target registry. Item ids are target id + 1,
    // because a menu result of 0 means it was dismissed; showTargetPicker subtracts the 1 again.
    const int note = pageNote();
    // Targets that already hold a lock on this note, indexed by target id. Locks with an unknown
    // target are left out, and the bound check matters because std::bitset::set throws on an index
    // outside its size.
    std::bitset<KS::kTargetCount> locked;
    for (const auto& lock : locks)
        if (lock.targetKnown && lock.targetId < KS::kTargetCount)
            locked.set (lock.targetId);

    // One picker submenu with a count of its target items.
    struct Group
    {
        juce::PopupMenu menu;
        int items = 0;
        void add (juce::PopupMenu&& sub, const juce::String& title, int count)
        {
            // An empty submenu is dropped, so a heading appears only when there is something under
            // it.
            if (count == 0)
                return;
            menu.addSubMenu (title, std::move (sub));
            items += count;
        }
    };
    // Adds one target. A dormant target is marked but can still be picked, while a target that is
    // already locked stays visible and is greyed out.
    const auto addTarget = [&] (juce::PopupMenu& menu, KS::TargetId id, const juce::String& text)
    {
        // Indexes the table directly by id, so kDefinitions has to stay ordered with each
        // definition at the position of its own id.
        const auto& d = KS::kDefinitions[id];
        const auto dormant = !controller.isTargetEligible (d.persistentId, note);
        menu.addItem ((int)id + 1, dormant ? text + juce::String::fromUTF8 ("  \xc2\xb7  Dormant") : text, !locked[id],
                      false);
    };
    // Sorts targets into submenus by a word in their persistent id, ignoring case. Renaming an id
    // can therefore move its target to another submenu.
    const auto idContains = [] (const KS::TargetDefinition& d, const char* word)
    { return juce::String (d.persistentId).containsIgnoreCase (word); };

    juce::PopupMenu root;
    root.addSectionHeader (juce::String::fromUTF8 ("ADD KEY SEAL LOCK \xc2\xb7 ") + juce::String (KS::kTargetCount)
                           + "-TARGET REGISTRY");
    // Walks the group codes 0 to 11 in menu order. A TargetGroup value of 12 or more would not
    // appear until this bound is raised.
    for (int g = 0; g < 12; ++g)
    {
        Group group;
        const auto code = (KS::TargetGroup)g;
        if (code == KS::TargetGroup::Osc1 || code == KS::TargetGroup::Osc2)
        {
            static const char* const titles[] = {"Oscillator Core", "Unison", "Sample", "Grainfield"};
            juce::PopupMenu subs[4];
            int counts[4] = {};
            for (const auto& d : KS::kDefinitions)
            {
                if (d.group != code)
                    continue;
                // The first match wins, so an id containing both "grain" and "sample" goes to
                // Grainfield. An id with none of the three words falls into Oscillator Core. The
                // result indexes `subs`, `counts` and `titles` alike, so their orders must agree.
                const int k = idContains (d, "grain")    ? 3
                              : idContains (d, "sample") ? 2
                              : idContains (d, "unison") ? 1
                                                         : 0;
                addTarget (subs[k], d.id, d.displayName);
                ++counts[k];
            }
            for (int k = 0; k < 4; ++k)
                group.add (std::move (subs[k]), titles[k], counts[k]);
        }
        else if (g >= 5 && g <= 8)
        {
            // Groups 5 to 8 are split in two: ids containing "mseg" go to the MSEG submenu and the
            // rest to the envelope submenu.
            juce::PopupMenu envelope, mseg;
            int envelopeCount = 0, msegCount = 0;
            for (const auto& d : KS::kDefinitions)
            {
                if (d.group != code)
                    continue;
                const bool isMseg = idContains (d, "mseg");
                addTarget (isMseg ? mseg : envelope, d.id, d.displayName);
                ++(isMseg ? msegCount : envelopeCount);
            }
            group.add (std::move (envelope), "DAHDSR / Envelope", envelopeCount);
            group.add (std::move (mseg), "MSEG", msegCount);
        }
        else if (code == KS::TargetGroup::ModRouting)
        {
            // Glide is looked up by its persistent id and placed above the routes. When it is
            // already locked it is left out, unlike the other targets, which are greyed.
            const auto* glide = KS::TargetRegistry::findByPersistentId ("GLIDE_TIME");
            if (glide != nullptr && !locked[glide->id])
            {
                group.menu.addItem ((int)glide->id + 1, glide->displayName);
                ++group.items;
            }
            group.menu.addSeparator();
            // The four targets of a route sit in four separate id runs, so slot 2 is found at
            // offset 2 in each run and titled "Route 3".
            for (int slot = 0; slot < KS::KnownTargets::routeCount; ++slot)
            {
                juce::PopupMenu route;
                addTarget (route, (KS::TargetId)(KS::KnownTargets::firstRouteDepth + slot), "Depth");
                addTarget (route, (KS::TargetId)(KS::KnownTargets::firstRouteSource + slot), "Source");
                addTarget (route, (KS::TargetId)(KS::KnownTargets::firstRouteDestination + slot), "Destination");
                addTarget (route, (KS::TargetId)(KS::KnownTargets::firstRouteGrainDestination + slot),
                           "Grain Destination");
                // The count is a fixed 4 because addTarget adds an item even when its target is
                // locked.
                group.add (std::move (route), "Route " + juce::String (slot + 1), 4);
            }
        }
        else
        {
            for (const auto& d : KS::kDefinitions)
                if (d.group == code)
                {
                    addTarget (group.menu, d.id, d.displayName);
                    ++group.items;
                }
        }
        if (group.items > 0)
            root.addSubMenu (KS::TargetRegistry::groupCaption (code), std::move (group.menu));
    }
    return root;
}

void KeysealPanel::showTargetPicker()
{
    // The panel may be deleted while the menu is open. The safe pointer then reads as null and the
    // choice is ignored.
    juce::Component::SafePointer<KeysealPanel> safe (this);
    presentMenu (*this, buildTargetPickerMenu(), computeLayout().listActions,
                 [safe] (int result)
                 {
                     // Results 1 to kTargetCount map to ids 0 to kTargetCount - 1; 0 means nothing
                     // was chosen.
                     if (safe != nullptr && result > 0 && result <= KS::kTargetCount)
                         safe->addLockForTarget ((KS::TargetId)(result - 1));
                 });
}

void KeysealPanel::addLockForTarget (ORLUNE::KeySeal::TargetId target)
{
    const int note = pageNote();
    // The locks are read afresh from the controller, since the menu was built from the cached list
    // and the note may have changed while it was open. A full note or a target that is already
    // locked ends the call without a message.
    const auto current = controller.listLocks (note);
    if ((int)current.size() >= maxLocks)
        return;
    for (const auto& lock : current)
        if (lock.targetKnown && lock.targetId == target)
            return;

    const auto& d = KS::TargetRegistry::definitionFor (target);
    juce::String error;
    bool written = false;
    if (d.isDiscrete)
    {
        // A discrete lock starts at the global choice when that is in range and allowed for this
        // note. Otherwise it takes the lowest allowed index: with a range of 0 to 3, a global 2
        // that is refused and 0 refused too, it starts at 1 if that is allowed.
        int index = controller.readGlobalDiscreteIndex (target);
        if (index < d.minNativeIndex || index > d.maxNativeIndex
            || !controller.isDiscreteValueAllowed (target, note, index))
        {
            // One below the minimum marks "none found", which the check after the loop turns into
            // an error.
            index = d.minNativeIndex - 1;
            for (int i = d.minNativeIndex; i <= d.maxNativeIndex; ++i)
                if (controller.isDiscreteValueAllowed (target, note, i))
                {
                    index = i;
                    break;
                }
            if (index < d.minNativeIndex)
            {
                showOperationError ("ADD LOCK", "No legal value is available for this target in the current context.");
                return;
            }
        }
        written = controller.setDiscreteLock (note, target, index, &error);
    }
    else
    {
        if (!d.allowsRelative && !d.allowsAbsolute)
        {
            showOperationError ("ADD LOCK", "Target exposes no supported Key Seal mode.");
            return;
        }
        // Relative is preferred when the target allows both modes.
        const auto mode = d.allowsRelative ? KS::LockMode::Relative : KS::LockMode::Absolute;
        // The lock starts at what the note sounds with now.
        const auto native = controller.readEffectiveNoteBase (note, target);
        // The stored value depends on the global base and the mode, so the native value must be
        // encoded before it goes to setLock.
        const auto stored = KS::ValueCodec::encodeStored (d, controller.readGlobalBase (target), mode, native);
        written = controller.setLock (note, target, mode, stored, &error);
    }

    if (!written)
    {
        showOperationError ("ADD LOCK", error);
        return;
    }
    service.notePersistentEditSucceeded (note, target, true);
    // The new lock is selected by persistent id before the refresh, so the refreshed page can show
    // it as selected.
    selectedTargetId = d.persistentId;
    refreshFromController (true);
    showNotice ("LOCK ADDED");
}

//==============================================================================
void KeysealPanel::showDiscreteValueMenu()
{
    hideValueEditor();
    const auto* lock = selectedLock();
    const auto* d = selectedDefinition();
    // Only `d` is tested, yet `lock` is read below. This relies on selectedDefinition returning a
    // definition only while a lock is selected.
    if (d == nullptr || !d->isDiscrete)
        return;

    const int note = pageNote();
    // Finds the index to tick. A stored native index is preferred and clamped, so 9 in a range of
    // 0 to 4 ticks 4; without one, the unit value is converted. The test for a reversed range
    // comes first because juce::jlimit needs its lower limit not to exceed the upper.
    const int current = lock->hasNativeIndex
                            ? (d->maxNativeIndex < d->minNativeIndex
                                   ? d->minNativeIndex
                                   : juce::jlimit (d->minNativeIndex, d->maxNativeIndex, (int)lock->nativeIndex))
                            : KS::ValueCodec::unitToDiscreteIndex (*d, lock->value);

    juce::PopupMenu menu;
    menu.addSectionHeader (juce::String (d->displayName).toUpperCase()
                           + juce::String::fromUTF8 ("  \xc2\xb7  ABS CHOICE"));
    if (isRouteDestination (d->id))
    {
        // Index 0 means no destination and stands apart from the groups. Item ids in this branch
        // are destination + 1, which the shared callback decodes as result + minimum - 1, so a
        // route destination's minNativeIndex has to be 0.
        if (controller.isDiscreteValueAllowed (d->id, note, 0))
        {
            menu.addItem (1, "Off", true, current == 0);
            menu.addSeparator();
        }
        std::map<int, juce::PopupMenu> groups;
        for (const auto& row : OrluneModRouting::kModDestinations)
        {
            const int destination = (int)row.id;
            // Destinations that are out of range or not allowed are left out here, while the plain
            // list below greys out its disallowed choices.
            if (destination == 0 || destination < d->minNativeIndex || destination > d->maxNativeIndex
                || !controller.isDiscreteValueAllowed (d->id, note, destination))
                continue;
            // The map is keyed by group number, so the submenus come in ascending group order and
            // rows keep their table order within them.
            groups[row.group].addItem (destination + 1, row.name, true, destination == current);
        }
        for (auto& [group, sub] : groups)
            menu.addSubMenu (routeDestinationGroupTitle (group), std::move (sub));
    }
    else
    {
        // Item ids count from 1 whatever the range: in a range of 2 to 5, index 4 becomes item 3,
        // and the callback gets 3 + 2 - 1 = 4 back.
        for (int i = d->minNativeIndex; i <= d->maxNativeIndex; ++i)
            menu.addItem (i - d->minNativeIndex + 1, formatDiscreteIndex (*d, i),
                          controller.isDiscreteValueAllowed (d->id, note, i), i == current);
    }

    // A choice that arrives after the note, the lock or the whole state changed is dropped.
    juce::Component::SafePointer<KeysealPanel> safe (this);
    // The callback keeps copies of these values instead of `d` or `lock`, which may no longer be
    // valid when the choice arrives.
    const auto minimum = d->minNativeIndex;
    const auto target = d->id;
    const auto generation = processor.soundState().getGeneration();
    presentMenu (*this, std::move (menu), computeLayout().valueDial,
                 [safe, minimum, target, note, generation] (int result)
                 {
                     if (safe == nullptr || result <= 0)
                         return;
                     const auto* now = safe->selectedDefinition();
                     if (now == nullptr || now->id != target || safe->pageNote() != note
                         || safe->processor.soundState().getGeneration() != generation)
                         return;
                     safe->commitDiscreteIndex (result + minimum - 1, "Choose Key Seal State");
                 });
}

void KeysealPanel::commitDiscreteIndex (int index, const juce::String& undoName)
{
    const auto* d = selectedDefinition();
    if (d == nullptr || !d->isDiscrete)
        return;
    const int note = pageNote();
    const auto target = d->id;
    // Asked again here because what is allowed can change between building the menu and choosing
    // from it.
    if (!controller.isDiscreteValueAllowed (target, note, index))
    {
        showOperationError ("VALUE EDIT", "This choice is unavailable for the current product/context.");
        return;
    }

    // The lambda may capture by reference because commitLockWrite runs it before returning. On
    // failure the error has already been shown there, so only the success notice is left.
    if (commitLockWrite (undoName, note, target,
                         [&] (juce::String& error) { return controller.setDiscreteLock (note, target, index, &error); }))
        showNotice ("ABS CHOICE UPDATED");
}

//==============================================================================
void KeysealPanel::showValueTextEditor()
{
    const auto* lock = selectedLock();
    const auto* d = selectedDefinition();
    if (d == nullptr)
        return;
    if (d->isDiscrete)
    {
        showDiscreteValueMenu();
        return;
    }

    {
        // While this flag is set, commitValueTextEditor returns at once, so callbacks raised by
        // filling, showing or focusing the editor cannot commit a value. The flag gets its former
        // value back at the end of the block.
        const juce::ScopedValueSetter<bool> suppressing (suppressEditorCallbacks, true);
        placeValueEditor();
        // A stored value means something only together with its mode and the global base, so it is
        // decoded to the native value before it is shown.
        const auto sounding = KS::ValueCodec::decodeNative (*d, controller.readGlobalBase (d->id), lock->mode, lock->value);
        valueEditorOpeningText = formatNative (*d, sounding);
        valueEditor.setText (valueEditorOpeningText, false);
        valueEditor.setVisible (true);
        valueEditor.toFront (false);
        valueEditor.grabKeyboardFocus();
        valueEditor.selectAll();
    }
}

void KeysealPanel::commitValueTextEditor()
{
    // Ignores calls made while the editor is hidden or being set up, so a further call after
    // hideValueEditor has closed it does not write a second time.
    if (!valueEditor.isVisible() || suppressEditorCallbacks)
        return;
    const auto* d = selectedDefinition();
    const auto text = valueEditor.getText();
    // The opening text is a rounded readout ("1.2 kHz", "Center"): left as it was, it
    // changes nothing.
    if (d == nullptr || d->isDiscrete || text == valueEditorOpeningText)
    {
        hideValueEditor();
        return;
    }

    float native = 0.0f;
    // Unreadable text leaves the editor open with the text selected, ready to be retyped.
    if (!parseNativeText (*d, text, native))
    {
        showOperationError ("VALUE ENTRY", entryErrorDetail);
        valueEditor.selectAll();
        return;
    }
    // The editor closes even if the controller refuses the value; commitLockWrite shows the error.
    commitNativeValue (native, "Type Key Seal Value");
    hideValueEditor();
}

void KeysealPanel::commitNativeValue (float native, const juce::String& undoName)
{
    const auto* lock = selectedLock();
    const auto* d = selectedDefinition();
    if (d == nullptr || d->isDiscrete)
        return;
    const int note = pageNote();
    const auto target = d->id;
    // The lock keeps its mode; only the native value is encoded anew against the current global
    // base.
    const auto stored = KS::ValueCodec::encodeStored (*d, controller.readGlobalBase (target), lock->mode, native);

    commitLockWrite (undoName, note, target,
                     [&] (juce::String& error) { return controller.setLock (note, target, lock->mode, stored, &error); });
}

// Runs one value write as a single undo step. `write` returns false and fills `error` when
// refused; the bracket is then cancelled, so it ends by exactly one of cancel or close. The `lock`
// pointer used by callers is read inside `write`, before the refresh can replace the list.
bool KeysealPanel::commitLockWrite (const juce::String& undoName, int note, ORLUNE::KeySeal::TargetId target,
                                    const std::function<bool (juce::String& error)>& write)
{
    juce::String error;
    openUndoBracket (undoName);
    if (!write (error))
    {
        cancelUndoBracket();
        showOperationError ("VALUE EDIT", error);
        return false;
    }
    closeUndoBracket();
    service.notePersistentEditSucceeded (note, target, true);
    refreshFromController (true);
    return true;
}

void KeysealPanel::switchSelectedMode (ORLUNE::KeySeal::LockMode mode)
{
    const auto* lock = selectedLock();
    const auto* d = selectedDefinition();
    // Choosing the mode already in use is a no-op, and discrete locks have no mode to switch.
    if (d == nullptr || lock->mode == mode || d->isDiscrete)
        return;
    if (!(mode == KS::LockMode::Relative ? d->allowsRelative : d->allowsAbsolute))
        return;

    // The note keeps sounding the same: the value is re-encoded in the new mode.
    const int note = pageNote();
    const auto target = d->id;
    const auto base = controller.readGlobalBase (target);
    // Decoding with the old mode and encoding with the new one must use the same base reading, or
    // the native value would shift.
    const auto native = KS::ValueCodec::decodeNative (*d, base, lock->mode, lock->value);
    const auto stored = KS::ValueCodec::encodeStored (*d, base, mode, native);
    juce::String error;
    if (!controller.setLock (note, target, mode, stored, &error))
    {
        showOperationError ("MODE CHANGE", error);
        return;
    }
    service.notePersistentEditSucceeded (note, target, true);
    refreshFromController (true);
    showNotice (mode == KS::LockMode::Absolute ? "ABS MODE" : "REL MODE");
}

void KeysealPanel::removeSelectedLock()
{
    // Works from the lock and not from its definition, so a lock whose target the registry does
    // not know can be removed too.
    const auto* lock = selectedLock();
    if (lock == nullptr)
        return;
    const int note = pageNote();
    juce::String error;
    if (lock->targetKnown)
    {
        const auto target = lock->targetId;
        if (!controller.removeLock (note, target, &error))
        {
            showOperationError ("REMOVE LOCK", error);
            return;
        }
        service.notePersistentEditSucceeded (note, target, false);
    }
    else
    {
        // A lock with an unknown target has no usable target id, so it is removed by the
        // persistent id saved with it. For the same reason no single target can be reported to the
        // service, and its caches are refreshed instead.
        if (!controller.removeLockByPersistentTargetId (note, lock->persistentTargetId, &error))
        {
            showOperationError ("REMOVE LOCK", error);
            return;
        }
        service.refreshCaches (true);
    }
    // The removed lock must not stay selected, so the selection is cleared before the page is
    // reread.
    selectedTargetId.clear();
    refreshFromController (true);
    showNotice ("LOCK REMOVED");
}

//==============================================================================
void KeysealPanel::copyNote()
{
    // Copying leaves the note's locks as they are, so no cache or page refresh follows.
    if (controller.copyNote (pageNote()))
        showNotice ("NOTE COPIED");
    else
        showOperationError ("COPY NOTE", "Nothing to copy on this note.");
}

void KeysealPanel::pasteNote()
{
    juce::String error;
    if (!controller.pasteNote (pageNote(), &error))
    {
        showOperationError ("PASTE NOTE", error);
        return;
    }
    wholeNoteReplaced ("NOTE PASTED");
}

void KeysealPanel::clearNote()
{
    juce::String error;
    if (!controller.clearNote (pageNote(), &error))
    {
        showOperationError ("CLEAR NOTE", error);
        return;
    }
    // The list is now empty, so an old scroll offset would no longer fit it.
    listScroll = 0;
    wholeNoteReplaced ("NOTE CLEARED");
}

// Shared ending of paste and clear. These can change many targets at once, so the caches are
// refreshed as a whole, and the selection is dropped because its target may no longer be locked.
void KeysealPanel::wholeNoteReplaced (const juce::String& notice)
{
    service.refreshCaches (true);
    selectedTargetId.clear();
    refreshFromController (true);
    showNotice (notice);
}

//==============================================================================
bool KeysealPanel::isJumpToControlAvailable() const
{
    const auto* d = selectedDefinition();
    // canJumpToControl is an optional callback; while it is unset, or nothing is selected, the
    // answer is false.
    return d != nullptr && canJumpToControl != nullptr && canJumpToControl (d->persistentId);
}

void KeysealPanel::jumpToSelectedControl()
{
    const auto* d = selectedDefinition();
    // The jump counts as done only when the callback returns true. No selection, an unset callback
    // and a refused jump all end in the same message.
    if (d != nullptr && jumpToControl != nullptr && jumpToControl (d->persistentId))
        return;
    showOperationError ("JUMP TO CONTROL", "No stable visible production control is available for this target.");
}
