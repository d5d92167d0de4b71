/*
 * Turns mouse, wheel and timer events into edits and repaints of one note's locks. computeLayout()
 * supplies the geometry to both the hit test and the repaint calls, so what is clicked and what is
 * refreshed agree. `locks` is a copy of the controller's list: edits are written to the
 * controller, and refreshFromController() then reloads the copy and settles selection and scroll.
 * A dial drag spans several events: beginValueDrag() opens an undo bracket, mouseDrag() writes
 * inside it, and the release, a refused write, a replaced state or the destructor ends it. The
 * sound state's generation, taken at the press, shows whether the state was replaced meanwhile.
 */
#include "ui/keyseal/KeysealPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "keyseal/ValueCodec.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/keyseal/KeysealInteractionService.h"

#include <cmath>

namespace
{
namespace KS = ORLUNE::KeySeal;

// Five rows and the four 7-unit gaps between them fill the 359 units of listRows: row 4 starts at
// 4 x 73.2 = 292.8 and ends at 359. A change to visibleRows or to that rectangle's height must be
// made here too.
constexpr float rowHeightUnits = (359.0f - 4.0f * 7.0f) / 5.0f; // 66.2
constexpr float rowPitchUnits = rowHeightUnits + 7.0f;
// In component pixels, not design units: mouseDrag() does not apply the layout scale, so the same
// hand movement covers the range at any page size.
constexpr float dragPixelsPerRange = 220.0f;
constexpr float fineDragFactor = 0.18f;
} // namespace

//==============================================================================
juce::Rectangle<float> KeysealPanel::Layout::design (float x, float y, float w, float h) const
{
    // Reads `scale` and `origin`, so computeLayout() must set both before it builds its first
    // rectangle.
    return {origin.x + x * scale, origin.y + y * scale, w * scale, h * scale};
}

juce::Rectangle<float> KeysealPanel::Layout::row (int i) const
{
    // `i` counts from the top of the visible list, not from the start of `locks`; callers add or
    // subtract listScroll themselves.
    return {listRows.getX(), listRows.getY() + (float)i * rowPitchUnits * scale, listRows.getWidth(),
            rowHeightUnits * scale};
}

juce::Rectangle<float> KeysealPanel::Layout::noteStrip() const
{
    return {noteMap.getX() + 13.0f * scale, noteMap.getY() + 28.0f * scale, noteMap.getWidth() - 26.0f * scale,
            29.0f * scale};
}

juce::Rectangle<float> KeysealPanel::Layout::actionButton (int index) const
{
    const auto gap = 8.0f * scale;
    // At scale 1 the strip is 633 wide: button 0 takes 183.57, and the other three share what is
    // left after three gaps, 141.81 each.
    const auto addWidth = listActions.getWidth() * 0.29f;
    const auto sharedWidth = (listActions.getWidth() - addWidth - 3.0f * gap) / 3.0f;
    if (index == 0)
        return listActions.withWidth (addWidth);
    const auto x = listActions.getX() + addWidth + gap + (float)(index - 1) * (sharedWidth + gap);
    // The last button runs to the strip's right edge instead of using the shared width, so float
    // rounding cannot leave it short of the edge.
    const auto width = index == 3 ? listActions.getRight() - x : sharedWidth;
    return {x, listActions.getY(), width, listActions.getHeight()};
}

bool KeysealPanel::actionButtonEnabled (int index) const
{
    // Judged from the cached `locks`, so the answer is as fresh as the last
    // refreshFromController().
    const int count = (int)locks.size();
    return index == 0 ? count < maxLocks : index == 3 ? count > 0 : true;
}

juce::Rectangle<float> KeysealPanel::Layout::modeHalf (bool absolute) const
{
    // The 5 px inset above and below does not scale with the page; jmax keeps the height from
    // going negative when the segments are under 10 px tall.
    const auto shrunk = modeSegments.withTrimmedTop (5.0f).withHeight (juce::jmax (modeSegments.getHeight() - 10.0f, 0.0f));
    const auto half = shrunk.getWidth() * 0.5f;
    return absolute ? shrunk.withTrimmedLeft (half) : shrunk.withWidth (half);
}

juce::Rectangle<float> KeysealPanel::Layout::inspectorButton (bool remove) const
{
    const auto gap = 8.0f * scale;
    // At scale 1, 346 less the gap of 8 gives two buttons of 169; the remove button starts 177 in.
    const auto jumpWidth = juce::jmin (inspectorButtons.getWidth(), (inspectorButtons.getWidth() - gap) * 0.5f);
    return remove ? inspectorButtons.withTrimmedLeft (jumpWidth + gap) : inspectorButtons.withWidth (jumpWidth);
}

juce::Rectangle<float> KeysealPanel::Layout::chevron (bool next) const
{
    return next ? design (221.0f, 93.0f, 34.0f, 34.0f) : design (33.0f, 93.0f, 34.0f, 34.0f);
}

KeysealPanel::Layout KeysealPanel::computeLayout() const
{
    Layout l;
    const auto w = (float)getWidth(), h = (float)getHeight();
    // The smaller ratio wins, so the whole canvas fits and the other axis keeps a margin, split
    // evenly by `origin`. A 1217 x 870 component gives scale 1 and origin (0, 50).
    l.scale = juce::jmin (w / designWidth, h / designHeight);
    l.origin = {(w - designWidth * l.scale) * 0.5f, (h - designHeight * l.scale) * 0.5f};
    l.canvas = l.design (0, 0, 1217, 770);
    l.header = l.design (0, 0, 1217, 65);
    l.noteBar = l.design (15, 67, 1185, 95);
    l.noteSelector = l.design (28, 80, 235, 76);
    l.noteMap = l.design (277, 78, 640, 74);
    l.writeBlock = l.design (930, 77, 254, 76);
    l.lockListCard = l.design (15, 172, 792, 548);
    l.inspectorCard = l.design (817, 172, 385, 548);
    l.listHeader = l.design (29, 216, 757, 37);
    l.listRows = l.design (29, 253, 757, 359);
    l.listActions = l.design (29, 633, 633, 49);
    l.modeSegments = l.design (834, 257, 348, 49);
    l.valueDial = l.design (873, 330, 270, 177);
    l.valueReadout = l.design (833, 506, 350, 69);
    l.rangeBar = l.design (835, 575, 346, 66);
    l.inspectorButtons = l.design (835, 651, 346, 49);
    return l;
}

KeysealPanel::Hit KeysealPanel::hitTestPanel (juce::Point<float> p) const
{
    // Computed afresh for each call, so no stored geometry can go stale after a resize. The first
    // region that contains the point wins.
    const auto l = computeLayout();
    if (l.noteMap.contains (p))
        return {HitRegion::noteMap};
    if (l.chevron (false).contains (p))
        return {HitRegion::previousNote};
    if (l.chevron (true).contains (p))
        return {HitRegion::nextNote};
    if (l.writeBlock.contains (p))
        return {HitRegion::writeToggle};
    // Stops at the end of `locks`, so a click on an empty row slot of a short list falls through.
    // The returned index counts from the start of the list, with the scroll already added.
    for (int i = 0; i < visibleRows && listScroll + i < (int)locks.size(); ++i)
        if (l.row (i).contains (p))
            return {HitRegion::lockRow, listScroll + i};

    const HitRegion actions[] = {HitRegion::addLock, HitRegion::copyNote, HitRegion::pasteNote, HitRegion::clearNote};
    // A button that cannot be used now is still reported; mouseDown() asks actionButtonEnabled()
    // before it acts on adding or clearing.
    for (int i = 0; i < 4; ++i)
        if (l.actionButton (i).contains (p))
            return {actions[i]};
    if (l.modeHalf (false).contains (p))
        return {HitRegion::relativeMode};
    if (l.modeHalf (true).contains (p))
        return {HitRegion::absoluteMode};
    if (l.valueDial.contains (p))
        return {HitRegion::valueDial};
    // Unlike the other buttons, this one yields no hit while the jump is unavailable, so it gets
    // neither hover nor click.
    if (l.inspectorButton (false).contains (p) && isJumpToControlAvailable())
        return {HitRegion::jumpToControl};
    if (l.inspectorButton (true).contains (p))
        return {HitRegion::removeLock};
    return {};
}

//==============================================================================

KeysealPanel::KeysealPanel (MirewhelpAudioProcessor& owner, KeysealInteractionService& interactionService)
    : processor (owner)
    , service (interactionService)
    , controller (owner.getKeySealController())
    , theme (registry().front())
    , materials (buildMaterialsForDescriptor (theme))
{
    // Promises JUCE that paint() covers the whole component; what lies behind is not drawn first.
    setOpaque (true);
    // The page takes the keyboard focus when the header opens it, never from a click.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);

    valueEditor.setMultiLine (false);
    valueEditor.setReturnKeyStartsNewLine (false);
    valueEditor.setSelectAllWhenFocused (true);
    valueEditor.setJustification (juce::Justification::centred);
    valueEditor.setBorder ({});
    valueEditor.setIndents (4, 0);
    valueEditor.setScrollbarsShown (false);
    valueEditor.onReturnKey = [this] { commitValueTextEditor(); };
    valueEditor.onEscapeKey = [this] { hideValueEditor(); };
    valueEditor.onFocusLost = [this]
    {
        // Two guards keep a dismissed editor from committing: the flag covers a focus loss
        // reported while hideValueEditor() runs, the visibility test one that arrives after it.
        if (!suppressEditorCallbacks && valueEditor.isVisible())
            commitValueTextEditor();
    };
    addChildComponent (valueEditor);

    // The badge's glyph: a lens over a bar with a two-segment stroke, in design units about
    // the badge's centre.
    badgeGlyph.addEllipse (-5.2f, -7.6f, 10.4f, 7.6f);
    badgeGlyph.addRectangle (-6.4f, 1.6f, 12.8f, 2.4f);
    juce::Path stroke;
    stroke.startNewSubPath (-4.0f, 7.6f);
    stroke.lineTo (0.0f, 4.6f);
    stroke.lineTo (4.0f, 7.6f);
    // JUCE allows the source and destination to be the same path, so the open line is replaced by
    // its own outline, which can then be filled with the rest.
    juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroke,
                                                                                                                stroke);
    badgeGlyph.addPath (stroke);
    // With even-odd filling, an area covered by two of the shapes is left open.
    badgeGlyph.setUsingNonZeroWinding (false);

    // Needs `service` and `controller` bound. It fills `locks` and picks a first selection,
    // without asking for a repaint.
    refreshFromController (false);
}

KeysealPanel::~KeysealPanel()
{
    stopTimer();
    // A running drag is wound up here rather than through endValueDrag(), which would also reload
    // and repaint the page.
    if (valueDragActive)
    {
        controller.endGestureTransaction (true);
        service.endFullPanelValueEdit (valueDragCommitted);
        valueDragActive = false;
    }
    const bool wasActive = pageActive;
    pageActive = false; // no refresh of a page being deleted
    // Skipped when the service no longer counts the page as active, so it is not told twice.
    if (wasActive && service.pageActive)
        service.setPanelActive (false);
}

//==============================================================================
int KeysealPanel::pageNote() const
{
    // A negative selectedNote means that the service has no note of its own.
    const auto note = service.selectedNote >= 0 ? service.selectedNote : controller.getSelectedNote();
    return juce::jlimit (0, 127, note);
}

const ORLUNE::KeySeal::LockInfo* KeysealPanel::selectedLock() const
{
    // The pointer returned below points into `locks`, which refreshFromController() replaces:
    // fetch it again after a refresh, or copy the lock as beginValueDrag() does.
    if (selectedTargetId.isEmpty())
        return nullptr;
    for (const auto& lock : locks)
        if (lock.persistentTargetId == selectedTargetId)
            return &lock;
    return nullptr;
}

const ORLUNE::KeySeal::TargetDefinition* KeysealPanel::selectedDefinition() const
{
    const auto* lock = selectedLock();
    if (lock == nullptr || !lock->targetKnown)
        return nullptr;
    // An id past the registry's table falls back to definition 0 rather than being looked up out
    // of range.
    return &KS::TargetRegistry::definitionFor (lock->targetId < KS::kTargetCount ? lock->targetId : 0);
}

int KeysealPanel::lockIndexOf (const ORLUNE::KeySeal::TargetDefinition& d, const ORLUNE::KeySeal::LockInfo& lock)
{
    // An empty index range leaves one answer, and would give the clamp below a lower limit above
    // its upper one.
    if (d.maxNativeIndex < d.minNativeIndex)
        return d.minNativeIndex;
    if (lock.hasNativeIndex)
        return juce::jlimit (d.minNativeIndex, d.maxNativeIndex, (int)lock.nativeIndex);
    // NaN is caught first because it compares false with both limits and would pass through jlimit
    // unchanged. The position is then spread over the indices: with 0..4, a stored 0.5 gives 2 and
    // 1.0 gives 4.
    const auto value = std::isnan (lock.value) ? 0.0f : juce::jlimit (0.0f, 1.0f, lock.value);
    return juce::jmin (d.maxNativeIndex,
                       d.minNativeIndex + KS::ValueCodec::roundIndex ((double)(d.maxNativeIndex - d.minNativeIndex) * value));
}

float KeysealPanel::parentValueOf (const ORLUNE::KeySeal::TargetDefinition& definition) const
{
    if (const auto* raw = processor.getValueTreeState().getRawParameterValue (definition.persistentId))
        return raw->load();
    return definition.range.start;
}

//==============================================================================
void KeysealPanel::refreshFromController (bool repaintNow)
{
    // Comes before the reload, so a list from the new state is not shown under a drag begun in the
    // old one. The cancel calls back into this method, with valueDragActive already false.
    if (valueDragActive && processor.soundState().getGeneration() != dragAuthorityGeneration)
    {
        cancelValueDragForAuthorityChange();
        return;
    }

    locks = controller.listLocks (pageNote());
    // Selection is kept by target id, not row number, so it survives locks being added or removed
    // around it. If its row is gone, the first lock takes over.
    if (selectedLock() == nullptr)
        selectedTargetId.clear();
    if (selectedTargetId.isEmpty() && !locks.empty())
        selectedTargetId = locks.front().persistentTargetId;
    scrollSelectionIntoView();
    if (repaintNow)
        repaint();
}

void KeysealPanel::scrollSelectionIntoView()
{
    const int count = (int)locks.size();
    const int maxScroll = juce::jmax (count - visibleRows, 0);
    // The list may have shrunk since the last call, so the offset is brought into range even when
    // no row is selected.
    listScroll = juce::jlimit (0, maxScroll, listScroll);
    for (int k = 0; k < count; ++k)
    {
        if (locks[(size_t)k].persistentTargetId != selectedTargetId)
            continue;
        // Scrolls as little as possible. With 9 locks and listScroll 0, selecting row 6 gives top
        // 2, showing rows 2 to 6; from listScroll 3, selecting row 1 gives top 1.
        int top = juce::jmin (listScroll, k);
        if (k >= top + visibleRows)
            top = k - (visibleRows - 1);
        listScroll = juce::jlimit (0, maxScroll, top);
        return;
    }
}

void KeysealPanel::selectRow (int index)
{
    // An index outside the list clears the selection, but the next refresh of a list with locks
    // selects the first one again.
    if (index < 0 || index >= (int)locks.size())
        selectedTargetId.clear();
    else
        selectedTargetId = locks[(size_t)index].persistentTargetId;
    scrollSelectionIntoView();
    // Text still being typed belongs to the row selected before, so it is dropped rather than
    // committed to the new one.
    hideValueEditor();
    repaint();
}

void KeysealPanel::handOverNote (int note)
{
    // Hidden before the note changes, so typed text cannot be committed to a lock of the new note.
    // The service must hear of the note before the refresh, which asks pageNote() which locks to
    // load.
    hideValueEditor();
    service.selectNoteFromUi (note);
    selectedTargetId.clear();
    listScroll = 0;
    refreshFromController (true);
}

void KeysealPanel::selectNoteAt (float x)
{
    const auto strip = computeLayout().noteStrip();
    // The note map is wider than its strip, so clicks in its margins clamp to the first or last
    // note. The upper limit stays below 1 so that floor gives 127 and not 128; halfway along the
    // strip gives note 64.
    const auto position = juce::jlimit (0.0, 0.999999, (double)(x - strip.getX()) / juce::jmax (strip.getWidth(), 1.0f));
    handOverNote ((int)std::floor (position * 128.0));
}

void KeysealPanel::selectAdjacentOccupied (int direction)
{
    if (service.notesWithLocks.none())
        return;
    const int start = pageNote();
    // Step 128 is the starting note itself, so when it alone has locks it is selected again.
    for (int step = 1; step <= 128; ++step)
    {
        // The remainder of a negative number is negative in C++, hence the added 128. From note 3
        // going down, step 5 gives -2, which becomes 126.
        const int note = ((start + direction * step) % 128 + 128) % 128;
        if (service.notesWithLocks.test ((size_t)note))
        {
            handOverNote (note);
            return;
        }
    }
}

void KeysealPanel::showOperationError (const juce::String& title, const juce::String& detail)
{
    // The message stays until the next press on the active page clears it or another one replaces
    // it.
    statusText = detail.isEmpty() ? title : title + spacedMiddleDot() + detail;
    statusIsError = true;
    repaint();
}

void KeysealPanel::showNotice (const juce::String& text)
{
    statusText = text;
    statusIsError = false;
    repaint();
}

//==============================================================================
void KeysealPanel::openUndoBracket (const juce::String& name) { controller.beginGestureTransaction (name); }
// An opened bracket must be ended once, by this or by cancelUndoBracket().
void KeysealPanel::closeUndoBracket() { controller.endGestureTransaction (true); }
void KeysealPanel::cancelUndoBracket() { controller.endGestureTransaction (false); }

void KeysealPanel::beginValueDrag (const juce::MouseEvent& event)
{
    const auto* lock = selectedLock();
    const auto* definition = selectedDefinition();
    // Discrete targets are set from a menu and have no drag. With no selection, or a row whose
    // target is unknown, the press does nothing.
    if (lock == nullptr || definition == nullptr || definition->isDiscrete || valueDragActive)
        return;

    // This hides and repaints without reloading `locks`, so `lock` and `definition` remain valid
    // below.
    hideValueEditor();
    valueDragActive = true;
    valueDragCommitted = false;
    // Note, target and mode are fixed at the press, so later writes go to the same lock even if
    // the page note or selection changes.
    dragNote = pageNote();
    dragTarget = definition->id;
    dragMode = lock->mode;
    dragStartY = event.position.y;
    const auto base = controller.readGlobalBase (dragTarget);
    // The stored value is decoded with its base and mode to a native value, then to a 0..1
    // position, so dragging works on the same scale in either mode.
    dragStartUnit = KS::ValueCodec::nativeToUnit (*definition,
                                                  KS::ValueCodec::decodeNative (*definition, base, lock->mode, lock->value));
    dragAuthorityGeneration = processor.soundState().getGeneration();
    // A full copy, since each accepted write reloads `locks` and would lose the value to return
    // to.
    dragOriginalLock = *lock;
    dragRollbackArmed = true;
    openUndoBracket ("Edit Key Seal Lock");
    service.beginFullPanelValueEdit (dragNote);
}

void KeysealPanel::mouseDrag (const juce::MouseEvent& event)
{
    if (!valueDragActive)
        return;
    // Checked before writing: an edit begun in the replaced state must not reach the new one.
    if (processor.soundState().getGeneration() != dragAuthorityGeneration)
    {
        cancelValueDragForAuthorityChange();
        return;
    }

    const auto& definition = KS::TargetRegistry::definitionFor (dragTarget);
    const auto factor = event.mods.isShiftDown() ? fineDragFactor : 1.0f;
    // Measured from the press, not from the previous event, so rounding does not add up. From 0.4,
    // moving 55 px up adds 55 / 220 = 0.25 and gives 0.65; with Shift it adds 0.045 and gives
    // 0.445.
    const auto unit = juce::jlimit (0.0f, 1.0f, dragStartUnit + (dragStartY - event.position.y) / dragPixelsPerRange * factor);
    const auto native = fitNativeValue (definition, definition.range.convertFrom0to1 (unit));
    // The base is read again for each event, so the stored value is encoded against the parameter
    // as it stands now, not as it was at the press.
    const auto stored =
        KS::ValueCodec::encodeStored (definition, controller.readGlobalBase (dragTarget), dragMode, native);

    juce::String error;
    if (controller.setLock (dragNote, dragTarget, dragMode, stored, &error))
    {
        // One accepted write is enough for endValueDrag() to keep the undo step.
        valueDragCommitted = true;
        service.notePersistentEditSucceeded (dragNote, dragTarget, true);
        refreshFromController (true);
        return;
    }

    // The write was refused: the lock goes back to what it was when the drag began.
    juce::String rollbackError;
    bool rollbackFailed = false;
    // Earlier events of this drag may already have changed the lock. It is restored while the undo
    // bracket is still open, and the bracket is then cancelled.
    if (dragRollbackArmed && dragOriginalLock.targetKnown)
    {
        if (controller.restoreLockForRollback (dragNote, dragOriginalLock.targetId, dragOriginalLock.mode,
                                               dragOriginalLock.value, &rollbackError))
            service.notePersistentEditSucceeded (dragNote, dragOriginalLock.targetId, true);
        else
            rollbackFailed = true;
    }
    cancelUndoBracket();
    // The drag is over although the button is still down; with the flag cleared, later drag and
    // release events are ignored.
    valueDragActive = valueDragCommitted = dragRollbackArmed = false;
    service.endFullPanelValueEdit (false);
    // The rollback's own error is added only if the rollback failed too and gave a reason.
    showOperationError ("VALUE EDIT", rollbackFailed && rollbackError.isNotEmpty()
                                          ? error + spacedMiddleDot() + "Rollback: " + rollbackError
                                          : error);
    refreshFromController (true);
}

void KeysealPanel::endValueDrag()
{
    if (!valueDragActive)
        return;
    // Copied because the flags are cleared before the service is told. A press and release without
    // movement writes nothing, takes the cancel branch and leaves no undo step.
    const bool committed = valueDragCommitted;
    if (committed)
        closeUndoBracket();
    else
        cancelUndoBracket();
    valueDragActive = valueDragCommitted = dragRollbackArmed = false;
    dragNote = -1;
    service.endFullPanelValueEdit (committed);
    refreshFromController (true);
}

void KeysealPanel::cancelValueDragForAuthorityChange()
{
    if (!valueDragActive)
        return;
    // dragOriginalLock is not written back here: it belongs to the state that was replaced.
    cancelUndoBracket();
    service.endFullPanelValueEdit (false);
    // Must come before the refresh below, which would otherwise see the same generation mismatch
    // and call this method again without end.
    valueDragActive = valueDragCommitted = dragRollbackArmed = false;
    dragNote = -1;
    selectedTargetId.clear();
    refreshFromController (true);
    showOperationError ("STATE REPLACED", "EDIT CANCELLED");
}

//==============================================================================
void KeysealPanel::mouseDown (const juce::MouseEvent& event)
{
    if (!pageActive)
        return;
    if (statusText.isNotEmpty())
    {
        // The next press dismisses the status text, whatever it hits; just the toast's area, right
        // of the action buttons, is repainted.
        statusText.clear();
        repaint (computeLayout().design (672, 633, 135, 49).getSmallestIntegerContainer());
    }
    statusIsError = false;

    const auto hit = hitTestPanel (event.position);
    switch (hit.region)
    {
        case HitRegion::noteMap: selectNoteAt (event.position.x); break;
        case HitRegion::previousNote: selectAdjacentOccupied (-1); break;
        case HitRegion::nextNote: selectAdjacentOccupied (1); break;
        case HitRegion::writeToggle:
            service.toggleWrite (this);
            repaint();
            break;
        case HitRegion::lockRow: selectRow (hit.index); break;
        case HitRegion::addLock:
            if (actionButtonEnabled (0))
                showTargetPicker();
            break;
        case HitRegion::copyNote: copyNote(); break;
        case HitRegion::pasteNote: pasteNote(); break;
        case HitRegion::clearNote:
            if (actionButtonEnabled (3))
                clearNote();
            break;
        case HitRegion::relativeMode: switchSelectedMode (KS::LockMode::Relative); break;
        case HitRegion::absoluteMode: switchSelectedMode (KS::LockMode::Absolute); break;
        case HitRegion::valueDial:
            // Without a definition this falls to beginValueDrag(), which returns at once.
            if (const auto* definition = selectedDefinition(); definition != nullptr && definition->isDiscrete)
                showDiscreteValueMenu();
            else
                beginValueDrag (event);
            break;
        case HitRegion::jumpToControl: jumpToSelectedControl(); break;
        case HitRegion::removeLock: removeSelectedLock(); break;
        case HitRegion::none: break;
    }
}

void KeysealPanel::mouseUp (const juce::MouseEvent&)
{
    if (valueDragActive)
        endValueDrag();
}

void KeysealPanel::mouseDoubleClick (const juce::MouseEvent& event)
{
    // The presses of a double click have already been through mouseDown(); on a continuous lock,
    // if the mouse did not move, they leave no undo step behind.
    if (!pageActive || hitTestPanel (event.position).region != HitRegion::valueDial)
        return;
    const auto* definition = selectedDefinition();
    if (definition == nullptr)
        return;
    if (definition->isDiscrete)
        showDiscreteValueMenu();
    else
        showValueTextEditor();
}

void KeysealPanel::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const int count = (int)locks.size();
    if (count <= visibleRows || !computeLayout().lockListCard.contains (event.position))
        return;
    // One row per wheel event, however large its delta. The selection is not moved, so it may
    // leave the view until the next refresh or selection brings it back.
    listScroll = juce::jlimit (0, count - visibleRows, listScroll + (wheel.deltaY > 0.0f ? -1 : 1));
    repaint();
}

void KeysealPanel::repaintHover (Hit now)
{
    if (now == hoverHit)
        return;
    const auto l = computeLayout();
    const auto areaOf = [&] (Hit hit) -> juce::Rectangle<float>
    {
        switch (hit.region)
        {
            case HitRegion::noteMap: return l.noteMap;
            case HitRegion::previousNote: return l.chevron (false);
            case HitRegion::nextNote: return l.chevron (true);
            case HitRegion::writeToggle: return l.writeBlock;
            // Hits number rows from the start of `locks`, Layout::row() from the top of the view.
            case HitRegion::lockRow: return l.row (hit.index - listScroll);
            case HitRegion::addLock: return l.actionButton (0);
            case HitRegion::copyNote: return l.actionButton (1);
            case HitRegion::pasteNote: return l.actionButton (2);
            case HitRegion::clearNote: return l.actionButton (3);
            case HitRegion::relativeMode:
            case HitRegion::absoluteMode: return l.modeSegments;
            case HitRegion::valueDial: return l.valueDial;
            case HitRegion::jumpToControl:
            case HitRegion::removeLock: return l.inspectorButtons;
            case HitRegion::none: break;
        }
        return {};
    };
    // Both areas need drawing: the old one loses its highlight, the new one gains it. The 3 px
    // margin takes in what is drawn just outside the edges.
    for (const auto hit : {hoverHit, now})
        if (const auto area = areaOf (hit); !area.isEmpty())
            repaint (area.expanded (3.0f).getSmallestIntegerContainer());
    // Set last, because the loop above still needs the region the mouse came from.
    hoverHit = now;
}

void KeysealPanel::mouseMove (const juce::MouseEvent& event)
{
    repaintHover (hitTestPanel (event.position));
    // The ARM button is only part of the WRITE block's region; its hover look is its own.
    const auto l = computeLayout();
    const bool onArm = l.design (1108, 93, 70, 44).contains (event.position);
    if (onArm != hoverOnArm)
        repaint (l.writeBlock.getSmallestIntegerContainer());
    hoverOnArm = onArm;
}

void KeysealPanel::mouseExit (const juce::MouseEvent&)
{
    repaintHover ({});
    if (hoverOnArm)
        repaint (computeLayout().writeBlock.getSmallestIntegerContainer());
    hoverOnArm = false;
}

//==============================================================================
void KeysealPanel::hideValueEditor()
{
    if (!valueEditor.isVisible())
        return;
    // Hiding a focused editor makes it lose focus, which would otherwise commit the text being
    // discarded. The flag returns to its old value when the scope ends.
    const juce::ScopedValueSetter<bool> suppressing (suppressEditorCallbacks, true);
    valueEditor.setVisible (false);
    repaint();
}

void KeysealPanel::placeValueEditor()
{
    const auto l = computeLayout();
    const auto width = juce::roundToInt (0.84f * 270.0f * l.scale);
    // At scale 1 this is 0.24 x 177, rounded to 42 px; at scale 0.5 it would be 21, so the 26 px
    // floor applies and the text stays legible.
    const auto height = juce::roundToInt (juce::jmax (0.24f * 177.0f * l.scale, 26.0f));
    valueEditor.setBounds (juce::Rectangle<int> (width, height).withCentre (l.valueDial.getCentre().roundToInt()));
}

void KeysealPanel::resized()
{
    fonts.clear();
    staticLayerValid = false;
    if (valueEditor.isVisible())
        placeValueEditor();
}

void KeysealPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    theme = descriptor;
    // Derived from `theme`, so the two must be replaced together, and before the editor takes its
    // colours from them.
    materials = buildMaterialsForDescriptor (theme);
    staticLayerValid = false;
    const auto amber = juce::Colour (kSealAmber), amberHot = juce::Colour (kSealAmberHot);
    valueEditor.setColour (juce::TextEditor::backgroundColourId, materials.shell.surfaceRaised);
    valueEditor.setColour (juce::TextEditor::textColourId, materials.control.valueText);
    valueEditor.setColour (juce::TextEditor::highlightColourId, amber.withAlpha ((juce::uint8)0x52));
    valueEditor.setColour (juce::TextEditor::highlightedTextColourId, materials.control.valueText);
    valueEditor.setColour (juce::TextEditor::outlineColourId, amber.withAlpha ((juce::uint8)0x8f));
    valueEditor.setColour (juce::TextEditor::focusedOutlineColourId, amberHot.withAlpha ((juce::uint8)0xeb));
    valueEditor.setFont (OrluneFonts::bold (14.0f));
    // setFont() affects text inserted later; this call restyles what the editor already holds.
    valueEditor.applyFontToAllText (OrluneFonts::bold (14.0f));
    valueEditor.setCaretPosition (valueEditor.getCaretPosition());
    repaint();
}

//==============================================================================
void KeysealPanel::setPageActive (bool active)
{
    if (pageActive == active)
        return;
    // Ended while the page still counts as active, so values already written keep their undo step
    // and the bracket does not stay open behind another page.
    if (!active && valueDragActive)
        endValueDrag();
    hideValueEditor();
    pageActive = active;
    service.setPanelActive (active);
    // Reads pageActive, so it must follow the assignment above.
    updateTimer();
    if (active)
        refreshFromController (true);
    else
        repaint();
}

void KeysealPanel::visibilityChanged()
{
    if (!isVisible())
        hideValueEditor();
    updateTimer();
}

void KeysealPanel::updateTimer()
{
    // Being the active page is not enough: a hidden or closed editor needs no pulse. The check
    // runs when the page is activated or its visibility changes.
    if (pageActive && OrluneUI::isShowingOnScreen (*this))
    {
        // Starting a running timer again would restart its interval.
        if (!isTimerRunning())
            startTimer (timerIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

void KeysealPanel::timerCallback()
{
    // Only the pulsing parts move between refreshes.
    const auto l = computeLayout();
    repaint (l.noteMap.getSmallestIntegerContainer());

    const auto note = pageNote();
    for (int i = 0; i < visibleRows && listScroll + i < (int)locks.size(); ++i)
    {
        // Taken from `locks` as last loaded; the timer repaints but does not reload the list. Rows
        // with an unknown or ineligible target have no pulse and are left alone.
        const auto& lock = locks[(size_t)(listScroll + i)];
        if (lock.targetKnown && controller.isTargetEligible (lock.persistentTargetId, note))
            repaint (l.row (i).getSmallestIntegerContainer());
    }

    // Discrete locks are skipped: the range bar's pulse belongs to continuous targets that are
    // eligible at the page note.
    if (const auto* definition = selectedDefinition(); definition != nullptr && !definition->isDiscrete
                                                       && controller.isTargetEligible (definition->persistentId, note))
        repaint (l.rangeBar.getSmallestIntegerContainer());
}
