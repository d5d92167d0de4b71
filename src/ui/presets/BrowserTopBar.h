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

// The strip across the top of the browser: search, sort and tag chips, reporting every
// change to the browser. For now the frame the browser lays out and resets, without chips.
// Message thread.
class BrowserTopBar : public juce::Component
{
public:
    BrowserTopBar();
    ~BrowserTopBar() override;

    void setMode (BrowserMode newMode);
    void setCompact (bool shouldBeCompact);

    void paint (juce::Graphics&) override;

    std::function<void (const juce::String&)> onSearchTextChanged;
    std::function<void (TagSet)> onTagsChanged;
    std::function<void (QuerySort)> onSortChanged;
    std::function<void()> onClearAll;

    juce::TextEditor searchBox;
    juce::ComboBox sortBox;
    juce::OwnedArray<TagChip> chips;
    BrowserMode mode = BrowserMode::Local;
    bool compact = false;

private:
    JUCE_DECLARE_NON_COPYABLE (BrowserTopBar)
};
} // namespace orlune
