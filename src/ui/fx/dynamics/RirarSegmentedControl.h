#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace Zuzorudiv
{
// A horizontal strip of equal segments, one per choice, for the dynamics card. It shows the
// selected value and the hovered segment and reports a click on an enabled segment; it never
// changes its own selection (the owner sets it from the parameter). A dark style with fixed
// colours and a light style coloured from the theme. Message thread.
class RirarSegmentedControl : public juce::Component, public juce::SettableTooltipClient
{
public:
    struct Item
    {
        juce::String label;
        int value = 0;
        bool enabled = true;

        bool operator== (const Item&) const = default;
    };

    RirarSegmentedControl();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Takes the light style and its colours from the theme; repaints only on a change.
    void setLightThemeState (bool light, const OrluneUI::ThemeMaterials& materials);
    // The segment index under a point, or -1.
    int segmentAt (juce::Point<int> position) const;
    // A segment's colour, chosen by its label (mode names) and value (3 is Up/Dn MB).
    static juce::Colour accentFor (const Item& item);

    std::vector<Item> items;
    std::function<void (int)> onSelect;
    int selectedValue = 0;
    int hoveredIndex = -1;
    bool compact = false;
    bool lightStyle = false;
    // Body end, body start, outline, enabled label, disabled label, hover fill.
    std::array<juce::Colour, 6> lightColours {juce::Colour (0xffeae4da), juce::Colour (0xfff7f3ec),
                                              juce::Colour (0x5274685e), juce::Colour (0xff24211e),
                                              juce::Colour (0xff615850), juce::Colour (0xffd21f45)};

private:
    juce::Path scratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RirarSegmentedControl)
};
} // namespace Zuzorudiv
