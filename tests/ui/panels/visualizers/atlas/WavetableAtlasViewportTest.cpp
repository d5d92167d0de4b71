/*
 * Checks the geometry of the two viewport shapes, a flat-topped hexagon and a plain rectangle.
 * Both shrink the given area by an inset and place a scaled content rectangle inside an outline.
 * The expected numbers follow from the area, the inset and the scales.
 */
#include "AtlasTestFixtures.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::atlas::expectRect;
using orlune::ui::WavetableAtlasViewport;

TEST (WavetableAtlasViewport, ThePrismHexagonHasFlatEdgesAndALiftedContentRectangle)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 300.0f, 300.0f);
    // A content scale of 1.04 is limited to 1, so both passes expect the same numbers.
    for (const float contentScale : {1.0f, 1.04f})
    {
        SCOPED_TRACE (contentScale);
        const auto hex = WavetableAtlasViewport::makePrismHex (area, 0.0f, 1.0f, contentScale);
        EXPECT_EQ (hex.shape, 1);
        expectRect (hex.bounds, 0.0f, 0.0f, 300.0f, 300.0f);
        // The radius is 150, so the hexagon is 300 wide and sqrt(3) x 150 = 259.81 high. Content
        // takes 0.89 of the width (267) and 0.82 of the height (213.04), and sits 0.012 of the
        // height, 3.12, above the centre.
        expectRect (hex.content, 16.5f, 40.36f, 267.0f, 213.04f);
        // Corners on the horizontal through the centre, flat top and bottom.
        expectRect (hex.outline.getBounds(), 0.0f, 20.1f, 300.0f, 259.81f);
        EXPECT_TRUE (hex.outline.contains (150.0f, 22.0f));
        EXPECT_TRUE (hex.outline.contains (298.0f, 150.0f));
        EXPECT_FALSE (hex.outline.contains (298.0f, 30.0f));
    }

    // The inset and the scales: radius 0.5 x 276 x 0.94, content 0.86 of its box.
    const auto inset = WavetableAtlasViewport::makePrismHex (area, 12.0f, 0.94f, 0.86f);
    const float r = 276.0f * 0.5f * 0.94f, hw = 2.0f * r, hh = std::sqrt (3.0f) * r;
    // The lift uses the full hexagon height, not the height scaled by 0.86.
    expectRect (inset.content, 150.0f - 0.86f * hw * 0.89f / 2.0f, 150.0f - 0.86f * hh * 0.82f / 2.0f - 0.012f * hh,
                0.86f * hw * 0.89f, 0.86f * hh * 0.82f);
}

TEST (WavetableAtlasViewport, TheRectangleScalesItsContentAboutTheInsetBounds)
{
    const auto viewport = WavetableAtlasViewport::makeRectangular ({0.0f, 0.0f, 300.0f, 300.0f}, 12.0f, 0.86f);
    EXPECT_EQ (viewport.shape, 0);
    expectRect (viewport.bounds, 12.0f, 12.0f, 276.0f, 276.0f);
    // 0.86 x 276 = 237.36, and half of the 38.64 left over moves the corner from 12 to 31.32.
    expectRect (viewport.content, 31.32f, 31.32f, 237.36f, 237.36f);
    expectRect (viewport.outline.getBounds(), 12.0f, 12.0f, 276.0f, 276.0f);
    // The outline starts at the bottom-left corner.
    juce::Path::Iterator corners (viewport.outline);
    ASSERT_TRUE (corners.next());
    EXPECT_EQ (juce::Point<float> (corners.x1, corners.y1), juce::Point<float> (12.0f, 288.0f));

    // An inset beyond half the area leaves nothing, at the inset corner; scales outside
    // 0.1..1 are limited.
    const auto tight = WavetableAtlasViewport::makeRectangular ({0.0f, 0.0f, 20.0f, 30.0f}, 16.0f, 0.86f);
    expectRect (tight.bounds, 16.0f, 16.0f, 0.0f, 0.0f);
    expectRect (tight.content, 16.0f, 16.0f, 0.0f, 0.0f);
    expectRect (WavetableAtlasViewport::makeRectangular ({0, 0, 100, 100}, 0.0f, 3.0f).content, 0, 0, 100, 100);
    // A scale of 0 is raised to 0.1, which leaves 10 x 10 in the middle.
    expectRect (WavetableAtlasViewport::makeRectangular ({0, 0, 100, 100}, 0.0f, 0.0f).content, 45, 45, 10, 10);
}
} // namespace
