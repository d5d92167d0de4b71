#include "ui/panels/visualizers/Rozevorozu_V2.h"

#include "ui/panels/visualizers/ClassicVisualizerFixture.h"
#include "ui/foundation/colour/ColourAlpha.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The recorded paints see the flower as drawn directly: its turned copy stands for it (see
// TheFlowersTurnedCopyShowsWhatItDrawsDirectly).
struct ShownHexMandala
{
    // Shown, the picture has ticked once; its clock starts again at the first tick here.
    ShownHexMandala()
    {
        mandala.setFlowerCopiesEnabled (false);
        mandala.setAnimationRunning (false);
        mandala.setAnimationRunning (true);
    }

    orlune::test::classicviz::SteppedClock clock;
    Rozevorozu_V2 mandala{clock.clock()};
    orlune::test::classicviz::ShownPicture shown{mandala};

    void tick (int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
        {
            clock.advance (16.0);
            mandala.getAnimationTimer().timerCallback();
        }
    }

    int fillsWithRgbOf (juce::Colour colour)
    {
        int n = 0;
        for (const auto& fill : orlune::test::classicviz::recordPaint (mandala))
            n += orlune::test::classicviz::hasRgbOf (fill, colour) ? 1 : 0;
        return n;
    }

    int gradientFills()
    {
        int n = 0;
        for (const auto& fill : orlune::test::classicviz::recordPaint (mandala))
            n += fill.fill.isGradient() ? 1 : 0;
        return n;
    }
};

TEST (Rozevorozu_V2, WithoutAWaveformItDrawsOnlyItsOuterLayersAtTheFloorIntensity)
{
    ShownHexMandala h;
    h.mandala.updateWith ({}, juce::AudioBuffer<float> (1, 1)); // one sample is no waveform
    h.tick();
    EXPECT_FALSE (h.mandala.hasWaveform());
    EXPECT_FLOAT_EQ (h.mandala.getRenderState().intensity, 0.12f);
    EXPECT_GT (orlune::test::classicviz::inkPixels (orlune::test::ui::paintToImage (h.mandala)), 500);
    // No flower, core glow (the gradients), filter ticks or other cool-colour layer.
    EXPECT_EQ (h.gradientFills(), 0);
    EXPECT_EQ (h.fillsWithRgbOf (h.mandala.colourA), 0);

    h.mandala.updateWith ({}, orlune::test::classicviz::sawCycle());
    h.tick();
    EXPECT_TRUE (h.mandala.hasWaveform());
    EXPECT_GT (h.mandala.getRenderState().intensity, 0.12f);
    EXPECT_EQ (h.gradientFills(), 2); // one flower layer and the core glow
    EXPECT_EQ (orlune::test::classicviz::shapesInColour (orlune::test::classicviz::recordPaint (h.mandala),
                                                         OrluneUI::withAlphaAmount (h.mandala.colourA, 0.15f)),
               24); // the filter ring's ticks
}

TEST (Rozevorozu_V2, AnUpdateMeetingABusyInputLockIsDropped)
{
    ShownHexMandala h;
    auto t = ORLUNE::Visualization::VisualizerTelemetry{};
    t.unisonVoices = 12;
    const auto saw = orlune::test::classicviz::sawCycle();
    {
        const juce::ScopedLock held (h.mandala.getInputLock());
        std::thread feeder ([&] { h.mandala.updateWith (t, saw); });
        feeder.join(); // returns although the lock is held
    }
    h.tick();
    EXPECT_FALSE (h.mandala.hasWaveform());
    EXPECT_EQ (h.mandala.getRenderState().voices, 1.0f);

    h.mandala.updateWith (t, saw);
    h.tick();
    EXPECT_TRUE (h.mandala.hasWaveform());
    EXPECT_EQ (h.mandala.getRenderState().voices, 8.0f);
}

TEST (Rozevorozu_V2, UnisonVoicesSetTheSatellitesAndFlowerLayers)
{
    struct Case
    {
        int voices, drawn;
    };
    for (const auto c : {Case{0, 1}, Case{1, 1}, Case{5, 5}, Case{12, 8}})
    {
        ShownHexMandala h;
        auto t = ORLUNE::Visualization::VisualizerTelemetry{};
        t.unisonVoices = c.voices;
        h.mandala.updateWith (t, orlune::test::classicviz::sawCycle());
        h.tick();
        const auto s = h.mandala.getRenderState();
        EXPECT_EQ (s.voices, (float)c.drawn) << c.voices;
        const auto satellite = OrluneUI::withAlphaAmount (h.mandala.colourB, 0.35f * juce::jmin (s.intensity, 1.0f));
        EXPECT_EQ (orlune::test::classicviz::shapesInColour (orlune::test::classicviz::recordPaint (h.mandala), satellite),
                   c.drawn)
            << c.voices;
        EXPECT_EQ (h.gradientFills(), c.drawn + 1) << c.voices; // flower layers and the core glow
    }
}

TEST (Rozevorozu_V2, TheFilterRingTreatsCutoffsAtOrBelowZeroAsTenHertz)
{
    ShownHexMandala h;
    const auto saw = orlune::test::classicviz::sawCycle();
    h.mandala.updateWith ({}, saw);
    h.tick (600); // the energy the ring's radius follows settles
    const auto ringWith = [&] (float cutoffHz)
    {
        auto t = ORLUNE::Visualization::VisualizerTelemetry{};
        t.cutoffHz = cutoffHz;
        h.mandala.updateWith (t, saw);
        h.tick(); // the next tick shows it
        const auto ringColour =
            h.mandala.colourA.brighter (0.6f).withAlpha ((juce::uint8)juce::roundToInt (0.1f * 255.0f));
        for (const auto& fill : orlune::test::classicviz::recordPaint (h.mandala))
            if (fill.isColour (ringColour))
                return fill.bounds;
        return juce::Rectangle<float>();
    };
    const auto atTen = ringWith (10.0f);
    ASSERT_FALSE (atTen.isEmpty());
    EXPECT_EQ (ringWith (0.0f), atTen);
    EXPECT_EQ (ringWith (-5.0f), atTen);
    EXPECT_GT (ringWith (10000.0f).getWidth(), atTen.getWidth() + 1.0f);
    EXPECT_EQ (ringWith (std::numeric_limits<float>::quiet_NaN()), ringWith (20000.0f));
}

TEST (Rozevorozu_V2, ATransientHeldHighFiresThePulseOnce)
{
    ShownHexMandala h;
    auto t = ORLUNE::Visualization::VisualizerTelemetry{};
    t.transient = 1.0f;
    h.mandala.updateWith (t, orlune::test::classicviz::sawCycle());
    h.tick();
    float pulse = h.mandala.getRenderState().pulse;
    EXPECT_NEAR (pulse, 0.2f * 0.9f, 1e-5f); // k = 1 at pitch 0, then one frame of decay
    for (int i = 0; i < 5; ++i)
    {
        h.tick();
        EXPECT_LT (h.mandala.getRenderState().pulse, pulse);
        pulse = h.mandala.getRenderState().pulse;
    }

    t.transient = 0.5f;
    h.mandala.updateWith (t, {});
    h.tick();
    t.transient = 1.0f;
    h.mandala.updateWith (t, {});
    h.tick();
    EXPECT_GT (h.mandala.getRenderState().pulse, pulse);
}
// At rest the picture moves by a fraction of a pixel a frame: a tick repaints only once
// something moved by half a pixel, and a tick that asks for no paint leaves the picture as it
// was. A changed input repaints at the next tick.
TEST (Rozevorozu_V2, AtRestATickRepaintsOnlyOnceThePictureMovedVisibly)
{
    ShownHexMandala h;
    const auto saw = orlune::test::classicviz::sawCycle();
    h.mandala.updateWith ({}, saw);
    h.tick (600); // the smoothing settles
    auto& window = h.shown.window;
    const auto repaintsOfTicks = [&] (int ticks) // the ticks that asked for a repaint
    {
        int repainting = 0;
        for (int i = 0; i < ticks; ++i)
        {
            const int before = window.getRepaintRequests();
            h.tick();
            repainting += window.getRepaintRequests() > before ? 1 : 0;
        }
        return repainting;
    };

    const int inASecond = repaintsOfTicks (60);
    EXPECT_GT (inASecond, 5);
    EXPECT_LT (inASecond, 45);

    int unchanged = 0;
    for (int tick = 0; tick < 30; ++tick)
    {
        const auto before = orlune::test::ui::paintToImage (h.mandala);
        if (repaintsOfTicks (1) != 0)
            continue;
        ++unchanged;
        const auto after = orlune::test::ui::paintToImage (h.mandala);
        for (int y = 0; y < before.getHeight(); ++y)
            for (int x = 0; x < before.getWidth(); ++x)
                ASSERT_EQ (before.getPixelAt (x, y), after.getPixelAt (x, y)) << x << ", " << y;
    }
    EXPECT_GT (unchanged, 5);

    for (const auto change : {0.25f, 0.26f}) // an LFO's phase, its node moves by 0.75 px
    {
        auto t = ORLUNE::Visualization::VisualizerTelemetry{};
        t.lfoPhase2 = change;
        h.mandala.updateWith (t, saw);
        EXPECT_EQ (repaintsOfTicks (1), 1) << change;
    }
}

// At rest the layers over the bloom dots move on (a repaint of the whole picture) each time
// the flower's rim has turned by half a pixel, the rim where it actually reaches for the
// waveform and the energy shown (its outermost point, and the outline's stroke a little
// beyond), not its largest possible size: quiet and loud, one layer and four.
TEST (Rozevorozu_V2, AtRestTheUpperLayersStepAsTheFlowersRimTurnsByHalfAPixel)
{
    struct Case
    {
        const char* name;
        float level;
        int voices;
    };
    for (const auto& c : {Case{"quiet", 0.0f, 1}, Case{"loud", 0.6f, 1}, Case{"four voices", 0.3f, 4}})
    {
        SCOPED_TRACE (c.name);
        ShownHexMandala h;
        auto t = ORLUNE::Visualization::VisualizerTelemetry{};
        t.level = c.level;
        t.unisonVoices = c.voices;
        t.unisonSpread = c.voices > 1 ? 0.5f : 0.0f;
        h.mandala.updateWith (t, orlune::test::classicviz::sawCycle()); // from +1 to -1
        h.tick (600);
        auto& window = h.shown.window;
        int whole = 0;
        constexpr int seconds = 10;
        for (int tick = 0; tick < seconds * 60; ++tick)
        {
            window.clearRepaintedArea();
            h.tick();
            whole += window.getRepaintedArea().getBounds() == h.mandala.getLocalBounds() ? 1 : 0;
        }
        // The first layer is the largest; its rim reaches (0.26 E + 0.84) R at the saw's top,
        // its stroke's ends less than a pixel beyond; the phase turns 0.012 a second. A step
        // shows on the first 16 ms tick at or past half a pixel.
        const float R = 0.47f * 170.0f;
        const float rim = (0.26f * h.mandala.getRenderState().energy + 0.84f) * R;
        const auto steps = [&] (float reach)
        {
            const float perTick = 0.012f * 0.016f * juce::MathConstants<float>::twoPi * reach;
            return (float)(seconds * 60) / std::ceil (0.5f / perTick);
        };
        // The core's breath brings a few on early.
        EXPECT_GE ((float)whole, steps (rim) - 1.0f);
        EXPECT_LE ((float)whole, 1.1f * steps (rim + 1.0f));
    }
}

// A tick that moves only the LFO constellation (the LFOs run free, the rest stands still)
// repaints only the constellation's area, and the picture outside that area stays as it was
// (the layers over the constellation come from their image meanwhile).
TEST (Rozevorozu_V2, AnLfoAloneRepaintsOnlyTheConstellation)
{
    ShownHexMandala h;
    h.mandala.setFlowerCopiesEnabled (true);
    const auto saw = orlune::test::classicviz::sawCycle();
    h.mandala.updateWith ({}, saw);
    h.tick (600);
    auto& window = h.shown.window;
    const auto still = [&] // a tick at the same clock time: nothing but the inputs moves
    {
        window.clearRepaintedArea();
        h.mandala.getAnimationTimer().timerCallback();
        return window.getRepaintedArea().getBounds();
    };
    still();
    const auto picture = h.mandala.getLocalBounds();
    for (const auto phase : {0.25f, 0.5f, 0.52f})
    {
        SCOPED_TRACE (phase);
        (void)orlune::test::ui::paintToImage (h.mandala); // its image is made once painted twice
        const auto before = orlune::test::ui::paintToImage (h.mandala);
        auto t = ORLUNE::Visualization::VisualizerTelemetry{};
        t.lfoPhase2 = phase;
        h.mandala.updateWith (t, saw);
        const auto area = still();
        ASSERT_FALSE (area.isEmpty());
        EXPECT_LT (area.getWidth() * area.getHeight(), picture.getWidth() * picture.getHeight() / 2) << area.toString();
        const auto after = orlune::test::ui::paintToImage (h.mandala);
        int changedInside = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const bool same = before.getPixelAt (x, y) == after.getPixelAt (x, y);
                if (!area.contains (x, y))
                    ASSERT_TRUE (same) << x << ", " << y << " outside " << area.toString();
                else
                    changedInside += same ? 0 : 1;
            }
        EXPECT_GT (changedInside, 4);
        EXPECT_TRUE (still().isEmpty());
    }
}

// Ticks `ticks` times with its layer images made, and checks every tick that repainted less
// than the whole picture: it asked for under a twentieth of it, something changed inside, and
// the picture outside stays as it was. Counts those ticks and the ones that repainted it whole.
struct PartialRepaints
{
    int inPlaces = 0, wholePicture = 0;
};

PartialRepaints tickAndCheckPartialRepaints (ShownHexMandala& h, int ticks)
{
    auto& window = h.shown.window;
    const auto picture = h.mandala.getLocalBounds();
    PartialRepaints counted;
    for (int tick = 0; tick < ticks; ++tick)
    {
        (void)orlune::test::ui::paintToImage (h.mandala); // its images are made once painted twice
        const auto before = orlune::test::ui::paintToImage (h.mandala);
        window.clearRepaintedArea();
        h.tick();
        const auto area = window.getRepaintedArea();
        if (area.isEmpty())
            continue;
        if (area.getBounds() == picture)
        {
            ++counted.wholePicture;
            continue;
        }
        ++counted.inPlaces;
        SCOPED_TRACE (tick);
        int pixelsAsked = 0;
        for (const auto& box : area)
            pixelsAsked += box.getWidth() * box.getHeight();
        EXPECT_LT (pixelsAsked, picture.getWidth() * picture.getHeight() / 20);
        const auto after = orlune::test::ui::paintToImage (h.mandala);
        int changedInside = 0, changedOutside = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                    ++(area.containsPoint ({x, y}) ? changedInside : changedOutside);
        EXPECT_EQ (changedOutside, 0);
        EXPECT_GT (changedInside, 0);
    }
    return counted;
}

// At rest the bloom dots move the most (their angle wobbles). A tick on which only they moved
// repaints only their old and new places, and the picture outside those stays as it was: the
// layers under and over them come from their images meanwhile, and move on only once they
// moved by half a pixel themselves.
TEST (Rozevorozu_V2, TheBloomDotsAloneRepaintOnlyWhereTheyWereAndAre)
{
    ShownHexMandala h;
    h.mandala.setFlowerCopiesEnabled (true);
    h.mandala.updateWith ({}, orlune::test::classicviz::sawCycle());
    h.tick (600);
    const auto counted = tickAndCheckPartialRepaints (h, 120);
    // In two seconds the dots move on alone on about a third of the ticks (on `main` they
    // repainted the whole picture each time), the rest once in a while.
    EXPECT_GT (counted.inPlaces, 20);
    EXPECT_GT (counted.wholePicture, 0);
}

// Of the layers under the bloom dots only the unison satellites move visibly at rest (they
// wobble near the picture's edge). Without bloom (no dots at all) and with it, with one voice
// and with four, a tick on which only they (and the dots) moved repaints only their old and
// new places, and the picture outside those stays as it was: the stars and rings under the
// dots keep their place until they moved by half a pixel themselves.
TEST (Rozevorozu_V2, TheSatellitesAloneRepaintOnlyWhereTheyWereAndAre)
{
    struct Case
    {
        float warp;
        int voices;
    };
    for (const auto& c : {Case{-1.0f, 1}, Case{-1.0f, 4}, Case{0.0f, 4}}) // warp -1: no bloom, no dots
    {
        SCOPED_TRACE (juce::String (c.warp) + " warp, " + juce::String (c.voices) + " voices");
        ShownHexMandala h;
        h.mandala.setFlowerCopiesEnabled (true);
        auto t = ORLUNE::Visualization::VisualizerTelemetry{};
        t.warpAmount = c.warp;
        t.unisonVoices = c.voices;
        h.mandala.updateWith (t, orlune::test::classicviz::sawCycle());
        h.tick (600);
        const auto counted = tickAndCheckPartialRepaints (h, 180);
        // The flower still turns the whole picture now and then; the satellites move on far
        // more often (on `main` each of their steps repainted the whole picture).
        EXPECT_GT (counted.inPlaces, 15);
        EXPECT_GT (counted.wholePicture, 0);
    }
}

// The layers over the constellation copied from their image look as they look drawn
// directly, within the blending's rounding.
TEST (Rozevorozu_V2, TheUpperLayersCopiedLookAsDrawnDirectly)
{
    ShownHexMandala h;
    const auto saw = orlune::test::classicviz::sawCycle();
    auto record = ORLUNE::Visualization::VisualizerTelemetry{};
    record.level = 0.5f;
    record.unisonVoices = 3;
    record.unisonSpread = 0.4f;
    record.resonance = 0.6f;
    record.cutoffHz = 3000.0f;
    for (int i = 0; i < 600; ++i)
    {
        h.mandala.updateWith (record, saw);
        h.tick();
    }
    // The first paint draws them (and the flower) directly, the next ones copy them.
    h.mandala.setFlowerCopiesEnabled (true);
    const auto direct = orlune::test::ui::paintToImage (h.mandala);
    const auto copied = orlune::test::ui::paintToImage (h.mandala);
    EXPECT_TRUE (orlune::test::ui::sameImages (copied, orlune::test::ui::paintToImage (h.mandala)));
    const int ink = orlune::test::classicviz::inkPixels (direct);
    ASSERT_GT (ink, 5000);
    // Drawn into an image first (the flower into its own, that into the layers' one), the
    // blending rounds a few steps apart at a few anti-aliased pixels.
    int apart = 0, overSix = 0, overTwentyFour = 0;
    for (int y = 0; y < direct.getHeight(); ++y)
        for (int x = 0; x < direct.getWidth(); ++x)
        {
            const auto p = copied.getPixelAt (x, y), q = direct.getPixelAt (x, y);
            const int d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            apart += d > 0 ? 1 : 0;
            overSix += d > 6 ? 1 : 0;
            overTwentyFour += d > 24 ? 1 : 0;
        }
    EXPECT_GT (apart, 0); // it was copied
    EXPECT_LT (overSix, ink / 100);
    EXPECT_LT (overTwentyFour, ink / 1000);
}

// The stars ride in the image of the layers under the bloom dots, drawn after the LFO
// constellation rather than before it (both are white, which blends alike in either order).
// Copied, the picture shows the stars where drawing everything directly puts them, frame by
// frame as that image is made again: with no waveform (no flower over them) and with one,
// with one satellite and with four.
TEST (Rozevorozu_V2, TheStarsCopiedWithTheLowerLayersLandWhereDrawnDirectly)
{
    struct Case
    {
        const char* name;
        bool waveform;
        int voices;
        // Pixels more than `steps` apart at most: the flower composited in an image rounds a
        // few steps off at its anti-aliased edges, a star missing or out of place is 30 to 60
        // steps off.
        int steps, maxApart;
    };
    for (const auto c : {Case{"no waveform", false, 1, 2, 0}, Case{"no waveform, four voices", false, 4, 2, 0},
                         Case{"a saw", true, 1, 12, 16}})
    {
        SCOPED_TRACE (c.name);
        ShownHexMandala h;
        auto t = ORLUNE::Visualization::VisualizerTelemetry{};
        t.lfoPhase1 = 0.3f;
        t.lfoPhase3 = 0.7f;
        t.unisonVoices = c.voices;
        const auto wave = c.waveform ? orlune::test::classicviz::sawCycle() : juce::AudioBuffer<float> (1, 1);
        h.mandala.updateWith (t, wave);
        h.tick (600);
        int starsMoved = 0;
        juce::Image previous;
        for (int frame = 0; frame < 150; ++frame)
        {
            h.tick();
            h.mandala.setFlowerCopiesEnabled (true);
            (void)orlune::test::ui::paintToImage (h.mandala); // its images are made once painted twice
            const auto copied = orlune::test::ui::paintToImage (h.mandala);
            h.mandala.setFlowerCopiesEnabled (false);
            const auto direct = orlune::test::ui::paintToImage (h.mandala);
            int apart = 0;
            for (int y = 0; y < direct.getHeight(); ++y)
                for (int x = 0; x < direct.getWidth(); ++x)
                {
                    const auto p = copied.getPixelAt (x, y), q = direct.getPixelAt (x, y);
                    const int d =
                        juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                    std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
                    apart += d > c.steps ? 1 : 0;
                }
            EXPECT_LE (apart, c.maxApart) << "frame " << frame;
            if (previous.isValid() && !orlune::test::ui::sameImages (previous, direct))
                ++starsMoved;
            previous = direct;
        }
        EXPECT_GT (starsMoved, 5); // the lower layers were made again along the way
    }
}

// A paint whose clip misses the LFO constellation (a bloom dot's repaint, the host's repaint
// of a corner) does not draw it; one that reaches it draws all of it.
TEST (Rozevorozu_V2, TheConstellationIsDrawnOnlyWhereTheClipReachesIt)
{
    ShownHexMandala h;
    h.mandala.updateWith ({}, orlune::test::classicviz::sawCycle());
    h.tick (600);
    const auto node = OrluneUI::withAlphaAmount (juce::Colours::white,
                                                 0.28f * juce::jmin (h.mandala.getRenderState().intensity, 1.0f));
    const auto constellationShapes = [&] (juce::Rectangle<int> clip)
    {
        return orlune::test::classicviz::shapesInColour (
            orlune::test::ui::recordFills (170, 170,
                                           [&] (juce::Graphics& g)
                                           {
                                               g.reduceClipRegion (clip);
                                               h.mandala.paint (g);
                                           }),
            node);
    };
    // Other layers' fills may share the colour: the four nodes and four lines are the
    // difference.
    const int whole = constellationShapes ({0, 0, 170, 170});
    EXPECT_EQ (constellationShapes ({90, 35, 12, 12}), whole); // round the top node
    EXPECT_EQ (constellationShapes ({0, 0, 20, 20}), whole - 8);
    EXPECT_EQ (constellationShapes ({0, 150, 170, 20}), whole - 8);
}

TEST (Rozevorozu_V2, HiddenItFreezesAndComesBackOneFrameOn)
{
    ShownHexMandala h;
    h.mandala.updateWith ({}, orlune::test::classicviz::sawCycle());
    h.tick (3);
    const auto before = h.mandala.getRenderState();

    h.mandala.setVisible (false);
    h.tick (10);
    EXPECT_EQ (h.mandala.getRenderState().time, before.time);

    h.clock.advance (5000.0);
    h.mandala.setVisible (true); // ticks at once
    EXPECT_NEAR (h.mandala.getRenderState().time - before.time, 1.0f / 60.0f, 1e-6f);
}
} // namespace

// The flower copied from its turned image shows what it shows drawn directly: exactly on the
// frame the image is made, within half a pixel of turn at the rim on the frames between, and
// it goes on turning at its rate.
TEST (Rozevorozu_V2, TheFlowersTurnedCopyShowsWhatItDrawsDirectly)
{
    ShownHexMandala h;
    h.mandala.setFlowerCopiesEnabled (true);
    auto record = orlune::test::classicviz::busyRecord();
    record.unisonVoices = 7;
    const auto saw = orlune::test::classicviz::sawCycle();
    const auto paintBoth = [&]
    {
        h.mandala.setFlowerCopiesEnabled (true);
        auto copied = orlune::test::ui::paintToImage (h.mandala);
        h.mandala.setFlowerCopiesEnabled (false);
        auto direct = orlune::test::ui::paintToImage (h.mandala);
        h.mandala.setFlowerCopiesEnabled (true);
        return std::pair{copied, direct};
    };
    const auto differing = [] (const juce::Image& a, const juce::Image& b, int tolerance)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                n += std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance ||
                             std::abs (p.getBlue() - q.getBlue()) > tolerance ||
                             std::abs (p.getAlpha() - q.getAlpha()) > tolerance
                         ? 1
                         : 0;
            }
        return n;
    };

    // Settle the smoothing, so only the turn moves.
    for (int i = 0; i < 400; ++i)
    {
        h.mandala.updateWith (record, saw);
        h.tick();
    }
    paintBoth(); // the shape is seen steady from here on
    const auto first = paintBoth().second;
    int framesCopied = 0;
    for (int frame = 0; frame < 12; ++frame)
    {
        h.mandala.updateWith (record, saw);
        h.tick();
        const auto [copied, direct] = paintBoth();
        const int ink = orlune::test::classicviz::inkPixels (direct);
        ASSERT_GT (ink, 10000);
        // Drawn into an image first, the layers' blending rounds a few steps apart here and
        // there; a copy half a pixel of turn behind differs by more at hundreds of pixels.
        framesCopied += differing (copied, direct, 6) > 80 ? 1 : 0;
        EXPECT_LT (differing (copied, direct, 24), ink / 100) << "frame " << frame;
    }
    // A frame moves the rim by about a tenth of a pixel: most frames are copies, and every
    // fifth or so makes the image again.
    EXPECT_GE (framesCopied, 7);
    EXPECT_LE (framesCopied, 10);

    // A second on, the flower has turned by several pixels at the rim.
    for (int i = 0; i < 60; ++i)
    {
        h.mandala.updateWith (record, saw);
        h.tick();
    }
    EXPECT_GT (differing (paintBoth().first, first, 24), 1000);
}
