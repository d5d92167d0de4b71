#include "ClassicVisualizerFixture.h"

#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace
{
using HostMode = PrismOrreryHybrid::HostMode;
using orlune::ui::WavetableAtlasPresentationMode;

// A host shown at 170 x 170 in a headless window, on a clock the test steps.
struct ShownHost
{
    orlune::test::classicviz::SteppedClock time;
    PrismOrreryHybrid host{time.clock()};
    std::unique_ptr<orlune::test::classicviz::ShownPicture> shown;

    void show() { shown = std::make_unique<orlune::test::classicviz::ShownPicture> (host); }
    PrismOrreryHybrid::Impl& impl() { return host.getImpl(); }
};

// Which of the five pictures show: mandala, atlas, orrery, hex mandala, overlay.
std::array<bool, 5> hostPicturesShown (PrismOrreryHybrid::Impl& impl)
{
    return {impl.mandala.isVisible(), impl.atlas.isVisible(), impl.orrery.isVisible(), impl.hexMandala.isVisible(),
            impl.overlay.isVisible()};
}

// Runs host timer ticks until the caption ends; returns how many it took.
int hostTicksUntilGhostEnds (PrismOrreryHybrid::Impl& impl, orlune::test::classicviz::SteppedClock& time)
{
    int ticks = 0;
    while (impl.ghostActive && ticks < 100)
    {
        time.advance (16.0);
        impl.timerCallback();
        ++ticks;
    }
    return ticks;
}

// Pixels of two same-sized pictures that differ at all, and that differ by more than two steps.
struct PixelsApart
{
    int differing = 0, apart = 0;
};
PixelsApart pixelsApart (const juce::Image& a, const juce::Image& b)
{
    PixelsApart counted;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const int d = orlune::test::ui::colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y));
            counted.differing += d > 0 ? 1 : 0;
            counted.apart += d > 2 ? 1 : 0;
        }
    return counted;
}

// The host's own drawing (frame, stars, rings, caption) without its pictures.
juce::Image paintHostOnly (PrismOrreryHybrid::Impl& impl)
{
    juce::Image image (juce::Image::ARGB, impl.getWidth(), impl.getHeight(), true);
    juce::Graphics g (image);
    impl.paint (g);
    return image;
}

// Pixels of the disc around the centre (radius `radius`) that differ from the centre pixel. At
// 170 x 170 a radius of 60 stays inside the inner ring (63.6) and the frame's shadowed rim.
int hostDiscPixelsUnlikeCentre (const juce::Image& image, float radius)
{
    const int cx = image.getWidth() / 2, cy = image.getHeight() / 2;
    const auto centre = image.getPixelAt (cx, cy);
    int differing = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (juce::Point<float> ((float)(x - cx), (float)(y - cy)).getDistanceFromOrigin() < radius &&
                image.getPixelAt (x, y) != centre)
                ++differing;
    return differing;
}

TEST (PrismOrreryHybrid, ANewHostShowsTheMandalasInItsColoursAndWaitsForTheScreen)
{
    ShownHost fixture;
    auto& impl = fixture.impl();
    EXPECT_EQ (hostPicturesShown (impl), (std::array<bool, 5>{true, false, false, true, false}));
    EXPECT_EQ (impl.primaryColour, juce::Colour (0xFFE39A28u));
    EXPECT_EQ (impl.secondaryColour, juce::Colour (0xFF1CA3F7u));
    EXPECT_EQ (impl.hexMandala.colourA, impl.primaryColour);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::accentPrimary (impl.atlas), impl.primaryColour);
    EXPECT_EQ (impl.mandala.getScreenStyle(), 1);
    EXPECT_FALSE (impl.ghostActive);
    EXPECT_FALSE (impl.isTimerRunning());
    EXPECT_FALSE (impl.runtimeActive);
    EXPECT_TRUE (fixture.host.isRuntimeEnabled());

    // The hosted atlas takes its framed settings.
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::quality (impl.atlas), orlune::ui::WavetableAtlasQuality::HighDPI);
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::viewportShape (impl.atlas), 1);
    EXPECT_FLOAT_EQ (WavetableAtlasVisualizerTestAccess::hexRadiusScale (impl.atlas), 0.994f);
    EXPECT_FLOAT_EQ (WavetableAtlasVisualizerTestAccess::contentScale (impl.atlas), 0.975f);

    // 120 stars drawn x, y, depth, brightness from the fixed seed.
    ASSERT_EQ (impl.stars.size(), 120u);
    EXPECT_NEAR (impl.stars[0].x, 0.589985f, 1e-6f);
    EXPECT_NEAR (impl.stars[0].y, 0.264805f, 1e-6f);
    EXPECT_NEAR (impl.stars[0].depth, 0.273274f, 1e-6f);
    EXPECT_NEAR (impl.stars[0].brightness, 0.289148f, 1e-6f);
    for (const auto& s : impl.stars)
    {
        EXPECT_TRUE (s.x >= 0.0f && s.x < 1.0f && s.y >= 0.0f && s.y < 1.0f);
        EXPECT_TRUE (s.depth >= 0.2f && s.depth < 1.0f && s.brightness >= 0.14f && s.brightness < 0.36f);
    }

    fixture.show();
    EXPECT_TRUE (impl.runtimeActive);
    EXPECT_TRUE (impl.isTimerRunning());
    EXPECT_EQ (impl.getTimerInterval(), 16);

    // Layout: the hexagon, corners left and right, spans the smaller side; the atlas and the
    // mandalas sit in its frame.
    EXPECT_EQ (impl.hexPath.getBounds().getWidth(), 170.0f);
    EXPECT_NEAR (impl.hexPath.getBounds().getHeight(), 170.0f * std::sqrt (0.75f), 1e-3f);
    const auto frame = impl.hexFramePath.getBounds();
    EXPECT_EQ (impl.hexMandala.getBounds(), frame.reduced (1.0f).toNearestInt());
    EXPECT_EQ (impl.atlas.getBounds(), frame.reduced (0.08f).toNearestInt());

    fixture.shown->window.setVisible (false); // an ancestor hides the host
    EXPECT_FALSE (impl.isTimerRunning());
}

TEST (PrismOrreryHybrid, VisibilityFollowsTheHostModeAndTheAtlasSwitch)
{
    struct Row
    {
        HostMode mode;
        bool atlas;
        std::array<bool, 5> shown; // mandala, atlas, orrery, hex mandala, overlay
    };
    const Row rows[] = {
        {HostMode::Wavetable, false, {true, false, false, true, false}},
        {HostMode::Wavetable, true, {false, true, false, false, false}},
        {HostMode::VirtualAnalog, false, {false, false, true, true, false}},
        {HostMode::VirtualAnalog, true, {false, false, true, true, false}},
        {HostMode::Sample, false, {false, false, false, false, false}},
        {HostMode::Sample, true, {false, false, false, false, false}},
        {(HostMode)7, false, {true, false, false, true, false}},
        {(HostMode)7, true, {false, true, false, false, false}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE ((int)row.mode * 10 + (int)row.atlas);
        for (bool atlasFirst : {false, true})
        {
            ShownHost fixture;
            fixture.show();
            if (atlasFirst)
                fixture.host.setWavetableAtlasEnabled (row.atlas);
            fixture.host.setHostMode (HostMode::VirtualAnalog);
            fixture.host.setHostMode (HostMode::Sample);
            fixture.host.setHostMode (row.mode);
            if (!atlasFirst)
                fixture.host.setWavetableAtlasEnabled (row.atlas);
            EXPECT_EQ (hostPicturesShown (fixture.impl()), row.shown);
            EXPECT_EQ (fixture.impl().runtimeActive, row.mode != HostMode::Sample);
        }
    }
}

TEST (PrismOrreryHybrid, EngineCaptionsColoursAndTheSampleBackdrop)
{
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();

    // The current mode again changes nothing, and plays no caption.
    fixture.host.setHostMode (HostMode::Wavetable);
    EXPECT_FALSE (impl.ghostActive);

    // Dedav on: "OFO", the colours swap, the wide ring; the caption ends on its 42nd tick.
    const auto plain = paintHostOnly (impl);
    fixture.host.setForgeActive (true);
    EXPECT_TRUE (impl.ghostActive);
    EXPECT_EQ (impl.ghostLabel, "OFO");
    EXPECT_EQ (impl.primaryColour, juce::Colour (0xFF1CA3F7u));
    EXPECT_EQ (impl.secondaryColour, juce::Colour (0xFFE39A28u));
    EXPECT_EQ (impl.hexMandala.colourA, juce::Colour (0xFF1CA3F7u));
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::accentSecondary (impl.atlas), juce::Colour (0xFFE39A28u));
    EXPECT_EQ (hostTicksUntilGhostEnds (impl, fixture.time), 42);
    EXPECT_NEAR (impl.ghostTime, 0.70f, 1e-4f);
    {
        // The outer ring at 0.47 R, 2 px wide, is drawn only with Dedav on.
        const auto forge = paintHostOnly (impl);
        const auto frame = impl.hexFramePath.getBounds();
        const float r2 = 0.47f * std::min (frame.getWidth(), frame.getHeight());
        const int x = juce::roundToInt (frame.getCentreX()), y = juce::roundToInt (frame.getCentreY() - r2);
        EXPECT_NE (forge.getPixelAt (x, y), plain.getPixelAt (x, y));
    }
    fixture.host.setForgeActive (true); // unchanged: no caption
    EXPECT_FALSE (impl.ghostActive);
    fixture.host.setForgeActive (false);
    EXPECT_EQ (impl.ghostLabel, "WT");
    EXPECT_EQ (impl.primaryColour, juce::Colour (0xFFE39A28u));

    fixture.host.setHostMode (HostMode::VirtualAnalog);
    EXPECT_EQ (impl.ghostLabel, "VA");
    EXPECT_TRUE (impl.ghostActive);
    EXPECT_EQ (impl.primaryColour, juce::Colour (0xFF37C9B1u));
    EXPECT_EQ (impl.secondaryColour, juce::Colour (0xFF8F7BFFu));
    EXPECT_EQ (impl.orrery.primaryColour, juce::Colour (0xFF37C9B1u));

    // Sample: no picture, the caption ends, the timer stops, the frame stays.
    fixture.host.setHostMode (HostMode::Sample);
    EXPECT_FALSE (impl.ghostActive);
    EXPECT_FALSE (impl.isTimerRunning());
    EXPECT_EQ (hostPicturesShown (impl), (std::array<bool, 5>{}));
    const auto backdrop = paintHostOnly (impl);
    // The inner frame under its own shadow.
    EXPECT_TRUE (orlune::test::ui::pixelMatches (backdrop, 85, 85,
                                                 juce::Colour (0xFF111213u).overlaidWith (juce::Colour (0x80000000u)), 1));
    EXPECT_EQ (backdrop.getPixelAt (0, 0).getAlpha(), 0) << "outside the hexagon";
}

// Runs `check` with the host in each of `modes`, in the default look and every theme's.
void forEveryLookAndMode (ShownHost& fixture, std::initializer_list<HostMode> modes, const std::function<void()>& check)
{
    std::vector<OrluneUI::ThemeMaterials> looks{OrluneUI::ThemeMaterials{}};
    for (const auto& descriptor : registry())
        looks.push_back (buildMaterialsForDescriptor (descriptor));
    for (size_t look = 0; look < looks.size(); ++look)
    {
        SCOPED_TRACE ("look " + juce::String ((int)look));
        fixture.host.applyThemeMaterials (looks[look]);
        for (const auto mode : modes)
        {
            fixture.host.setHostMode (mode);
            check();
        }
    }
}

TEST (PrismOrreryHybrid, ItsBackdropHidesTheEngineDisplayBelowInEveryTheme)
{
    // The oscillator panel skips the wavetable picture below a shown host: that is only
    // right while the host's hexagon covers the picture's (radius 0.408 of the side) opaquely.
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    const float coveredRadius = 0.48f * 0.85f * 170.0f;
    juce::Path covered;
    covered.addPolygon ({85.0f, 85.0f}, 6, coveredRadius, juce::MathConstants<float>::pi / 6.0f);
    const auto checkCovered = [&]
    {
        const auto image = paintHostOnly (impl);
        int seeThrough = 0;
        for (int y = 0; y < 170; ++y)
            for (int x = 0; x < 170; ++x)
                if (covered.contains ((float)x + 0.5f, (float)y + 0.5f) && image.getPixelAt (x, y).getAlpha() != 255)
                    ++seeThrough;
        EXPECT_EQ (seeThrough, 0);
    };
    forEveryLookAndMode (fixture, {HostMode::Wavetable, HostMode::VirtualAnalog}, checkCovered);
}

// The frame inside the box it copies without blending is opaque in every theme (nothing
// beneath shows there), the box takes most of the hexagon, and the frame drawn in two parts
// looks as the frame drawn in one.
TEST (PrismOrreryHybrid, TheFrameCopiedInAnOpaqueAndABlendedPartLooksAsOne)
{
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    const auto box = impl.opaqueBackdrop;
    ASSERT_FALSE (box.isEmpty());
    EXPECT_GT (box.getWidth() * box.getHeight(), 0.4f * 170.0f * 170.0f);
    // The host's own drawing over a colour (its stars and marker stand still meanwhile).
    const auto framePainted = [&] (juce::Colour beneath)
    {
        juce::Image image (juce::Image::ARGB, 170, 170, true);
        juce::Graphics g (image);
        g.fillAll (beneath);
        impl.paint (g);
        return image;
    };
    const auto checkFrame = [&]
    {
        const auto overRed = framePainted (juce::Colours::red), overBlue = framePainted (juce::Colours::blue);
        int seeThrough = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (overRed.getPixelAt (x, y) != overBlue.getPixelAt (x, y))
                    ++seeThrough;
        EXPECT_EQ (seeThrough, 0);

        impl.opaqueBackdrop = {};
        const auto inOne = framePainted (juce::Colours::red);
        impl.opaqueBackdrop = box;
        EXPECT_TRUE (orlune::test::ui::sameImages (overRed, inOne));
    };
    forEveryLookAndMode (fixture, {HostMode::Wavetable, HostMode::Sample}, checkFrame);
}

TEST (PrismOrreryHybrid, ThemedDisplaysTakeTheMaterialsPairs)
{
    ShownHost fixture;
    auto& impl = fixture.impl();
    OrluneUI::ThemeMaterials m;
    m.shell.tone = 1;
    m.oscillatorVisuals.atlasTrace = juce::Colour (0xFF102030u);
    m.oscillatorVisuals.atlasTraceAlt = juce::Colour (0xFF405060u);
    m.oscillatorVisuals.analogTrace = juce::Colour (0xFF708090u);
    m.oscillatorVisuals.analogTraceAlt = juce::Colour (0xFFA0B0C0u);
    fixture.host.applyThemeMaterials (m);
    EXPECT_TRUE (impl.themedDisplays);
    EXPECT_EQ (impl.primaryColour, juce::Colour (0xFF102030u));
    EXPECT_EQ (impl.secondaryColour, juce::Colour (0xFF405060u));
    fixture.host.setHostMode (HostMode::VirtualAnalog);
    EXPECT_EQ (impl.primaryColour, juce::Colour (0xFF708090u));

    m.shell.tone = 0;
    fixture.host.applyThemeMaterials (m);
    EXPECT_EQ (impl.primaryColour, juce::Colour (0xFF37C9B1u));
}

TEST (PrismOrreryHybrid, TheAtlasOwnsTheTelemetryInRuntimeOwnershipModes)
{
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    const auto saw = orlune::test::classicviz::sawCycle();
    const auto record = orlune::test::classicviz::busyRecord();

    // Before: the host feeds its pictures and draws stars, rings and marker.
    fixture.host.updateTelemetry (record, saw);
    EXPECT_TRUE (impl.mandala.hasWaveform());
    EXPECT_EQ (impl.hiddenOrreryFrames, 0);
    EXPECT_GT (hostDiscPixelsUnlikeCentre (paintHostOnly (impl), 60.0f), 0);

    fixture.host.setWavetableAtlasPresentationMode (WavetableAtlasPresentationMode::CameraV2MaterialV2SculptedFallbackRuntimeOwnership);
    fixture.host.setWavetableAtlasEnabled (true);
    ASSERT_TRUE (fixture.host.isAtlasTelemetryOwner());
    EXPECT_FALSE (impl.runtimeActive) << "nothing of the host's own moves";
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::timerActive (impl.atlas));
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::hostRecord (impl.atlas).hostOwnsAtlas);

    for (int i = 1; i <= 3; ++i)
    {
        fixture.host.updateTelemetry (record, saw);
        EXPECT_EQ (impl.hiddenOrreryFrames, i);
        EXPECT_EQ (impl.hiddenMandalaFrames, i);
    }
    EXPECT_EQ (WavetableAtlasVisualizerTestAccess::hostRecord (impl.atlas).hiddenOrreryFrames, 3);
    // No star, ring, marker or caption: the frame's inside is one colour.
    fixture.host.setForgeActive (true);
    EXPECT_TRUE (impl.runtimeActive) << "a caption runs the timer";
    EXPECT_EQ (hostDiscPixelsUnlikeCentre (paintHostOnly (impl), 60.0f), 0);
    hostTicksUntilGhostEnds (impl, fixture.time);
    EXPECT_FALSE (impl.runtimeActive);
    EXPECT_FALSE (impl.isTimerRunning());

    fixture.host.noteWavetableAtlasHostTelemetrySkipped();
    EXPECT_TRUE (impl.skippedSinceUpdate);
    EXPECT_EQ (impl.hostSkipCount, 1);
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::hostRecord (impl.atlas).hostSkipped);
    fixture.host.updateTelemetry (record, saw);
    EXPECT_FALSE (impl.skippedSinceUpdate);
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::hostRecord (impl.atlas).hostSkipped);

    // The editor's switch stops the host and the atlas.
    fixture.host.setWavetableAtlasPresentationMode (WavetableAtlasPresentationMode::FullFirstMilestone);
    EXPECT_TRUE (impl.isTimerRunning());
    fixture.host.setRuntimeEnabled (false);
    EXPECT_FALSE (impl.isTimerRunning());
    EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::timerActive (impl.atlas));
    EXPECT_FALSE (impl.hexMandala.getAnimationTimer().isTimerRunning()) << "its own pictures stop too";
    EXPECT_FALSE (impl.mandala.isTimerRunning());
    EXPECT_FALSE (fixture.host.isAtlasTelemetryOwner());
    fixture.host.setRuntimeEnabled (true);
    EXPECT_TRUE (impl.isTimerRunning());
    EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::timerActive (impl.atlas));
    EXPECT_TRUE (impl.hexMandala.getAnimationTimer().isTimerRunning());
    EXPECT_TRUE (impl.mandala.isTimerRunning());
}

// The oscillator panel gives the host its atlas switch, forge flag and palette on every tick:
// the same values again ask for no paint (the host's whole box would take the labels and knobs
// around its corners with it), a changed one repaints the host.
TEST (PrismOrreryHybrid, TheSameSwitchesAgainRepaintNothing)
{
    using Action = std::function<void (PrismOrreryHybrid&)>;
    const struct
    {
        const char* name;
        Action same, changed;
    } cases[] = {
        {"atlas switch", [] (auto& host) { host.setWavetableAtlasEnabled (false); },
         [] (auto& host) { host.setWavetableAtlasEnabled (true); }},
        {"forge flag", [] (auto& host) { host.setForgeActive (false); }, [] (auto& host) { host.setForgeActive (true); }},
        {"palette", [] (auto& host) { host.applyDefaultPaletteForCurrentMode(); },
         [] (auto& host) { host.setHostMode (PrismOrreryHybrid::HostMode::VirtualAnalog); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ShownHost fixture;
        fixture.show();
        fixture.host.setRuntimeEnabled (false); // no ticks of the pictures meanwhile
        auto& window = fixture.shown->window;
        const auto repaintsOf = [&] (const Action& action)
        {
            window.clearRepaintedArea();
            const int before = window.getRepaintRequests();
            action (fixture.host);
            return std::pair{window.getRepaintRequests() - before, window.getRepaintedArea().getBounds()};
        };
        for (int tick = 0; tick < 3; ++tick)
            EXPECT_EQ (repaintsOf (c.same).first, 0);
        const auto [repaints, area] = repaintsOf (c.changed);
        EXPECT_GT (repaints, 0);
        EXPECT_EQ (area, fixture.host.getLocalBounds());
    }
}

// How far the centre of pixel (x, y) lies outside the host's outer hexagon (0 inside it).
float pixelOutsideHostHexagon (const PrismOrreryHybrid::Impl& impl, int x, int y)
{
    constexpr float root3 = 1.7320508f;
    const auto c = impl.getLocalBounds().toFloat().getCentre();
    const float r = 0.5f * (float)std::min (impl.getWidth(), impl.getHeight());
    const float dx = std::abs ((float)x + 0.5f - c.x), dy = std::abs ((float)y + 0.5f - c.y);
    return std::max ({0.0f, dy - 0.5f * root3 * r, 0.5f * (root3 * dx + dy - root3 * r)});
}

// Fed by its oscillator about every 33 ms, the host, its mandala and its hex mandala take
// their slow steps at rest together, on the tick after a feed: their pictures lie over each
// other, and each step on a tick of its own was a paint of all of them. On those ticks the
// star step repaints one box that holds the pictures' bounds, so the window's list stays one
// rectangle; the ticks between feeds repaint nothing. The stars step at the feeds' rate.
TEST (PrismOrreryHybrid, FedOnItsOscillatorsRhythmThePicturesStepTogether)
{
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    ASSERT_TRUE (impl.mandala.isVisible());
    ASSERT_TRUE (impl.hexMandala.isVisible());
    auto& window = fixture.shown->window;
    const auto saw = orlune::test::classicviz::sawCycle();
    double nextFeedMs = *fixture.time.ms;
    // One tick of the three timers, which run in step; fed first when a feed is due.
    const auto tick = [&]
    {
        fixture.time.advance (16.0);
        const bool fed = *fixture.time.ms >= nextFeedMs;
        if (fed)
        {
            fixture.host.updateTelemetry ({}, saw);
            nextFeedMs += 33.0;
        }
        window.clearRepaintedArea();
        impl.timerCallback();
        impl.hexMandala.getAnimationTimer().timerCallback();
        impl.mandala.timerCallback();
        return fed;
    };
    for (int i = 0; i < 120; ++i) // the pictures settle and lay out their images
    {
        tick();
        juce::Image shown (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
        juce::Graphics g (shown);
        window.paintEntireComponent (g, true);
    }
    const auto pictures = impl.hexMandala.getBounds().getUnion (impl.mandala.getBounds());
    int fedTicks = 0, starSteps = 0, betweenRepainting = 0;
    for (int i = 0; i < 120; ++i)
    {
        SCOPED_TRACE (i);
        const auto shownStars = impl.shownStarSeconds;
        const bool fed = tick();
        const auto& area = window.getRepaintedArea();
        if (!fed)
        {
            betweenRepainting += area.isEmpty() ? 0 : 1;
            continue;
        }
        ++fedTicks;
        if (impl.shownStarSeconds == shownStars)
            continue;
        ++starSteps;
        EXPECT_EQ (area.getNumRectangles(), 1) << area.getBounds().toString();
        EXPECT_TRUE (area.getBounds().contains (pictures)) << area.getBounds().toString();
    }
    EXPECT_EQ (betweenRepainting, 0);
    EXPECT_GE (fedTicks, 55);
    EXPECT_GE (starSteps, fedTicks - 2); // a step on (nearly) every feed: 30 a second
}

// At rest the host's own ticks repaint its frame only as its stars step (every 40 ms: no star
// moves by more than 0.12 px or twinkles by more than an alpha step in one), and between them
// only the marker's old and new place once it moved by half a pixel; the mandala's sway is set
// again only when its corners would move by a quarter pixel. A star step repaints what its
// stars and the marker cover, band by band of the frame's rows, and a sway step the mandala's
// hexagon: the corners of the frame's bounds, where the captions and knobs beside the host
// lie, stay out of both. The sway follows the host's own clock: another host that ticked first,
// on a clock of its own far apart, does not set where it is (its time once set the sway of
// every later host in the process, here at the top of its swing, where it sways too little).
TEST (PrismOrreryHybrid, AtRestItsTicksRepaintTheFrameAsTheStarsStep)
{
    {
        ShownHost earlier;
        earlier.time.advance (2833.0 - 1000.0);
        earlier.show();
        earlier.impl().timerCallback();
    }
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    ASSERT_TRUE (impl.isTimerRunning());
    fixture.host.updateTelemetry (orlune::test::classicviz::busyRecord(), orlune::test::classicviz::sawCycle());
    for (int tick = 0; tick < 300; ++tick) // the marker's smoothed phase comes up to speed
    {
        fixture.time.advance (16.0);
        impl.timerCallback();
    }
    auto& window = fixture.shown->window;
    {
        juce::Image shownOnce (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
        juce::Graphics g (shownOnce);
        window.paintEntireComponent (g, true); // the mandala lays out its hexagon
    }
    const auto frame = impl.hexFramePath.getBounds().getSmallestIntegerContainer();
    int starSteps = 0, quiet = 0, swaySteps = 0;
    float farthestOutside = 0.0f;
    auto sway = impl.mandala.getSway();
    for (int tick = 0; tick < 120; ++tick)
    {
        fixture.time.advance (16.0);
        window.clearRepaintedArea();
        const auto shownStars = impl.shownStarSeconds;
        impl.timerCallback();
        const bool swayed = impl.mandala.getSway() != sway;
        sway = impl.mandala.getSway();
        swaySteps += swayed ? 1 : 0;
        const auto& area = window.getRepaintedArea();
        if (impl.shownStarSeconds != shownStars || swayed)
        {
            starSteps += impl.shownStarSeconds != shownStars ? 1 : 0;
            SCOPED_TRACE (tick);
            EXPECT_LE (area.getNumRectangles(), PrismOrreryHybrid::Impl::starStepBands + (swayed ? 4 : 0));
            EXPECT_TRUE (frame.contains (area.getBounds()));
            for (const auto& r : area)
                for (int y = r.getY(); y < r.getBottom(); ++y)
                    for (int x = r.getX(); x < r.getRight(); ++x)
                        farthestOutside = std::max (farthestOutside, pixelOutsideHostHexagon (impl, x, y));
        }
        else if (area.isEmpty())
            ++quiet;
        else
        {
            // The marker's old and new place, as one rectangle.
            EXPECT_LE (area.getBounds().getWidth() * area.getBounds().getHeight(), 14 * 14) << area.getBounds().toString();
            EXPECT_EQ (area.getNumRectangles(), 1) << area.getBounds().toString();
        }
    }
    EXPECT_GE (starSteps, 40); // every third tick
    EXPECT_LE (starSteps, 48);
    EXPECT_GE (quiet, 60); // the marker moves by less than half a pixel in two ticks
    EXPECT_GE (swaySteps, 2);
    EXPECT_LE (swaySteps, 10);
    // The bands' ends reach past the frame's slanted sides by a few pixels where a star lies
    // at their edge; the corners of the bounds lie 20 pixels and more outside the hexagon.
    EXPECT_LE (farthestOutside, 8.0f);
}

// The screen keeps what a paint left wherever a tick repaints nothing: the host's own layer
// painted only where its ticks asked, tick after tick, shows what a paint of the whole layer
// shows, at rest, as the level the marker follows changes, across a late tick and a clock
// that steps back, and through an engine caption to its end.
TEST (PrismOrreryHybrid, WhatItsTicksRepaintKeepsItsLayerAsAWholePaintShowsIt)
{
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    auto& window = fixture.shown->window;
    const auto saw = orlune::test::classicviz::sawCycle();
    ORLUNE::Visualization::VisualizerTelemetry record;
    for (int tick = 0; tick < 300; ++tick)
    {
        fixture.time.advance (16.0);
        impl.timerCallback();
    }
    auto screen = paintHostOnly (impl);
    window.clearRepaintedArea();
    // What the inputs and the tick asked for, painted as the window does: each rectangle
    // cleared, then painted through them all.
    const auto tick = [&] (double ms)
    {
        fixture.time.advance (ms);
        impl.timerCallback();
        const auto area = window.getRepaintedArea();
        window.clearRepaintedArea();
        if (area.isEmpty())
            return;
        for (const auto& r : area)
            screen.clear (r);
        juce::Graphics g (screen);
        g.reduceClipRegion (area);
        impl.paint (g);
    };
    const auto level = [&] (float value)
    {
        record.level = value;
        fixture.host.updateTelemetry (record, saw);
    };
    const struct
    {
        const char* name;
        std::function<void()> change;
        int ticks;
    } cases[] = {
        {"at rest", [] {}, 60},
        {"a louder oscillator", [&] { level (1.0f); }, 4},
        {"a quiet one", [&] { level (0.0f); }, 4},
        {"a late tick", [&] { tick (130.0); }, 4},
        {"the clock a second back", [&] { fixture.time.advance (-1000.0); }, 8},
        {"an engine caption", [&] { fixture.host.setForgeActive (true); }, 60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.change();
        for (int n = 0; n < c.ticks; ++n)
        {
            tick (16.0);
            const auto whole = paintHostOnly (impl);
            int differing = 0;
            for (int y = 0; y < whole.getHeight(); ++y)
                for (int x = 0; x < whole.getWidth(); ++x)
                    differing += whole.getPixelAt (x, y) == screen.getPixelAt (x, y) ? 0 : 1;
            ASSERT_EQ (differing, 0) << "tick " << n;
        }
    }
    EXPECT_FALSE (impl.ghostActive);
}

TEST (PrismOrreryHybrid, AltReleaseOnTheShownAtlasCallsTheHandler)
{
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    int calls = 0;
    const auto release = [&] (juce::Point<float> at, bool alt)
    {
        impl.mouseUp (orlune::test::ui::mouseEventAt (
            impl, at, alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys()));
    };
    const juce::Point<float> inside (85.0f, 85.0f), outside (1.0f, 1.0f);

    fixture.host.setWavetableAtlasEnabled (true);
    release (inside, true); // no handler
    fixture.host.setWavetableAtlasAltClickHandler ([&] { ++calls; });
    release (inside, true);
    EXPECT_EQ (calls, 1);
    release (outside, true);
    release (inside, false);
    EXPECT_EQ (calls, 1);

    fixture.host.setWavetableAtlasEnabled (false);
    release (inside, true);
    fixture.host.setWavetableAtlasEnabled (true);
    fixture.host.setHostMode (HostMode::VirtualAnalog);
    release (inside, true);
    EXPECT_EQ (calls, 1);
}
} // namespace

TEST (PrismOrreryHybrid, StarsCopiedFromTheirGlyphImagesLookLikeTheGlyphsFilled)
{
    // The host's own layer at a few moments, its stars from images (laid straight into the
    // pixels inside the frame, under the frame's clip at its edge) and filled as paths, into
    // an image with alpha and into one without.
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    for (const auto format : {juce::Image::ARGB, juce::Image::RGB})
        for (const double ms : {0.0, 1234.0, 5000.0, 31000.0})
        {
            SCOPED_TRACE (juce::String (format == juce::Image::ARGB ? "ARGB " : "RGB ") + juce::String (ms));
            fixture.time.advance (ms);
            std::array<juce::Image, 2> pictures;
            for (const bool sprites : {true, false})
            {
                impl.starSprites = sprites;
                auto& picture = pictures[sprites ? 0 : 1];
                picture = juce::Image (format, impl.getWidth(), impl.getHeight(), true, juce::SoftwareImageType());
                juce::Graphics g (picture);
                impl.paint (g);
            }
            int starPixels = 0, unlike = 0;
            for (int y = 0; y < pictures[0].getHeight(); ++y)
                for (int x = 0; x < pictures[0].getWidth(); ++x)
                {
                    const int d = orlune::test::ui::colourDistance (pictures[0].getPixelAt (x, y), pictures[1].getPixelAt (x, y));
                    unlike += d > 24 ? 1 : 0;
                }
            // The stars themselves: the layer with stars against the same layer without them.
            const auto withoutStars = [&]
            {
                impl.starSprites = false;
                const auto brightness = impl.stars;
                for (auto& s : impl.stars)
                    s.brightness = 0.0f;
                juce::Image picture (format, impl.getWidth(), impl.getHeight(), true, juce::SoftwareImageType());
                juce::Graphics g (picture);
                impl.paint (g);
                impl.stars = brightness;
                return picture;
            }();
            for (int y = 0; y < withoutStars.getHeight(); ++y)
                for (int x = 0; x < withoutStars.getWidth(); ++x)
                    starPixels += orlune::test::ui::colourDistance (pictures[1].getPixelAt (x, y), withoutStars.getPixelAt (x, y)) > 4;
            EXPECT_GT (starPixels, 300);
            // A star lies at most an eighth of a pixel from where its path lies.
            EXPECT_LT (unlike, starPixels / 20);
        }
}

// A paint clipped to part of the frame (as a repaint of a picture inside it is) draws there
// just what a paint of the whole frame draws, whichever stars it leaves out.
TEST (PrismOrreryHybrid, APartOfTheFramePaintsAsTheWholeFrameDoesThere)
{
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    const auto frame = impl.hexFramePath.getBounds().getSmallestIntegerContainer();
    for (const double ms : {0.0, 2345.0, 17000.0})
    {
        fixture.time.advance (ms);
        juce::Image whole (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
        {
            juce::Graphics g (whole);
            impl.paint (g);
        }
        // The box, a wing, a corner of the frame's bounds and a strip across them all.
        for (const auto& clip : {impl.opaqueBackdrop, frame.withWidth (25), frame.withSize (20, 20),
                                 frame.withHeight (9).withY (80)})
        {
            SCOPED_TRACE (clip.toString() + " at " + juce::String (ms));
            juce::Image part (juce::Image::ARGB, 170, 170, true, juce::SoftwareImageType());
            {
                juce::Graphics g (part);
                g.reduceClipRegion (clip);
                impl.paint (g);
            }
            int differing = 0;
            for (int y = clip.getY(); y < clip.getBottom(); ++y)
                for (int x = clip.getX(); x < clip.getRight(); ++x)
                    differing += part.getPixelAt (x, y) == whole.getPixelAt (x, y) ? 0 : 1;
            EXPECT_EQ (differing, 0);
        }
    }
}

// The stars across the frame's edge are drawn through the frame's clip into a scratch image
// kept from step to step. Shown at one size and then another, and painted at whole and
// fractional origins in turn, a host paints what hosts shown at that size from the start and
// only ever painted at that origin paint.
TEST (PrismOrreryHybrid, ItsEdgeStarsFollowASizeAndAPlacement)
{
    const std::array<juce::Point<float>, 3> origins{juce::Point<float>(), juce::Point<float> (0.5f, 0.25f),
                                                    juce::Point<float> (1.0f, 0.0f)};
    ShownHost resized; // the clocks of all step alike
    std::array<ShownHost, 3> fresh;
    resized.show();
    const auto paintAt = [] (PrismOrreryHybrid::Impl& impl, juce::Point<float> origin)
    {
        juce::Image image (juce::Image::ARGB, impl.getWidth() + 2, impl.getHeight() + 2, true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::translation (origin));
        impl.paint (g);
        return image;
    };
    for (const auto origin : origins)
        (void)paintAt (resized.impl(), origin); // its edge stars are made at 170 x 170
    resized.shown->window.setSize (150, 140);
    resized.host.setBounds (0, 0, 150, 140);
    for (auto& host : fresh)
        host.shown = std::make_unique<orlune::test::classicviz::ShownPicture> (host.host, 150, 140);
    for (int tick = 0; tick < 6; ++tick)
    {
        resized.time.advance (16.0);
        resized.impl().timerCallback();
        for (size_t i = 0; i < origins.size(); ++i)
        {
            fresh[i].time.advance (16.0);
            fresh[i].impl().timerCallback();
            SCOPED_TRACE (origins[i].toString() + " tick " + juce::String (tick));
            const auto a = paintAt (resized.impl(), origins[i]), b = paintAt (fresh[i].impl(), origins[i]);
            int differing = 0;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    differing += a.getPixelAt (x, y) == b.getPixelAt (x, y) ? 0 : 1;
            EXPECT_EQ (differing, 0);
        }
    }
}

// The stars over the frame's opaque box are laid once per star step into a copy of the box,
// and those across the frame's edge are cut by its clip once per step: every paint, of the
// whole host or a part of it, into pixels with alpha or without, shows what laying them all
// on each paint shows, through the steps and a change of colours, and the copy is made once a
// step, not once a paint.
TEST (PrismOrreryHybrid, TheBoxCopiedWithItsStarsShowsWhatLayingThemOnEveryPaintShows)
{
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    ASSERT_TRUE (impl.isTimerRunning());
    ASSERT_FALSE (impl.opaqueBackdrop.isEmpty());
    const auto box = impl.opaqueBackdrop;
    const auto paintWith = [&] (bool copied, juce::Image::PixelFormat format, juce::Rectangle<int> clip)
    {
        impl.starsInBoxCopy = copied;
        juce::Image image (format, impl.getWidth(), impl.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.reduceClipRegion (clip);
        impl.paint (g);
        return image;
    };
    const int copiesBefore = impl.starBoxPaints;
    int steps = 0;
    auto shown = impl.shownStarSeconds;
    for (int tick = 0; tick < 14; ++tick)
    {
        fixture.time.advance (16.0);
        impl.timerCallback();
        if (tick == 7)
            impl.setForgeActive (true); // other colours, another ring
        steps += impl.shownStarSeconds != shown ? 1 : 0;
        shown = impl.shownStarSeconds;
        // The whole host, the box, strips across the box's side and foot, and a wing's edge; a
        // step's first paint (which lays the stars over the plain frame's copy) takes each in turn.
        std::vector<juce::Rectangle<int>> clips{impl.getLocalBounds(), box, box.withWidth (12).withX (box.getX() - 6),
                                                box.withHeight (10).withY (box.getBottom() - 5),
                                                box.withWidth (20).withX (0)};
        std::rotate (clips.begin(), clips.begin() + tick % (int)clips.size(), clips.end());
        for (const auto format : {juce::Image::ARGB, juce::Image::RGB})
            for (const auto& clip : clips)
            {
                SCOPED_TRACE (clip.toString() + " tick " + juce::String (tick) + (format == juce::Image::RGB ? " RGB" : " ARGB"));
                const auto copied = paintWith (true, format, clip);
                const auto laid = paintWith (false, format, clip);
                const auto [differing, apart] = pixelsApart (copied, laid);
                // The box's stars are the same pixels; a star cut by the frame beforehand
                // may round a step apart at a pixel of the frame's edge.
                EXPECT_EQ (apart, 0);
                EXPECT_LE (differing, 3);
            }
    }
    impl.starsInBoxCopy = true;
    ASSERT_GE (steps, 4);
    EXPECT_GE (impl.starBoxPaints - copiesBefore, steps);
    EXPECT_LE (impl.starBoxPaints - copiesBefore, steps + 2); // the first paint and the colour change

    // The window paints each repaint into an image of its own whose origin lies where the
    // repainted area begins: within a step, a paint at other whole-pixel origins shows the same
    // and makes no copy again.
    const auto paintAt = [&] (juce::Point<int> at)
    {
        juce::Image image (juce::Image::ARGB, impl.getWidth() + 40, impl.getHeight() + 40, true,
                           juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            g.setOrigin (at);
            impl.paint (g);
        }
        return image.getClippedImage (impl.getLocalBounds() + at);
    };
    const auto unshifted = paintAt ({});
    const int copies = impl.starBoxPaints;
    for (const auto at : {juce::Point<int> (7, 3), juce::Point<int> (31, 40), juce::Point<int> (1, 19)})
    {
        SCOPED_TRACE (at.toString());
        const auto shifted = paintAt (at);
        int differing = 0;
        for (int y = 0; y < unshifted.getHeight(); ++y)
            for (int x = 0; x < unshifted.getWidth(); ++x)
                differing += unshifted.getPixelAt (x, y) == shifted.getPixelAt (x, y) ? 0 : 1;
        EXPECT_EQ (differing, 0);
        EXPECT_EQ (impl.starBoxPaints, copies);
    }
}

// The orbit's marker, all the way round: where the stars are copied with the frame it is laid
// by itself, cut by the frame only where it reaches the frame's edge, and shows what it shows
// painted under the frame's clip with the stars laid on every paint.
TEST (PrismOrreryHybrid, TheMarkerLaidOnItsOwnIsCutByTheFrameAsUnderItsClip)
{
    ShownHost fixture;
    fixture.show();
    auto& impl = fixture.impl();
    ASSERT_TRUE (impl.isTimerRunning());
    const auto paintWith = [&] (bool copied)
    {
        impl.starsInBoxCopy = copied;
        juce::Image image (juce::Image::ARGB, impl.getWidth(), impl.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xFF30343Au));
        impl.paint (g);
        return image;
    };
    for (const int size : {170, 96})
    {
        impl.setSize (size, size);
        for (int step = 0; step < 72; ++step)
        {
            SCOPED_TRACE ("size " + juce::String (size) + ", step " + juce::String (step));
            impl.shownOrbitPhase = (float)step / 72.0f;
            impl.shownOrbitLevel = 1.0f;
            const auto copied = paintWith (true);
            const auto laid = paintWith (false);
            const auto [differing, apart] = pixelsApart (copied, laid);
            // As above: a star cut by the frame may round a step apart at a pixel of its edge.
            EXPECT_EQ (apart, 0);
            EXPECT_LE (differing, 3);
        }
    }
    impl.starsInBoxCopy = true;
}

// The frame copied with its stars replaces the pixels beneath only where it is opaque, and
// blends the rest (its rim, its shadow, the corners): over a panel's colour, at the host's own
// size and at small ones, it shows what laying the stars on every paint shows; so it does with
// a translucent screen drawn wider than its hexagon, where stars inside the frame reach pixels
// that are not opaque and are laid on every paint instead.
TEST (PrismOrreryHybrid, TheFrameCopiedWithItsStarsBlendsOverThePanelAtAnySize)
{
    struct Case
    {
        juce::Point<int> size;
        float inset;
    };
    for (const auto& c : {Case{{170, 170}, 0.96f}, Case{{150, 140}, 0.96f}, Case{{48, 48}, 0.96f}, Case{{30, 26}, 0.96f},
                          Case{{170, 170}, 1.04f}})
    {
        SCOPED_TRACE (c.size.toString() + " inset " + juce::String (c.inset));
        ShownHost fixture;
        fixture.shown = std::make_unique<orlune::test::classicviz::ShownPicture> (fixture.host, c.size.x, c.size.y);
        auto& impl = fixture.impl();
        impl.hexInset = c.inset;
        if (c.inset > 1.0f)
        {
            impl.themedDisplays = true;
            impl.themeMaterials.display.bezel = juce::Colour (0xFF131314u);
            impl.themeMaterials.display.screenDeep = juce::Colour (0xFF222224u);
            impl.themeMaterials.display.screen = juce::Colour (0x80111213u);
        }
        impl.layoutChildren();
        const auto paintWith = [&] (bool copied)
        {
            impl.starsInBoxCopy = copied;
            juce::Image image (juce::Image::ARGB, c.size.x, c.size.y, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xFF5A6B7Cu));
            impl.paint (g);
            return image;
        };
        const auto copiedSteps = [&impl] { return impl.starBoxPaints; };
        const int copiesBefore = copiedSteps();
        for (int tick = 0; tick < 6; ++tick)
        {
            fixture.time.advance (40.0);
            impl.timerCallback();
            const auto copied = paintWith (true), laid = paintWith (false);
            int apart = 0;
            for (int y = 0; y < c.size.y; ++y)
                for (int x = 0; x < c.size.x; ++x)
                    apart += orlune::test::ui::colourDistance (copied.getPixelAt (x, y), laid.getPixelAt (x, y)) > 2 ? 1 : 0;
            EXPECT_EQ (apart, 0) << "tick " << tick;
        }
        impl.starsInBoxCopy = true;
        if (c.inset < 1.0f)
        {
            EXPECT_GE (copiedSteps() - copiesBefore, 5); // copied at every step
        }
        else
        {
            EXPECT_LT (copiedSteps() - copiesBefore, 6); // a star reaches the translucent rim
        }
    }
}

// The copy of the frame with its stars is brought from step to step by the squares of the
// stars that changed: through steps where stars twinkle, move a quarter or a whole pixel and
// overlap, clock jumps and a change of colours, every paint (of the whole host and of a part of
// it) shows exactly what a host that lays all its stars into a fresh copy at every step shows.
TEST (PrismOrreryHybrid, TheBoxBroughtOnBySquaresShowsWhatAFreshCopyShows)
{
    ShownHost bySquares, fresh;
    bySquares.show();
    fresh.show();
    auto& impl = bySquares.impl();
    fresh.impl().starBoxBySquares = false;
    ASSERT_TRUE (impl.isTimerRunning());
    const auto paint = [] (PrismOrreryHybrid::Impl& host, juce::Rectangle<int> clip)
    {
        juce::Image image (juce::Image::ARGB, host.getWidth(), host.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.reduceClipRegion (clip);
        g.fillAll (juce::Colour (0xFF30343Au));
        host.paint (g);
        return image;
    };
    const auto box = impl.opaqueBackdrop;
    const int squaresBefore = impl.starBoxSquares;
    int steps = 0, edgeStarsHeld = 0;
    for (int tick = 0; tick < 90; ++tick)
    {
        // Mostly the rest's small steps, now and then a jump that moves every star.
        const double step = tick % 15 == 14 ? 900.0 : 16.0;
        for (auto* host : {&bySquares, &fresh})
        {
            host->time.advance (step);
            host->impl().timerCallback();
            if (tick == 45)
                host->impl().setForgeActive (true);
        }
        ASSERT_EQ (impl.shownStarSeconds, fresh.impl().shownStarSeconds);
        const auto paintsBefore = impl.starBoxPaints;
        for (const auto& clip : {impl.getLocalBounds(), box.withHeight (17).withY (box.getCentreY())})
        {
            SCOPED_TRACE ("tick " + juce::String (tick) + " clip " + clip.toString());
            const auto brought = paint (impl, clip);
            const auto laidFresh = paint (fresh.impl(), clip);
            EXPECT_EQ (pixelsApart (brought, laidFresh).differing, 0);
        }
        steps += impl.starBoxPaints - paintsBefore;
        edgeStarsHeld = std::max (edgeStarsHeld, impl.edgeStarsInBoxCopy);
    }
    ASSERT_GE (steps, 40);
    EXPECT_GT (edgeStarsHeld, 0); // stars across the frame's edge went with the copy too
    // Fewer squares than a star apiece at every step.
    EXPECT_LT (impl.starBoxSquares - squaresBefore, steps * (int)impl.stars.size());
}
