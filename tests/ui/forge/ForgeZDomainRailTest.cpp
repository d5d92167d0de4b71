/*
 * Plays pointer gestures on the rail and compares what it reports with the range and preview it
 * then holds. A press picks a part by hit test, drags act on that part until the release, and
 * three callbacks record the range, preview and link reports in order. Events go straight to the
 * mouse methods, so nothing has to be on screen. Positions are given as fractions of the track,
 * which is right only for the size the fixture sets.
 */
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"

#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace forge_z_domain_rail_test
{
// A 400 x 32 rail whose reports are recorded: its track is (125, 6, 145, 20).
class ForgeZDomainRail : public ::testing::Test
{
protected:
    using Rail = ForgePanel::ForgeZDomainRail;

    void SetUp() override
    {
        // The size comes first because the track position that the tests convert with follows from
        // it.
        rail.setSize (400, 32);
        // The gesture is stored as a plain int, so it can be compared with the enum's values and
        // put into simple lists.
        rail.onRangeChanged = [this] (float start, float end, Rail::ChangeGesture gesture)
        { ranges.push_back ({start, end, (int)gesture}); };
        rail.onPreviewChanged = [this] (float value, Rail::ChangeGesture gesture)
        { previews.push_back ({value, (int)gesture}); };
        rail.onLinkToggled = [this] (bool enabled) { links.push_back (enabled); };
    }

    // The x of a track position.
    static float xAt (float t) { return 125.0f + 145.0f * t; }

    // The height is fixed at 16, the middle of the 32 px rail. The position is kept because later
    // drag and release events have to carry it as their origin, so a press must come first.
    void press (float x, juce::ModifierKeys mods = {})
    {
        pressedAt = {x, 16.0f};
        rail.mouseDown (orlune::test::ui::syntheticMouseEvent (rail, pressedAt, pressedAt, mods.withFlags (juce::ModifierKeys::leftButtonModifier)));
    }
    void dragTo (float x, juce::ModifierKeys mods = {})
    {
        rail.mouseDrag (orlune::test::ui::syntheticMouseEvent (rail, {x, 16.0f}, pressedAt,
                                                              mods.withFlags (juce::ModifierKeys::leftButtonModifier)));
    }
    // Sent with no button and no modifiers, so finishing a fine or Alt drag must not depend on the
    // key still being held.
    void release (float x)
    {
        rail.mouseUp (orlune::test::ui::syntheticMouseEvent (rail, {x, 16.0f}, pressedAt, {}));
    }

    // Field order matches the braces in the range callback.
    struct RangeReport
    {
        float start, end;
        int gesture;
    };
    Rail rail{OrluneUI::makeLegacyDarkForgeMaterial()};
    std::vector<RangeReport> ranges;
    std::vector<std::pair<float, int>> previews;
    std::vector<bool> links;
    juce::Point<float> pressedAt;
};

// Layout and the part under the pointer.
TEST_F (ForgeZDomainRail, LaysOutAndHitTestsItsParts)
{
    EXPECT_EQ (rail.trackBounds, juce::Rectangle<float> (125.0f, 6.0f, 145.0f, 20.0f));
    // The link area ends at 326 + 72 = 398, two pixels short of the rail's edge, as the label
    // starts two pixels in.
    EXPECT_FLOAT_EQ (rail.linkBounds.getX(), 326.0f);
    EXPECT_FLOAT_EQ (rail.linkBounds.getWidth(), 72.0f);
    EXPECT_EQ (rail.labelBounds, juce::Rectangle<float> (2.0f, 1.0f, 72.0f, 30.0f));

    // Puts the start bracket at x = 125 + 145 * 0.2 = 154 and the end bracket at 212.
    rail.setRange (0.2f, 0.6f);
    // The pairs close in on each limit. A bracket is caught at 6.4 px but not at 6.7. The track
    // reaches 7 px past its sides (118 to 277) and 10 px above and below (-4 to 36). Alt picks the
    // window only between the brackets, so 0.9 with Alt is still the preview. The link area
    // includes its left and top edges but not its right one at 398.
    const struct
    {
        float x, y;
        bool alt;
        int part;
    } cases[] = {
        {xAt (0.2f) + 6.4f, 16.0f, false, Rail::StartBracket},
        {xAt (0.2f) - 6.4f, 16.0f, false, Rail::StartBracket},
        {xAt (0.2f) + 6.7f, 16.0f, false, Rail::Preview},
        {xAt (0.6f) - 6.4f, 16.0f, false, Rail::EndBracket},
        {xAt (0.4f), 16.0f, true, Rail::Window},
        {xAt (0.4f), 16.0f, false, Rail::Preview},
        {xAt (0.9f), 16.0f, true, Rail::Preview},
        {118.5f, 16.0f, false, Rail::Preview},
        {117.5f, 16.0f, false, Rail::None},
        {276.5f, 16.0f, false, Rail::Preview},
        {277.5f, 16.0f, false, Rail::None},
        {xAt (0.9f), -4.5f, false, Rail::None},
        {xAt (0.9f), -3.5f, false, Rail::Preview},
        {xAt (0.9f), 35.5f, false, Rail::Preview},
        {xAt (0.9f), 36.5f, false, Rail::None},
        {330.0f, 16.0f, false, Rail::LinkToggle},
        {326.0f, 1.0f, false, Rail::LinkToggle},
        {398.0f, 16.0f, false, Rail::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ (rail.hitTestPart ({c.x, c.y}, c.alt), c.part) << c.x << ", " << c.y << (c.alt ? " alt" : "");

    // Both brackets near: the start bracket wins.
    rail.setRange (0.5f, 0.52f);
    // The brackets are 0.02 * 145 = 2.9 px apart and the pointer is midway, 1.45 px from both.
    EXPECT_EQ (rail.hitTestPart ({xAt (0.51f), 16.0f}, false), Rail::StartBracket);
}

// Bracket drags stop at the other bracket, report each step and commit once; Shift moves by a
// fifth of the travel without a jump; a press released unmoved reports nothing.
TEST_F (ForgeZDomainRail, BracketDragsReportStepsAndOneCommit)
{
    rail.setRange (0.2f, 0.6f);
    press (xAt (0.2f));
    EXPECT_EQ (rail.dragBubbleText(), "Z 0.200");
    dragTo (xAt (0.4f));
    // Past the end bracket at 0.6, so the start stops there and the window shrinks to zero width
    // instead of turning over.
    dragTo (xAt (0.9f));
    EXPECT_FLOAT_EQ (rail.zStart, 0.6f) << "the start passed the end";
    release (xAt (0.9f));
    // Two drag steps and the commit; the press alone reports nothing.
    ASSERT_EQ (ranges.size(), 3u);
    EXPECT_EQ (ranges[0].gesture, Rail::RangeDrag);
    EXPECT_NEAR (ranges[0].start, 0.4f, 1.0e-5f);
    EXPECT_EQ (ranges[1].gesture, Rail::RangeDrag);
    EXPECT_EQ (ranges[2].gesture, Rail::RangeCommit);
    EXPECT_FLOAT_EQ (ranges[2].start, 0.6f);
    EXPECT_FLOAT_EQ (ranges[2].end, 0.6f);
    EXPECT_EQ (rail.dragPart, Rail::None);

    ranges.clear();
    rail.setRange (0.2f, 0.6f);
    press (xAt (0.6f));
    dragTo (xAt (0.0f));
    EXPECT_FLOAT_EQ (rail.zEnd, 0.2f) << "the end passed the start";
    release (xAt (0.0f));

    // Fine mode: a fifth of the travel, starting from the value at the press.
    ranges.clear();
    rail.setRange (0.2f, 0.6f);
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
    // Three pixels off the bracket, still within its reach. Using the pointer position directly
    // would move the start by 3 / 145 at once; fine mode counts travel from the press instead.
    const auto grab = xAt (0.2f) + 3.0f;
    press (grab, shift);
    ASSERT_EQ (rail.dragPart, Rail::StartBracket);
    dragTo (grab, shift);
    EXPECT_NEAR (rail.zStart, 0.2f, 1.0e-5f) << "fine mode jumped at the press";
    // The pointer travels 29 px, or 0.2 of the track. A fifth of that is 0.04, so the start goes
    // from 0.2 to 0.24.
    dragTo (grab + 0.2f * 145.0f, shift);
    EXPECT_NEAR (rail.zStart, 0.24f, 1.0e-5f);
    release (grab + 0.2f * 145.0f);

    // Pressed and released without moving: nothing.
    ranges.clear();
    // A commit without a change would reach listeners as an edit, so a plain click on a bracket
    // must stay silent.
    press (xAt (rail.zEnd));
    release (xAt (rail.zEnd));
    EXPECT_TRUE (ranges.empty());
}

// An Alt drag inside the window moves it whole, pinned at 0 and at 1.
TEST_F (ForgeZDomainRail, AltDragMovesTheWindowKeepingItsWidth)
{
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
    // The window 0.2 to 0.5 is 0.3 wide. An offset of -0.4 would start it at -0.2, so it is pinned
    // to 0 to 0.3; 0.8 would end it at 1.3, so it becomes 0.7 to 1. With 0.1 it moves freely to
    // 0.3 to 0.6. Clamping each end by itself would lose the width.
    const struct
    {
        float offset, start, end;
    } cases[] = {{-0.4f, 0.0f, 0.3f}, {0.8f, 0.7f, 1.0f}, {0.1f, 0.3f, 0.6f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.offset);
        ranges.clear();
        rail.setRange (0.2f, 0.5f);
        press (xAt (0.35f), alt);
        ASSERT_EQ (rail.dragPart, Rail::Window);
        dragTo (xAt (0.35f + c.offset), alt);
        EXPECT_NEAR (rail.zStart, c.start, 1.0e-5f);
        EXPECT_NEAR (rail.zEnd, c.end, 1.0e-5f);
        release (xAt (0.35f + c.offset));
        // One step and one commit, also when the window was pinned.
        ASSERT_EQ (ranges.size(), 2u);
        EXPECT_EQ (ranges.back().gesture, Rail::RangeCommit);
    }
}

// A scrub reports its begin with the old value, each move and its end; a zero-width window
// scrubs to 0.5; a double-click resets the range keeping preview and LINK; LINK flips on a
// click.
TEST_F (ForgeZDomainRail, ScrubsResetsAndLinks)
{
    rail.setRange (0.0f, 1.0f);
    rail.setPreview (0.5f);
    // Far from both brackets, which sit at the track's ends, so the press starts a scrub and
    // already moves the preview.
    press (xAt (0.25f));
    EXPECT_EQ (rail.dragBubbleText(), "Preview 25%");
    dragTo (xAt (0.75f));
    release (xAt (0.75f));
    // The press gives two reports: the begin with the old 0.5, then a move to 0.25. The release
    // repeats the last value as the end.
    const std::vector<std::pair<float, int>> scrub{
        {0.5f, Rail::PreviewBegin}, {0.25f, Rail::PreviewMove}, {0.75f, Rail::PreviewMove}, {0.75f, Rail::PreviewEnd}};
    ASSERT_EQ (previews.size(), scrub.size());
    for (std::size_t i = 0; i < scrub.size(); ++i)
    {
        EXPECT_NEAR (previews[i].first, scrub[i].first, 1.0e-5f) << i;
        EXPECT_EQ (previews[i].second, scrub[i].second) << i;
    }
    EXPECT_TRUE (ranges.empty());

    previews.clear();
    // With both ends at 0.4 there is no width to divide by, so the press can't be turned into a
    // position and the middle is used.
    rail.setRange (0.4f, 0.4f);
    press (xAt (0.1f));
    EXPECT_FLOAT_EQ (rail.zPreview, 0.5f);
    release (xAt (0.1f));

    rail.setRange (0.3f, 0.7f);
    rail.setPreview (0.2f);
    // Set on the field, not by a click, so it adds no entry to the links checked below.
    rail.linkEnabled = false;
    rail.mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (rail, {xAt (0.5f), 16.0f}, {xAt (0.5f), 16.0f}, {}, 2));
    ASSERT_FALSE (ranges.empty());
    EXPECT_FLOAT_EQ (ranges.back().start, 0.0f);
    EXPECT_FLOAT_EQ (ranges.back().end, 1.0f);
    EXPECT_EQ (ranges.back().gesture, Rail::RangeCommit);
    EXPECT_FLOAT_EQ (rail.zPreview, 0.2f);
    EXPECT_FALSE (rail.linkEnabled);

    // The link flips on the press itself. No drag part is taken, so the release has nothing to
    // finish.
    press (340.0f);
    EXPECT_TRUE (rail.linkEnabled);
    EXPECT_EQ (links, std::vector<bool> ({true}));
    EXPECT_EQ (rail.dragPart, Rail::None);
    release (340.0f);
}

// Tooltips by part, the readouts in percent, and nothing painted below 120 x 20.
TEST_F (ForgeZDomainRail, TooltipsAndTheSmallestRail)
{
    rail.hoverPart = Rail::Window;
    EXPECT_EQ (rail.getTooltip(), "Alt-drag moves the selected Z domain window while preserving its width.");
    rail.hoverPart = Rail::LinkToggle;
    EXPECT_EQ (rail.getTooltip(),
               "When enabled, moving the Z preview cursor also moves the selected oscillator WT INDEX.");
    // The hover part is still the link here: a part being dragged takes precedence over the one
    // under the pointer.
    rail.dragPart = Rail::StartBracket;
    EXPECT_EQ (rail.getTooltip(), "Sets the beginning of the procedural Z range baked into the wavetable.");
    rail.dragPart = Rail::None;
    rail.hoverPart = Rail::None;
    EXPECT_TRUE (rail.getTooltip().startsWith ("Z DOMAIN selects the procedural Z range"));

    // Each size is one pixel short in one direction only, so either limit alone has to stop the
    // painting.
    for (const auto& size : {juce::Point<int> (119, 32), juce::Point<int> (400, 19)})
    {
        rail.setSize (size.x, size.y);
        juce::Image image (juce::Image::ARGB, size.x, size.y, true);
        {
            // The inner scope ends the graphics context before the pixels are read, so any drawing
            // has reached the image.
            juce::Graphics g (image);
            rail.paint (g);
        }
        EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack), 0)
            << size.x << " x " << size.y;
    }
}
} // namespace forge_z_domain_rail_test
