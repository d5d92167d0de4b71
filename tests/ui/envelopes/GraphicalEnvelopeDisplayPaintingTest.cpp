/*
 * Checks what the envelope display paints by rendering it to an image and reading pixels back.
 * Most tests paint once, change a field and paint again, then count the pixels that differ in a
 * small area; others compare single pixels with a known colour or check the texts the display
 * builds. Fields are written directly, so a change has to show in the next paint without a setter
 * announcing it. The gallery test at the end also puts six displays into one picture for viewing.
 */
#include "ui/envelopes/EnvelopeDisplayFixture.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{
using orlune::test::ui::colourDistance;
using orlune::test::ui::EnvelopeDisplayTest;
using orlune::test::ui::FakeClipboard;
using orlune::test::ui::paintToImage;
using Shape = GraphicalEnvelopeDisplay::EnvelopeSegment::Shape;

int brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    // Starts at 0, so an empty area gives 0. The result runs from 0 to 255.
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = std::max (best, juce::roundToInt (image.getPixelAt (x, y).getBrightness() * 255.0f));
    return best;
}

int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    // Colour distances up to 8 count as equal, so faint rounding differences between two paints do
    // not add up to a change.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 8 ? 1 : 0;
    return count;
}

class DisplayPainting : public EnvelopeDisplayTest
{
protected:
    // A 16-step sequence at the given levels (the rest 0.75) in sync mode.
    void loadSteps (std::vector<double> firstLevels, int style)
    {
        // Sixteen steps need seventeen points, since a segment lies between two points. Point i
        // carries the level of step i, and the last point closes the final step at 0.75.
        std::vector<ModPoint> points;
        for (int i = 0; i <= 16; ++i)
            points.push_back ({i / 16.0, i < (int)firstLevels.size() ? firstLevels[(size_t)i] : 0.75, 0.0f});
        load (points, std::vector<Shape> (16, Shape::Step));
        display.syncMode = 1;
        display.stepVisualStyle = style;
    }
    // Reads the image painted last, so a test has to fill the member image before asking for the
    // background.
    juce::Colour background() const { return image.getPixelAt (1, 1); }

    juce::Image image;
};

TEST_F (DisplayPainting, SyncModeDrawsOneLineBetweenEachOfItsDivisions)
{
    // A flat curve at 0.2 stays far below row 2, where the lines are counted. That row lies above
    // the highest level's y of 6, so the points and the curve cannot be mistaken for lines.
    load ({{0.0, 0.2, 0.0f}, {1.0, 0.2, 0.0f}}, {Shape::Linear});
    display.syncMode = 1;
    // Lines stand between divisions and not at the shape's two ends, hence one fewer than the
    // divisions: 16 give 15, and a single division gives none.
    for (const auto& [divisions, lines] : std::vector<std::pair<int, int>>{{16, 15}, {4, 3}, {1, 0}})
    {
        SCOPED_TRACE (divisions);
        display.syncGridDivisions = divisions;
        image = paintToImage (display);
        int drawn = 0;
        // Column 0 serves as the background. A line drawn there would make nearly all other
        // columns count as different and fail the test.
        for (int x = 0; x < 500; ++x)
            drawn += colourDistance (image.getPixelAt (x, 2), image.getPixelAt (0, 2)) > 2 ? 1 : 0;
        EXPECT_EQ (drawn, lines);
    }
}

TEST_F (DisplayPainting, GridLinesStopAtTheirCapsAtExtremeZoom)
{
    // 999 BPM with a 1/64-beat snap, 0.1 s per pixel: 50 s across would need 53 000 minor
    // and 830 beat lines. 512 minor lines reach 4.8 px and 256 beat lines 153.8 px; beyond
    // them the top row shows only the background.
    load ({{0.0, 0.2, 0.0f}, {1.0, 0.2, 0.0f}}, {Shape::Linear});
    display.tempoSyncEnabled = true;
    display.hostBpm = 999.0;
    display.snapBeats = 1.0f / 64.0f;
    // A beat at 999 BPM lasts 60 / 999 = 0.06006 s, which is 0.6 px at this zoom; a minor line
    // follows after 1/64 of that.
    display.restoreViewport (0.0f, 0.1f, true);
    ASSERT_NEAR (display.secondsPerPixel, 0.1, 1e-6);
    image = paintToImage (display);

    // The far right column lies well beyond both limits and so gives the clean background colour.
    const auto clear = image.getPixelAt (499, 1);
    const auto differsFromBackground = [this, clear] (int x)
    { return colourDistance (image.getPixelAt (x, 1), clear) > 2; };
    int linesBeforeTheCap = 0;
    for (int x = 0; x < 150; ++x)
        linesBeforeTheCap += differsFromBackground (x) ? 1 : 0;
    EXPECT_GT (linesBeforeTheCap, 100);
    // Starts 2 px past the last beat line at 153.8, leaving room for its soft edge.
    for (int x = 156; x < 500; ++x)
        EXPECT_FALSE (differsFromBackground (x)) << x;
}

TEST_F (DisplayPainting, SequencerCellsShowSignedValues)
{
    struct Case
    {
        double level;
        const char* text;
    };
    // The text is the distance from the middle level times 48, rounded: 0.35 gives -0.15 x 48 =
    // -7.2, shown as -7, and 0.509 gives 0.43, shown as +0. Zero carries a plus sign too.
    for (const auto& c : {Case{0.5, "+0"}, Case{1.0, "+24"}, Case{0.0, "-24"}, Case{0.75, "+12"}, Case{0.35, "-7"},
                          Case{0.509, "+0"}})
        EXPECT_EQ (Display::stepValueText (c.level), c.text) << c.level;

    loadSteps ({0.5, 1.0, 0.75, 0.0}, 1);
    image = paintToImage (display);
    const auto centreY = juce::roundToInt (at (0.0, 0.5).y);
    const auto cellMiddle = [this] (int step) { return juce::roundToInt (at ((step + 0.5) / 16.0, 0.0).x); };
    // The cell at the middle level has no bar, so a pixel 30 px below its centre line is the bare
    // cell colour the other cells are measured against.
    const auto cellFill = image.getPixelAt (cellMiddle (0), centreY + 30);

    // +0: no bar away from the centre line, and a fainter value text than +24's.
    EXPECT_LE (colourDistance (image.getPixelAt (cellMiddle (0), centreY - 12), cellFill), 2);
    EXPECT_LE (colourDistance (image.getPixelAt (cellMiddle (0), centreY + 12), cellFill), 2);
    EXPECT_GT (colourDistance (image.getPixelAt (cellMiddle (0), centreY), cellFill), 20); // the tick itself
    // Step 1 is +24 and its bar goes up; step 3 is -24 and its bar goes down. The probes are
    // therefore on opposite sides of the centre line.
    EXPECT_GT (colourDistance (image.getPixelAt (cellMiddle (1), centreY - 30), cellFill), 40);
    EXPECT_GT (colourDistance (image.getPixelAt (cellMiddle (3), centreY + 30), cellFill), 30);

    // The strip near the bottom where the values are written, 24 px wide around the middle of the
    // cell. Its brightest pixel tells how strongly the text is drawn.
    const auto valueStrip = [&] (int step)
    { return juce::Rectangle<int> (cellMiddle (step) - 12, 172, 24, 22); };
    EXPECT_GT (brightest (image, valueStrip (1)), brightest (image, valueStrip (0)) + 40);
    EXPECT_GT (brightest (image, valueStrip (0)), 90); // still drawn
}

TEST_F (DisplayPainting, TheHoveredStepShowsItsTooltip)
{
    loadSteps ({0.5, 1.0, 0.75}, 0);
    // Steps are counted from 1 in the text, so index 2 is S3. Its level 0.75 reads as (0.75 - 0.5)
    // x 48 = +12.
    EXPECT_EQ (display.stepTooltipText (2), "S3/16  +12");

    image = paintToImage (display);
    display.hoverSegmentIndex = 2;
    const auto hovered = paintToImage (display);
    const auto point = at (2.5 / 16.0, 0.75).toInt();
    // The area ends 11 px above the top of the bar, so the tooltip fills it while the bar itself
    // stays outside.
    const juce::Rectangle<int> above (point.x - 20, point.y - 30, 40, 19);
    EXPECT_GT (differingPixels (image, hovered, above), 60);

    // The hovered index stays at 2; switching the highlight off is enough to remove the tooltip.
    display.stepHoverHighlight = false;
    const auto withoutTooltip = paintToImage (display);
    EXPECT_LT (differingPixels (image, withoutTooltip, above), 10); // the bar's hover tint only
}

TEST_F (DisplayPainting, TheBadgeNamesTheModeAndTheShape)
{
    const auto bullet = juce::String::fromUTF8 (" \xe2\x80\xa2 ");
    // Three points with the middle one at 0.5 carry the word anchored; the four points loaded next
    // do not.
    load ({{0.0, 0.0, 0.0f}, {0.5, 1.0, 0.0f}, {1.0, 0.0, 0.0f}}, {Shape::Linear, Shape::Linear});
    EXPECT_EQ (display.statusBadgeText(), "Env MSEG" + bullet + "anchored");
    load ({{0.0, 0.0, 0.0f}, {0.3, 1.0, 0.0f}, {0.6, 0.5, 0.0f}, {1.0, 0.0, 0.0f}},
          {Shape::Linear, Shape::Linear, Shape::Linear});
    EXPECT_EQ (display.statusBadgeText(), "Env MSEG");
    display.syncMode = 1;
    EXPECT_EQ (display.statusBadgeText(), "LFO MSEG");
    // The shape is written past load(), so no step grid is recognised and the count falls back to
    // the three segments.
    display.segments[1].shape = Shape::Step; // a Step segment without a grid: the segment count
    EXPECT_EQ (display.statusBadgeText(), "LFO Step" + bullet + "Classic" + bullet + "3 steps");

    loadSteps ({}, 1);
    display.stepGridSteps = 16;
    EXPECT_EQ (display.statusBadgeText(), "LFO Step" + bullet + "Sequencer" + bullet + "16 steps");
    // Leaving the editor overrides the step texts, although the sixteen steps are still loaded.
    display.setInteractivity (false);
    EXPECT_EQ (display.statusBadgeText(), "DAHDSR");

    // Drawn only when asked for, and never on the compact editor.
    display.setInteractivity (true);
    image = paintToImage (display);
    display.showStatusBadge = true;
    const auto withBadge = paintToImage (display);
    const juce::Rectangle<int> text (15, 15, 120, 14);
    EXPECT_GT (differingPixels (image, withBadge, text), 40);
    display.compactMode = true;
    // The reference was painted before the badge was switched on, so no difference at all means
    // that compact mode suppresses it entirely.
    EXPECT_EQ (differingPixels (image, paintToImage (display), text), 0);
}

TEST_F (DisplayPainting, WithoutAPathTheGridPointsAndBadgeStillShow)
{
    display.showStatusBadge = true;
    display.envelopePath.clear();
    image = paintToImage (display);
    const auto point = at (1.0, 1.0).toInt();
    // Three pixels left of and below the centre is still inside the point's marker, which has the
    // slider thumb colour in full strength. The last point is thus drawn even though no curve
    // leads to it.
    EXPECT_EQ (image.getPixelAt (point.x - 3, point.y + 3), display.getLookAndFeel().findColour (juce::Slider::thumbColourId));
    // Between the points the curve's fill is missing: only background and grid.
    const auto middle = at (0.5, 0.25).toInt();
    EXPECT_LE (colourDistance (image.getPixelAt (middle.x + 5, middle.y + 3), background()), 2);
}

TEST_F (DisplayPainting, APlayheadFadesOutThroughItsAlpha)
{
    // This paint comes before the playhead is placed and is the reference for both checks.
    image = paintToImage (display);
    display.playheadTime = 0.5;
    display.playheadLevel = 0.25f;
    display.playheadAlpha = 1.0f;
    const auto dot = at (0.5, 0.25).toInt();
    const juce::Rectangle<int> around (dot.x - 6, dot.y - 6, 12, 12);
    EXPECT_GT (differingPixels (image, paintToImage (display), around), 40);
    display.playheadAlpha = 0.0f;
    // The visible flag alone does not bring the dot back: with an alpha of 0 nothing is drawn.
    display.playheadVisible = true;
    EXPECT_EQ (differingPixels (image, paintToImage (display), around), 0);
}

// The curve is kept as an image between paints: after each change a display that has painted
// before shows what a fresh display of the same state shows.
TEST_F (DisplayPainting, TheKeptCurveFollowsEveryChange)
{
    load ({{0.0, 0.0, 0.0f}, {0.3, 1.0, 0.0f}, {1.0, 0.2, 0.0f}}, {Shape::Linear, Shape::Sine});
    CustomLookAndFeel light;
    light.loadTheme (registry()[8]);

    // The changes build on one another, as the same display goes through all four. The tail is a
    // plain field without a setter, so the paint itself has to notice that the kept image no
    // longer fits.
    const std::pair<const char*, std::function<void (Display&)>> changes[]{
        {"a point moves", [] (Display& d) { d.setMsegData ({{0.0, 0.0, 0.0f}, {0.6, 0.4, 0.0f}, {1.0, 0.2, 0.0f}},
                                                          {Shape::Linear, Shape::Sine}); }},
        {"a release tail appears", [] (Display& d) { d.releaseTailSpan = 0.3f; }},
        {"the theme changes", [&light] (Display& d) { d.setLookAndFeel (&light); }},
        {"the size changes", [] (Display& d) { d.setSize (420, 160); }},
    };

    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE (name);
        // Fills the kept image with the state before the change. Without this paint a stale image
        // could not be caught.
        paintToImage (display);
        change (display);
        const auto repainted = paintToImage (display);

        Display fresh (clipboard);
        fresh.setInteractivity (true);
        fresh.setLookAndFeel (&display.getLookAndFeel());
        fresh.setSize (display.getWidth(), display.getHeight());
        fresh.setMsegData (display.points, shapes());
        fresh.releaseTailSpan = display.releaseTailSpan;
        // The view is copied after the size, because the first real size fits the view and would
        // overwrite both values. resized() then lays the display out for the copied view.
        fresh.secondsPerPixel = display.secondsPerPixel;
        fresh.viewCentreTime = display.viewCentreTime;
        fresh.resized();
        EXPECT_EQ (differingPixels (repainted, paintToImage (fresh), repainted.getBounds()), 0);
        fresh.setLookAndFeel (nullptr);
    }
    // The fixture's display lives longer than the local light theme, so it has to let go of it
    // here.
    display.setLookAndFeel (nullptr);
}

// Three displays of 600 x 300 in a row: a free shape with a selected point and its badge, a
// 16-step sequencer and a DAHDSR picture; the first row in the default theme, the second in
// the light theme, whose displays are screens.
TEST (DisplayGallery, FreeShapeSequencerAndDahdsrInDarkAndLightThemes)
{
    juce::Image gallery (juce::Image::ARGB, 1800, 600, true);
    juce::Graphics canvas (gallery);

    for (const int row : {0, 1})
    {
        // The light theme shows its displays as screens: the curve takes the screen's trace.
        CustomLookAndFeel lookAndFeel;
        lookAndFeel.loadTheme (registry()[row == 0 ? 0 : 8]);
        const auto& display = lookAndFeel.materials.display;
        const bool screen = display.mode != 0 || lookAndFeel.materials.displayAlt.mode != 0;
        ASSERT_EQ (screen, row == 1);
        // A screen has its own trace colour; without one the curve takes the slider thumb colour.
        // The pixel checks below compare with this value in both rows.
        const auto curve = screen ? display.trace : lookAndFeel.findColour (juce::Slider::thumbColourId);
        FakeClipboard clipboard;

        GraphicalEnvelopeDisplay free (clipboard), steps (clipboard), dahdsr (clipboard);
        for (auto* d : {&free, &steps, &dahdsr})
            d->setLookAndFeel (&lookAndFeel);

        free.setInteractivity (true);
        free.setSize (600, 300);
        // The two middle points share the level 0.55. The line between them is level, so a pixel
        // on it has the pure curve colour.
        free.setMsegData ({{0.0, 0.0, 0.0f}, {0.12, 1.0, 0.0f}, {0.35, 0.55, 0.0f}, {0.6, 0.55, 0.0f}, {1.0, 0.0, 0.0f}},
                          {Shape::ExpUp, Shape::Sine, Shape::Linear, Shape::CustomCurve});
        free.selectedPoints.addRange ({1, 2});
        free.hoverSegmentIndex = 3;
        free.showStatusBadge = true;
        free.releaseTailSpan = 0.0f;

        steps.setInteractivity (true);
        steps.setSize (600, 300);
        std::vector<GraphicalEnvelopeDisplay::ModPoint> stepPoints;
        // The sine keeps the levels between 0.05 and 0.95, so no step reaches the edge of the
        // plot.
        for (int i = 0; i <= 16; ++i)
            stepPoints.push_back ({i / 16.0, 0.5 + 0.45 * std::sin (i * 0.9), 0.0f});
        steps.setMsegData (stepPoints, std::vector<Shape> (16, Shape::Step));
        steps.syncMode = 1;
        steps.stepVisualStyle = 1;
        steps.showStatusBadge = true;
        steps.accentedSteps.add (4);
        steps.hoverSegmentIndex = 6;
        steps.resized();

        // No call to setInteractivity is needed here: a new display starts in mode 0, which draws
        // the DAHDSR picture.
        dahdsr.setSize (600, 300);
        dahdsr.dahdsrDelay = 0.2f;
        dahdsr.dahdsrAttack = 0.4f;
        dahdsr.dahdsrHold = 0.3f;
        dahdsr.dahdsrDecay = 0.8f;
        dahdsr.dahdsrSustain = 0.6f;
        dahdsr.dahdsrRelease = 1.2f;
        dahdsr.dahdsrCurve = 0.5f;
        dahdsr.playheadTime = 1.4;
        dahdsr.playheadLevel = 0.75f;
        dahdsr.playheadAlpha = 1.0f;
        dahdsr.resized();

        const auto freeImage = paintToImage (free);
        // 0.475 is halfway between the points at 0.35 and 0.6, clear of both markers.
        const auto flat = free.mapPointToXY (0.475, 0.55).toInt();
        EXPECT_EQ (freeImage.getPixelAt (flat.x, flat.y), curve) << "row " << row;
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (freeImage, {15, 15, 120, 14}, freeImage.getPixelAt (1, 1)),
                   40);
        const auto stepsImage = paintToImage (steps);
        // The value texts are nearly white. One pixel close to white in the strip along the bottom
        // shows that they were drawn.
        EXPECT_LT (orlune::test::ui::nearestDistance (stepsImage, {0, 262, 600, 30}, juce::Colours::white), 60)
            << "the value strip's texts, row " << row;
        const auto dahdsrImage = paintToImage (dahdsr);
        // The stages before the sustain end at 0.2 + 0.4 + 0.3 + 0.8 = 1.7 s, and the middle
        // column falls on the level part at 0.6. Only the y of the mapped point is used.
        EXPECT_EQ (dahdsrImage.getPixelAt (300, juce::roundToInt (dahdsr.mapPointToXY (2.0, 0.6).y)), curve);

        canvas.drawImageAt (freeImage, 0, row * 300);
        canvas.drawImageAt (stepsImage, 600, row * 300);
        canvas.drawImageAt (dahdsrImage, 1200, row * 300);
        for (auto* d : {&free, &steps, &dahdsr})
            d->setLookAndFeel (nullptr);
    }
    orlune::test::ui::writeToGallery (gallery, "mseg-editor.png");
}
} // namespace
