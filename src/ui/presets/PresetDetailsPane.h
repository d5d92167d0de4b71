#pragma once

#include "presets/ABSlot.h"
#include "presets/PresetInfo.h"
#include "ui/presets/StarRating.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune
{
// The browser's card for the one preset selected in the local list: its name with a favourite
// heart, author and pack, an identity card with its archetype glyph, a star rating, an
// editable description, its tags as pills with an EDIT TAGS menu, and the actions its source
// allows. The pane performs no action itself: it edits its own copy of the preset (rating,
// description, tags) and reports through its callbacks. Message thread.
class PresetDetailsPane : public juce::Component, public juce::Button::Listener
{
public:
    PresetDetailsPane();
    ~PresetDetailsPane() override;

    // Shows a preset: its description, rating, read-only state and buttons. A description
    // typed for the preset shown before is committed to that preset first; typing into a
    // newer copy of the same file (a rescan) is kept while the editor has focus.
    void setPreset (const PresetInfo& preset);
    // Empties the pane (after committing a pending description edit).
    void clearPreset();
    // Says on the pane why the shown preset did not load, where its action buttons were: the
    // buttons and the rating hide, the title, card, description and tags stay. Until another
    // preset file is shown (a rescan's newer copy of the same file keeps it) or the pane is
    // cleared.
    void showLoadFailure (const juce::String& reason);
    // The visibility, enabling, alpha and tooltips of the action buttons and the rating.
    void updateButtonVisibility();
    // Re-colours the description editor from the active palette.
    void applyNotesPalette();

    // The pane shows a preset: a named preset whose state file exists.
    bool hasValidPreset() const;

    // The EDIT TAGS menu: Type, Genre and Character sub-menus of the vocabulary words, the
    // preset's own ticked; choosing one toggles it in the preset shown at that moment, if it
    // is still the same file.
    juce::PopupMenu makeTagMenu();

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    std::function<void (const PresetInfo&)> onLoadRequested;
    std::function<void (const PresetInfo&)> onOverwriteRequested;
    std::function<void (const PresetInfo&, ABSlot)> onAssignToSlot;
    std::function<void (const PresetInfo&)> onMoreLikeThis;
    std::function<void()> onSurpriseMe;
    std::function<void (PresetInfo)> onMetadataChanged;
    std::function<void (const PresetInfo&)> onExportRequested;
    std::function<void (const PresetInfo&)> onShareRequested;

    PresetInfo preset; // the shown preset, the pane's own copy

    juce::TextButton loadButton { "LOAD" }, overwriteButton { "SAVE" }, slotAButton { "SLOT A" },
        slotBButton { "SLOT B" }, moreLikeThisButton { "MORE LIKE THIS" }, surpriseButton { "SURPRISE ME" },
        exportButton { "EXPORT" }, shareButton { "SHARE" }, editTagsButton { "EDIT TAGS" };
    juce::TextEditor descriptionEditor;
    StarRating starRating;

    juce::Rectangle<int> titleArea, subtitleArea, identityArea, tagsHeaderArea, tagArea, loadFailureArea;
    juce::String loadFailure; // why the shown preset did not load; empty when it did or was not tried
    bool compact = false; // written by the browser's layout

private:
    void showTagMenu();
    void commitRating (int newRating);
    void commitDescription();
    void toggleTag (int category, const juce::String& word);
    void drawTitle (juce::Graphics&);
    void drawIdentityCard (juce::Graphics&);
    void drawTagsHeader (juce::Graphics&);
    void drawTagPills (juce::Graphics&);
    void drawLoadFailure (juce::Graphics&);
    void reportMetadata();
    // The title and the author and pack line of the shown preset, cleaned for drawing.
    void cleanShownTexts();

    juce::String shownName, shownSubtitle; // set with the shown preset, drawn by paint

    JUCE_DECLARE_NON_COPYABLE (PresetDetailsPane)
};
} // namespace orlune
