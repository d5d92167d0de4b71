/*
 * Runs one macro orb: a press opens the menu, drags the macro as a modulation source from its
 * badge, or drags its value. A value drag goes to a Key Seal lock or, through valueEdit, to the
 * parameter. The record's macro.value feeds the display: parameter changes reach it through the
 * timer, accepted lock writes set it directly, and the release puts the parameter's value back.
 * The timer also eases the drawing, follows MIDI learn and refreshes the readout, and stops once
 * timerHasWork finds nothing left.
 */
#include "ui/master/MasterMacroOverlay.h"

#include "core/ParamIDs.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/text/DrawableTextEditorFont.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/menus/OrluneMidiLearnMenu.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"

#include <cmath>

using Trigger = OrluneNativeReadoutOverlay::Trigger;

// The parameter pointer is looked up once and kept, so timer steps need no search by id.
// displayedValue starts at the record's value, so the orb does not ease up from zero when it first
// appears.
MasterMacroOverlay::MacroOrb::MacroOrb (Macro& record, int macroIndex, MirewhelpAudioProcessor& owningProcessor,
                                        MasterMacroOverlay& strip)
    : macro (record)
    , index (macroIndex)
    , processor (owningProcessor)
    , owner (strip)
    , displayedValue (record.value)
    , nameFont (OrluneFonts::bold (11.0f))
    , macroParameter (owningProcessor.getValueTreeState().getParameter (parameterId()))
{
    nameLabel.setText (macro.label, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::black);
    nameLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    // The label lets the mouse through, so a double click on the name reaches the orb, which opens
    // the editor itself.
    nameLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (nameLabel);
    startPolling (timerIntervalMs);
}

MasterMacroOverlay::MacroOrb::~MacroOrb()
{
    // Other controls use the same adapter, so only a gesture owned by this orb is cancelled.
    if (auto* adapter = keysealAdapter(); adapter != nullptr && ownsKeysealGesture (*adapter))
        adapter->cancelUserGesture();
    valueEdit.reset();
    hideReadout();
    stopPolling();
    stopTimer();
    readout.reset();
}

juce::String MasterMacroOverlay::MacroOrb::parameterId() const
{
    // Ids count from 1 while index counts from 0: index 0 is MACRO1.
    return "MACRO" + juce::String (index + 1);
}

juce::RangedAudioParameter* MasterMacroOverlay::MacroOrb::parameter() const
{
    return macroParameter;
}

KeysealGestureAdapter* MasterMacroOverlay::MacroOrb::keysealAdapter() const
{
    return KeysealGestureStart::adapterOf (&processor);
}

bool MasterMacroOverlay::MacroOrb::ownsKeysealGesture (KeysealGestureAdapter& adapter) const
{
    return adapter.isGestureActive() && adapter.getGestureOwner() == this;
}

MasterMacroOverlay::MacroOrb::Geometry MasterMacroOverlay::MacroOrb::geometry() const
{
    Geometry g;
    // The face is what remains above the name strip, never below zero height. For a face 100 wide
    // and 80 high the centre is (50, 40), the radius 28, and the badge runs from (68, 58) to (78,
    // 68).
    g.faceHeight = (float)juce::jmax (getHeight() - nameStripHeight, 0);
    g.centre = {getWidth() / 2.0f, g.faceHeight / 2.0f};
    g.radius = 0.35f * juce::jmin ((float)getWidth(), g.faceHeight);
    const auto corner = g.centre + juce::Point<float> (g.radius, g.radius);
    g.badge = {corner.x - 10.0f, corner.y - 10.0f, 10.0f, 10.0f};
    return g;
}

bool MasterMacroOverlay::MacroOrb::isInBadge (juce::Point<float> position) const
{
    const auto badge = geometry().badge;
    // The left and top edges belong to the badge, the right and bottom edges do not: with a badge
    // from 68 to 78, x = 68 is inside and x = 78 outside.
    return position.x >= badge.getX() && position.x < badge.getRight() && position.y >= badge.getY() &&
           position.y < badge.getBottom();
}

juce::Image MasterMacroOverlay::MacroOrb::makeSourceDragImage (int macroIndex)
{
    // The last argument clears the pixels to transparent, so only the dot shows while dragging.
    juce::Image image (juce::Image::ARGB, sourceDragImageSize, sourceDragImageSize, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> dot (2.0f, 2.0f, 11.0f, 11.0f);
    g.setColour (getMacroColor (macroIndex));
    g.fillEllipse (dot);
    g.setColour (juce::Colours::white);
    g.drawEllipse (dot, 2.0f);
    return image;
}

void MasterMacroOverlay::MacroOrb::resized()
{
    // An orb shorter than the strip gives its whole height to the name.
    const int strip = juce::jmin (getHeight(), nameStripHeight);
    nameLabel.setBounds (6, getHeight() - strip, juce::jmax (getWidth() - 12, 0), strip);
}

//==============================================================================
void MasterMacroOverlay::MacroOrb::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    showNativeReadout (Trigger::hover, false);
    repaint();
}

void MasterMacroOverlay::MacroOrb::mouseMove (const juce::MouseEvent& e)
{
    const bool inBadge = isInBadge (e.position);
    // Repainting only when the pointer crosses the badge edge keeps ordinary moves cheap.
    if (inBadge != overBadge)
    {
        overBadge = inBadge;
        repaint();
    }
    if (!hovered)
    {
        hovered = true;
        repaint();
    }
    if (overBadge)
        hideReadout();
    else
        showNativeReadout (Trigger::hover, false);
}

void MasterMacroOverlay::MacroOrb::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    // Clearing this as well lets the timer fade the badge highlight back out after the pointer
    // leaves.
    overBadge = false;
    hideReadout();
    repaint();
}

void MasterMacroOverlay::MacroOrb::mouseDown (const juce::MouseEvent& e)
{
    // The right button alone opens the menu: a control-click is an ordinary press.
    if (e.mods.isRightButtonDown())
    {
        // This returns before any drag flag is set, so the release of a right press has no edit or
        // gesture to finish.
        hideReadout();
        showContextMenu();
        return;
    }

    pressFlash = 1.0f;
    if (isInBadge (e.position))
    {
        // The badge is handled before any edit or gesture begins, so dragging the source never
        // touches the macro's value. The drag itself waits for the first mouse move.
        sourceDragPending = true;
        hideReadout();
        return;
    }

    valueDragActive = true;
    mouseDownPosition = e.position;
    // The drag works from this copy, because the timer may change macro.value while the button is
    // down.
    dragStartValue = macro.value;

    const auto id = parameterId();
    auto* adapter = keysealAdapter();
    const auto route = KeysealGestureStart::begin (adapter, *this, juce::StringArray (id), "Key Seal Macro Write");
    if (route != KeysealGestureStart::Plain)
    {
        // Both locking and refused presses skip valueEdit, so the drag cannot move the parameter.
        // A refused one keeps its nonzero mode until the release and writes nothing.
        keysealGestureMode = route;
        // The travel is added to the note's own value, so the first move does not jump from the
        // macro's position.
        if (route == KeysealGestureStart::Locking)
            dragStartValue = adapter->getInitialNativeValue (id);
        showNativeReadout (Trigger::press, true);
        return;
    }

    // The edit stays open until the release resets it, so all moves of one drag go through the
    // same edit.
    valueEdit.emplace (processor.getValueTreeState(), "Macro Value", orlune::ui::SoundEdit::HostGestures{parameter()});
    showNativeReadout (Trigger::press, true);
}

void MasterMacroOverlay::MacroOrb::mouseDrag (const juce::MouseEvent& e)
{
    if (sourceDragPending)
    {
        // The macro travels as the bare modulation source id, as every source does.
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        {
            // Index 0 travels as 16 and index 3 as 19. The pending flag is cleared only once a
            // container is found; without one, the next move tries again.
            container->startDragging (juce::var (16 + index), this, juce::ScaledImage (makeSourceDragImage (index), 1.0),
                                      true, nullptr, &e.source);
            sourceDragPending = false;
        }
        return;
    }
    if (!valueDragActive)
        return;

    // The value depends only on the travel since the press: 200 px upward span the range.
    const float value =
        juce::jlimit (0.0f, 1.0f, dragStartValue + (mouseDownPosition.y - e.position.y) / dragPixelsPerRange);
    // With the 200 px span, a start of 0.5 and 50 px up give 0.75, and 150 px up is held at 1.
    // Mode 0 writes the parameter and mode 1 the lock; another mode is a refused press and writes
    // nothing.
    if (keysealGestureMode == 0)
    {
        // The timer takes the parameter's new value into the record.
        if (valueEdit)
            valueEdit->setNormalised (parameter(), value);
    }
    else if (keysealGestureMode == 1)
    {
        // The record follows only an accepted write, so a refused one does not show a value the
        // note lacks.
        if (auto* adapter = keysealAdapter(); adapter != nullptr && adapter->updateNativeValue (parameterId(), value))
        {
            macro.value = value;
            repaint();
        }
    }
    showNativeReadout (Trigger::drag, false);
}

void MasterMacroOverlay::MacroOrb::mouseUp (const juce::MouseEvent&)
{
    if (valueDragActive)
    {
        auto* p = parameter();
        if (keysealGestureMode != 0)
        {
            // Ownership is checked again because the gesture may have ended since the press, and
            // another control's gesture must not be closed here.
            if (auto* adapter = keysealAdapter();
                keysealGestureMode == 1 && adapter != nullptr && ownsKeysealGesture (*adapter))
                adapter->endGesture();
            // Locks never move the macro itself: show the parameter's value again.
            if (p != nullptr)
                macro.value = p->getValue();
            keysealGestureMode = 0;
        }
        valueEdit.reset();
    }
    if (readout != nullptr)
    {
        // This runs before the flags below are cleared, so a badge press whose drag never started
        // still hides the readout instead of showing it.
        showNativeReadout (Trigger::release, true);
        readout->hideWithGrace (*this);
    }
    valueDragActive = false;
    sourceDragPending = false;
    repaint();
}

void MasterMacroOverlay::MacroOrb::mouseDoubleClick (const juce::MouseEvent& e)
{
    hideReadout();
    // The bottom 20 pixels count as the name: in an orb 100 high, y = 81 opens the editor and y =
    // 80 does not.
    if (e.position.y > getHeight() - 20)
    {
        beginNameEdit();
        return;
    }
    if (isInBadge (e.position))
        return;

    pressFlash = 1.0f;
    auto* p = parameter();
    if (auto* adapter = keysealAdapter())
    {
        // The second press of the double click may have begun a gesture: it goes first.
        if (ownsKeysealGesture (*adapter))
            adapter->cancelUserGesture();
        // The press's edit is closed before the reset below opens its own. With the mode and drag
        // flag cleared, a later release finds no gesture to end.
        valueEdit.reset();
        keysealGestureMode = 0;
        valueDragActive = false;
        // Non-zero: Key Seal handled it (a lock removed, or why not shown); the macro stays.
        if (adapter->removeSelectedLock (*this, parameterId()) != 0)
            return;
    }
    else if (valueDragActive)
    {
        valueEdit.reset();
        valueDragActive = false;
    }

    // Reached when Key Seal is absent or answers 0. The macro goes to 0, whatever default the
    // parameter declares.
    orlune::ui::writeNormalised (processor.getValueTreeState(), "Macro Reset", p, 0.0f);
}

//==============================================================================
void MasterMacroOverlay::MacroOrb::beginNameEdit()
{
    hideReadout();
    // The label is visible only during an edit, and showNativeReadout tests that to keep the
    // readout away from the editor.
    nameLabel.setVisible (true);
    nameLabel.showEditor();
    if (auto* editor = nameLabel.getCurrentTextEditor())
    {
        if (editor->getJustificationType() != juce::Justification::centred)
        {
            editor->setJustification (juce::Justification::centred);
            editor->repaint();
        }
        // The label builds a new editor for each edit, so the 12 character limit and the colours
        // have to be set every time.
        editor->setInputRestrictions (12);
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
        orlune::ui::keepTextDrawable (*editor, editor->getFont());
    }

    nameLabel.onTextChange = [this]
    {
        const auto text = nameLabel.getText().toUpperCase();
        macro.label = text;
        // The edit lives to the end of the callback, so the property write below falls inside it;
        // the write itself is given no undo manager.
        const orlune::ui::SoundEdit edit (processor.getValueTreeState(), "Rename Macro");
        processor.getValueTreeState().state.setProperty (ParamIDs::getMacroLabelID (index), text, nullptr);
    };
    nameLabel.onEditorHide = [this]
    {
        // Hiding the label also lets the readout appear again.
        nameLabel.setVisible (false);
        repaint();
    };
}

//==============================================================================
juce::PopupMenu MasterMacroOverlay::MacroOrb::buildContextMenu()
{
    juce::PopupMenu menu;
    owner.addVisualSettingsItems (menu, *this);
    OrluneMidiLearnMenu::addItems (menu, processor, parameterId(), true);
    return menu;
}

void MasterMacroOverlay::MacroOrb::showContextMenu()
{
    orlune::ui::showMenu (buildContextMenu(), *this,
                          [safeThis = juce::Component::SafePointer<MacroOrb> (this)] (int result)
                          {
                              if (safeThis != nullptr)
                                  safeThis->handleMenuResult (result);
                          });
}

void MasterMacroOverlay::MacroOrb::handleMenuResult (int result)
{
    const auto id = parameterId();
    switch (result)
    {
    case OrluneMidiLearnMenu::learnItemId:
    case OrluneMidiLearnMenu::relearnItemId:
        // WRITE is left before arming, so learning does not start while locks are still being
        // captured.
        KeysealInteractionService::exitWriteBeforeMidiLearn (processor);
        if (processor.armMidiLearnForParameter (id))
        {
            // The sequence is noted so that learning the same controller again still counts as
            // new: 7 now and 8 later means a fresh binding.
            learnBaselineSequence = processor.getMidiLearnBindingInfo (id).bindingSequence;
            midiLearnWaiting = true;
            learnedChannel = 0;
            learnedCc = -1;
            midiAssignedUntilMs = 0.0;
            showNativeReadout (Trigger::press, true);
            repaint();
        }
        break;
    case OrluneMidiLearnMenu::removeItemId:
        // The learn display is reset only if a binding was really removed.
        if (processor.removeMidiLearnForParameter (id))
            resetLearnState();
        break;
    case OrluneMidiLearnMenu::cancelItemId:
        processor.cancelMidiLearn();
        resetLearnState();
        break;
    default:
        break;
    }
}

void MasterMacroOverlay::MacroOrb::resetLearnState()
{
    midiLearnWaiting = false;
    learnedChannel = 0;
    learnedCc = -1;
    learnBaselineSequence = 0;
    midiAssignedUntilMs = 0.0;
    // While the value is dragged or the face hovered, the readout stays and goes back to the value
    // on its next refresh.
    if (!valueDragActive && !(hovered && !overBadge))
        hideReadout();
    repaint();
}

void MasterMacroOverlay::MacroOrb::advanceMidiLearn (double now)
{
    if (midiLearnWaiting)
    {
        // A new binding shows by its changed sequence, never by its controller.
        const auto info = processor.getMidiLearnBindingInfo (parameterId());
        // Still armed means no result yet, so the waiting text remains.
        if (info.armed)
            return;
        if (info.bound && info.bindingSequence != learnBaselineSequence)
        {
            midiLearnWaiting = false;
            learnedChannel = info.channel;
            learnedCc = info.cc;
            midiAssignedUntilMs = now + midiAssignedHoldMs;
            return;
        }
        // Learning ended without a new sequence, for example because it was cancelled elsewhere,
        // so the waiting display is dropped.
        resetLearnState();
        return;
    }
    // Zero means no result is being shown, so the hold time is checked only after a successful
    // learn.
    if (midiAssignedUntilMs > 0.0 && now >= midiAssignedUntilMs)
        resetLearnState();
}

//==============================================================================
void MasterMacroOverlay::MacroOrb::hideReadout()
{
    if (readout != nullptr)
        readout->hideImmediately();
}

juce::String MasterMacroOverlay::MacroOrb::readoutTitle() const
{
    return macro.label.isEmpty() ? defaultMacroName (index) : macro.label.toUpperCase();
}

void MasterMacroOverlay::MacroOrb::showNativeReadout (Trigger trigger, bool forceRefresh)
{
    // A badge hover, a pending source drag or an open name edit hides the readout, so callers need
    // not test for these.
    if (OrluneReadouts::modeStorage() != OrluneReadouts::native || sourceDragPending || overBadge ||
        nameLabel.isVisible())
    {
        hideReadout();
        return;
    }
    if (readout == nullptr)
        readout = std::make_unique<OrluneNativeReadoutOverlay>();

    auto* host = static_cast<juce::Component*> (&owner);
    // The walk ends at the topmost parent, so the readout is not confined to the strip's own
    // bounds.
    while (host->getParentComponent() != nullptr)
        host = host->getParentComponent();

    const auto title = readoutTitle();
    const auto defaultName = defaultMacroName (index);
    juce::String lines[4];
    if (midiLearnWaiting)
    {
        lines[0] = "MIDI LEARN";
        lines[1] = juce::String::fromUTF8 ("MOVE A MIDI CONTROL…");
        lines[2] = title;
        lines[3] = "WAITING";
    }
    else if (midiAssignedUntilMs > OrluneNativeReadoutOverlay::nowMs() && learnedCc >= 0 && learnedChannel > 0)
    {
        lines[0] = "MIDI ASSIGNED";
        lines[1] = "CC " + juce::String (learnedCc) + juce::String::fromUTF8 (" · CH ") + juce::String (learnedChannel);
        lines[2] = title;
        lines[3] = "MIDI";
    }
    else
    {
        lines[0] = title;
        // A value of 0.426 reads as 43%.
        lines[1] = juce::String (juce::roundToInt (macro.value * 100.0f)) + "%";
        // The default name appears here only for a renamed macro, so the same text is not shown
        // twice.
        lines[2] = defaultName != title ? defaultName : juce::String();
        lines[3] = defaultName;
    }

    const auto g = geometry();
    readout->showFor (*this, *host, g.centre, {0.0f, 0.0f, (float)getWidth(), g.faceHeight}, lines[0], lines[1],
                      lines[2], lines[3], getMacroColor (index), false, trigger, forceRefresh);
}

//==============================================================================
void MasterMacroOverlay::MacroOrb::timerCallback()
{
    auto* p = parameter();
    if (p != nullptr)
    {
        const float current = p->getValue();
        // The parameter leads and the record follows; differences up to 0.0001 are ignored as
        // noise.
        if (std::abs (current - macro.value) > 0.0001f)
            macro.value = current;
    }

    // The clock only while a learn waits or its result shows: otherwise the step does nothing.
    if (midiLearnWaiting || midiAssignedUntilMs > 0.0)
        advanceMidiLearn (OrluneNativeReadoutOverlay::nowMs());

    if (std::abs (macro.value - displayedValue) > 0.001f)
    {
        // Each step closes 30% of the gap: from 0 towards 1 it shows 0.3, 0.51, then 0.657, and
        // rests once within 0.001.
        displayedValue += 0.3f * (macro.value - displayedValue);
        repaint();
    }
    if (pressFlash > 0.001f)
    {
        // The flash loses 8% a step, so a full one fades out in about 83 steps.
        pressFlash *= 0.92f;
        repaint();
    }
    const float badgeTarget = overBadge ? 1.0f : 0.0f;
    if (std::abs (badgeTarget - badgeHover) > 0.01f)
    {
        // The highlight closes a fifth of its gap each step, 0.2 then 0.36 on the way in, and
        // fades out at the same rate.
        badgeHover += 0.2f * (badgeTarget - badgeHover);
        repaint();
    }

    // Refreshing on each step keeps the readout current when the value changes without the mouse,
    // as under automation.
    if (midiLearnWaiting || midiAssignedUntilMs > 0.0 || valueDragActive || (hovered && !overBadge))
        showNativeReadout (Trigger::press, true);

    if (!timerHasWork())
        stopTimer();
}

// These limits must match those in timerCallback: a tighter one would keep the timer running with
// nothing to do, a looser one would stop it before an ease has settled.
bool MasterMacroOverlay::MacroOrb::timerHasWork() const
{
    const auto* p = parameter();
    const bool recordBehind = p != nullptr && std::abs (p->getValue() - macro.value) > 0.0001f;
    const float badgeTarget = overBadge ? 1.0f : 0.0f;
    return recordBehind || std::abs (macro.value - displayedValue) > 0.001f || pressFlash > 0.001f ||
           std::abs (badgeTarget - badgeHover) > 0.01f || midiLearnWaiting || midiAssignedUntilMs > 0.0 ||
           valueDragActive || (hovered && !overBadge);
}

bool MasterMacroOverlay::MacroOrb::workArrived()
{
    // A suspended strip reports no work even when a value is behind; the difference remains and is
    // found once the strip resumes.
    return !owner.performanceRuntimeSuspended && timerHasWork();
}
