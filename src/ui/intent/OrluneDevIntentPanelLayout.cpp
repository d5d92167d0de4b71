// Where the prompt-to-patch panel's children sit, which of them show in the learning-off,
// welcome and working states, when its actions work and what they say.

#include "ui/intent/OrluneDevIntentPanel.h"

#include <cmath>

namespace orlune::intent
{
namespace
{
// Halves go to the even neighbour.
int nearest (float value)
{
    // lrint follows the current rounding mode, which by default sends 12.5 to 12 and 13.5 to 14.
    return (int) std::lrint (value);
}

// Takes up to `amount` from the top of what is left and returns the height taken.
float take (float& y, float& left, float amount)
{
    // A spent or negative remainder counts as zero, so later rows shrink to nothing instead of
    // running past the body. With 20 left, a request for 27 returns 20 and the ones after it
    // return 0.
    const float taken = juce::jmin (juce::jmax (left, 0.0f), amount);
    y += taken;
    left -= taken;
    return taken;
}

void setTextIfChanged (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}

void setSelected (OrluneDevIntentPanel::RailButton& button, bool selected)
{
    button.selected = selected;
    button.repaint();
}
} // namespace

// Works down the body with `take` and keeps the float areas in members that the paint code reads.
// In the working state a height of 270 (20 of margins, 34 of header, 216 of rows) fits all rows;
// below that the lowest lose height first.
void OrluneDevIntentPanel::resized()
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    // At 600 wide this button spans 492 to 532 and Close 566 to 590. The space between holds the
    // feedback button, placed at 537 to 561 by layoutFeedbackPresentation.
    switchToMediumButton.setBounds (nearest (w - 108.0f), 8, 40, 20);
    closeButton.setBounds (nearest (w - 34.0f), 8, 24, 20);

    // A 600 by 300 panel leaves 576 by 280 inside its margins: 34 for the header and 246 for the
    // body, which starts at y 44.
    const float iw = juce::jmax (w - 24.0f, 0.0f);
    const float ih = juce::jmax (h - 20.0f, 0.0f);
    const float hh = juce::jmin (ih, 34.0f);
    const float bh = ih - hh;

    if (!isReady())
    {
        // The card's button row at the bottom of the body, less its 8 and 6 pixel margins.
        const float inner = juce::jmax (bh - 12.0f, 0.0f);
        const float rh = juce::jmin (inner, 34.0f);
        const float y = 16.0f + hh + inner - rh;
        // The second button starts where the first one ends, at 152 when there is room, although
        // updateSurfaceVisibility shows them on opposite values of participationEnabled.
        const float sw = juce::jmin (iw - 16.0f, 132.0f);
        startCreatingButton.setBounds (20, nearest (y), nearest (sw), nearest (rh));
        reenableButton.setBounds (nearest (20.0f + sw), nearest (y), nearest (juce::jmin (iw - 16.0f - sw, 154.0f)),
                                  nearest (rh));
        updateSurfaceVisibility();
        return;
    }

    float y = 10.0f + hh;
    float left = bh;

    const float mh = take (y, left, 27.0f);
    // Three columns and two gaps of 6 fill the inner width: 576 gives columns of 188 at 12, 206
    // and 400.
    const float mw = (iw - 12.0f) / 3.0f;
    for (int i = 0; i < 3; ++i)
        modeButtons[(size_t) i].setBounds (nearest (12.0f + (float) i * (mw + 6.0f)), nearest (10.0f + hh), nearest (mw),
                                           nearest (mh));
    take (y, left, 9.0f);

    // Prompt row, from its right end: Generate, a gap, Idea, a gap, then the prompt card.
    const float py = y;
    const float ph = take (y, left, 36.0f);
    float rowRight = 12.0f + iw;
    float rowWidth = iw;
    // Only x and width mean anything in the returned rectangle; the row's y and height come from
    // py and ph.
    const auto takeFromRight = [&rowRight, &rowWidth] (float amount)
    {
        const float taken = juce::jmin (juce::jmax (rowWidth, 0.0f), amount);
        rowRight -= taken;
        rowWidth -= taken;
        return juce::Rectangle<float> (rowRight, 0.0f, taken, 0.0f);
    };
    // The order sets who keeps space in a narrow row: Generate first, the prompt card last. With
    // 576 to share, Generate starts at 500, Idea at 452, and the card gets 434.
    const auto generateArea = takeFromRight (88.0f);
    takeFromRight (8.0f);
    const auto ideaArea = takeFromRight (40.0f);
    takeFromRight (6.0f);
    promptCardBounds = {12.0f, py, juce::jmax (rowWidth, 0.0f), ph};
    promptEditor.setBounds (nearest (12.0f) + 8, nearest (py) + 6, juce::jmax (nearest (promptCardBounds.getWidth()) - 16, 0),
                            juce::jmax (nearest (ph) - 12, 0));
    for (auto [button, area] : {std::pair{&ideaButton, ideaArea}, std::pair{&generateButton, generateArea}})
        button->setBounds (nearest (area.getX()), nearest (py) + 1, nearest (area.getWidth()), juce::jmax (nearest (ph) - 2, 0));

    take (y, left, 8.0f);
    const float heardY = y;
    heardStripBounds = {12.0f, heardY, iw, take (y, left, 26.0f)};

    take (y, left, 8.0f);
    const float cy = y;
    const float ch = take (y, left, 60.0f);
    const float cw = juce::jmin (iw, 180.0f);
    // Up to an inner width of 180 the candidates take it all, so the gap and the actions width
    // become 0 and paintMainSurface leaves out the actions frame.
    const float sectionGap = juce::jmin (iw - cw, 12.0f);
    candidatesSectionBounds = {12.0f, cy, cw, ch};
    actionsSectionBounds = {12.0f + cw + sectionGap, cy, iw - cw - sectionGap, ch};
    // Slots are 34 wide with gaps of 8, at 20, 62, 104 and 146. Their size is fixed and does not
    // follow the section's.
    for (int i = 0; i < 4; ++i)
        slotBounds[(size_t) i] = {20.0f + 42.0f * (float) i, cy + 18.0f, 34.0f, 34.0f};

    // The action buttons share the actions row by fixed proportions; Save takes the rest.
    {
        const float rowR = actionsSectionBounds.getWidth();
        float x = actionsSectionBounds.getX() + 8.0f;
        float remaining = rowR - 16.0f;
        // The 31 is two margins of 8 plus three gaps of 5. A row of 384 gives k = 353: about 92,
        // 60 and 120 pixels, with 81 left for Save.
        const float k = juce::jmax (rowR - 31.0f, 0.0f);
        const auto place = [&x, &remaining, cy] (juce::Component& button, float width)
        {
            width = juce::jmin (juce::jmax (remaining, 0.0f), width);
            button.setBounds (nearest (x), nearest (cy + 14.0f), nearest (width), 32);
            // x advances by the unrounded width, so rounding errors do not add up along the row.
            x += width;
            remaining -= width;
        };
        const auto gap = [&x, &remaining]
        {
            const float g = juce::jmin (juce::jmax (remaining, 0.0f), 5.0f);
            x += g;
            remaining -= g;
        };
        place (restoreButton, 0.26f * k);
        gap();
        place (detailsButton, 0.17f * k);
        gap();
        place (acceptButton, 0.34f * k);
        gap();
        place (saveButton, juce::jmax (remaining, 0.0f));
    }

    take (y, left, 8.0f);
    const float statusY = y;
    statusStripBounds = {12.0f, statusY, iw, take (y, left, 34.0f)};

    if (detailsExpanded)
    {
        take (y, left, 9.0f);
        float rest = juce::jmax (left, 0.0f);
        // An open popover covers the panel's lower end, so the details text stops above it.
        if (feedbackExpanded)
            rest -= juce::jmin (rest, (float) feedbackPopover.preferredHeight() + 8.0f);
        detailsEditor.setBounds (12, nearest (y), nearest (iw), nearest (rest));
    }

    layoutFeedbackPresentation();
}

// Passing the panel itself brings the controls back. A repeated call with the same surface moves
// nothing but still refreshes state and layout.
void OrluneDevIntentPanel::moveFeedbackControlsTo (juce::Component& surface)
{
    if (feedbackButton.getParentComponent() != &surface)
    {
        // addChildComponent leaves visibility as it is. updateSurfaceVisibility below hides the
        // button again if the panel is not ready.
        feedbackButton.setVisible (true);
        surface.addChildComponent (feedbackButton);
    }
    if (feedbackPopover.getParentComponent() != &surface)
        surface.addChildComponent (feedbackPopover);
    updateSurfaceVisibility();
    updateActionStates();
    layoutFeedbackPresentation();
}

void OrluneDevIntentPanel::layoutFeedbackPresentation()
{
    // Bounds are relative to the parent, so each surface needs its own arithmetic, and without a
    // parent there is nothing to place.
    auto* parent = feedbackButton.getParentComponent();
    if (parent == nullptr)
        return;

    const int popoverHeight = feedbackPopover.preferredHeight();
    if (parent == this)
    {
        feedbackButton.setBounds (nearest ((float) getWidth() - 63.0f), 8, 24, 20);
        if (feedbackExpanded)
        {
            // The popover grows upwards from 8 pixels above the lower edge: height 300 and a
            // popover of 120 give y 172 and bottom 292.
            const int a = juce::jmax (getHeight() - 16, 0);
            const int p = juce::jmin (a, popoverHeight);
            feedbackPopover.setBounds (10, a - p + 8, juce::jmax (getWidth() - 20, 0), p);
            feedbackPopover.toFront (false);
        }
        return;
    }

    // On another surface (the owner moved the controls there): top right, the card below.
    const int width = parent->getWidth();
    feedbackButton.setBounds (width - 80, 18, 28, 24);
    if (feedbackExpanded)
    {
        // The card is 260 to 420 wide: a surface of 400 gives 364 at x 18, one of 900 gives 420 at
        // x 462.
        const int q = juce::jmin (juce::jmax (width, 296) - 36, 420);
        feedbackPopover.setBounds (width - q - 18, 48, q, popoverHeight);
        feedbackPopover.toFront (false);
        feedbackButton.toFront (false);
    }
}

// Applies the ready state to the children. The expanded flags stay untouched, so open details or
// feedback return once the panel is ready again.
void OrluneDevIntentPanel::updateSurfaceVisibility()
{
    const bool ready = isReady();
    promptEditor.setVisible (ready);
    promptEditor.setEnabled (ready);
    for (auto& button : modeButtons)
    {
        button.setVisible (ready);
        button.setEnabled (ready);
    }
    for (auto* button : {&generateButton, &ideaButton, &restoreButton, &detailsButton, &acceptButton, &saveButton})
        button->setVisible (ready);

    if (ready)
    {
        ideaButton.setEnabled (true);
        updateGenerateButtonState();
        updateActionStates();
        feedbackButton.setVisible (true);
        feedbackPopover.setVisible (feedbackExpanded);
        detailsEditor.setVisible (detailsExpanded);
    }
    else
    {
        for (auto* button : {&generateButton, &ideaButton, &restoreButton, &detailsButton, &acceptButton, &saveButton})
            button->setEnabled (false);
        feedbackButton.setVisible (false);
        feedbackPopover.setVisible (false);
        detailsEditor.setVisible (false);
    }

    // Learning off wins over the welcome, in the same order as paint(), so the button matches the
    // card drawn.
    startCreatingButton.setVisible (participationEnabled && !welcomeSeen);
    reenableButton.setVisible (!participationEnabled);
    publishViewModel();
}

void OrluneDevIntentPanel::updateGenerateButtonState()
{
    // A prompt of nothing but spaces or line breaks counts as empty.
    generateButton.setEnabled (isReady() && promptEditor.getText().trim().isNotEmpty());
}

void OrluneDevIntentPanel::updateActionStates()
{
    const bool ready = isReady();
    const bool preview = ready && activePreviewCandidateId.isNotEmpty();
    updateActionLabels();

    acceptButton.setEnabled (preview);
    restoreButton.setEnabled (canRestorePrevious());
    saveButton.setEnabled (ready && !transformBaseInterlockVisible && accepted);
    detailsButton.setEnabled (ready);
    feedbackButton.setEnabled (isFeedbackAllowed());

    // While the interlock shows, Accept, Restore and the Cancel button are highlighted as the
    // choices on offer, and Save is not.
    setSelected (acceptButton, preview || transformBaseInterlockVisible);
    setSelected (restoreButton, transformBaseInterlockVisible);
    setSelected (detailsButton, transformBaseInterlockVisible || detailsExpanded);
    setSelected (saveButton, accepted && !transformBaseInterlockVisible);
    publishViewModel();
}

void OrluneDevIntentPanel::updateActionLabels()
{
    const bool interlock = transformBaseInterlockVisible;
    setTextIfChanged (restoreButton, "Restore Previous");
    restoreButton.setTooltip (interlock ? "Restore the previous sound and cancel this Transform."
                                        : "Leave preview and return to the previous sound.");
    // The interlock takes precedence over the expanded state, so this button reads Cancel even
    // while details are open.
    setTextIfChanged (detailsButton, interlock ? "Cancel" : detailsExpanded ? "Hide Details" : "Technical Details");
    detailsButton.setTooltip (interlock ? "Keep preview active and do not run Transform."
                                        : "Show technical Velmira diagnostics. Normal workflow does not require this.");
    setTextIfChanged (acceptButton, interlock ? "Accept + Generate" : "Accept as Current");
    acceptButton.setTooltip (interlock ? "Accept this preview as Current, then run the pending Transform."
                                       : "Commit this preview as the current Velmira sound. Transform will use it as the base.");
    setTextIfChanged (saveButton, "Save Preset");
    saveButton.setTooltip (interlock ? "Save is available after a sound is accepted as Current."
                                     : "Save the accepted current sound to your preset library.");
}

void OrluneDevIntentPanel::setDetailsExpanded (bool expanded)
{
    if (detailsExpanded == expanded)
        return;
    detailsExpanded = expanded;
    updateActionLabels();
    setSelected (detailsButton, transformBaseInterlockVisible || detailsExpanded);
    updateSurfaceVisibility();
    publishViewModel();
    // The owner may resize the panel in this callback. An unchanged size triggers no layout in
    // JUCE, hence the explicit resized() after it.
    if (onPreferredHeightChanged)
        onPreferredHeightChanged();
    resized();
    repaint();
}

void OrluneDevIntentPanel::setFeedbackExpanded (bool expand)
{
    // Asking to expand while feedback is not allowed takes the else branch and closes an open
    // popover. Asking again while it is open returns early, without another reset.
    if (expand && isFeedbackAllowed())
    {
        if (feedbackExpanded)
            return;
        feedbackExpanded = true;
        feedbackPopover.reset();
        feedbackPopover.setVisible (true);
    }
    else
    {
        if (!feedbackExpanded)
            return;
        feedbackExpanded = false;
        feedbackPopover.setVisible (false);
    }

    layoutFeedbackPresentation();
    if (onPreferredHeightChanged)
        onPreferredHeightChanged();
    resized();
    repaint();
}

const juce::String& OrluneDevIntentPanel::feedbackTargetId() const noexcept
{
    // The accepted candidate comes before the previewed one; with neither, the result is empty.
    // The reference points into the panel and follows later changes to that member.
    return acceptedCapture.candidateId.isNotEmpty() ? acceptedCapture.candidateId : activePreviewCandidateId;
}

bool OrluneDevIntentPanel::isFeedbackAllowed() const
{
    const auto& target = feedbackTargetId();
    // Each target takes feedback once. If the accepted candidate's was sent, previewing another
    // does not reopen it, because the accepted one remains the target.
    return isReady() && target.isNotEmpty() && !feedbackSentCandidateIds.contains (target);
}
} // namespace orlune::intent
