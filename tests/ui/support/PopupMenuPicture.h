#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace orlune::test::ui
{
// A popup menu drawn as its window draws it, without opening one: the look-and-feel's
// background, then each row (section header, item or separator) at the height the look asks
// for, inside the look's border. Paints with the component's look-and-feel, so the installed
// default look unless the test sets another. Drawn with its highlights, it shows the rows a
// user meets highlighted: the current (ticked) rows, as a menu opens on its current choice, and
// the first other row that can be chosen, as the mouse hovers it. Message thread.
class PopupMenuPicture : public juce::Component
{
public:
    // Sizes itself to the rows at the given width, measured and painted with `look` when
    // given (the look a menu is shown with), else with the component's own.
    PopupMenuPicture (const juce::PopupMenu& menu, int width, juce::LookAndFeel* look = nullptr,
                      bool withHighlights = false);

    // The area of the row with this text in local coordinates; empty when none has it.
    juce::Rectangle<int> rowArea (const juce::String& text) const;
    // The rows that cannot be chosen.
    juce::RectangleList<int> inactiveRowAreas() const;
    // The area of the index-th separator; empty when there are fewer.
    juce::Rectangle<int> separatorArea (int index) const;

    void paint (juce::Graphics& g) override;

private:
    struct Row
    {
        juce::PopupMenu::Item item;
        juce::Rectangle<int> area;
        bool highlighted = false;
    };
    std::vector<Row> rows;
};
} // namespace orlune::test::ui
