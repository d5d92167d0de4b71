#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

struct ThemeDescriptor;

// Helpers for UI tests: paint a component headless into an image, probe its pixels, and
// write the picture to the gallery (<build>/ui-gallery) for people to look at. Tests assert
// probes and facts (a colour at a point, drawn text in an area, bounds), never whole-image
// equality. Message thread.
namespace orlune::test::ui
{
// The support installs the application's default look (OrluneUI::installDefaultLook) before
// every test and calls this after it: JUCE's own default look again, with its typeface
// cache emptied. A test that needs the state before installation calls it first.
void resetDefaultLook();

// Paints the component and its children at its current size into a new ARGB image, scaled
// by `scale` (2 gives a high-density picture). The image starts transparent.
juce::Image paintToImage (juce::Component& component, float scale = 1.0f);

// Re-themes the shared popup-menu look (OrluneUI::canonicalMenuLnF) with a row for the
// scope of a test and gives it the registry's first row back afterwards.
class ScopedCanonicalMenuTheme
{
public:
    explicit ScopedCanonicalMenuTheme (const ThemeDescriptor& descriptor);
    ~ScopedCanonicalMenuTheme();
    ScopedCanonicalMenuTheme (const ScopedCanonicalMenuTheme&) = delete;
    ScopedCanonicalMenuTheme& operator= (const ScopedCanonicalMenuTheme&) = delete;
};

// A transparent ARGB software image, for drawing look-and-feel parts into directly.
juce::Image blankImage (int width, int height);

// True when both images have the same size and every pixel is equal.
bool sameImages (const juce::Image& a, const juce::Image& b);

// Succeeds when the pixel at (x, y) matches `expected` within `tolerance` per channel
// (alpha included); the failure message names both colours as AARRGGBB.
::testing::AssertionResult pixelMatches (const juce::Image& image, int x, int y, juce::Colour expected,
                                         int tolerance = 0);

// How many pixels of `area` differ from `background` by more than `tolerance` in some
// channel. A text area whose text was really drawn holds some; an empty one holds none.
int countPixelsDifferingFrom (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
                              int tolerance = 24);

// The largest difference of red, green or blue between two colours (alpha is ignored).
int colourDistance (juce::Colour a, juce::Colour b);

// The largest difference of any channel (alpha included) of any pixel of two images of one size.
int largestChannelDifference (const juce::Image& a, const juce::Image& b);

// The pixel of `area` nearest to `colour` by colourDistance, and its distance. Drawn text
// shows its ink colour in some pixel even where antialiasing blends the rest.
juce::Colour nearest (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour);
int nearestDistance (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour);

// The pixel of `area` that contrasts most with `plate` (OrluneUI::contrastRatio): drawn
// text shows its strongest ink in some pixel, however antialiasing blends the rest.
juce::Colour mostContrasting (const juce::Image& image, juce::Rectangle<int> area, juce::Colour plate);

// A mouse event at `position` (the component's coordinates) from the main mouse source, as
// a component's handler receives it, for calling handlers directly.
juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                               juce::ModifierKeys modifiers = {});
// The same during a drag that was pressed at `pressedAt`.
juce::MouseEvent dragEventAt (juce::Component& component, juce::Point<float> position, juce::Point<float> pressedAt,
                              juce::ModifierKeys modifiers);

// Writes the image as "<gallery>/<fileName>" (a PNG name) and returns the file; a failed
// write fails the current test.
juce::File writeToGallery (const juce::Image& image, const juce::String& fileName);
} // namespace orlune::test::ui
