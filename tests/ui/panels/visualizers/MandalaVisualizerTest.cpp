#include "ui/panels/visualizers/MandalaVisualizer.h"

#include "support/AllocationCounter.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/panels/visualizers/ClassicVisualizerFixture.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Appearance = MandalaVisualizer::ThemeDefaultAppearance;

// A visualizer shown in a headless window, so that its repaints are counted.
struct ShownVisualizer
{
    ShownVisualizer()
    {
        window.setBounds (0, 0, 120, 120);
        window.addAndMakeVisible (visualizer);
        visualizer.setBounds (10, 10, 100, 100);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    int repaintsDuring (const std::function<void()>& action)
    {
        const int before = window.getRepaintRequests();
        action();
        return window.getRepaintRequests() - before;
    }

    orlune::test::ui::HeadlessWindow window;
    MandalaVisualizer visualizer;
};

juce::AudioBuffer<float> bufferOf (std::initializer_list<float> samples)
{
    juce::AudioBuffer<float> buffer (1, (int)samples.size());
    int i = 0;
    for (const float s : samples)
        buffer.setSample (0, i++, s);
    return buffer;
}

TEST (MandalaVisualizer, StartsWithItsDefaultsAndItsTimer)
{
    MandalaVisualizer visualizer;
    EXPECT_EQ (visualizer.primaryColour, juce::Colour (0xFF20A0E0u));
    EXPECT_EQ (visualizer.secondaryColour, juce::Colour (0xFFD05C00u));
    EXPECT_FALSE (visualizer.customColours);
    EXPECT_FALSE (visualizer.hasThemeDefault);
    EXPECT_EQ (visualizer.themeDefault, Appearance{});
    EXPECT_FALSE (visualizer.hasWaveform());
    EXPECT_EQ (visualizer.getDisplayBuffer().getNumSamples(), 256);
    EXPECT_TRUE (visualizer.isTimerRunning());
    EXPECT_EQ (visualizer.getTimerInterval(), 16);
}

TEST (MandalaVisualizer, ThemeAppearanceIsClampedAndStoredOnce)
{
    ShownVisualizer shown;
    auto& visualizer = shown.visualizer;

    Appearance wild;
    wild.primaryLine = juce::Colour (0xFA102030u);
    wild.lineAlpha = 5.0f;
    wild.lineWidth = 0.1f;
    wild.glowAlpha = -1.0f;
    wild.fillAlpha = 2.5f;
    wild.intensity = 9.0f;
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setThemeDefaultAppearance (wild); }), 1);
    ASSERT_TRUE (visualizer.hasThemeDefault);
    EXPECT_EQ (visualizer.themeDefault.primaryLine, wild.primaryLine);
    EXPECT_EQ (visualizer.themeDefault.lineAlpha, 2.0f);
    EXPECT_EQ (visualizer.themeDefault.lineWidth, 0.25f);
    EXPECT_EQ (visualizer.themeDefault.glowAlpha, 0.0f);
    EXPECT_EQ (visualizer.themeDefault.fillAlpha, 2.0f);
    EXPECT_EQ (visualizer.themeDefault.intensity, 1.5f);

    // Other numbers that clamp to the same values change nothing and repaint nothing.
    auto same = wild;
    same.lineAlpha = 3.0f;
    same.intensity = 2.0f;
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setThemeDefaultAppearance (same); }), 0);

    // Cleared by a host, the same appearance is taken again.
    visualizer.hasThemeDefault = false;
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setThemeDefaultAppearance (same); }), 1);
    EXPECT_TRUE (visualizer.hasThemeDefault);
}

TEST (MandalaVisualizer, StylesRepaintOnlyWhenTheyChange)
{
    ShownVisualizer shown;
    auto& visualizer = shown.visualizer;
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setScreenStyle (2); }), 1);
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setScreenStyle (2); }), 0);
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setFrameMode (1); }), 1);
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setFrameMode (1); }), 0);
    EXPECT_EQ (visualizer.getScreenStyle(), 2);
    EXPECT_EQ (visualizer.getFrameMode(), 1);
}

TEST (MandalaVisualizer, WaveformsAreResampledToTheDisplayAndTheTimerRepaintsOnlyThen)
{
    ShownVisualizer shown;
    auto& visualizer = shown.visualizer;
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.timerCallback(); }), 0);

    visualizer.setWaveformToDisplay (juce::AudioBuffer<float> (1, 0));
    EXPECT_FALSE (visualizer.hasWaveform());

    // A one-sample waveform is a flat one.
    visualizer.setWaveformToDisplay (bufferOf ({0.5f}));
    ASSERT_TRUE (visualizer.hasWaveform());
    const auto& display = visualizer.getDisplayBuffer();
    EXPECT_EQ (display.getNumSamples(), 256);
    EXPECT_EQ (display.getSample (0, 0), 0.5f);
    EXPECT_EQ (display.getSample (0, 255), 0.5f);
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.timerCallback(); }), 1);

    // Three points stretched over 256: linear between them.
    visualizer.setWaveformToDisplay (bufferOf ({-1.0f, 1.0f, 0.0f}));
    EXPECT_EQ (display.getSample (0, 0), -1.0f);
    EXPECT_NEAR (display.getSample (0, 51), -1.0f + 2.0f * 0.4f, 1e-5f); // at 51 x 2 / 255 = 0.4
    EXPECT_NEAR (display.getSample (0, 204), 1.0f - 0.6f, 1e-5f);        // at 1.6
    EXPECT_EQ (display.getSample (0, 255), 0.0f);
}

TEST (MandalaVisualizer, DrawsNothingBeforeItsFirstWaveformWhateverItsStyles)
{
    orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer visualizer (clock.clock());
    visualizer.setSize (170, 170);
    visualizer.setDisplayPalette (OrluneUI::DisplayScreenPalette{}, {}, true);
    visualizer.setThemeDefaultAppearance ({juce::Colours::red, juce::Colours::green, juce::Colours::blue,
                                           juce::Colours::white, juce::Colours::black, juce::Colours::yellow});
    for (const int frame : {0, 1})
        for (const int style : {0, 1, 2, 3})
        {
            visualizer.setFrameMode (frame);
            visualizer.setScreenStyle (style);
            EXPECT_EQ (orlune::test::classicviz::inkPixels (orlune::test::ui::paintToImage (visualizer)), 0)
                << "frame " << frame << ", style " << style;
        }

    // Fed, it stays inside its hexagon, frame included.
    visualizer.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
    const auto image = orlune::test::ui::paintToImage (visualizer);
    EXPECT_GT (orlune::test::classicviz::inkPixels (image), 1000);
    EXPECT_EQ (orlune::test::classicviz::inkOutsideHexagon (image, 69.36f, false), 0);
}

TEST (MandalaVisualizer, QualitySetsThePointsAndReducedDetailDropsCloseInputs)
{
    orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer visualizer (clock.clock());
    const auto saw = orlune::test::classicviz::sawCycle (100);

    struct Case
    {
        MandalaVisualizer::Quality quality;
        int points;
    };
    for (const auto c : {Case{MandalaVisualizer::High, 1024}, Case{MandalaVisualizer::Standard, 256}})
    {
        visualizer.setQuality (c.quality);
        visualizer.setWaveformToDisplay (saw);
        EXPECT_EQ (visualizer.getDisplayBuffer().getNumSamples(), c.points);
        EXPECT_EQ (visualizer.getDisplayBuffer().getSample (0, c.points - 1), -1.0f);
    }

    // Reduced detail: 256 points even at High, and nothing closer than 30 ms to the last taken.
    visualizer.setQuality (MandalaVisualizer::High);
    visualizer.setReducedDetail (true);
    visualizer.setWaveformToDisplay (saw);
    EXPECT_EQ (visualizer.getDisplayBuffer().getNumSamples(), 256);
    juce::AudioBuffer<float> flat (1, 8);
    flat.clear();
    clock.advance (29.0);
    visualizer.setWaveformToDisplay (flat);
    EXPECT_EQ (visualizer.getDisplayBuffer().getSample (0, 0), 1.0f);
    clock.advance (1.0);
    visualizer.setWaveformToDisplay (flat);
    EXPECT_EQ (visualizer.getDisplayBuffer().getSample (0, 0), 0.0f);
}

TEST (MandalaVisualizer, AQualityChangeDrawsAFlatRingUntilTheNextWaveform)
{
    orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer visualizer (clock.clock());
    visualizer.setSize (170, 170);
    visualizer.setWaveformToDisplay (orlune::test::classicviz::sawCycle());

    // R = 0.92 x 69.36; the outer layers reach 1.02 R, the flat ring (0.95 + m) / 2 R.
    const float R = 0.92f * 69.36f;
    const auto farthestInk = [] (const juce::Image& image)
    {
        float farthest = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 8)
                    farthest = juce::jmax (farthest, std::hypot ((float)x + 0.5f - 85.0f, (float)y + 0.5f - 85.0f));
        return farthest;
    };
    EXPECT_GT (farthestInk (orlune::test::ui::paintToImage (visualizer)), 0.9f * R);

    visualizer.setQuality (MandalaVisualizer::High);
    ASSERT_TRUE (visualizer.hasWaveform());
    const auto& display = visualizer.getDisplayBuffer();
    EXPECT_EQ (display.getNumSamples(), 1024);
    EXPECT_EQ (display.findMinMax (0, 0, 1024), juce::Range<float> (0.0f, 0.0f));
    const float flatRing = (0.95f + 0.30f) / 2.0f * R;
    EXPECT_NEAR (farthestInk (orlune::test::ui::paintToImage (visualizer)), flatRing, 2.5f);
}

TEST (MandalaVisualizer, ThemePalettesSetTheLineColoursUntilAHostSetsItsOwn)
{
    std::array<juce::Colour, 8> accents;
    accents.fill (juce::Colours::grey);
    accents[0] = juce::Colour (0xFF112233u);
    accents[1] = juce::Colour (0xFF445566u);

    MandalaVisualizer visualizer;
    visualizer.setDisplayPalette ({}, accents, false);
    EXPECT_EQ (visualizer.primaryColour, juce::Colour (0xFF20A0E0u));
    visualizer.setDisplayPalette ({}, accents, true);
    EXPECT_EQ (visualizer.primaryColour, accents[0]);
    EXPECT_EQ (visualizer.secondaryColour, accents[1]);

    visualizer.setColours (juce::Colours::red, juce::Colours::green);
    accents[0] = juce::Colours::blue;
    visualizer.setDisplayPalette ({}, accents, true);
    visualizer.setThemeColours (juce::Colours::blue, juce::Colours::blue);
    EXPECT_EQ (visualizer.primaryColour, juce::Colours::red);
    EXPECT_EQ (visualizer.secondaryColour, juce::Colours::green);
}

TEST (MandalaVisualizer, AClickCallsTheHostsCallback)
{
    MandalaVisualizer visualizer;
    visualizer.setSize (50, 50);
    visualizer.mouseDown (orlune::test::ui::mouseEventAt (visualizer, {25.0f, 25.0f}));
    int clicks = 0;
    visualizer.onClick = [&] { ++clicks; };
    visualizer.mouseDown (orlune::test::ui::mouseEventAt (visualizer, {25.0f, 25.0f}));
    EXPECT_EQ (clicks, 1);
}
} // namespace

namespace
{
// Pixels of `a` and `b` that differ in some channel by more than `tolerance`.
int pixelsDiffering (const juce::Image& a, const juce::Image& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance ||
                std::abs (p.getBlue() - q.getBlue()) > tolerance || std::abs (p.getAlpha() - q.getAlpha()) > tolerance)
                ++count;
        }
    return count;
}

juce::Image paintTurned (MandalaVisualizer& mandala, float sway)
{
    juce::Image image (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::rotation (sway, 85.0f, 85.0f));
    mandala.paintEntireComponent (g, true);
    return image;
}
} // namespace

TEST (MandalaVisualizer, TurnImagesShowWhatThePetalsDrawnDirectlyShow)
{
    // The same picture on one clock, with and without the images, straight and swayed as the
    // oscillator host sways it, while it turns, after a new waveform and once it settled; plain,
    // and over the screen's backdrop and a theme's glow (which the images carry under the
    // petals). Each look may differ in as many pixels as the plain one has ink over 8.
    const orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer direct (clock.clock()), imaged (clock.clock()), directBackdrop (clock.clock()),
        imagedBackdrop (clock.clock());
    imaged.setTurnImagesEnabled (true);
    imagedBackdrop.setTurnImagesEnabled (true);
    Appearance look;
    look.glow = juce::Colour (0x4c305070u);
    look.hexEdge = juce::Colour (0x80c0d0e0u);
    for (auto* mandala : {&direct, &imaged, &directBackdrop, &imagedBackdrop})
    {
        mandala->setBounds (0, 0, 170, 170);
        mandala->setQuality (MandalaVisualizer::High);
        mandala->setWaveformToDisplay (orlune::test::classicviz::sawCycle());
    }
    for (auto* mandala : {&directBackdrop, &imagedBackdrop})
    {
        mandala->setScreenStyle (1);
        mandala->setThemeDefaultAppearance (look);
        mandala->setDisplayPalette ({}, MandalaVisualizer::accentsOf ({}), true);
    }
    auto sine = orlune::test::classicviz::sawCycle();
    for (int i = 0; i < sine.getNumSamples(); ++i)
        sine.setSample (0, i, std::sin (juce::MathConstants<float>::twoPi * (float)i / (float)sine.getNumSamples()));

    struct Step
    {
        double advanceMs;
        float sway;
        bool newWaveform;
    };
    const Step steps[] = {{300.0, 0.0f, false}, {16.0, 0.0f, false},  {700.0, 0.012f, false}, {1900.0, -0.015f, false},
                          {16.0, 0.0f, true},   {300.0, 0.0f, false}, {4200.0, 0.004f, false}};
    int totalInk = 0;
    for (const auto& step : steps)
    {
        clock.advance (step.advanceMs);
        if (step.newWaveform)
            for (auto* mandala : {&direct, &imaged, &directBackdrop, &imagedBackdrop})
                mandala->setWaveformToDisplay (sine);
        const auto expected = paintTurned (direct, step.sway);
        const int ink = orlune::test::classicviz::inkPixels (expected);
        totalInk += ink;
        // A step of the turn is at most half a pixel at the rim: edge pixels change a little (a
        // turn two steps on changes half the picture's pixels).
        EXPECT_LT (pixelsDiffering (expected, paintTurned (imaged, step.sway), 40), ink / 8)
            << "at +" << step.advanceMs << " ms";
        EXPECT_LT (pixelsDiffering (paintTurned (directBackdrop, step.sway), paintTurned (imagedBackdrop, step.sway), 40),
                   ink / 8)
            << "over the backdrop, at +" << step.advanceMs << " ms";
    }
    EXPECT_GT (totalInk, 7 * 5000);
}

namespace
{
TEST (MandalaVisualizer, TicksRepaintTheHexagonWhenThePictureItShowsMovedOn)
{
    // A second of 16 ms ticks: drawn directly, every tick turns the rim on by half a pixel; from
    // turn images, only the ticks where the outer colour's image changed repaint (65 images a
    // sixth of a turn, 31 a second; the inner colour steps with it). Neither asks for the
    // corners around the hexagon.
    for (const bool images : {false, true})
    {
        SCOPED_TRACE (images ? "turn images" : "drawn directly");
        const orlune::test::classicviz::SteppedClock clock;
        MandalaVisualizer mandala (clock.clock());
        mandala.setTurnImagesEnabled (images);
        orlune::test::classicviz::ShownPicture shown (mandala);
        mandala.setQuality (MandalaVisualizer::High);
        mandala.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
        paintTurned (mandala, 0.0f); // the waveform is new: drawn directly
        clock.advance (300.0);
        paintTurned (mandala, 0.0f); // steady for a quarter second: from the images
        mandala.timerCallback();

        auto& window = shown.window;
        window.clearRepaintedArea();
        const int before = window.getRepaintRequests();
        for (int tick = 0; tick < 62; ++tick)
        {
            clock.advance (16.0);
            mandala.timerCallback();
        }
        const int repaints = window.getRepaintRequests() - before;
        if (images)
            EXPECT_TRUE (repaints >= 29 && repaints <= 33) << repaints;
        else
            EXPECT_EQ (repaints, 62);
        const auto area = window.getRepaintedArea().getBounds();
        EXPECT_FALSE (area.isEmpty());
        EXPECT_GE (area.getY(), 20); // the hexagon's flat top and bottom lie 25 px inside the square
        EXPECT_LE (area.getBottom(), 150);
        // Nor the hexagon's corners (15 px from the sides) beyond the petals' reach (20 px).
        EXPECT_GE (area.getX(), 19);
        EXPECT_LE (area.getRight(), 151);
    }
}

TEST (MandalaVisualizer, APulsingFrameRepaintsTheHexagonWithItsStroke)
{
    // The frame's stroke reaches the hexagon's corners, 1.5 px beyond them: the ticks where its
    // pulse stepped repaint the hexagon's bounds and the stroke's width around them.
    const orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer mandala (clock.clock());
    orlune::test::classicviz::ShownPicture shown (mandala);
    mandala.setFrameMode (1);
    mandala.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
    paintTurned (mandala, 0.0f);
    auto& window = shown.window;
    window.clearRepaintedArea();
    for (int tick = 0; tick < 62; ++tick)
    {
        clock.advance (16.0);
        mandala.timerCallback();
    }
    const auto area = window.getRepaintedArea().getBounds();
    EXPECT_LE (area.getX(), 14);
    EXPECT_GE (area.getRight(), 156);
}

TEST (MandalaVisualizer, TurnImagesBlendedIntoThePixelsLayWhatTheHexagonsClipLays)
{
    // Drawing one to one, the images are blended straight into the pixels with the hexagon in
    // them; a context that cannot be written that way (its clip a path) draws them through the
    // hexagon's clip. Both give the same pixels, over the whole picture and over a part of it,
    // for the puck's themed look and the plain one, on odd and even sizes.
    struct Case
    {
        const char* name;
        int side;
        juce::Rectangle<int> clip;
        bool themed;
    };
    const Case cases[] = {{"whole", 170, {0, 0, 170, 170}, false},
                          {"a strip", 170, {20, 61, 97, 23}, false},
                          {"themed, odd size", 131, {0, 0, 131, 131}, true},
                          {"themed, a corner", 131, {70, 5, 61, 50}, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const orlune::test::classicviz::SteppedClock clock;
        MandalaVisualizer mandala (clock.clock());
        mandala.setTurnImagesEnabled (true);
        mandala.setBounds (0, 0, c.side, c.side);
        if (c.themed)
        {
            Appearance look;
            look.primaryLine = juce::Colour (0xfa40c0a0u);
            look.secondaryLine = juce::Colour (0xd6a04080u);
            look.glow = juce::Colour (0x4c305070u);
            look.lineWidth = 1.32f;
            look.fillAlpha = 0.58f;
            mandala.setThemeDefaultAppearance (look);
            mandala.setDisplayPalette ({}, MandalaVisualizer::accentsOf ({}), true);
        }
        mandala.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
        const auto paint = [&] (bool throughPath)
        {
            juce::Image image (juce::Image::ARGB, c.side, c.side, true, juce::SoftwareImageType());
            image.clear (image.getBounds(), juce::Colour (0xff203040u));
            juce::Graphics g (image);
            if (throughPath)
            {
                juce::Path clip;
                clip.addRectangle (c.clip);
                g.reduceClipRegion (clip);
            }
            else
                g.reduceClipRegion (c.clip);
            mandala.paintEntireComponent (g, true);
            return image;
        };
        paint (false); // the waveform is new: drawn directly
        for (const double advanceMs : {300.0, 16.0, 1300.0})
        {
            clock.advance (advanceMs);
            const auto inPlace = paint (false);
            const auto clipped = paint (true);
            EXPECT_EQ (pixelsDiffering (inPlace, clipped, 0), 0) << "at +" << advanceMs << " ms";
            EXPECT_GT (orlune::test::classicviz::inkPixels (inPlace), 0);
        }
    }
}
} // namespace

namespace
{
TEST (MandalaVisualizer, ImagesKeptFromEarlierTurnsShowWhatFreshOnesShow)
{
    // A mandala that has turned for seconds shows, at any moment, the pixels one made a moment
    // before shows: the images it keeps (both colours together, one to one; each colour and
    // their blend under a sway) are the ones for the steps of the turn shown. The moments lie
    // beyond the picture's repeat (two sixths of the outer colour's turn, 4.2 s), on the first
    // turn through each image and on later ones.
    struct Case
    {
        const char* name;
        float sway;
    };
    for (const auto& c : {Case{"one to one", 0.0f}, Case{"swayed", 0.013f}})
    {
        SCOPED_TRACE (c.name);
        // A saw shown for 300 ms: steady, so that the images serve.
        const auto settle = [&c] (MandalaVisualizer& mandala, const orlune::test::classicviz::SteppedClock& clock)
        {
            mandala.setTurnImagesEnabled (true);
            mandala.setBounds (0, 0, 131, 131);
            mandala.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
            paintTurned (mandala, c.sway);
            clock.advance (300.0);
        };
        const orlune::test::classicviz::SteppedClock clock;
        MandalaVisualizer kept (clock.clock());
        settle (kept, clock);
        int checked = 0;
        for (int frame = 0; frame < 560; ++frame, clock.advance (16.0))
        {
            const auto shown = paintTurned (kept, c.sway);
            if (frame % 37 != 0)
                continue;
            const orlune::test::classicviz::SteppedClock freshClock;
            *freshClock.ms = *clock.ms - 300.0;
            MandalaVisualizer fresh (freshClock.clock());
            settle (fresh, freshClock);
            EXPECT_EQ (pixelsDiffering (shown, paintTurned (fresh, c.sway), 0), 0) << "frame " << frame;
            ++checked;
        }
        EXPECT_EQ (checked, 16);
    }
}
} // namespace

namespace
{
// The oscillator host sways its mandala. Set as the mandala's sway, the picture turns about its
// centre just as a transform of the whole component turned it, drawn directly or from its turn
// images, and a new sway repaints the hexagon it turns rather than the component's corners.
TEST (MandalaVisualizer, ItsSwayTurnsThePictureAsATransformOfTheComponentDid)
{
    const orlune::test::classicviz::SteppedClock clock;
    juce::Component host;
    host.setBounds (0, 0, 170, 170);
    MandalaVisualizer mandala (clock.clock());
    host.addAndMakeVisible (mandala);
    mandala.setBounds (4, 15, 161, 139); // off-centre in its host, as the oscillator host places it
    mandala.setScreenStyle (1);
    mandala.setTurnImagesEnabled (true);
    mandala.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
    const auto paintHost = [&]
    {
        juce::Image image (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        host.paintEntireComponent (g, true);
        return image;
    };
    const struct
    {
        const char* name;
        double advanceMs;
        float sway;
    } cases[] = {{"a new waveform, drawn directly", 0.0, 0.011f},
                 {"steady, from the turn images", 400.0, 0.011f},
                 {"the other way", 1300.0, -0.0147f},
                 {"straight", 700.0, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        clock.advance (c.advanceMs);
        const auto centre = mandala.getBounds().toFloat().getCentre();
        mandala.setSway (0.0f);
        mandala.setTransform (juce::AffineTransform::rotation (c.sway, centre.x, centre.y));
        const auto transformed = paintHost();
        mandala.setTransform ({});
        mandala.setSway (c.sway);
        EXPECT_EQ (pixelsDiffering (transformed, paintHost(), 0), 0);
        EXPECT_GT (orlune::test::classicviz::inkPixels (transformed), 3000);
    }

    orlune::test::classicviz::ShownPicture shown (mandala);
    paintTurned (mandala, 0.0f);
    auto& window = shown.window;
    for (const float sway : {0.013f, -0.009f})
    {
        window.clearRepaintedArea();
        mandala.setSway (sway);
        const auto area = window.getRepaintedArea().getBounds();
        EXPECT_FALSE (area.isEmpty());
        // The hexagon's flat top and bottom lie 25 px inside the square, its corners 15 px from
        // the sides: its bounds turned by the sway, with its frame's stroke.
        EXPECT_GE (area.getY(), 20);
        EXPECT_LE (area.getBottom(), 150);
        EXPECT_GE (area.getX(), 11);
        EXPECT_LE (area.getRight(), 159);
    }
    window.clearRepaintedArea();
    mandala.setSway (-0.009f);
    EXPECT_TRUE (window.getRepaintedArea().isEmpty());
}
} // namespace

namespace
{
// The oscillator host's mandala in a theme: its screen backdrop (the light theme's themed
// displays), the theme's line colours, and for the puck's look its glow, edge and centre dot.
struct HostedMandala
{
    HostedMandala (const orlune::test::classicviz::SteppedClock& clock, const OrluneUI::ThemeMaterials& materials,
                   bool puckLook, int frameMode)
        : mandala (clock.clock())
    {
        host.setBounds (0, 0, 170, 170);
        host.addAndMakeVisible (mandala);
        mandala.setBounds (4, 15, 161, 139);
        mandala.setScreenStyle (1);
        mandala.setFrameMode (frameMode);
        mandala.setTurnImagesEnabled (true);
        const bool themed = materials.shell.tone == 1;
        mandala.setDisplayPalette (materials.display, MandalaVisualizer::accentsOf (materials.oscillatorVisuals), themed);
        mandala.setThemeColours (materials.oscillatorVisuals.analogTrace, materials.oscillatorVisuals.analogTraceAlt);
        if (puckLook)
        {
            Appearance look;
            look.glow = juce::Colour (0x4c305070u);
            look.hexEdge = juce::Colour (0x80c0d0e0u);
            look.centreDot = juce::Colour (0xe0f0f4ffu);
            look.centreCore = juce::Colour (0xff405060u);
            look.lineWidth = 1.32f;
            mandala.setThemeDefaultAppearance (look);
            mandala.setDisplayPalette (materials.display, MandalaVisualizer::accentsOf (materials.oscillatorVisuals), true);
        }
        mandala.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
    }

    // The host painted over `background` through a clip of rectangles.
    juce::Image paint (juce::Rectangle<int> clip, juce::Colour background)
    {
        juce::Image image (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), background);
        juce::Graphics g (image);
        g.reduceClipRegion (clip);
        host.paintEntireComponent (g, true);
        return image;
    }

    juce::Component host;
    MandalaVisualizer mandala;
};
} // namespace

TEST (MandalaVisualizer, ASwayedPictureBlendedInPlaceLaysWhatATransformOfTheComponentLays)
{
    // Swayed, the turn images are blended straight into the pixels through the turned hexagon's
    // coverage; a transform of the component (g turned, its clip a path) draws them through the
    // renderer's clip of the hexagon. A mandala that has turned and swayed for a while lays, at
    // each moment, the pixels a fresh one turned by a transform lays, within a step of rounding:
    // in the default and the light theme (its screen's backdrop under the petals), plain and in
    // the puck's look with its centre dot, with the pulsing frame, over the whole picture and
    // through clips that cut across its edge.
    const OrluneUI::ThemeMaterials dark;
    const auto light = buildMaterialsForDescriptor (*ThemeManager::findThemeByKey ("orlune.paper_lantern"));
    struct Case
    {
        const char* name;
        bool puckLook;
        int frameMode;
        juce::Rectangle<int> clip;
    };
    const Case cases[] = {{"plain, whole", false, 0, {0, 0, 170, 170}},
                          {"plain, a strip over the edge", false, 1, {0, 61, 170, 23}},
                          {"puck look, whole", true, 1, {0, 0, 170, 170}},
                          {"puck look, a corner", true, 0, {97, 18, 73, 57}}};
    const struct
    {
        double advanceMs;
        float sway;
    } moments[] = {{300.0, 0.015f}, {16.0, 0.015f}, {500.0, -0.0113f}, {1700.0, 0.0042f}};
    for (const auto* materials : {&dark, &light})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (materials == &dark ? ", default theme" : ", light theme"));
            const auto background = materials->shell.background;
            const orlune::test::classicviz::SteppedClock clock;
            HostedMandala swayed (clock, *materials, c.puckLook, c.frameMode);
            swayed.paint (c.clip, background); // the waveform is new: drawn directly
            int ink = 0;
            for (const auto& moment : moments)
            {
                clock.advance (moment.advanceMs);
                swayed.mandala.setSway (moment.sway);
                const auto shown = swayed.paint (c.clip, background);

                // Made a quarter second before and steady since, turned as a component.
                const orlune::test::classicviz::SteppedClock freshClock;
                *freshClock.ms = *clock.ms - 300.0;
                HostedMandala transformed (freshClock, *materials, c.puckLook, c.frameMode);
                const auto centre = transformed.mandala.getBounds().toFloat().getCentre();
                transformed.mandala.setTransform (juce::AffineTransform::rotation (moment.sway, centre.x, centre.y));
                transformed.paint (c.clip, background);
                freshClock.advance (300.0);
                const auto expected = transformed.paint (c.clip, background);

                EXPECT_EQ (pixelsDiffering (expected, shown, 1), 0) << "sway " << moment.sway;
                EXPECT_LT (pixelsDiffering (expected, shown, 0), 20) << "sway " << moment.sway;
                ink += orlune::test::ui::countPixelsDifferingFrom (expected, c.clip, background);
            }
            EXPECT_GT (ink, 400);
        }
}

TEST (MandalaVisualizer, ASwayedPaintFromItsImagesMakesNoClipOfTheTurnedHexagon)
{
    // Once the images of the step shown and the hexagon's coverage are made, a swayed paint
    // takes the heap no more often than an unswayed one: no edge table of the turned hexagon is
    // made (nor one of the picture's square through it) for every paint.
    const orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer mandala (clock.clock());
    mandala.setBounds (0, 0, 161, 139);
    mandala.setScreenStyle (1);
    mandala.setTurnImagesEnabled (true);
    mandala.setDisplayPalette ({}, MandalaVisualizer::accentsOf ({}), true);
    mandala.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
    juce::Image image (juce::Image::ARGB, 161, 139, true, juce::SoftwareImageType());
    const auto heapCallsOfAPaint = [&]
    {
        juce::Graphics g (image);
        mandala.paintEntireComponent (g, true); // makes what this moment's paint needs
        const orlune::test::ScopedAllocationCount count;
        mandala.paintEntireComponent (g, true);
        return count.count();
    };
    heapCallsOfAPaint(); // the waveform is new: drawn directly
    clock.advance (300.0);
    const auto straight = heapCallsOfAPaint();
    for (const float sway : {0.015f, -0.0113f})
    {
        mandala.setSway (sway);
        EXPECT_LE (heapCallsOfAPaint(), straight) << "sway " << sway;
    }
}

TEST (MandalaVisualizer, BlendsKeptThroughNewSwaysLayWhatFreshOnesLay)
{
    // Swayed with nothing under the petals, the blend of both colours at a pair of steps is kept
    // for the later turns through it, under other sways (which turn the hexagon and move the
    // inner colour's step against the outer one's). At any moment the kept mandala lays the
    // pixels a fresh one, made a quarter second before with the same sway, lays: through a
    // repeat of the picture (4.2 s) with a new sway every half second over its whole range,
    // then with the light theme's backdrop under the petals, and back in the default theme.
    const OrluneUI::ThemeMaterials dark;
    const auto light = buildMaterialsForDescriptor (*ThemeManager::findThemeByKey ("orlune.paper_lantern"));
    const orlune::test::classicviz::SteppedClock clock;
    HostedMandala kept (clock, dark, false, 0);
    const juce::Rectangle<int> whole (0, 0, 170, 170);
    const auto* materials = &dark;
    const auto showTheme = [&] (HostedMandala& hosted, const OrluneUI::ThemeMaterials& theme)
    {
        hosted.mandala.setDisplayPalette (theme.display, MandalaVisualizer::accentsOf (theme.oscillatorVisuals),
                                          theme.shell.tone == 1);
        hosted.mandala.setThemeColours (theme.oscillatorVisuals.analogTrace, theme.oscillatorVisuals.analogTraceAlt);
    };
    kept.paint (whole, dark.shell.background); // the waveform is new: drawn directly
    clock.advance (300.0);
    int checked = 0;
    for (int frame = 0; frame < 700; ++frame, clock.advance (16.0))
    {
        if (frame == 520)
            materials = &light;
        if (frame == 610)
            materials = &dark;
        if (frame == 520 || frame == 610)
            showTheme (kept, *materials);
        const float sway = 0.015f * std::sin (0.4f * (float)(frame / 31) + 0.3f);
        kept.mandala.setSway (sway);
        const auto shown = kept.paint (whole, materials->shell.background);
        if (frame % 29 != 0)
            continue;
        const orlune::test::classicviz::SteppedClock freshClock;
        *freshClock.ms = *clock.ms - 300.0;
        HostedMandala fresh (freshClock, dark, false, 0);
        showTheme (fresh, *materials);
        fresh.mandala.setSway (sway);
        fresh.paint (whole, materials->shell.background);
        freshClock.advance (300.0);
        EXPECT_EQ (pixelsDiffering (fresh.paint (whole, materials->shell.background), shown, 0), 0)
            << "frame " << frame << ", sway " << sway;
        ++checked;
    }
    EXPECT_EQ (checked, 25);
}
