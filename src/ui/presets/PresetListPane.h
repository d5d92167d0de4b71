#pragma once

#include "presets/PresetInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace orlune
{
// The browser's middle column: the presets of the current query under a column header, one
// row each with its number, identity tile, name, category pill, author (or a Community or
// repair note), month of the last change, an "i" button and a favourite heart. It loads and
// saves nothing: it reports the user's gestures through its callbacks. Message thread.
class PresetListPane : public juce::Component, public juce::ListBoxModel
{
public:
    // The list box, reporting a selection moved by a plain up or down arrow.
    class KeyboardAwareListBox : public juce::ListBox
    {
    public:
        using juce::ListBox::ListBox;
        bool keyPressed (const juce::KeyPress&) override;

        std::function<void (int row)> onArrowKeySelection;
    };

    // The columns of a row (or of the header), relative to its top-left; a column the width
    // leaves no room for is empty.
    struct ColumnLayout
    {
        juce::Rectangle<int> indexColumn, glyphColumn, nameColumn, categoryColumn, authorColumn, dateColumn,
            infoColumn, favoriteColumn;
    };

    PresetListPane();
    ~PresetListPane() override;

    // Replaces the rows; the selected preset stays selected when it is still among them.
    void setResults (std::vector<PresetInfo> newResults);
    void setCompact (bool shouldBeCompact);
    void setEmptyMessage (const juce::String& message);
    ColumnLayout layoutColumns (int width, int height) const;

    // Identifies a row across refreshes: its source and state file, or source, pack and name.
    static juce::String makePresetSelectionKey (const PresetInfo& preset);
    static void drawFavoriteHeart (juce::Graphics& g, juce::Rectangle<float> box, bool filled, juce::Colour colour);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    std::function<void (const PresetInfo&)> onSelectionChanged;
    std::function<void (const PresetInfo&)> onPresetActivated; // load, keep the browser open
    std::function<void (const PresetInfo&)> onPresetConfirmed; // load, then close the browser
    std::function<void (const PresetInfo&)> onToggleFavorite;
    std::function<void (const PresetInfo&, juce::Rectangle<int>)> onShowIngredients;

    KeyboardAwareListBox listBox;
    std::vector<PresetInfo> results;
    juce::String emptyMessage;
    bool compact = false;
    bool tallRows = false; // every row carries the section band above its content

private:
    int baseRowHeight() const noexcept { return compact ? 32 : 40; }
    int bandHeight() const noexcept { return tallRows ? 14 : 0; }
    int visibleListWidth() const;
    void updateRowHeight();
    bool holds (int row) const noexcept { return row >= 0 && row < (int) results.size(); }

    JUCE_DECLARE_NON_COPYABLE (PresetListPane)
};
} // namespace orlune
