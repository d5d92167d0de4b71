#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the Prism core editor puts things, as pure functions of its size and state, so the
// layout, the painting and the synth page's help button agree on them.
namespace PrismCoreGeometry
{
// The editor's bands for a component of width w and height h (integer divisions truncate,
// negative sizes become 0).
struct Bands
{
    int width = 0, height = 0;
    int headerHeight = 0;     // the aspect tab strip, at most 24
    int footerTop = 0;        // the footer takes at most the bottom 65 px
    int innerWidth = 0;       // width minus 8
    int selectorWidth = 0;    // at most 112
    int selectorHeight = 0;   // at most 20
    int controlRowTop = 0;    // the row of rotaries under the selector
    int controlRowHeight = 0;
    juce::Rectangle<float> frame, innerFrame, topStrip, coreArea;
};
Bands bandsFor (int w, int h);

// The mode selectors' bounds (both dropdowns share them).
juce::Rectangle<int> selectorBounds (const Bands&);
// A 28 px control centred in the control row.
juce::Rectangle<int> centredControl (const Bands&);
// The amount control and the three satellites in one row, 34 px apart.
std::array<juce::Rectangle<int>, 4> controlRow (const Bands&);

// The four 22 px corner buttons.
enum class Corner
{
    topLeft,
    topRight,
    bottomLeft,
    bottomRight
};
juce::Rectangle<int> cornerButton (int w, int h, Corner);

// The AUTO badge: 38 x 12, centred above the core, kept inside the component.
juce::Rectangle<int> autoBadgeBounds (const Bands&);

// The hexagon stack around its layout centre.
struct Shapes
{
    juce::Path outer, inner;
    std::array<juce::Path, 6> spokes;
};
Shapes shapesFor (int w, int h);

// The flip: the stack narrows to an edge at position 0.5 and is sheared on the way, about
// the vertical through cx.
juce::AffineTransform flipTransform (float flipPosition, float cx);

// One ring of the Reforge pulse at progress t (0..1): its diameter factor of the grown size
// and its alpha; alpha 0 when the ring has not started.
struct PulseRing
{
    float diameterFactor = 0.0f;
    float alpha = 0.0f;
    juce::Colour colour;
};
std::array<PulseRing, 4> pulseRings (float t, bool zozFlux);
float pulseGrow (float t, juce::Rectangle<float> coreArea);

// The AUTO badge's outline: a long hexagon pointed left and right, inside (1, 1, w, h).
juce::Path autoBadgeShape (float w, float h);
} // namespace PrismCoreGeometry
