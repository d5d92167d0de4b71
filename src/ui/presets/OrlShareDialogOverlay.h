#pragma once

#include "presets/PresetInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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

// The form in which the user prepares a Community share of a User preset. Still to come:
// the fields exist and the owner fills them, but the overlay only paints its name.
// Message thread.
class OrlShareDialogOverlay : public juce::Component
{
public:
    OrlShareDialogOverlay();
    ~OrlShareDialogOverlay() override;

    void applyPalette();
    void updateShareState();
    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onClose;
    std::function<void (OrlShareDialogSubmission)> onSubmit;
    OrlShareDialogSubmission submission;

    juce::Label summaryLabel;
    juce::TextEditor titleEditor, creatorEditor, genreEditor, tagsEditor, descriptionEditor, tokenEditor;
    juce::Label previewFileLabel, artworkFileLabel;
    juce::ToggleButton rightsToggle;

private:
    JUCE_DECLARE_NON_COPYABLE (OrlShareDialogOverlay)
};
} // namespace orlune
