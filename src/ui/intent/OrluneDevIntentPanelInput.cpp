// The prompt-to-patch panel's own mouse and keys: hover and clicks on the candidate slots,
// their menu, the drag of the header band, Return and Escape.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/intent/AcceptedBaseEdits.h"
#include "ui/intent/VelmiraPlainWords.h"
#include "ui/intent/VelmiraSurfaceParts.h"

namespace orlune::intent
{
namespace
{
// Turns pointer, key and timer events on the panel into previews, accepts, saves and header drags.
// A press is tested against the candidate slots first and the header band second, so a press
// handled by a slot cannot also start a drag. Menu choices come back through a callback and use
// the same preview call as a plain click. Slot indices count from zero, with -1 for no slot, and
// gain one only in displayed text. The timer compares the sound with the accepted base and
// refreshes the status strip when the answer flips.
constexpr int kHeaderBandHeight = 36;
constexpr int kHeaderButtonsWidth = 72; // MED, feedback and close stay clickable

// Starts at 1 because JUCE reports 0 when a menu is dismissed without a choice.
enum CandidateMenuItem : int
{
    PreviewItem = 1,
    AcceptItem,
    SaveItem,
    DetailsItem
};
} // namespace

// Right and bottom edges are exclusive: a slot at x 10 with width 20 takes 10 up to, but not
// including, 30. Neighbours that share an edge therefore never both match, and an empty rectangle
// matches nothing.
int OrluneDevIntentPanel::slotAt (juce::Point<float> position) const
{
    for (int i = 0; i < (int) slotBounds.size(); ++i)
    {
        const auto& r = slotBounds[(size_t) i];
        if (position.x >= r.getX() && position.x < r.getRight() && position.y >= r.getY() && position.y < r.getBottom())
            return i;
    }
    return -1;
}

void OrluneDevIntentPanel::mouseMove (const juce::MouseEvent& e)
{
    const int slot = slotAt (e.position);
    // Leaves early while the pointer stays in one slot, since building a tooltip parses the
    // candidate's report and would otherwise run on each move.
    if (slot == hoveredCandidateIndex)
        return;
    hoveredCandidateIndex = slot;
    hoverTooltipText = slot >= 0 ? candidateTooltip (slot) : juce::String();
    repaint();
}

void OrluneDevIntentPanel::mouseExit (const juce::MouseEvent&)
{
    if (hoveredCandidateIndex < 0)
        return;
    hoveredCandidateIndex = -1;
    hoverTooltipText.clear();
    repaint();
}

void OrluneDevIntentPanel::mouseDown (const juce::MouseEvent& e)
{
    headerDragActive = false;
    if (isReady())
    {
        if (const int slot = slotAt (e.position); slot >= 0)
        {
            // JUCE counts only the right button as a menu click on Linux; Ctrl+left is one too.
            const bool menuClick = e.mods.isPopupMenu() || (e.mods.isLeftButtonDown() && e.mods.isCtrlDown());
            if (!menuClick)
                previewCandidate (slot);
            else if (lastResult.resolved && slot < candidateCount())
                showCandidateContextMenu (slot);
            // Returns even when the menu was refused, so a press on a slot never starts a drag.
            // While the panel is not ready, slots are skipped and the press can still reach the
            // header test.
            return;
        }
    }

    const auto p = e.getPosition();
    // In a panel 400 wide, x from 0 to 327 starts a drag. The jmax keeps the limit at 0 when the
    // panel is narrower than the buttons, which leaves no draggable part.
    if (p.y >= 0 && p.y < kHeaderBandHeight && p.x >= 0 && p.x < juce::jmax (getWidth() - kHeaderButtonsWidth, 0))
    {
        headerDragActive = true;
        dragStartBounds = getBounds();
        // Kept in screen coordinates because the panel moves under the pointer, which shifts local
        // positions during the drag.
        dragStartScreenPos = e.getScreenPosition().toFloat();
    }
}

void OrluneDevIntentPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (!headerDragActive)
        return;
    setBounds (draggedSurfaceBounds (dragStartBounds, dragStartScreenPos, e, constrainBounds));
    if (onUserMoved)
        onUserMoved();
}

void OrluneDevIntentPanel::mouseUp (const juce::MouseEvent&)
{
    headerDragActive = false;
}

bool OrluneDevIntentPanel::keyPressed (const juce::KeyPress& key)
{
    // Comparing with a key code also requires that no modifier is down, so Ctrl+Return is passed
    // on. Plain Return is consumed even when nothing can be generated, which keeps it from
    // reaching a parent component.
    if (key == juce::KeyPress::returnKey)
    {
        if (isReady())
            generate();
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}

void OrluneDevIntentPanel::showCandidateContextMenu (int index)
{
    juce::PopupMenu menu;
    menu.addItem (PreviewItem, "Preview Candidate");
    menu.addItem (AcceptItem, "Accept as Current");
    menu.addItem (SaveItem, "Save This Candidate...");
    menu.addSeparator();
    menu.addItem (DetailsItem, "Show Technical Details");

    // The safe pointer turns null if the panel is deleted while the menu is open. The index is a
    // copy from the moment of the click, so the accept path checks it again against the present
    // result.
    orlune::ui::showMenu (std::move (menu), orlune::ui::menuOptionsAtPointer (*this),
                          [safe = juce::Component::SafePointer<OrluneDevIntentPanel> (this), index] (int chosen)
                          {
                              if (safe == nullptr || chosen == 0)
                                  return;
                              auto& panel = *safe;
                              if (chosen == PreviewItem)
                              {
                                  panel.previewCandidate (index);
                              }
                              else if (chosen == AcceptItem || chosen == SaveItem)
                              {
                                  panel.acceptOrSaveFromMenu (index, chosen == SaveItem);
                              }
                              else if (chosen == DetailsItem)
                              {
                                  panel.buildDetailsText ("Candidate " + juce::String (index + 1) + ": " +
                                                          panel.candidateLongLabel (index));
                                  panel.setDetailsExpanded (true);
                              }
                          });
}

// Accepting works on the live preview, so the candidate is previewed first if needed, then
// accepted, then saved. Success is judged after each step by reading the panel's state again.
void OrluneDevIntentPanel::acceptOrSaveFromMenu (int index, bool save)
{
    if (index < 0 || index > 3 || !lastResult.resolved || index >= candidateCount())
        return;
    const juce::String n (index + 1);
    // Already Current with no preview over it: there is nothing to accept, so a save goes straight
    // ahead and an accept only reports.
    if (index == acceptedCandidateIndex && accepted && !hasLivePreview())
    {
        if (save)
        {
            saveGeneratedPreset();
            return;
        }
        setStatus ("Candidate " + n + " is already Current: " + candidateLongLabel (index) + ".", false, true);
        repaint();
        return;
    }

    const auto& id = lastResult.candidates.getReference (index).id;
    // Reads the members afresh at each call, before and after previewing. The id is compared too,
    // because an index alone does not identify a candidate.
    const auto isLivePreview = [&] { return index == activePreviewCandidateIndex && activePreviewCandidateId == id; };
    if (!isLivePreview())
    {
        previewCandidate (index);
        if (!isLivePreview())
        {
            setStatus ("Could not preview Candidate " + n + (save ? " before saving." : " before accepting."), true,
                       false);
            return;
        }
    }
    acceptCurrentPreview();
    if (!save)
        return;
    if (index == acceptedCandidateIndex && accepted)
        saveGeneratedPreset();
    else
        setStatus ("Save stopped: Candidate " + n + " was not made Current.", true, false);
}

void OrluneDevIntentPanel::timerCallback()
{
    // Hidden, a tick does nothing (the hash walks the whole state): the timer sleeps until a
    // surface shows again.
    if (!surfaceShown)
    {
        stopTimer();
        return;
    }
    if (!isReady() || hasLivePreview())
        return;
    followUndoOfAccept();
    if (acceptedBaseSnapshotHash.isEmpty())
        return;
    const bool edits = currentAcceptedBaseHasManualEdits();
    // Passes only when the answer changes, in either direction, so one stretch of editing adds one
    // detail line instead of one per tick.
    if (edits == manualEditsSinceAccept)
        return;
    manualEditsSinceAccept = edits;
    // What was edited, in the names the editor shows, for whoever wonders why the base says so.
    if (edits)
    {
        auto parts = differingParts (acceptedBaseView, editableSoundView (processor));
        for (auto& part : parts)
            if (part.startsWith ("PARAM "))
                if (auto* parameter = processor.getValueTreeState().getParameter (part.fromFirstOccurrenceOf (" ", false, false)))
                    part = parameter->getName (64);
        appendDetailLine ("Edited since the accept: " + plainTerms (parts).joinIntoString (", ").removeCharacters ("@"));
    }
    publishViewModel();
    const auto area = statusStripBounds.expanded (6.0f).toNearestInt().getIntersection (getLocalBounds());
    if (!area.isEmpty())
        repaint (area);
}
} // namespace orlune::intent
