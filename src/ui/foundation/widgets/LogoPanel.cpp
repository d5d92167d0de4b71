#include "ui/foundation/widgets/LogoPanel.h"

namespace
{
constexpr int logoWidth = 400;
constexpr int logoHeight = 100;
const juce::Colour logoAccent (0xFFFF8C00);

// The system's DejaVu Sans, asked for by its exact family name: a name the font list does not
// know draws with a regular fallback, and the title would lose its bold weight.
constexpr const char* logoFamily = "DejaVu Sans";

// The hexagon mark with its triangle, in the logo image's coordinates: a hexagon of radius 25
// around (35, 50) with a corner at the top.
const juce::Point<float> markCentre (35.0f, 50.0f);
constexpr float markRadius = 25.0f;

void paintLogoMark (juce::Graphics& g)
{
    juce::Path hexagon;
    hexagon.addPolygon (markCentre, 6, markRadius, 0.0f);
    g.setColour (logoAccent.withAlpha ((juce::uint8)0x4C));
    g.fillPath (hexagon);

    juce::Path triangle;
    triangle.addTriangle (35.0f, 30.0f, 52.0f, 60.0f, 18.0f, 60.0f);
    g.setColour (logoAccent);
    g.fillPath (triangle);
}
} // namespace

juce::Image makeStandardLogoImage (juce::Colour ink)
{
    juce::Image image (juce::Image::ARGB, logoWidth, logoHeight, true);
    juce::Graphics g (image);

    paintLogoMark (g);

    g.setColour (ink);
    g.setFont (juce::Font (logoFamily, "Bold", 50.0f));
    g.drawText ("ORLUNE", juce::Rectangle<int> (75, 20, 250, 60), juce::Justification::centredLeft, true);

    g.setColour (ink.withAlpha ((juce::uint8)0x99));
    g.setFont (juce::Font (logoFamily, "Regular", 12.0f));
    g.drawText ("by Corvanta", juce::Rectangle<int> (235, 65, 150, 20), juce::Justification::centredLeft, true);

    return image;
}

juce::Image makeLogoMarkImage (int size)
{
    jassert (size > 0);
    size = juce::jmax (1, size);
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    // The hexagon's corners touch the top and bottom edges less a margin of 1/32 of the side,
    // centred across: the mark is taller than it is wide.
    const auto side = (float)size;
    const auto scale = side * (1.0f - 2.0f / 32.0f) / (2.0f * markRadius);
    g.addTransform (juce::AffineTransform::translation (-markCentre.x, -markCentre.y)
                        .scaled (scale)
                        .translated (side * 0.5f, side * 0.5f));
    paintLogoMark (g);
    return image;
}

LogoPanel::LogoPanel()
    : logo (makeStandardLogoImage())
{
}

LogoPanel::LogoPanel (juce::Image logoImage)
    : logo (std::move (logoImage))
{
}

void LogoPanel::setLogoImage (juce::Image newLogoImage)
{
    logo = std::move (newLogoImage);
    repaint();
}

void LogoPanel::paint (juce::Graphics& g)
{
    if (!logo.isValid() || g.isClipEmpty())
        return;

    // A valid image can still have no extent in a release build; it is then drawn unscaled
    // rather than through a division by zero.
    auto transform = juce::AffineTransform();
    if (logo.getWidth() > 0 && logo.getHeight() > 0)
        transform = juce::AffineTransform::scale ((float)getWidth() / (float)logo.getWidth(),
                                                  (float)getHeight() / (float)logo.getHeight());
    g.drawImageTransformed (logo, transform);
}
