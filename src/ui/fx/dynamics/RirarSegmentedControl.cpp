/*
 * Turns mouse positions into segment indices and draws the strip from the public state its owner
 * sets. The pointer moves hoveredIndex and a click hands the segment's value to onSelect;
 * selectedValue is read here but not written, so the highlight moves once the owner stores a new
 * value and repaints. Hit testing and painting use the same pitch, the width less one pixel at
 * either edge divided by the item count, so a change to one has to be made to the other.
 */
#include "ui/fx/dynamics/RirarSegmentedControl.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/fx/dynamics/DynamicsVisualizer.h"

namespace Zuzorudiv
{
RirarSegmentedControl::RirarSegmentedControl()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// Tests run from top to bottom and the first match wins, ignoring case. The value 3 is tested
// before LIMIT, so an item with that value is violet even if its label says LIMIT. Labels without
// a match, such as those of a detector or quality strip, fall back to the colour used for CLEAN.
juce::Colour RirarSegmentedControl::accentFor (const Item& item)
{
    const auto has = [&] (const char* text) { return item.label.containsIgnoreCase (text); };
    if (has ("CLEAN"))
        return juce::Colour (0xff35e7ff);
    if (has ("PUNCH"))
        return juce::Colour (0xffff3bbd);
    if (has ("GLUE"))
        return juce::Colour (0xffffb03a);
    if (item.value == 3 || has ("UP/DN"))
        return juce::Colour (0xffa66bff);
    if (has ("LIMIT"))
        return juce::Colour (0xffff4a3a);
    return juce::Colour (0xff35e7ff);
}

// With a width of 302 and five items the pitch is 60, so x = 61 gives index 1. The edge pixels
// would fall outside, x = 0 giving -1 and x = 301 giving 5, and the clamp assigns them to the
// first and last segment.
int RirarSegmentedControl::segmentAt (juce::Point<int> p) const
{
    const int w = getWidth(), h = getHeight(), n = (int)items.size();
    if (n == 0 || p.x < 0 || p.y < 0 || p.x >= w || p.y >= h || w - 2 <= 0)
        return -1;
    const float pitch = (float)juce::jmax (w - 2, 0) / (float)n;
    return juce::jlimit (0, n - 1, (int)std::floor ((float)(p.x - 1) / pitch));
}

// Disabled segments are tracked as well; paint leaves out their hover fill.
void RirarSegmentedControl::mouseMove (const juce::MouseEvent& e)
{
    const int index = segmentAt (e.getPosition());
    if (index != hoveredIndex)
    {
        hoveredIndex = index;
        repaint();
    }
}

void RirarSegmentedControl::mouseExit (const juce::MouseEvent&)
{
    if (hoveredIndex != -1)
    {
        hoveredIndex = -1;
        repaint();
    }
}

void RirarSegmentedControl::mouseDown (const juce::MouseEvent& e)
{
    const int index = segmentAt (e.getPosition());
    if (index < 0)
        return;
    const auto& item = items[(size_t)index];
    // onSelect may replace items while it runs, as the dynamics panel's refresh does, so item must
    // not be used after this call. Its value is copied into the argument first.
    if (item.enabled && onSelect)
        onSelect (item.value);
}

void RirarSegmentedControl::setLightThemeState (bool light, const OrluneUI::ThemeMaterials& m)
{
    const std::array<juce::Colour, 6> colours {
        m.shell.surface.withAlpha ((juce::uint8)0xf5),         m.control.body.withAlpha ((juce::uint8)0xf2),
        m.shell.highlightStrong.withAlpha ((juce::uint8)0x80), m.control.valueText.withAlpha ((juce::uint8)0xf5),
        m.control.valueTextFaint.withAlpha ((juce::uint8)0xdb), m.control.accent};
    if (light == lightStyle && colours == lightColours)
        return;
    lightStyle = light;
    lightColours = colours;
    repaint();
}

void RirarSegmentedControl::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const float bw = juce::jmax ((float)w - 1.5f, 0.0f), bh = juce::jmax ((float)h - 1.5f, 0.0f);
    if (bw <= 0.0f || bh <= 0.0f)
        return;
    const bool light = lightStyle;
    const float s = compact ? 5.0f : 6.0f;

    DynamicsVisualizer::makeChamferedRect (scratch, {0.75f, 0.75f, bw, bh}, s);
    g.setGradientFill (juce::ColourGradient (
        light ? lightColours[1].withAlpha (0.98f) : juce::Colour (0xff0e1116).withAlpha (0.94f), 0.75f, 0.75f,
        light ? lightColours[0].withAlpha (0.96f) : juce::Colour (0xff081018).withAlpha (0.96f), bw + 0.75f,
        bh + 0.75f, false));
    g.fillPath (scratch);
    g.setColour (light ? lightColours[2] : juce::Colour (0xff1a2735).withAlpha (0.82f));
    g.strokePath (scratch, juce::PathStrokeType (0.95f));

    const int n = (int)items.size();
    // An empty strip still gets its frame, and the pitch below is not divided by zero.
    if (n == 0)
        return;
    const float pitch = (float)juce::jmax (w - 2, 0) / (float)n;
    g.setFont (juce::Font (OrluneFonts::getDisplayBoldTypeface())
                   .withHeight (light ? (compact ? 6.5f : 8.9f) : (compact ? 7.0f : 9.6f)));
    const float minScale = light ? (compact ? 0.6f : 0.76f) : (compact ? 0.52f : 0.72f);
    for (int i = 0; i < n; ++i)
    {
        const auto& item = items[(size_t)i];
        // At a pitch of 60, segment 0 spans x 2 to 60 and segment 1 spans 62 to 120; the divider
        // for i = 1 sits in that gap at x = 61.
        const juce::Rectangle<float> r (2.0f + (float)i * pitch, 2.0f, juce::jmax (pitch - 2.0f, 0.0f),
                                        juce::jmax ((float)h - 4.0f, 0.0f));
        const auto accent = accentFor (item);
        const auto text = compact && item.value == 3 ? juce::String ("MB") : item.label;
        // Selection goes by value, not position, so no segment is lit when selectedValue matches
        // none of the items.
        const bool selected = item.value == selectedValue;
        if (selected)
        {
            DynamicsVisualizer::makeChamferedRect (scratch, r, 0.72f * s);
            g.setGradientFill (juce::ColourGradient (accent.withAlpha (light ? 0.82f : 0.3f), r.getTopLeft(),
                                                     accent.withAlpha (light ? 0.46f : 0.08f), r.getBottomRight(),
                                                     false));
            g.fillPath (scratch);
            g.setColour (accent.withAlpha (light ? 0.94f : 0.82f));
            g.strokePath (scratch, juce::PathStrokeType (light ? 1.15f : 1.1f));
        }
        else if (i == hoveredIndex && item.enabled)
        {
            DynamicsVisualizer::makeChamferedRect (scratch, r, 0.55f * s);
            g.setColour (light ? lightColours[5].withAlpha (0.08f) : accent.withAlpha (0.1f));
            g.fillPath (scratch);
        }
        if (i > 0 && (float)h > 7.5f)
        {
            g.setColour (light ? lightColours[2].withAlpha (0.42f) : juce::Colour (0xff1a2735).withAlpha (0.54f));
            g.fillRect (juce::Rectangle<float> ((float)juce::roundToInt (1.0f + (float)i * pitch), 3.75f, 1.0f,
                                                (float)h - 7.5f));
        }
        juce::Colour labelColour;
        // Selection is tested before enabled, so a selected segment keeps the selected label
        // colour even when it is disabled.
        if (selected)
            labelColour = light ? juce::Colour (0xfa16181b) : accent.brighter (0.1f).withAlpha (1.0f);
        else if (item.enabled)
            labelColour = light ? lightColours[3] : juce::Colour (0xb8c8e8f8);
        else
            labelColour = light ? lightColours[4].withAlpha ((juce::uint8)0x80) : juce::Colour (0x4cc8e8f8);
        g.setColour (labelColour);
        const int k = compact ? 1 : 0;
        const auto ri = r.toNearestInt();
        g.drawFittedText (text, {ri.getX() + k, ri.getY(), juce::jmax (ri.getWidth() - 2 * k, 0), juce::jmax (ri.getHeight(), 0)},
                          juce::Justification::centred, 1, minScale);
        if (!item.enabled)
        {
            g.setColour (light ? lightColours[4].withAlpha (0.28f) : juce::Colour (0xffffb03a).withAlpha (0.2f));
            g.drawLine (r.getX() + 5.0f, r.getBottom() - 4.0f, r.getRight() - 5.0f, r.getBottom() - 4.0f, 1.0f);
        }
    }
}
} // namespace Zuzorudiv
