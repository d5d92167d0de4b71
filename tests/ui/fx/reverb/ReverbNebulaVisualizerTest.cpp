/*
 * Checks which frames of its history a reverb display turns into strands, where a frequency lands
 * on the screen, and what is painted. The helpers push equal frames and read back the ages
 * planStrands chose, so whole age lists are compared without painting. Settings such as expanded,
 * mix and bypassed are written straight to the display and show up in the next planStrands or
 * paint.
 */
#include "ui/fx/reverb/ReverbNebulaVisualizer.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using NebulaStrands = std::array<Zuzorudiv::ReverbNebulaVisualizer::Strand, Zuzorudiv::ReverbNebulaVisualizer::maxStrands>;

// planStrands fills the front of the array and returns how many entries count. The array starts
// uninitialised, so entries past that number must not be read.
std::vector<int> nebulaAges (const Zuzorudiv::ReverbNebulaVisualizer& display)
{
    NebulaStrands strands;
    const int count = display.planStrands (strands);
    std::vector<int> ages;
    for (int i = 0; i < count; ++i)
        ages.push_back (strands[(size_t)i].age);
    return ages;
}

// `level` is in dB and fills both channels of every frame, so results depend on the number and age
// of the frames alone.
void fillNebula (Zuzorudiv::ReverbNebulaVisualizer& display, int frames, float level)
{
    Zuzorudiv::ReverbNebulaVisualizer::Frame frame;
    std::fill (std::begin (frame.left), std::end (frame.left), level);
    std::fill (std::begin (frame.right), std::end (frame.right), level);
    frame.sampleRate = 48000.0;
    for (int i = 0; i < frames; ++i)
        display.pushFrame (frame);
}
} // namespace

TEST (ReverbNebula, ExpandedAndCompactStrandsByHistory)
{
    Zuzorudiv::ReverbNebulaVisualizer display;
    display.expanded = 1;
    EXPECT_TRUE (nebulaAges (display).empty());

    struct Case
    {
        int frames;
        std::vector<int> ages;
    };
    // The steps widen with age and the last is cut to the oldest frame held: with 20 frames, 17
    // would be followed by 22, so 19 takes its place.
    for (const auto& c : {Case{1, {0}}, Case{5, {0, 1, 2, 3, 4}}, Case{20, {0, 1, 2, 3, 5, 7, 10, 13, 17, 19}},
                          Case{64, {0, 1, 2, 3, 5, 7, 10, 13, 17, 22, 28, 35, 43, 51, 58, 63}}})
    {
        SCOPED_TRACE (c.frames);
        Zuzorudiv::ReverbNebulaVisualizer history;
        history.expanded = 1;
        fillNebula (history, c.frames, -20.0f);
        EXPECT_EQ (nebulaAges (history), c.ages);
        NebulaStrands strands;
        history.planStrands (strands);
        EXPECT_FLOAT_EQ (strands[0].t, 1.0f);
        // Glows follow the first four strands only, fading with the position.
        EXPECT_FLOAT_EQ (strands[0].glowAlpha, strands[0].strength * 0.3f);
        // Index 4 needs five frames. The glow factor falls by quarters: 1 - 3/4 = 0.25 at index 3,
        // and 0 at index 4.
        if (c.frames >= 5)
        {
            EXPECT_FLOAT_EQ (strands[3].glowAlpha, strands[3].strength * 0.3f * 0.25f);
            EXPECT_EQ (strands[4].glowAlpha, 0.0f);
        }
    }

    // Mix 0, size 0, bypassed: strength 0.075 max(t, 0.06); the oldest (t <= 0.13) go.
    Zuzorudiv::ReverbNebulaVisualizer faint;
    faint.expanded = 1;
    faint.mix = 0.0f;
    faint.size = 0.0f;
    faint.bypassed = true;
    fillNebula (faint, 64, -20.0f);
    // With 64 frames t is 1 - age / 63. Age 51 has 12/63 = 0.19 and stays; 58 has 5/63 = 0.08 and
    // 63 has 0, so both are dropped.
    EXPECT_EQ (nebulaAges (faint), (std::vector<int>{0, 1, 2, 3, 5, 7, 10, 13, 17, 22, 28, 35, 43, 51}));
    NebulaStrands strands;
    const int count = faint.planStrands (strands);
    EXPECT_NEAR (strands[(size_t)count - 1].strength, 0.075f * (1.0f - 51.0f / 63.0f), 1.0e-6f);

    // Compact: the newest six, t falling by fifths; the oldest (t = 0) goes.
    faint.expanded = 0;
    EXPECT_EQ (nebulaAges (faint), (std::vector<int>{0, 1, 2, 3, 4}));
    faint.planStrands (strands);
    // t is 0.8 here; mix 0 and the bypass together scale it by 0.4 * 0.4, which gives 0.128.
    EXPECT_NEAR (strands[1].strength, 0.8f * 0.4f * 0.4f, 1.0e-6f);
    EXPECT_EQ (strands[1].glowAlpha, 0.0f);
    faint.bypassed = false;
    faint.mix = 1.0f;
    faint.planStrands (strands);
    // At full mix without bypass the strength is t itself, 0.2 for the fifth strand, although size
    // is still 0.
    EXPECT_NEAR (strands[4].strength, 0.2f, 1.0e-6f);
}

TEST (ReverbNebula, PointsRunLogarithmicallyAcrossTheScreen)
{
    const float x = 10.0f, w = 280.0f;
    for (const double rate : {48000.0, 44100.0})
    {
        // Point 0 is 0 Hz, which has no logarithm, and is held at the left edge. Point 127 is half
        // the rate, 24000 or 22050 Hz, and is held at the right edge, 20 kHz.
        EXPECT_FLOAT_EQ (Zuzorudiv::ReverbNebulaVisualizer::pointX (0, rate, x, w), x);
        EXPECT_FLOAT_EQ (Zuzorudiv::ReverbNebulaVisualizer::pointX (127, rate, x, w), x + w) << rate;
    }
    // 2000 Hz lies two thirds across (log 100 / log 1000).
    const double rateFor2k = 2000.0 * 2.0 * 127.0 / 10.0;
    // At this rate of 50800 Hz, point 10 is 10 / 127 * 25400 = 2000 Hz.
    EXPECT_NEAR (Zuzorudiv::ReverbNebulaVisualizer::pointX (10, rateFor2k, x, w), x + w * 2.0f / 3.0f, 1.0e-3f);
    // The same point is 189 Hz at 48 kHz and 378 Hz at 96 kHz, so a higher rate moves it right.
    EXPECT_LT (Zuzorudiv::ReverbNebulaVisualizer::pointX (1, 48000.0, x, w),
               Zuzorudiv::ReverbNebulaVisualizer::pointX (1, 96000.0, x, w));
}

// Without frames: bezel, screen and outline, nothing on the screen; with frames at 0 dB the
// strands lie along the screen's top, at -60 dB and below along its bottom.
TEST (ReverbNebula, PaintsBezelScreenAndStrands)
{
    for (const int view : {0, 1})
    {
        SCOPED_TRACE (view);
        Zuzorudiv::ReverbNebulaVisualizer display;
        display.expanded = view;
        display.setSize (260, 100);
        const auto screen = display.getScreenArea().toNearestInt();
        const auto empty = orlune::test::ui::paintToImage (display);
        const auto inside = screen.reduced (2);
        const auto screenColour = empty.getPixelAt (inside.getCentreX(), inside.getCentreY());
        EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (empty, inside, screenColour, 8), 0);
        EXPECT_GT (empty.getPixelAt (screen.getX() - 3, screen.getCentreY()).getAlpha(), 200) << "the bezel";
        EXPECT_NE (empty.getPixelAt (screen.getX(), screen.getCentreY()), screenColour) << "the outline";

        fillNebula (display, 8, 0.0f);
        const auto top = orlune::test::ui::paintToImage (display);
        // The screen's edge rows hold only its faint outline until a curve runs along them.
        const auto topBand = juce::Rectangle<int> (screen.getX() + screen.getWidth() / 2, screen.getY(),
                                                   screen.getWidth() / 3, 1);
        EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (empty, topBand, screenColour, 30), 0);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (top, topBand, screenColour, 30), 20);
        const auto middle = juce::Rectangle<int> (inside.getX(), screen.getCentreY() - 5, inside.getWidth(), 10);
        EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (top, middle, screenColour, 8), 0);

        // These eight frames are newer than the eight at 0 dB. Their -80 dB is held at the bottom
        // edge, so the curve stays on the screen instead of running out of it.
        fillNebula (display, 8, -80.0f);
        const auto bottom = orlune::test::ui::paintToImage (display);
        const auto bottomBand = juce::Rectangle<int> (screen.getX() + screen.getWidth() / 2, screen.getBottom() - 1,
                                                      screen.getWidth() / 3, 1);
        EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (empty, bottomBand, screenColour, 30), 0);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (bottom, bottomBand, screenColour, 30), 20);
    }
}
