#pragma once

#include "presets/QuerySort.h"
#include "presets/TagSet.h"
#include "ui/presets/BrowserMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune
{
// One quick-filter chip of the top bar; it toggles itself on every click.
class TagChip : public juce::Button
{
public:
    explicit TagChip (const juce::String& chipLabel);
    ~TagChip() override;

    // The chip's width: its upper-cased label in the chip font plus 18.
    int getBestWidthForHeight (int height) const;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    juce::String label;
};

// The strip across the top of the browser: title, search field, CLEAR, sort box and rows of
// tag chips. It keeps no query of its own; every change the user makes goes to the browser
// through the four callbacks. Its mode decides the chips, the placeholder, the sort orders
// and the title's mode word. Message thread.
class BrowserTopBar : public juce::Component,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener,
                      public juce::ComboBox::Listener
{
public:
    BrowserTopBar();
    ~BrowserTopBar() override;

    // Recreates the chips (all off) and the sort items for a mode and selects "Name A-Z";
    // raises no callback and leaves the search text alone.
    void setMode (BrowserMode newMode);
    void setCompact (bool shouldBeCompact);
    // The filter of the chips that are on.
    TagSet buildTagSet() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    std::function<void (const juce::String&)> onSearchTextChanged;
    std::function<void (TagSet)> onTagsChanged;
    std::function<void (QuerySort)> onSortChanged;
    std::function<void()> onClearAll;

    juce::TextEditor searchBox;
    juce::TextButton clearButton { "CLEAR" };
    juce::ComboBox sortBox;
    juce::OwnedArray<TagChip> chips;
    bool compact = false;
    BrowserMode mode = BrowserMode::Local;
    juce::Rectangle<int> titleArea, searchArea;

private:
    void addChip (const juce::String& chipLabel);
    void repaintSearchArea();

    JUCE_DECLARE_NON_COPYABLE (BrowserTopBar)
};
} // namespace orlune
