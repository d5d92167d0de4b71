#pragma once

#include "presets/PresetInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace orlune
{
// What the user hands over from the share dialog.
struct OrlShareDialogSubmission
{
    PresetInfo preset;
    juce::String title;
    juce::String creator;
    juce::String genres;
    juce::String tags;
    juce::String description;
    juce::File previewFile;
    juce::File artworkFile;
    juce::String shareToken;
    bool rightsConfirmed = false;
};

// The form in which the user prepares a Community share of a User preset, over the browser's
// panel: title, creator, genre, tags and description (filled in by the owner from the
// preset), a required MP3 preview, optional artwork, the one-time share token (shown masked)
// and the rights confirmation. It tests the entries as they change, enables Share only when
// all that is required is there, and hands them over in `onSubmit`. It sends nothing itself.
// Message thread.
class OrlShareDialogOverlay : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr juce::uint32 warningAmber = 0xffffac48;

    OrlShareDialogOverlay();
    ~OrlShareDialogOverlay() override;

    // Re-reads the active browser palette into every colour, then updateShareState().
    void applyPalette();
    // Share is enabled (alpha 1) only for a ready form, else disabled at alpha 0.38; the
    // status names the first thing missing, in amber, or reads ready in the accent.
    void updateShareState();
    // The five texts are filled in.
    bool hasRequiredMetadata() const;
    // The texts, an existing ".mp3" preview, a token and the rights confirmation.
    bool formIsReady() const;

    // Opens the file choosers; their answer fills `submission` (a cancel changes nothing).
    void choosePreviewMp3();
    void chooseArtwork();

    void paint (juce::Graphics&) override;
    void resized() override;
    using juce::Component::keyPressed;
    // Escape without modifiers closes.
    bool keyPressed (const juce::KeyPress&) override;

    juce::Rectangle<int> getCardArea() const noexcept { return cardArea; }

    std::function<void()> onClose; // close button, Cancel or Escape; the owner deletes the dialog
    std::function<void (OrlShareDialogSubmission)> onSubmit;
    OrlShareDialogSubmission submission;

    juce::Label heading { {}, "Share Preset" };
    juce::TextButton closeButton { "X" };
    juce::Label summaryLabel;
    juce::Label titleLabel, creatorLabel, genreLabel, tagsLabel, descriptionLabel, previewLabel, artworkLabel, tokenLabel;
    juce::TextEditor titleEditor, creatorEditor, genreEditor, tagsEditor, descriptionEditor, tokenEditor;
    juce::TextButton previewButton { "Choose MP3..." };
    juce::TextButton artworkButton { "Choose Artwork..." };
    juce::Label previewFileLabel, artworkFileLabel;
    juce::Label tokenHint;
    juce::ToggleButton rightsToggle { "I confirm I own the rights to share this content." };
    juce::Label statusLabel;
    juce::TextButton cancelButton { "Cancel" };
    juce::TextButton shareButton { "Share" };
    juce::Viewport viewport;
    juce::Component content;

private:
    void buttonClicked (juce::Button*) override;
    void configureLabel (juce::Label& label, const juce::String& text);
    void configureTextEditor (juce::TextEditor& editor, const juce::String& placeholder);
    void configureActionButton (juce::TextButton& button);
    void colourEditor (juce::TextEditor& editor);
    void showPreviewChoice();
    void launchChooser (std::unique_ptr<juce::FileChooser>& chooser, const juce::String& title,
                        const juce::String& patterns, std::function<void (const juce::File&)> chosen);

    juce::Rectangle<int> cardArea;
    std::unique_ptr<juce::FileChooser> previewChooser, artworkChooser;

    JUCE_DECLARE_NON_COPYABLE (OrlShareDialogOverlay)
};
} // namespace orlune
