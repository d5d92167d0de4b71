#include "support/InertAudioProcessor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/modulation/LFOVisualizer.h"
#include "ui/modulation/ScriptedLfoValues.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{
// The three parameters of LFO 3 in an inert processor, and its picture reading scripted
// published values.
class LFOVisualizerTest : public ::testing::Test
{
protected:
    static juce::AudioProcessorValueTreeState::ParameterLayout lfoThreeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterChoice> (
            juce::ParameterID{"LFO3_SHAPE", 1}, "LFO3 Shape",
            juce::StringArray{"Sine", "Saw", "Square", "Triangle", "S&H", "S&G"}, 0));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID{"LFO3_BIPOLAR", 1}, "LFO3 Bipolar",
                                                                false));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID{"LFO3_ENVELOPE", 1},
                                                                "LFO3 Envelope", false));
        return layout;
    }

    void SetUp() override
    {
        picture.setLiveValues (&values);
        picture.setSize (293, 134);
    }

    void set (const char* id, float value)
    {
        auto& p = *tree.getParameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // The points of a path in order: the start of each sub-path and the end of each line.
    static std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
                points.emplace_back (it.x1, it.y1);
        return points;
    }

    float pw() const { return (float)picture.getWidth() - 17.0f; }
    float ph() const { return (float)picture.getHeight() - 17.0f; }
    float right() const { return 8.5f + pw(); }
    float bottom() const { return 8.5f + ph(); }

    orlune::test::InertAudioProcessor processor{"LFO picture"};
    juce::AudioProcessorValueTreeState tree{processor, nullptr, "PARAMS_V2", lfoThreeLayout()};
    orlune::test::ui::ScriptedLfoValues values;
    LFOVisualizer picture{processor, tree, "LFO3_SHAPE", "LFO3_BIPOLAR", "LFO3_ENVELOPE", 2};
};
} // namespace

TEST_F (LFOVisualizerTest, SineAndSawDrawTheirCycleAndThePartPlayed)
{
    for (const int shape : {0, 1})
        for (const bool bipolar : {true, false})
        {
            SCOPED_TRACE (juce::String (shape) + (bipolar ? " bipolar" : " unipolar"));
            const auto curve = pointsOf (picture.buildVisualModel (shape, bipolar, false, 0.3f, 0.0f).curve);
            ASSERT_EQ (curve.size(), 241u) << "240 segments";
            EXPECT_FLOAT_EQ (curve.front().x, 8.5f);
            EXPECT_FLOAT_EQ (curve.back().x, right());
            // Both polarities draw the same cycle: a sine starts at mid height, a saw at the bottom.
            EXPECT_NEAR (curve.front().y, shape == 0 ? 8.5f + ph() / 2.0f : bottom(), 1e-3f);
            EXPECT_NEAR (curve[60].y, shape == 0 ? 8.5f : 8.5f + ph() * 0.75f, 1e-3f) << "a quarter cycle in";

            const auto atStart = pointsOf (picture.buildVisualModel (shape, bipolar, false, 0.0f, 0.0f).elapsed);
            ASSERT_EQ (atStart.size(), 2u) << "one zero-length segment";
            EXPECT_EQ (atStart[0], atStart[1]);
            EXPECT_EQ (atStart[0], curve.front());

            const auto quarter = picture.buildVisualModel (shape, bipolar, false, 0.25f, 0.0f);
            const auto played = pointsOf (quarter.elapsed);
            EXPECT_EQ (played.size(), 61u);
            EXPECT_NEAR (played.back().x, 8.5f + 0.25f * pw(), 1e-3f);
            EXPECT_EQ (quarter.marker, played.back());

            const auto whole = pointsOf (picture.buildVisualModel (shape, bipolar, false, 1.0f, 0.0f).elapsed);
            EXPECT_EQ (whole.size(), 241u);
            EXPECT_FLOAT_EQ (whole.back().x, right());

            EXPECT_FLOAT_EQ (quarter.baselineY, bipolar ? bottom() - 0.5f * ph() : bottom());
        }
}

TEST_F (LFOVisualizerTest, SquareAndTriangleTurnAtHalfACycle)
{
    const float middle = 8.5f + pw() / 2.0f;
    struct Case
    {
        int shape;
        float phase;
        std::vector<juce::Point<float>> elapsed;
    };
    const Case cases[] = {
        {2, 0.25f, {{8.5f, 8.5f}, {8.5f + 0.25f * pw(), 8.5f}}},
        {2, 0.75f, {{8.5f, 8.5f}, {middle, 8.5f}, {middle, bottom()}, {8.5f + 0.75f * pw(), bottom()}}},
        {3, 0.25f, {{8.5f, bottom()}, {8.5f + 0.25f * pw(), 8.5f + ph() / 2.0f}}},
        {3, 0.75f, {{8.5f, bottom()}, {middle, 8.5f}, {8.5f + 0.75f * pw(), 8.5f + ph() / 2.0f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.shape) + " at " + juce::String (c.phase));
        const auto model = picture.buildVisualModel (c.shape, true, false, c.phase, 0.0f);
        const auto points = pointsOf (model.elapsed);
        ASSERT_EQ (points.size(), c.elapsed.size());
        for (size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_NEAR (points[i].x, c.elapsed[i].x, 1e-3f) << i;
            EXPECT_NEAR (points[i].y, c.elapsed[i].y, 1e-3f) << i;
        }
        EXPECT_EQ (model.marker, points.back());
    }
}

TEST_F (LFOVisualizerTest, AFinishedEnvelopeRunShowsItsMarkerAtTheStart)
{
    for (const int shape : {0, 3})
    {
        SCOPED_TRACE (shape);
        const auto done = picture.buildVisualModel (shape, true, true, 1.0f, 0.0f);
        EXPECT_FLOAT_EQ (done.marker.x, 8.5f);
        EXPECT_FLOAT_EQ (done.markerPhase, 0.0f);
        EXPECT_FLOAT_EQ (pointsOf (done.elapsed).back().x, right()) << "the whole cycle was played";

        EXPECT_FLOAT_EQ (picture.buildVisualModel (shape, true, false, 1.0f, 0.0f).marker.x, right())
            << "a cycling LFO at phase 1 sits at the end";
        EXPECT_NEAR (picture.buildVisualModel (shape, true, true, 0.5f, 0.0f).marker.x, 8.5f + 0.5f * pw(), 1e-3f)
            << "a running envelope follows its phase";
    }
}

TEST_F (LFOVisualizerTest, PhasesAreWrappedIntoOneCycle)
{
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {1.25f, 0.25f}, {-0.25f, 0.75f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                             {std::numeric_limits<float>::infinity(), 0.0f}};
    for (const auto& [phase, wrapped] : cases)
        EXPECT_NEAR (LFOVisualizer::wrapPhase (phase), wrapped, 1e-6f) << phase;
}

// S&H shows one full-width cell, then a cell more per processor cycle up to six, newest at
// the left; each finished cycle is held at the first value seen after it ended.
TEST_F (LFOVisualizerTest, RecordedShapesGrowARowOfCyclesUpToSix)
{
    set ("LFO3_SHAPE", 4.0f);
    set ("LFO3_BIPOLAR", 1.0f);
    values.cycles[2] = 10;
    values.phases[2] = 0.4f;
    values.outputs[2] = -0.5f;
    picture.update();

    auto model = picture.buildVisualModel (4, true, false, 0.4f, -0.5f);
    EXPECT_TRUE (model.isRecordedShape && model.hasCells);
    EXPECT_FLOAT_EQ (model.cellWidth, pw()) << "one cell across the plot";
    const auto yOf = [this] (float v) { return bottom() - ph() * (v + 1.0f) / 2.0f; };
    EXPECT_NEAR (model.marker.x, 8.5f + 0.4f * pw(), 1e-3f);
    EXPECT_NEAR (model.marker.y, yOf (-0.5f), 1e-3f);

    std::vector<float> seen{-0.5f};
    for (int cycle = 1; cycle <= 8; ++cycle)
    {
        SCOPED_TRACE (cycle);
        values.cycles[2] = 10 + cycle;
        const float value = -0.5f + 0.1f * (float)cycle;
        values.outputs[2] = value;
        values.phases[2] = 0.1f;
        picture.update();
        seen.insert (seen.begin(), value);

        const int cells = juce::jmin (cycle + 1, 6);
        model = picture.buildVisualModel (4, true, false, 0.1f, value);
        EXPECT_NEAR (model.cellWidth, pw() / (float)cells, 1e-3f);
        // The steps: each cell's level across its width, the current cycle first.
        const auto points = pointsOf (model.curve);
        ASSERT_EQ (points.size(), 2u + 3u * (size_t)(cells - 1));
        EXPECT_NEAR (points[1].y, yOf (value), 1e-3f) << "the current cycle at the left";
        for (int k = 1; k < cells; ++k)
        {
            const float held = seen[(size_t)k - 1]; // the value that followed that cycle
            EXPECT_NEAR (points[(size_t)(3 * k + 1)].y, yOf (held), 1e-3f) << "cell " << k;
            EXPECT_NEAR (points[(size_t)(3 * k + 1)].x, 8.5f + (float)(k + 1) * model.cellWidth, 1e-3f);
        }
    }
}

TEST_F (LFOVisualizerTest, ChangingPolarityOrShapeEmptiesTheRow)
{
    set ("LFO3_SHAPE", 5.0f);
    const auto advanceThreeCycles = [this]
    {
        for (int k = 0; k < 3; ++k)
        {
            ++values.cycles[2];
            picture.update();
        }
    };
    const auto cells = [this]
    {
        return juce::roundToInt (pw() / picture.buildVisualModel (5, picture.currentBipolar(), false, 0.0f, 0.0f).cellWidth);
    };

    picture.update();
    advanceThreeCycles();
    ASSERT_EQ (cells(), 4);

    set ("LFO3_BIPOLAR", 1.0f);
    picture.update();
    EXPECT_EQ (cells(), 1) << "bipolar on";
    advanceThreeCycles();
    set ("LFO3_SHAPE", 4.0f);
    picture.update();
    set ("LFO3_SHAPE", 5.0f);
    picture.update();
    EXPECT_EQ (cells(), 1) << "another shape and back";
}

TEST_F (LFOVisualizerTest, OnlyWholeBinsOfTheCurrentCycleAreRecorded)
{
    set ("LFO3_SHAPE", 4.0f);
    values.cycles[2] = 7;
    picture.update(); // takes cycle 7 as the current one

    values.write (2, 10, 7, 0.25f);
    values.write (2, 20, 6, 0.5f); // an older cycle
    values.write (2, 30, 7, 0.75f);
    values.trace[2][30].beingWritten = true;
    values.write (2, 40, 7, 3.0f); // out of range for a unipolar LFO
    values.write (2, 41, 7, std::numeric_limits<float>::quiet_NaN());
    values.phases[2] = 0.5f;
    values.outputs[2] = 0.9f;
    picture.update();

    const auto& bins = picture.bins;
    EXPECT_TRUE (bins[10].filled);
    EXPECT_FLOAT_EQ (bins[10].value, 0.25f);
    EXPECT_FALSE (bins[20].filled) << "older cycle";
    EXPECT_FALSE (bins[30].filled) << "caught being written";
    EXPECT_FLOAT_EQ (bins[40].value, 1.0f);
    EXPECT_FLOAT_EQ (bins[41].value, 0.0f);
    EXPECT_TRUE (bins[128].filled) << "the bin of the current phase";
    EXPECT_FLOAT_EQ (bins[128].value, 0.9f);
    EXPECT_TRUE (bins[0].filled) << "the first call's phase, same cycle";
    EXPECT_EQ (picture.filledCount, 5);

    // Analytic shapes record nothing.
    picture.resetCapturedShape();
    picture.syncRecordedShapeFromProcessorTrace (0, true, 0.5f, 0.5f);
    EXPECT_EQ (picture.filledCount, 0);
    EXPECT_FALSE (picture.traceSynced);
}

TEST_F (LFOVisualizerTest, PaintsTheNameAndBelowSeventeenPixelsNoCurve)
{
    const auto text = orlune::test::ui::recordText (293, 134, [this] (juce::Graphics& g) { picture.paint (g); });
    EXPECT_TRUE (text.contains ("L3")) << text.all();
    // The label sits at the bottom left of the screen.
    if (const auto* glyph = text.find ("L3"))
    {
        EXPECT_GE (glyph->origin.x, 10.0f);
        EXPECT_GT (glyph->origin.y, 100.0f);
    }

    picture.setSize (16, 60);
    const auto model = picture.buildVisualModel (0, true, false, 0.3f, 0.2f);
    EXPECT_TRUE (model.curve.isEmpty() && model.elapsed.isEmpty());
    EXPECT_EQ (model.marker, juce::Point<float> (8.5f, 8.5f + 43.0f / 2.0f));
    const auto small = orlune::test::ui::recordText (16, 60, [this] (juce::Graphics& g) { picture.paint (g); });
    EXPECT_TRUE (small.contains ("L")) << "the label is still drawn";

    // Without published values nothing is drawn at all.
    picture.setSize (293, 134);
    picture.setLiveValues (nullptr);
    const auto blank = orlune::test::ui::paintToImage (picture);
    EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (blank, blank.getBounds(), juce::Colours::transparentBlack, 0), 0);
}

// Dark themes draw the curve in the look's thumb colour and its played part a lighter tint of
// it; the light theme takes the screen palette's trace colours.
TEST_F (LFOVisualizerTest, CurveColoursFollowTheTheme)
{
    for (const auto& [key, light] : {std::pair ("orlune.ember_night", false), std::pair ("orlune.paper_lantern", true)})
    {
        SCOPED_TRACE (key);
        CustomLookAndFeel look;
        look.loadTheme (ThemeManager::findThemeByKey (key));
        picture.setLookAndFeel (&look);
        const auto thumb = look.findColour (juce::Slider::thumbColourId);
        const auto accent = light ? look.materials.display.trace : thumb;
        // A third of the way to white, the result truncated.
        const auto tint = [] (juce::uint8 c) { return (juce::uint8)(255.0f - (255.0f - (float)c) * 0.6756757f); };
        const auto played = light ? look.materials.display.secondTrace
                                  : juce::Colour (tint (thumb.getRed()), tint (thumb.getGreen()), tint (thumb.getBlue()));
        values.phases[2] = 0.5f;
        const auto image = orlune::test::ui::paintToImage (picture);
        // The curve is kept as layers, so read from the pixels: the smallest channel distance
        // to `c` in the column at `phase`.
        const auto nearestIn = [&] (float phase, juce::Colour c)
        {
            const int column = juce::roundToInt (8.5f + phase * pw());
            int nearest = 255;
            for (int y = 0; y < image.getHeight(); ++y)
                nearest = std::min (nearest, orlune::test::ui::colourDistance (image.getPixelAt (column, y), c));
            return nearest;
        };
        // Before the marker the played part's tint lies over the curve; past it the curve's core
        // is nearly the accent.
        EXPECT_LT (nearestIn (0.25f, played), nearestIn (0.75f, played)) << "the played part";
        EXPECT_LE (nearestIn (0.25f, played), 48) << "the played part";
        EXPECT_LE (nearestIn (0.75f, accent), 40) << "the curve's core in the accent";
        picture.setLookAndFeel (nullptr);
    }
}

// The picture alone in a desktop window, so it shows and its repaints reach the window.
struct PictureInWindow
{
    explicit PictureInWindow (juce::Component& c)
        : picture (c)
    {
        window.setBounds (0, 0, c.getWidth(), c.getHeight());
        window.addAndMakeVisible (c);
        window.addToDesktop (0);
        window.setVisible (true);
    }
    ~PictureInWindow() { window.removeChildComponent (&picture); }

    juce::Component& picture;
    orlune::test::ui::HeadlessWindow window;
};

// As the window repaints an area: cleared (the picture is not opaque), then painted.
void paintPictureInto (juce::Component& picture, juce::Image& image, const juce::RectangleList<int>& clip)
{
    for (const auto& r : clip)
        image.clear (r);
    juce::Graphics g (image);
    g.reduceClipRegion (clip);
    picture.paintEntireComponent (g, true);
}

// The LFO runs on while a repaint waits for the display: the paint still draws the marker where
// the tick that asked for it saw it, so the next tick again repaints only a strip (drawn at the
// live place, the marker would lie outside the strip and every other tick repaint it whole).
TEST_F (LFOVisualizerTest, APaintDrawsTheMarkerWhereItsTickSawIt)
{
    PictureInWindow inWindow (picture);
    auto& window = inWindow.window;
    juce::Image image (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true, juce::SoftwareImageType());
    const auto paintArea = [&] (juce::Rectangle<int> area)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        picture.paintEntireComponent (g, true);
    };

    values.phases[2] = 0.3f;
    picture.update();
    paintArea (picture.getLocalBounds());
    for (const float phase : {0.31f, 0.32f, 0.33f})
    {
        SCOPED_TRACE (phase);
        window.clearRepaintedArea();
        values.phases[2] = phase;
        picture.update();
        const auto area = window.getRepaintedArea().getBounds();
        EXPECT_FALSE (area.contains (picture.getLocalBounds())) << area.toString();
        values.phases[2] = phase + 0.006f; // where the LFO stands when the display paints
        paintArea (area);
    }
}

// A tick repaints what the new values move: nothing for still values, only the strip the
// marker crossed while it sweeps on (and that strip painted over the old picture gives the
// new one), the inside of the glass frame when the next cycle starts. The inside of the frame is an
// opaque child that paints its part of the picture, so a strip there repaints nothing under
// the picture; the marker still counts as painted when the picture and that child each drew
// their part of the strip (near the frame's corners).
TEST_F (LFOVisualizerTest, TicksRepaintOnlyWhatTheLiveValuesMoved)
{
    CustomLookAndFeel themed;
    themed.loadTheme (ThemeManager::findThemeByKey ("orlune.ember_night"));
    for (const bool inTheme : {false, true})
    {
        SCOPED_TRACE (inTheme ? "in a theme" : "without a theme");
        picture.setLookAndFeel (inTheme ? &themed : nullptr);
        PictureInWindow inWindow (picture);
        auto& window = inWindow.window;
        picture.update();
        const auto& pane = picture.opaqueScreen();
        ASSERT_TRUE (pane.isVisible() && pane.isOpaque());
        EXPECT_EQ (pane.getBounds(), juce::Rectangle<int> (9, 3, picture.getWidth() - 18, picture.getHeight() - 6));

        const auto paintInto = [this] (juce::Image& image, const juce::RectangleList<int>& clip)
        { paintPictureInto (picture, image, clip); };
        juce::Image shown (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true, juce::SoftwareImageType());
        values.phases[2] = 0.3f;
        picture.update();
        paintInto (shown, picture.getLocalBounds());

        struct Step
        {
            const char* what;
            float phase;
            bool repaints, wholeFrame;
        };
        const Step steps[] = {
            {"still", 0.3f, false, false},
            {"sweeping on", 0.34f, true, false},
            {"sweeping on again", 0.36f, true, false},
            {"sweeping on by a frame's step", 0.365f, true, false},
            {"sweeping past the frame's right corner", 0.995f, true, false},
            {"starting the next cycle", 0.01f, true, true},
            {"sweeping out of the frame's left corner", 0.04f, true, false},
            {"sweeping on after it", 0.06f, true, false},
        };
        const juce::Rectangle<int> insideFrame (3, 3, picture.getWidth() - 6, picture.getHeight() - 6);
        float lastPhase = 0.3f;
        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.what);
            window.clearRepaintedArea();
            values.phases[2] = step.phase;
            picture.update();
            const auto& repainted = window.getRepaintedArea();
            const auto area = repainted.getBounds();
            ASSERT_EQ (!area.isEmpty(), step.repaints);
            if (!step.repaints)
                continue;
            // One rectangle inside the frame: the columns the marker crossed and its glow, or the
            // whole inside when the played part goes dark.
            EXPECT_EQ (repainted.getNumRectangles(), 1);
            EXPECT_TRUE (insideFrame.contains (area)) << area.toString();
            EXPECT_EQ (area == insideFrame, step.wholeFrame) << area.toString();
            if (!step.wholeFrame)
            {
                EXPECT_LE ((float)area.getWidth(), (step.phase - lastPhase) * pw() + 2.0f * 9.0f + 2.0f) << area.toString();
            }
            lastPhase = step.phase;

            paintInto (shown, repainted);
            juce::Image whole (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true, juce::SoftwareImageType());
            paintInto (whole, picture.getLocalBounds());
            EXPECT_LE (orlune::test::ui::largestChannelDifference (shown, whole), 6)
                << "the old picture with the strip repainted looks like the new one";
        }
    }
    picture.setLookAndFeel (nullptr);
}

// Between the old and the new place of the marker only the played area (from the curve to the
// baseline) and the marker's glow change: a sweep where the curve stays near the baseline
// repaints a band around it, not the picture's whole height, and the band painted over the old
// picture still gives the new one.
TEST_F (LFOVisualizerTest, ASweepRepaintsFromTheCurveToTheBaselineOnly)
{
    PictureInWindow inWindow (picture);
    auto& window = inWindow.window;
    struct Case
    {
        const char* what;
        bool bipolar;
        float from, to;
        float largestShare; // of the frame's height
    };
    const Case cases[] = {
        {"a bipolar sine crossing its baseline", true, 0.49f, 0.51f, 0.45f},
        {"a unipolar sine low near its baseline", false, 0.74f, 0.76f, 0.35f},
        {"a bipolar sine at its crest, down to the baseline", true, 0.24f, 0.26f, 0.75f},
        {"a bipolar square falling through its middle", true, 0.49f, 0.51f, 1.0f},
    };
    const int frameHeight = picture.getHeight() - 6;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        set ("LFO3_BIPOLAR", c.bipolar ? 1.0f : 0.0f);
        set ("LFO3_SHAPE", juce::String (c.what).contains ("square") ? 2.0f : 0.0f);
        juce::Image shown (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true, juce::SoftwareImageType());
        values.phases[2] = c.from;
        picture.update();
        paintPictureInto (picture, shown, picture.getLocalBounds());

        window.clearRepaintedArea();
        values.phases[2] = c.to;
        picture.update();
        const auto area = window.getRepaintedArea().getBounds();
        ASSERT_FALSE (area.isEmpty());
        EXPECT_LE ((float)area.getHeight(), c.largestShare * (float)frameHeight) << area.toString();

        paintPictureInto (picture, shown, window.getRepaintedArea());
        juce::Image whole (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true, juce::SoftwareImageType());
        paintPictureInto (picture, whole, picture.getLocalBounds());
        EXPECT_LE (orlune::test::ui::largestChannelDifference (shown, whole), 6);

        // The next step repaints a band again: the band counted as painted.
        window.clearRepaintedArea();
        values.phases[2] = c.to + 0.01f;
        picture.update();
        EXPECT_FALSE (window.getRepaintedArea().getBounds().contains (picture.getLocalBounds().reduced (3)));
    }
}

// A sweep lays the marker straight into the window's pixels from coverage masks of its three
// shapes; it looks as the halo, ring and core the renderer fills and strokes where it cannot
// (here a clip of a path's shape). A saw on a square screen puts the marker's centre on
// quarter pixels, where the masks lie exactly; the cases take each quarter across and down
// and bright and dim places of the marker.
TEST_F (LFOVisualizerTest, TheMarkerLaidFromItsMasksLooksAsItsShapesDrawn)
{
    picture.setSize (134, 134);
    set ("LFO3_SHAPE", 1.0f);
    set ("LFO3_BIPOLAR", 1.0f);
    for (const float x : {40.0f, 40.25f, 61.5f, 66.75f, 100.75f, 121.0f})
    {
        SCOPED_TRACE (x);
        values.phases[2] = (x - 8.5f) / pw(); // the marker at (x, 134 - x)
        picture.update();
        juce::Image laid (juce::Image::ARGB, 134, 134, true, juce::SoftwareImageType());
        juce::Image drawn (juce::Image::ARGB, 134, 134, true, juce::SoftwareImageType());
        {
            juce::Graphics g (laid);
            picture.paintEntireComponent (g, true);
        }
        {
            juce::Graphics g (drawn);
            juce::Path everywhere;
            everywhere.addRectangle (drawn.getBounds().toFloat());
            g.reduceClipRegion (everywhere);
            picture.paintEntireComponent (g, true);
        }
        EXPECT_LE (orlune::test::ui::largestChannelDifference (laid, drawn), 2);
        const auto core = laid.getPixelAt (juce::roundToInt (x - 0.5f), juce::roundToInt (134.0f - x - 0.5f));
        EXPECT_GT (core.getBrightness(), 0.6f) << "the marker's core";
    }
}

// A picture keeps what it draws from between paints (its layers, its frame's outline): resized,
// it paints as one made at the new size does, for the sweep and for a recorded row.
TEST_F (LFOVisualizerTest, AResizedPictureLooksAsOneMadeAtItsNewSize)
{
    values.phases[2] = 0.4f;
    values.outputs[2] = 0.6f;
    for (const float shape : {0.0f, 4.0f})
    {
        SCOPED_TRACE (shape);
        set ("LFO3_SHAPE", shape);
        picture.setSize (293, 134);
        picture.update();
        orlune::test::ui::paintToImage (picture);

        picture.setSize (210, 96);
        picture.update();
        LFOVisualizer fresh{processor, tree, "LFO3_SHAPE", "LFO3_BIPOLAR", "LFO3_ENVELOPE", 2};
        fresh.setLiveValues (&values);
        fresh.setSize (210, 96);
        fresh.update();
        EXPECT_EQ (orlune::test::ui::largestChannelDifference (orlune::test::ui::paintToImage (picture),
                                                               orlune::test::ui::paintToImage (fresh)),
                   0);
    }
}
