/*
 * Shows a form over a dimmed background and gathers a preset submission for its owner. Each edit,
 * file choice and tick runs updateShareState, which enables Share and names the first thing still
 * needed. Chosen files go into submission at once, while the texts, the token and the rights tick
 * are copied there only when Share is clicked, just before onSubmit. The overlay never hides
 * itself: close, Cancel and Escape merely call onClose, and submitting leaves it up for the owner
 * to deal with.
 */
#include "ui/presets/OrlShareDialogOverlay.h"

#include "online/CommunityApi.h"
#include "ui/presets/BrowserButtonRole.h"
#include "ui/presets/BrowserPalette.h"

namespace orlune
{
namespace
{
// Judged by the file's name and presence, not its content: "Demo.MP3" passes if it is on disk. A
// default juce::File doesn't exist, so "nothing chosen yet" counts as unusable as well.
bool isUsableMp3 (const juce::File& file)
{
    return file.existsAsFile() && file.getFileExtension().equalsIgnoreCase (".mp3");
}

// A palette is light when its cards are.
bool isLightPalette (const BrowserPalette& palette)
{
    return palette.cardFill.getPerceivedBrightness() > 0.5f;
}
} // namespace

OrlShareDialogOverlay::OrlShareDialogOverlay()
{
    // Clicks on the dimmed area land on the overlay itself instead of on the components behind it.
    setInterceptsMouseClicks (true, true);
    // Needed for keyPressed to receive Escape when no child holds the focus.
    setWantsKeyboardFocus (true);

    addAndMakeVisible (heading);
    heading.setJustificationType (juce::Justification::centredLeft);
    heading.setFont (browserFont (24.0f, true, 0.04f));
    closeButton.setTooltip ("Close Share dialog");
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (closeButton);

    configureLabel (summaryLabel, {});
    for (auto [label, text] : { std::pair { &titleLabel, "Title *" }, { &creatorLabel, "Creator *" },
                                { &genreLabel, "Genre *" }, { &tagsLabel, "Tags *" },
                                { &descriptionLabel, "Description *" }, { &previewLabel, "MP3 Preview *" },
                                { &artworkLabel, "Artwork (optional)" }, { &tokenLabel, "Plinkhaus Share Token *" } })
        configureLabel (*label, text);
    configureTextEditor (titleEditor, "Preset title");
    configureTextEditor (creatorEditor, "Creator / artist name");
    configureTextEditor (genreEditor, "Primary genre");
    configureTextEditor (tagsEditor, "Comma-separated tags");
    configureTextEditor (descriptionEditor, "Short public description");
    // Has to follow configureTextEditor, which makes each editor single-line; the same goes for
    // the token editor below.
    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReturnKeyStartsNewLine (true);
    configureTextEditor (tokenEditor, "Paste fresh share_submission token");
    tokenEditor.setMultiLine (true, true);
    // A long token wraps over several lines, but Return adds no line break to it.
    tokenEditor.setReturnKeyStartsNewLine (false);
    // The pasted token is never shown in the clear.
    tokenEditor.setPasswordCharacter ((juce::juce_wchar) 0x2022);

    previewButton.setTooltip ("Attach the required MP3 preview");
    artworkButton.setTooltip ("Attach optional image artwork");
    for (auto* button : { &previewButton, &artworkButton })
        content.addAndMakeVisible (button);
    configureLabel (previewFileLabel, "No MP3 selected");
    configureLabel (artworkFileLabel, "No artwork selected");
    configureLabel (tokenHint, "Beta: generate a fresh share_submission token from " + online::getShareTokenPageUrl());
    rightsToggle.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    content.addAndMakeVisible (rightsToggle);
    configureLabel (statusLabel, {});
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (shareButton);
    for (auto* button : { &previewButton, &artworkButton, &cancelButton, &shareButton })
        configureActionButton (*button);

    // The casts give the list one element type, as it mixes text buttons with a toggle. All six
    // clicks arrive in buttonClicked, which tells them apart by address.
    for (juce::Button* button : { (juce::Button*) &closeButton, (juce::Button*) &previewButton,
                                  (juce::Button*) &artworkButton, (juce::Button*) &rightsToggle,
                                  (juce::Button*) &cancelButton, (juce::Button*) &shareButton })
        button->addListener (this);

    // The false keeps ownership here: content is a member, and the viewport must not delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
    // Sets the starting look: with the fields still empty, Share is disabled and the status asks
    // for the metadata.
    updateShareState();
}

OrlShareDialogOverlay::~OrlShareDialogOverlay()
{
    // A chooser still open goes with the dialog; its late answer finds nothing.
    previewChooser.reset();
    artworkChooser.reset();
}

// Also makes the label a child of content, so it scrolls with the form; the heading, which stays
// put, is set up without it.
void OrlShareDialogOverlay::configureLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, activeBrowserPalette().textSecondary);
    content.addAndMakeVisible (label);
}

void OrlShareDialogOverlay::configureTextEditor (juce::TextEditor& editor, const juce::String& placeholder)
{
    editor.setMultiLine (false);
    editor.setReturnKeyStartsNewLine (false);
    editor.setTextToShowWhenEmpty (placeholder, activeBrowserPalette().textSecondary.withAlpha ((juce::uint8) 0x73));
    // Any keystroke can complete or break the form, so each editor rechecks all of it.
    editor.onTextChange = [this] { updateShareState(); };
    colourEditor (editor);
    content.addAndMakeVisible (editor);
}

void OrlShareDialogOverlay::colourEditor (juce::TextEditor& editor)
{
    const auto& palette = activeBrowserPalette();
    const bool light = isLightPalette (palette);
    // JUCE sets the placeholder's text and colour together, so the present text is read back and
    // passed in again to change only the colour.
    editor.setTextToShowWhenEmpty (editor.getTextToShowWhenEmpty(), palette.textSecondary.withAlpha ((juce::uint8) 0x73));
    editor.setColour (juce::TextEditor::textColourId, palette.textPrimary);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, palette.accent.withAlpha ((juce::uint8) 0xd9));
    editor.setColour (juce::TextEditor::highlightColourId, palette.accentSoft);
    editor.setColour (juce::TextEditor::backgroundColourId,
                      light ? palette.cardFill.brighter (0.12f) : juce::Colours::black.withAlpha ((juce::uint8) 0x38));
    editor.setColour (juce::TextEditor::outlineColourId,
                      light ? palette.cardOutline.withAlpha ((juce::uint8) 0x73) : palette.hairline);
    // textColourId affects only text entered later; what is already typed must be recoloured
    // explicitly.
    editor.applyColourToAllText (palette.textPrimary);
}

void OrlShareDialogOverlay::configureActionButton (juce::TextButton& button)
{
    const auto& palette = activeBrowserPalette();
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::textColourOffId, palette.accent);
    button.setColour (juce::TextButton::textColourOnId, palette.accent);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void OrlShareDialogOverlay::applyPalette()
{
    const auto& palette = activeBrowserPalette();
    heading.setColour (juce::Label::textColourId, palette.textPrimary);
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    closeButton.setColour (juce::TextButton::buttonOnColourId, palette.accentSoft);
    closeButton.setColour (juce::TextButton::textColourOffId, palette.textSecondary);
    closeButton.setColour (juce::TextButton::textColourOnId, palette.textPrimary);
    setBrowserButtonRole (closeButton, buttonrole::close, juce::Colours::transparentBlack);

    // This sweep also resets previewFileLabel to the normal tint, so the amber mark has to be
    // applied after it. statusLabel is left out because updateShareState picks its colour.
    for (auto* label : { &summaryLabel, &titleLabel, &creatorLabel, &genreLabel, &tagsLabel, &descriptionLabel,
                         &previewLabel, &artworkLabel, &tokenLabel, &previewFileLabel, &artworkFileLabel, &tokenHint })
        label->setColour (juce::Label::textColourId, palette.textSecondary);
    for (auto* editor : { &titleEditor, &creatorEditor, &genreEditor, &tagsEditor, &descriptionEditor, &tokenEditor })
        colourEditor (*editor);
    rightsToggle.setColour (juce::ToggleButton::textColourId, palette.textSecondary);
    rightsToggle.setColour (juce::ToggleButton::tickColourId, palette.accent);
    rightsToggle.setColour (juce::ToggleButton::tickDisabledColourId, palette.hairline);
    for (auto* button : { &previewButton, &artworkButton, &cancelButton, &shareButton })
        configureActionButton (*button);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, palette.accent.withAlpha ((juce::uint8) 0x8c));

    // A chosen file that exists but is no MP3 stays marked.
    const auto& preview = submission.previewFile;
    if (preview.existsAsFile() && ! isUsableMp3 (preview))
        previewFileLabel.setColour (juce::Label::textColourId, juce::Colour (warningAmber));
    updateShareState();
    repaint();
}

// Blanks don't count as input: a title of three spaces is as good as none.
bool OrlShareDialogOverlay::hasRequiredMetadata() const
{
    for (const auto* editor : { &titleEditor, &creatorEditor, &genreEditor, &tagsEditor, &descriptionEditor })
        if (editor->getText().trim().isEmpty())
            return false;
    return true;
}

// Holds the same four conditions as the messages in updateShareState. A new requirement must go
// into both, or the status would say "Ready" beside a disabled button. The MP3 is looked up on
// disk at each call, so a file deleted after it was chosen fails the next check.
bool OrlShareDialogOverlay::formIsReady() const
{
    return hasRequiredMetadata() && isUsableMp3 (submission.previewFile) && tokenEditor.getText().trim().isNotEmpty()
           && rightsToggle.getToggleState();
}

void OrlShareDialogOverlay::updateShareState()
{
    const bool ready = formIsReady();
    shareButton.setEnabled (ready);
    shareButton.setAlpha (ready ? 1.0f : 0.38f);

    juce::String status;
    // Only the first unmet requirement is named, in the order of the form. With the metadata
    // filled in but neither MP3 nor token given, the user reads about the MP3 first and about the
    // token once that is attached.
    if (! hasRequiredMetadata())
        status = "Complete title, creator, genre, tags, and description.";
    else if (! isUsableMp3 (submission.previewFile))
        status = "Attach the required MP3 preview before sharing.";
    else if (tokenEditor.getText().trim().isEmpty())
        status = "Paste a fresh Plinkhaus share_submission token before sharing.";
    else if (! rightsToggle.getToggleState())
        status = "Confirm rights ownership before sharing.";
    else
        status = "Ready to submit this preset to Community sharing.";
    statusLabel.setText (status, juce::dontSendNotification);
    statusLabel.setColour (juce::Label::textColourId, ready ? activeBrowserPalette().accent : juce::Colour (warningAmber));
}

// Shows the name even of a file that can't be used, in amber, so the user sees which choice was
// turned down while Share stays disabled.
void OrlShareDialogOverlay::showPreviewChoice()
{
    previewFileLabel.setText (submission.previewFile.getFileName(), juce::dontSendNotification);
    previewFileLabel.setColour (juce::Label::textColourId, isUsableMp3 (submission.previewFile)
                                                               ? activeBrowserPalette().textSecondary
                                                               : juce::Colour (warningAmber));
    updateShareState();
}

// launchAsync returns at once, so the chooser has to outlive this call; the caller's unique_ptr
// member holds it, and opening another one through the same member destroys the earlier chooser.
// The chosen callbacks capture a plain this, which makes the SafePointer test ahead of them
// essential.
void OrlShareDialogOverlay::launchChooser (std::unique_ptr<juce::FileChooser>& chooser, const juce::String& title,
                                            const juce::String& patterns, std::function<void (const juce::File&)> chosen)
{
    chooser = std::make_unique<juce::FileChooser> (title, juce::File(), patterns);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::Component::SafePointer<OrlShareDialogOverlay> (this),
                           chosen = std::move (chosen)] (const juce::FileChooser& answered)
                          {
                              // A cancel, or an answer after the dialog is gone, changes nothing.
                              if (safe != nullptr && answered.getResult() != juce::File())
                                  chosen (answered.getResult());
                          });
}

void OrlShareDialogOverlay::choosePreviewMp3()
{
    // The pattern only filters what the dialog lists. The result is stored whatever it is, and
    // isUsableMp3 decides later whether it will do.
    launchChooser (previewChooser, "Choose required MP3 preview", "*.mp3",
                   [this] (const juce::File& file)
                   {
                       submission.previewFile = file;
                       showPreviewChoice();
                   });
}

void OrlShareDialogOverlay::chooseArtwork()
{
    launchChooser (artworkChooser, "Choose optional artwork", "*.png;*.jpg;*.jpeg;*.webp",
                   [this] (const juce::File& file)
                   {
                       // Artwork is optional and plays no part in formIsReady, so neither choosing
                       // nor lacking it changes whether Share is enabled.
                       submission.artworkFile = file;
                       artworkFileLabel.setText (file.getFileName(), juce::dontSendNotification);
                       artworkFileLabel.setColour (juce::Label::textColourId, activeBrowserPalette().textSecondary);
                       updateShareState();
                   });
}

void OrlShareDialogOverlay::buttonClicked (juce::Button* button)
{
    if (button == &closeButton || button == &cancelButton)
    {
        if (onClose)
            onClose();
    }
    else if (button == &previewButton)
    {
        choosePreviewMp3();
    }
    else if (button == &artworkButton)
    {
        chooseArtwork();
    }
    else if (button == &rightsToggle)
    {
        updateShareState();
    }
    else if (button == &shareButton && formIsReady())
    {
        // Trimmed just as the checks trim them, so what passed as non-empty is also submitted
        // non-empty. previewFile and artworkFile were already stored by the choosers.
        submission.title = titleEditor.getText().trim();
        submission.creator = creatorEditor.getText().trim();
        submission.genres = genreEditor.getText().trim();
        submission.tags = tagsEditor.getText().trim();
        submission.description = descriptionEditor.getText().trim();
        submission.shareToken = tokenEditor.getText().trim();
        submission.rightsConfirmed = rightsToggle.getToggleState();
        if (onSubmit)
            onSubmit (submission);
    }
}

// Only a bare Escape closes the dialog. With Shift, Ctrl, Alt or Command held, or for any other
// key, false lets JUCE offer the key to the parent. A bare Escape counts as handled even when
// onClose is unset.
bool OrlShareDialogOverlay::keyPressed (const juce::KeyPress& key)
{
    const auto held = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                      | juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().testFlags (held))
        return false;
    if (onClose)
        onClose();
    return true;
}

void OrlShareDialogOverlay::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x94));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
    // cardArea comes from resized, so the card and the controls placed around it share one
    // rectangle.
    drawCardBackground (g, cardArea.toFloat(), true);
}

void OrlShareDialogOverlay::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The margin grows with the width, from 16 a side up to 44 from 1232 pixels on. At 448 the
    // formula gives 2 * 16 = 32, the fixed value used below that, so there is no jump.
    const int inset = w > 447 ? 2 * juce::jmin (w / 28, 44) : 32;
    // The card stays within 360 to 620 wide and 360 to 640 high. An overlay of 1000 x 700 has an
    // inset of 70, so the card is 620 x 630 at (190, 35). On an overlay smaller than 360 it spills
    // over opposite edges evenly.
    const int cardW = juce::jmin (juce::jmax (w - inset, 360), 620);
    const int cardH = juce::jmin (juce::jmax (h - inset, 360), 640);
    cardArea = { w / 2 - cardW / 2, h / 2 - cardH / 2, cardW, cardH };
    const int cx = cardArea.getX();
    const int cy = cardArea.getY();

    closeButton.setBounds (cx + cardW - 50, cy + 16, 30, 32);
    heading.setBounds (cx + 18, cy + 14, cardW - 70, 36);
    shareButton.setBounds (cx + cardW - 168, cy + cardH - 58, 150, 44);
    cancelButton.setBounds (cx + cardW - 330, cy + cardH - 58, 150, 44);
    // Leaves 58 pixels above for the heading and 68 below, so the form ends 10 pixels above Cancel
    // and Share, which don't scroll.
    viewport.setBounds (cx + 18, cy + 58, cardW - 36, cardH - 126);

    // Keeps 18 pixels free at the right for the vertical scroll bar: a 620 wide card has a 584
    // wide viewport and 566 wide rows.
    const int cw = juce::jmax (viewport.getWidth(), 298) - 18;
    struct Place
    {
        juce::Component* component;
        int x, y, width, height;
    };
    // Positions are relative to content, not to the card. A plain field takes 56 pixels: label 18,
    // gap 2, editor 28, gap 8. Adding or resizing a row means moving all the rows below it and the
    // total height after the loop.
    for (const auto& p : { Place { &summaryLabel, 0, 0, cw, 24 }, Place { &titleLabel, 0, 32, cw, 18 },
                           Place { &titleEditor, 0, 52, cw, 28 }, Place { &creatorLabel, 0, 88, cw, 18 },
                           Place { &creatorEditor, 0, 108, cw, 28 }, Place { &genreLabel, 0, 144, cw, 18 },
                           Place { &genreEditor, 0, 164, cw, 28 }, Place { &tagsLabel, 0, 200, cw, 18 },
                           Place { &tagsEditor, 0, 220, cw, 28 }, Place { &descriptionLabel, 0, 256, cw, 18 },
                           Place { &descriptionEditor, 0, 276, cw, 86 }, Place { &previewLabel, 0, 370, cw, 18 },
                           Place { &previewButton, 0, 390, 150, 28 }, Place { &previewFileLabel, 160, 390, cw - 160, 28 },
                           Place { &artworkLabel, 0, 426, cw, 18 }, Place { &artworkButton, 0, 446, 150, 28 },
                           Place { &artworkFileLabel, 160, 446, cw - 160, 28 }, Place { &tokenLabel, 0, 482, cw, 18 },
                           Place { &tokenEditor, 0, 502, cw, 58 }, Place { &tokenHint, 0, 564, cw, 34 },
                           Place { &rightsToggle, 0, 606, cw, 42 }, Place { &statusLabel, 0, 656, cw, 36 } })
        p.component->setBounds (p.x, p.y, p.width, p.height);
    // The last row ends at 656 + 36 = 692, plus 6 to spare. Even the tallest card shows only 640 -
    // 126 = 514 of the 698, so the form always scrolls.
    content.setSize (juce::jmax (cw, 0), 698);
}
} // namespace orlune
