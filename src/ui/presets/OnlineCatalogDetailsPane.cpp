/*
 * Shows one catalog item as idle, loading, ready or failed and passes clicks on to callbacks. Each
 * of the four state setters replaces item, detail, access and state together, then updates the
 * action button before it calls resized, because the layout depends on which children are visible.
 * drawMetadata both paints the text rows and measures them, which keeps the description box below
 * the last row. Playback is not held here: while a preview is offered, a timer polls a snapshot
 * and matches its URL against the item's.
 */
#include "ui/presets/OnlineCatalogDetailsPane.h"

#include "ui/foundation/text/DrawableTextEditorFont.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/presets/BrowserButtonRole.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/OnlineCatalogListPane.h"

namespace orlune
{
namespace
{
constexpr int inset = 12;
constexpr int labelledRowHeight = 15;
constexpr int descriptionGap = 6; // between the last metadata row and the description

const juce::Colour orange = juce::Colours::orange;

// Cuts `height` pixels (never more than is left) from the top of `area`.
juce::Rectangle<int> cutRow (juce::Rectangle<int>& area, int height)
{
    // With 10 pixels left, a 15 pixel row comes out 10 high and later rows are empty, so a
    // measurement cannot exceed the height it started with.
    return area.removeFromTop (juce::jmin (height, area.getHeight()));
}

// The row helpers cut their row from the top of `area` and draw into it; without a Graphics
// they only cut, which measures the rows.
void drawLine (juce::Graphics* g, juce::Rectangle<int>& area, int height, const juce::String& text,
               const juce::Font& font, juce::Colour colour)
{
    // The cut comes before the null test so that a measuring pass moves the area down exactly as a
    // painting pass does.
    const auto row = cutRow (area, height);
    if (g == nullptr)
        return;
    g->setFont (OrluneFonts::forText (font, text)); // the catalog's texts are other users' words
    g->setColour (colour);
    g->drawText (text, row, juce::Justification::centredLeft, true);
}

// "Label: value", drawn only for a value that is not blank.
void drawLabelled (juce::Graphics* g, juce::Rectangle<int>& area, const juce::String& label,
                   const juce::String& value, juce::Colour colour)
{
    // Returning before the cut means a blank value takes no height and the rows below close up.
    // The trim serves the test alone; the value is drawn as given.
    if (value.trim().isEmpty())
        return;
    drawLine (g, area, labelledRowHeight, label + ": " + value, browserFont (12.5f, false), colour);
}

void drawHeading (juce::Graphics* g, juce::Rectangle<int>& area, const juce::String& text, juce::Colour colour)
{
    drawLine (g, area, 16, text, browserFont (12.0f, true, 0.14f), colour);
}

juce::String previewStatusText (online::PreviewStatus status)
{
    switch (status)
    {
        case online::PreviewStatus::Ready: return "available";
        case online::PreviewStatus::Pending: return "processing";
        // Both fall through to the text below, so this function never returns an empty string and
        // the Preview row is always present.
        case online::PreviewStatus::Missing:
        case online::PreviewStatus::Unknown: break;
    }
    return "coming later";
}
} // namespace

juce::String formatPackageSize (juce::int64 bytes)
{
    // The empty string makes drawLabelled drop the Size row when the size is zero or negative.
    if (bytes <= 0)
        return {};
    // Units step by 1024 and keep one decimal: 1572864 gives "1.5 MB", 1536 gives "1.5 KB" and
    // 1023 stays "1023 bytes".
    if (bytes >= 1048576)
        return juce::String ((double) bytes / 1048576.0, 1) + " MB";
    if (bytes >= 1024)
        return juce::String ((double) bytes / 1024.0, 1) + " KB";
    return juce::String (bytes) + " bytes";
}

OnlineCatalogDetailsPane::OnlineCatalogDetailsPane()
{
    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReadOnly (true);
    descriptionEditor.setCaretVisible (false);
    descriptionEditor.setScrollbarsShown (true);
    descriptionEditor.setFont (browserFont (13.0f, false));
    orlune::ui::keepTextDrawable (descriptionEditor, descriptionEditor.getFont());
    // addChildComponent leaves a child hidden, which suits the idle state; the setters and
    // updatePreviewControls show it later.
    addChildComponent (descriptionEditor);

    actionButton.setWantsKeyboardFocus (false);
    actionButton.onClick = [this] { actionClicked(); };
    addChildComponent (actionButton);

    previewButton.onClick = [this] { previewClicked(); };
    addChildComponent (previewButton);
    previewLabel.setFont (browserFont (12.0f, true));
    previewLabel.setJustificationType (juce::Justification::centredLeft);
    previewLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (previewLabel);
    applyPalette();
}

OnlineCatalogDetailsPane::~OnlineCatalogDetailsPane()
{
    // The timer stops first so that no refresh is due during teardown. The stop callback is still
    // called from here, so whatever it captures has to outlive the pane.
    hidePreviewControls();
    stopPreview();
}

void OnlineCatalogDetailsPane::stopPreview()
{
    // Sent without checking whether anything plays, and sent again by later state changes, so the
    // callback has to accept repeated calls.
    if (onStopPreview)
        onStopPreview();
}

void OnlineCatalogDetailsPane::hidePreviewControls()
{
    // Ends the polling and hides the controls but leaves playback running; callers that also want
    // silence call stopPreview as well.
    stopTimer();
    previewButton.setVisible (false);
    previewLabel.setVisible (false);
}

bool OnlineCatalogDetailsPane::offersPreview() const
{
    // The one test behind showing, refreshing and clicking the preview. A ready preview in a list
    // item is not enough: during loading the item is already set, but hasDetail is still false.
    return hasDetail && item.preview.status == online::PreviewStatus::Ready && previewUrl().isNotEmpty();
}

online::PresetPreviewEngine::Snapshot OnlineCatalogDetailsPane::takeSnapshot() const
{
    // A default snapshot stands in when no provider is set, so callers need no test of their own.
    return getPreviewSnapshot ? getPreviewSnapshot() : online::PresetPreviewEngine::Snapshot {};
}

void OnlineCatalogDetailsPane::updatePreviewControls()
{
    if (! offersPreview())
    {
        hidePreviewControls();
        return;
    }
    previewButton.setVisible (true);
    previewLabel.setVisible (true);
    // A hidden pane starts no timer; visibilityChanged comes back here when it is shown. isVisible
    // reads the pane's own flag, not whether its parents are visible.
    if (isVisible())
        startTimer (previewRefreshMs);
    // Brings the controls up to date at once instead of leaving the previous item's look until the
    // first tick.
    syncPreviewUi();
}

void OnlineCatalogDetailsPane::syncPreviewUi()
{
    if (! offersPreview())
        return;

    const auto snapshot = takeSnapshot();
    // The plain play look is the starting point. It remains when the engine holds another item's
    // URL or is in a state not handled below, so one item's progress or error does not appear on
    // another.
    int shownState = OnlinePreviewButton::play;
    double shownProgress = 0.0;
    juce::String text ("Preview");
    // The engine keeps the URL trimmed.
    if (snapshot.url == previewUrl())
    {
        switch (snapshot.state)
        {
            case online::PresetPreviewEngine::Failed:
                shownState = OnlinePreviewButton::error;
                text = snapshot.error.isNotEmpty() ? snapshot.error : juce::String ("Preview unavailable");
                break;
            case online::PresetPreviewEngine::Playing:
                shownState = OnlinePreviewButton::playing;
                // Clamped before it reaches the button, so 1.2 is shown as 1.0. The other states
                // keep 0.
                shownProgress = juce::jlimit (0.0, 1.0, snapshot.progress);
                text = "Playing preview";
                break;
            case online::PresetPreviewEngine::Loading:
                shownState = OnlinePreviewButton::loading;
                text = "Loading preview";
                break;
            default:
                break;
        }
    }

    previewButton.previewState = shownState;
    previewButton.progress = shownProgress;
    previewButton.repaint();
    previewLabel.setText (text, juce::dontSendNotification);
}

void OnlineCatalogDetailsPane::timerCallback()
{
    syncPreviewUi();
}

void OnlineCatalogDetailsPane::previewClicked()
{
    if (! offersPreview())
        return;

    const auto snapshot = takeSnapshot();
    // A click is a toggle for this URL only. While it loads or plays, the click stops it; in any
    // other case, including after a failure or while another item plays, the click starts it,
    // which makes a failed preview retryable.
    const bool busyWithThis = snapshot.url == previewUrl()
                              && (snapshot.state == online::PresetPreviewEngine::Loading
                                  || snapshot.state == online::PresetPreviewEngine::Playing);
    if (busyWithThis)
        stopPreview();
    else if (onPlayPreview)
        onPlayPreview (item.preview.url);
    // Reads the snapshot again, since the callback may already have changed it, so the click shows
    // without waiting for the timer.
    syncPreviewUi();
}

// Hiding the pane ends the polling but not the playback; that takes stopPreview.
void OnlineCatalogDetailsPane::visibilityChanged()
{
    // The refresh runs only while the pane shows a ready preview.
    if (isVisible())
        updatePreviewControls();
    else
        stopTimer();
}

void OnlineCatalogDetailsPane::setDescription (const juce::String& text, bool visible)
{
    // The text also steers the layout: in the error state resized places children only when the
    // editor is not empty, so set it before calling resized.
    descriptionEditor.setText (text, juce::dontSendNotification);
    descriptionEditor.setVisible (visible);
}

void OnlineCatalogDetailsPane::setIdle()
{
    hidePreviewControls();
    stopPreview();
    item = {};
    detail = {};
    // Must be cleared before updateActionButton, which hides the button whenever there is no
    // detail, whatever access holds.
    hasDetail = false;
    loadingTitle.clear();
    errorText.clear();
    access = {};
    state = OnlineDetailsState::Idle;
    setDescription ({}, false);
    updateActionButton();
    resized();
    repaint();
}

void OnlineCatalogDetailsPane::showLoading (const online::PresetItem& chosen)
{
    hidePreviewControls();
    stopPreview();
    // Keeping the list item now lets setDetail compare preview URLs when the answer arrives. The
    // argument must not refer into detail, which is cleared before the title is read.
    item = chosen;
    detail = {};
    access = {};
    hasDetail = false;
    loadingTitle = chosen.title;
    errorText.clear();
    state = OnlineDetailsState::Loading;
    setDescription ({}, false); // setting the text also clears the editor's undo history
    updateActionButton();
    resized();
    repaint();
}

void OnlineCatalogDetailsPane::setDetail (const online::DetailResponse& shown, const OnlineAccessResolution& resolution)
{
    // Compared before item is replaced, since afterwards both sides would be equal. Setting the
    // same item again, for instance with a new resolution as an install proceeds, has an unchanged
    // URL and so does not interrupt its preview.
    if (shown.item.preview.url != item.preview.url)
    {
        hidePreviewControls();
        stopPreview();
    }

    detail = shown;
    item = shown.item;
    access = resolution;
    hasDetail = true;
    state = OnlineDetailsState::Ready;
    errorText.clear();

    auto description = shown.description;
    // The text falls back from the full description to the excerpt and then to a fixed sentence.
    // Only a truly empty string falls through; one made of spaces counts as a description.
    if (description.isEmpty())
        description = shown.item.excerpt;
    if (description.isEmpty())
        description = "No description supplied.";
    setDescription (description, true);

    // Both updates decide visibility, and resized then reserves room for what is visible, so it
    // has to come after them.
    updateActionButton();
    updatePreviewControls();
    resized();
    repaint();
}

void OnlineCatalogDetailsPane::setError (const online::PresetItem& shownItem, const juce::String& message, bool offline)
{
    hidePreviewControls();
    stopPreview();
    item = shownItem;
    detail = {};

    // One text serves both the resolution and errorText. With hasDetail false the button and the
    // ACTION STATE rows stay away, so errorText is what the user reads.
    const auto text = message.isNotEmpty() ? message : juce::String ("Could not load Community preset details.");
    access = makeOnlineAccess (offline ? OnlineAccessState::Offline : OnlineAccessState::ApiError, text, {}, true);
    hasDetail = false;
    state = OnlineDetailsState::Error;
    errorText = text;
    // The excerpt already known from the list stays readable after a failed request. With no
    // excerpt the editor is hidden, and resized gives the children empty bounds.
    setDescription (shownItem.excerpt, shownItem.excerpt.isNotEmpty());

    updateActionButton();
    resized();
    repaint();
}

void OnlineCatalogDetailsPane::updateActionButton()
{
    const bool offersAction = access.canInstall || access.canLoad || access.canRetry;
    // A running install keeps the button visible even when no action is offered, and the next
    // lines disable it, so its text can report the progress.
    const bool visible = hasDetail && (offersAction || access.busy);
    actionButton.setVisible (visible);
    actionButton.setEnabled (visible && ! access.busy && ! access.blocked);

    const auto text = access.actionLabel.isNotEmpty() ? access.actionLabel : access.label;
    if (hasDetail && actionButton.getButtonText() != text)
        actionButton.setButtonText (text);
    if (hasDetail && offersAction)
        actionButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Comes last because the button's colours follow access.blocked, which the caller has just
    // replaced.
    applyPalette();
}

void OnlineCatalogDetailsPane::applyPalette()
{
    const auto& palette = activeBrowserPalette();
    // The casts pick the overload of withAlpha that takes 0 to 255; a plain int would be ambiguous
    // with the float one. Here 0x05 is 5 of 255, about 2 percent opaque.
    descriptionEditor.setColour (juce::TextEditor::backgroundColourId,
                                 palette.isMaterialTheme ? palette.panelFill.brighter (0.12f)
                                                         : juce::Colours::white.withAlpha ((juce::uint8) 0x05));
    descriptionEditor.setColour (juce::TextEditor::textColourId, palette.textSecondary);
    descriptionEditor.setColour (juce::TextEditor::outlineColourId,
                                 palette.isMaterialTheme ? palette.panelOutline.withAlpha ((juce::uint8) 0x73)
                                                         : juce::Colours::transparentBlack);
    descriptionEditor.setColour (juce::TextEditor::focusedOutlineColourId,
                                 palette.isMaterialTheme ? palette.accent.withAlpha ((juce::uint8) 0x8f)
                                                         : juce::Colours::transparentBlack);
    descriptionEditor.setColour (juce::TextEditor::highlightColourId, palette.accentSoft);
    // Text already in the editor keeps the colour it was added with.
    descriptionEditor.applyColourToAllText (palette.textSecondary);
    previewLabel.setColour (juce::Label::textColourId, palette.textSecondary);

    // A blocked resolution turns the button orange, matching the ACTION STATE rows in
    // drawMetadata. Both branches set the same four colours and the role, so nothing of the other
    // look is left behind when the state changes.
    if (access.blocked)
    {
        actionButton.setColour (juce::TextButton::buttonColourId, orange.withAlpha ((juce::uint8) 0x24));
        actionButton.setColour (juce::TextButton::buttonOnColourId, orange.withAlpha ((juce::uint8) 0x3d));
        actionButton.setColour (juce::TextButton::textColourOffId, orange.brighter (0.4f));
        actionButton.setColour (juce::TextButton::textColourOnId, orange.brighter (0.4f));
        setBrowserButtonRole (actionButton, buttonrole::solid, orange.withAlpha ((juce::uint8) 0xb2));
    }
    else
    {
        actionButton.setColour (juce::TextButton::buttonColourId, palette.accentSoft);
        actionButton.setColour (juce::TextButton::buttonOnColourId, palette.accentSoft.brighter (0.18f));
        actionButton.setColour (juce::TextButton::textColourOffId, palette.textPrimary);
        actionButton.setColour (juce::TextButton::textColourOnId, palette.textPrimary);
        setBrowserButtonRole (actionButton, buttonrole::solid, palette.accent.withAlpha ((juce::uint8) 0xb2));
    }
    repaint();
}

void OnlineCatalogDetailsPane::actionClicked()
{
    if (! hasDetail)
        return;
    // Loading takes precedence when several flags are set, and it does not fall back to installing
    // if onLoad is empty. Install and retry share one callback.
    if (access.canLoad)
    {
        if (onLoad)
            onLoad (detail);
    }
    else if ((access.canInstall || access.canRetry) && onInstall)
    {
        onInstall (detail);
    }
}

// Returns the height used by rows and gaps. The area is a copy, so the caller's rectangle is
// untouched. What is cut must never depend on g, or the measured height and the painted rows would
// part. An item with just a title, no detail and no error measures 28 + 18 + 8 + 8 + 16 + 6 + 15 =
// 99, given enough room.
int OnlineCatalogDetailsPane::drawMetadata (juce::Graphics* g, juce::Rectangle<int> area) const
{
    const auto& palette = activeBrowserPalette();
    const int top = area.getY();

    // The cut sits in the if's initialiser, so it also happens while measuring, when the body is
    // skipped.
    if (const auto row = cutRow (area, 28); g != nullptr)
    {
        const auto& title = item.title.isNotEmpty() ? item.title : item.slug;
        g->setFont (OrluneFonts::forText (browserFont (25.0f, false, 0.04f), title));
        g->setColour (palette.textPrimary);
        // A long title stays on one line: it is squeezed to at most 85 percent of its width and
        // then shortened with an ellipsis.
        g->drawFittedText (title, row, juce::Justification::centredLeft, 1,
                           0.85f);
    }

    juce::String byline;
    if (item.creator.isNotEmpty())
        byline << "By " << item.creator;
    // The separator appears only between two parts: creator "a" and source "b" give "BY A  |  B",
    // a source alone gives "B". With neither, the 18 pixel row is still cut.
    if (item.source.isNotEmpty())
        byline << (byline.isNotEmpty() ? "  |  " : "") << item.source;
    drawLine (g, area, 18, byline.toUpperCase(), browserFont (13.0f, true, 0.08f), palette.textSecondary);
    cutRow (area, 8);

    const auto summary = palette.textSecondary.withAlpha ((juce::uint8) 0xdb);
    const auto summaryFont = browserFont (12.5f, false);
    // These three rows take height only when they have content. Underscores become spaces, so
    // "drum_kit" reads "drum kit".
    if (item.assetClass.isNotEmpty())
        drawLine (g, area, 15, "Class: " + item.assetClass.replace ("_", " "), summaryFont, summary);
    if (! item.genres.isEmpty())
        drawLine (g, area, 15, "Genres: " + joinOnlineStrings (item.genres, ", "), summaryFont, summary);
    if (! item.tags.isEmpty())
        drawLine (g, area, 15, "Tags: " + joinOnlineStrings (item.tags, ", "), summaryFont, summary);
    cutRow (area, 8);

    const auto heading = palette.accent.withAlpha ((juce::uint8) 0xdb);
    const auto& capabilities = item.capabilities;
    drawHeading (g, area, "REQUIREMENTS", heading);
    drawLabelled (g, area, "Runtime", joinOnlineStrings (capabilities.runtime, ", "), palette.textSecondary);
    drawLabelled (g, area, "Authoring", joinOnlineStrings (capabilities.authoring, ", "), palette.textSecondary);
    drawLabelled (g, area, "Presentation", joinOnlineStrings (capabilities.presentation, ", "), palette.textSecondary);
    cutRow (area, 6);
    drawLabelled (g, area, "Preview", previewStatusText (item.preview.status), palette.textSecondary);

    if (hasDetail)
    {
        const auto& delivery = detail.delivery;
        cutRow (area, 6);
        drawHeading (g, area, "PACKAGE", heading);
        drawLabelled (g, area, "Package", detail.packageId.isNotEmpty() ? detail.packageId : delivery.packageId,
                      palette.textSecondary);
        drawLabelled (g, area, "Preset ID", delivery.presetId, palette.textSecondary);
        // A version of zero or less becomes a blank value, which removes the row.
        drawLabelled (g, area, "Schema", detail.packageSchemaVersion > 0 ? juce::String (detail.packageSchemaVersion) : "",
                      palette.textSecondary);
        drawLabelled (g, area, "Validation", detail.validationStatus, palette.textSecondary);
        // Three outcomes: available, disabled, or no row at all while the availability is not
        // known.
        drawLabelled (g, area, "Delivery", delivery.availableKnown ? (delivery.available ? "available" : "disabled") : "",
                      palette.textSecondary);
        drawLabelled (g, area, "Reason", delivery.reason, palette.textSecondary);
        drawLabelled (g, area, "Version", delivery.version, palette.textSecondary);
        drawLabelled (g, area, "Size", formatPackageSize (delivery.sizeBytes), palette.textSecondary);
        drawLabelled (g, area, "SHA256", delivery.sha256, palette.textSecondary);
        drawLabelled (g, area, "Min ORLUNE", detail.orluneVersionMin, palette.textSecondary);
        cutRow (area, 6);
        drawHeading (g, area, "ACTION STATE", access.blocked ? orange : heading);
        drawLabelled (g, area, "State", access.label, access.blocked ? orange : palette.textSecondary);
        drawLabelled (g, area, "Status", access.message,
                      access.blocked ? orange.withAlpha ((juce::uint8) 0xeb) : palette.textSecondary);
    }

    // This row counts in the measurement too, so state and errorText have to be set before resized
    // runs.
    if (state == OnlineDetailsState::Error && errorText.isNotEmpty())
    {
        cutRow (area, 6);
        if (const auto row = cutRow (area, 32); g != nullptr)
        {
            g->setFont (browserFont (12.5f, true));
            g->setColour (orange);
            g->drawFittedText (errorText, row, juce::Justification::centredLeft, 2);
        }
    }
    return area.getY() - top;
}

void OnlineCatalogDetailsPane::paint (juce::Graphics& g)
{
    drawCardBackground (g, getLocalBounds().toFloat(), false);
    const auto& palette = activeBrowserPalette();
    // The same rectangle that resized measures with; a different width or height here could make
    // the rows drawn differ from those measured. A pane narrower than 24 pixels gives width 0.
    const auto inner = getLocalBounds().reduced (inset).withWidth (juce::jmax (0, getWidth() - 2 * inset));

    switch (state)
    {
        case OnlineDetailsState::Idle:
            g.setFont (browserFont (15.0f, false));
            g.setColour (palette.textSecondary.withAlpha ((juce::uint8) 0xb2));
            g.drawFittedText (idleText, inner, juce::Justification::centred, 4);
            return;
        case OnlineDetailsState::Loading:
            g.setFont (browserFont (15.0f, true));
            g.setColour (palette.textSecondary);
            g.drawFittedText ("Loading details for " + loadingTitle + "...", inner, juce::Justification::centred, 3);
            return;
        case OnlineDetailsState::Error:
            // Without a title there is no item worth listing, so the message stands alone in the
            // centre. With one, drawMetadata shows the rows and puts the message beneath them.
            if (item.title.isEmpty())
            {
                g.setFont (browserFont (15.0f, true));
                g.setColour (orange);
                g.drawFittedText (errorText, inner, juce::Justification::centred, 4);
                return;
            }
            break;
        case OnlineDetailsState::Ready:
            break;
    }

    drawMetadata (&g, inner);
    g.setFont (browserFont (11.5f, false));
    g.setColour (palette.textSecondary.withAlpha ((juce::uint8) 0x8c));
    // The hint takes the bottom 14 pixels, inside the strip that resized keeps free below the
    // buttons.
    g.drawText (hintText, inner.withTop (inner.getBottom() - juce::jmin (14, inner.getHeight())),
                juce::Justification::centredLeft, true);
}

void OnlineCatalogDetailsPane::resized()
{
    // While idle or loading, or after an error without an excerpt, paint needs no children, so
    // they all get empty bounds.
    const bool laidOut = state == OnlineDetailsState::Ready
                         || (state == OnlineDetailsState::Error && descriptionEditor.getText().isNotEmpty());
    if (! laidOut)
    {
        // The casts give the braced list a single element type; the four members have different
        // classes.
        for (juce::Component* child : { (juce::Component*) &descriptionEditor, (juce::Component*) &actionButton,
                                        (juce::Component*) &previewButton, (juce::Component*) &previewLabel })
            child->setBounds ({});
        return;
    }

    const auto inner = getLocalBounds().reduced (inset);
    const int width = juce::jmax (0, getWidth() - 2 * inset);
    const int height = juce::jmax (0, getHeight() - 2 * inset);
    // The bottom block is 18 for the hint alone, 40 more for the action button and 40 more for the
    // preview row. In a pane 500 high the inner height is 476; with both shown the block is 98 and
    // starts at 12 + 378 = 390. The preview row spans 390 to 424, the button 430 to 462, and the
    // hint 474 to 488.
    const int base = actionButton.isVisible() ? 58 : 18;
    // In a short pane the block is served first: at height 80 only 56 pixels are left inside, the
    // block takes them all and the description gets none.
    const int block = juce::jmin (height, base + (previewButton.isVisible() ? 40 : 0));
    const int above = height - block;

    auto y = inner.getY() + above;
    const auto blockEnd = y + block;
    if (previewButton.isVisible())
    {
        const int row = juce::jmin (block, 34);
        const int buttonWidth = juce::jmin (width, 38);
        // Each width is limited by what remains, so none turns negative: with 40 pixels the button
        // gets 38, the gap 2 and the label 0.
        const int gap = juce::jmin (width - buttonWidth, 8);
        previewButton.setBounds (inset, y, buttonWidth, row);
        previewLabel.setBounds (inset + buttonWidth + gap, y, width - buttonWidth - gap, row);
        y += row;
        y += juce::jmin (blockEnd - y, 6);
    }
    else
    {
        previewButton.setBounds ({});
        previewLabel.setBounds ({});
    }

    if (actionButton.isVisible())
        actionButton.setBounds (inset, y, width, juce::jmin (blockEnd - y, 32));
    else
        actionButton.setBounds ({});

    // Below the last row the metadata drew (measured as paint draws it), so no row it shows
    // is ever covered; what room is left is the description's.
    const int metadataHeight = juce::jmin (above, drawMetadata (nullptr, inner.withWidth (width)) + descriptionGap);
    // The description ends where the bottom block begins. With 378 pixels above the block and 300
    // of metadata, the 6 pixel gap puts it at 318 with height 72, ending at 390. When the metadata
    // fills the space its height is 0.
    descriptionEditor.setBounds (inset, inset + metadataHeight, width, above - metadataHeight);
}
} // namespace orlune
