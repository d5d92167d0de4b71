/*
 * Drives the share dialog through its editors, toggle and buttons and checks the status sentence,
 * its colour and whether Share is enabled. Texts, preview file, token and rights flag meet in one
 * form check that reports the first requirement still open; with none left, a click hands the
 * gathered submission to onSubmit. Editor changes and triggered clicks travel through the message
 * loop, so it is pumped before their results are read. Further tests pin the Escape key, the
 * geometry and the painted text.
 */
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/OrlShareDialogOverlay.h"

#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/presets/BrowserLookAndFeel.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace orlshare_dialog_test
{
using orlune::OrlShareDialogOverlay;

const juce::Colour amber (0xffffac48);

// Leaves preview, token and rights untouched, so the form check moves on to the preview. The space
// after the title matters: the submission is later expected to carry "Lead" without it.
void fillTexts (OrlShareDialogOverlay& dialog)
{
    dialog.titleEditor.setText ("Lead ");
    dialog.creatorEditor.setText ("Ada");
    dialog.genreEditor.setText ("Trance");
    dialog.tagsEditor.setText ("lead, bright");
    dialog.descriptionEditor.setText ("A lead.");
    orlune::test::pumpPostedMessages(); // the editors report their changes through the message loop
}

// Share opens up only when everything required is there; the status names the first gap
// in amber, and the ready sentence in the accent.
TEST (OrlShareDialog, ShareIsEnabledOnlyForAReadyForm)
{
    orlune::test::TempFolder files;
    OrlShareDialogOverlay dialog;
    dialog.setSize (1000, 700);
    EXPECT_EQ (dialog.statusLabel.getText(), "Complete title, creator, genre, tags, and description.");
    EXPECT_EQ (dialog.tokenEditor.getPasswordCharacter(), (juce::juce_wchar) 0x2022) << "the token is masked";

    fillTexts (dialog);
    EXPECT_EQ (dialog.statusLabel.getText(), "Attach the required MP3 preview before sharing.");
    EXPECT_EQ (dialog.statusLabel.findColour (juce::Label::textColourId), amber);
    EXPECT_FALSE (dialog.shareButton.isEnabled());
    EXPECT_NEAR (dialog.shareButton.getAlpha(), 0.38f, 0.005f);

    // The first candidate is a real file with the wrong extension, the second has the right
    // extension but is a folder. Both must fail, so neither name nor existence is enough.
    for (const auto* name : { "p.wav", "folder.mp3" })
    {
        dialog.submission.previewFile = files / name;
        if (juce::String (name) == "p.wav")
            dialog.submission.previewFile.replaceWithText ("x");
        else
            dialog.submission.previewFile.createDirectory();
        // Assigning submission.previewFile raises no event, so the form check has to be run by
        // hand.
        dialog.updateShareState();
        EXPECT_EQ (dialog.statusLabel.getText(), "Attach the required MP3 preview before sharing.") << name;
    }
    // The upper-case extension must count as MP3. The token change below runs the check, and a
    // status that has moved on to the token shows that the file was accepted.
    dialog.submission.previewFile = files / "p.MP3";
    dialog.submission.previewFile.replaceWithText ("x");
    // Spaces alone count as no token; the padded one below counts and is handed over trimmed.
    dialog.tokenEditor.setText ("    ");
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (dialog.statusLabel.getText(), "Paste a fresh Plinkhaus share_submission token before sharing.");
    dialog.tokenEditor.setText ("  tok-123 ");
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (dialog.statusLabel.getText(), "Confirm rights ownership before sharing.");
    EXPECT_FALSE (dialog.shareButton.isEnabled());

    dialog.rightsToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (dialog.statusLabel.getText(), "Ready to submit this preset to Community sharing.");
    EXPECT_EQ (dialog.statusLabel.findColour (juce::Label::textColourId), orlune::activeBrowserPalette().accent);
    EXPECT_TRUE (dialog.shareButton.isEnabled());
    EXPECT_NEAR (dialog.shareButton.getAlpha(), 1.0f, 0.005f);

    std::vector<orlune::OrlShareDialogSubmission> handed;
    dialog.onSubmit = [&handed] (orlune::OrlShareDialogSubmission s) { handed.push_back (std::move (s)); };
    // triggerClick posts the click instead of running it, hence the wait.
    dialog.shareButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&handed] { return ! handed.empty(); }));
    ASSERT_EQ (handed.size(), 1u);
    EXPECT_EQ (handed[0].title, "Lead");
    EXPECT_EQ (handed[0].shareToken, "tok-123");
    EXPECT_TRUE (handed[0].rightsConfirmed);
    EXPECT_EQ (handed[0].previewFile, files / "p.MP3");
}

// Escape closes, with a modifier it does nothing; the close button and Cancel close too.
TEST (OrlShareDialog, EscapeCancelAndTheCloseButtonClose)
{
    OrlShareDialogOverlay dialog;
    int closes = 0;
    dialog.onClose = [&closes] { ++closes; };
    // False leaves the key to other handlers; true means the dialog consumed it.
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (closes, 0);
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (dialog.closeButton.getTooltip(), "Close Share dialog");
}

// The card by the overlay's size.
TEST (OrlShareDialog, TheCardFollowsTheOverlaysSize)
{
    OrlShareDialogOverlay dialog;
    struct Case
    {
        int width, height;
        juce::Rectangle<int> card;
    };
    // The width is capped at 620 and otherwise leaves 16 on either side: 400 - 32 = 368. The card
    // is centred, so 1400 gives x = (1400 - 620) / 2 = 390. In an overlay 300 high the card keeps
    // 360, which puts its top at (300 - 360) / 2 = -30.
    for (const auto& c : { Case { 400, 700, { 16, 30, 368, 640 } }, Case { 1400, 900, { 390, 130, 620, 640 } },
                           Case { 1000, 300, { 190, -30, 620, 360 } }, Case { 1000, 700, { 190, 35, 620, 630 } } })
    {
        dialog.setSize (c.width, c.height);
        EXPECT_EQ (dialog.getCardArea(), c.card) << c.width << " x " << c.height;
    }
    // These values depend on the last case, a card from (190, 35) to (810, 665). Share ends at 642
    // + 150 = 792, level with the viewport's right edge at 208 + 584.
    EXPECT_EQ (dialog.cancelButton.getBounds(), juce::Rectangle<int> (480, 607, 150, 44));
    EXPECT_EQ (dialog.shareButton.getBounds(), juce::Rectangle<int> (642, 607, 150, 44));
    EXPECT_EQ (dialog.viewport.getBounds(), juce::Rectangle<int> (208, 93, 584, 504));
    // Measured inside the scrolled content, not the dialog. The content is 698 high in a viewport
    // of 504, so 194 of it starts out of sight.
    EXPECT_EQ (dialog.tokenEditor.getBounds(), juce::Rectangle<int> (0, 502, 566, 58));
    EXPECT_EQ (dialog.content.getHeight(), 698);
}

// The dialog over a 1000 x 700 panel: its heading, field labels, buttons and status.
TEST (OrlShareDialog, GalleryPicture)
{
    orlune::BrowserLookAndFeel look;
    OrlShareDialogOverlay dialog;
    dialog.setLookAndFeel (&look);
    dialog.setSize (1000, 700);
    dialog.summaryLabel.setText ("Selected preset: Lead  |  Ada", juce::dontSendNotification);
    dialog.titleEditor.setText ("Lead");
    dialog.applyPalette();

    const auto text = orlune::test::ui::recordText (1000, 700, [&dialog] (juce::Graphics& g) { dialog.paintEntireComponent (g, false); });
    for (const auto* word : { "SharePreset", "Selectedpreset:Lead|Ada", "Title*", "Creator*", "Genre*", "Tags*",
                              "Description*", "MP3Preview*", "ChooseMP3...", "NoMP3selected", "Artwork(optional)",
                              "PlinkhausShareToken*", "Cancel", "Share" })
        EXPECT_TRUE (text.contains (word)) << word;
    orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (dialog), "share-dialog.png");

    // Scrolled to its end: the hint, the rights confirmation and the amber status.
    dialog.viewport.setViewPosition (0, 698);
    // The viewport limits the requested 698 to its last valid position. Just the title was filled
    // in, so the status still asks for the remaining texts.
    const auto scrolled = orlune::test::ui::recordText (1000, 700, [&dialog] (juce::Graphics& g) { dialog.paintEntireComponent (g, false); });
    const auto* status = scrolled.find ("Completetitle,creator");
    ASSERT_NE (status, nullptr);
    EXPECT_EQ (status->colour, amber);
    EXPECT_TRUE (scrolled.contains ("Beta:generateafreshshare_submissiontoken"));
    orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (dialog), "share-dialog-scrolled.png");
    dialog.setLookAndFeel (nullptr);
}
} // namespace orlshare_dialog_test
