/*
 * Draws an animated compass from telemetry values. Incoming values are copied under one lock, a
 * timer folds them into a smoothed render state under a second lock, and painting works from a
 * snapshot of that state, so nothing is drawn while a lock is held. The colours and paths are not
 * guarded by either lock. The compass stays blank until a first usable waveform has arrived; only
 * its arrival matters, as the samples are not kept.
 */
#include "ui/panels/visualizers/AlienCompassViz.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/panels/visualizers/ClassicVisualizerPainting.h"
#include "ui/panels/visualizers/VisualizerInputs.h"

#include <cmath>
#include <random>

namespace vp = OrluneUI::ClassicVisualizerPainting;

// Is the component's timer as well as its storage. inputLock guards inputs and hasWaveform,
// stateLock guards state, and the two are taken one after the other, never nested.
struct AlienCompassViz::Impl : public OrluneUI::ShowingTimer
{
    // The copies of the telemetry fields the compass reads.
    struct Inputs
    {
        float level = 0.0f, fmAmount = 0.0f, warpAmount = 0.0f, mutateAmount = 0.0f, cutoffHz = 20000.0f;
        float lfoPhase1 = 0.0f, lfoPhase2 = 0.0f, lfoPhase3 = 0.0f, lfoPhase4 = 0.0f;
        float fmMagnitude = 0.0f, transient = 0.0f;
    };

    explicit Impl (AlienCompassViz& o)
        : ShowingTimer (o), owner (o)
        , rng (std::random_device{}())
    {
        highlight = colourB.brighter (0.35f);
    }

    ~Impl() override { stopTimer(); }

    void rebuildHexPath();
    void timerCallback() override;
    void paint (juce::Graphics&);
    void paintGlyphRow (juce::Graphics&, juce::Colour A, juce::Point<float> c, float length, float y, unsigned seed,
                        float intensity, float time, float m);

    AlienCompassViz& owner;
    juce::Path hexPath;
    bool hasWaveform = false;
    juce::Colour colourA{0xFF00E5FFu};
    juce::Colour colourB{0xFFFF0055u};
    juce::Colour highlight;
    juce::Colour background{0xFF050607u};
    bool themed = false;
    juce::CriticalSection inputLock;
    juce::CriticalSection stateLock;
    Inputs inputs;
    RenderState state;
    std::mt19937 rng;
    std::uniform_real_distribution<float> unit{0.0f, 1.0f};

    // Paint's path, refilled in place.
    juce::Path shape;
};

AlienCompassViz::AlienCompassViz()
    : impl (std::make_unique<Impl> (*this))
{
    setOpaque (false);
    impl->rebuildHexPath();
    impl->startTimer (16);
}

AlienCompassViz::~AlienCompassViz()
{
    // Stops the callbacks while the component they repaint is still whole.
    impl->stopTimer();
}

void AlienCompassViz::pushTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& telemetry,
                                     const juce::AudioBuffer<float>& waveform)
{
    // Done before the lock is taken, to hold it briefly. The smoothed fields feed back on
    // themselves, so a NaN that reached them would never leave.
    const auto t = OrluneUI::VisualizerInputs::finiteTelemetry (telemetry);
    const juce::ScopedLock lock (impl->inputLock);
    // The values follow the order in which Inputs declares its fields. They are all floats, so the
    // compiler would not notice two that were swapped.
    impl->inputs = {t.level,     t.fmAmount,  t.warpAmount, t.mutateAmount, t.cutoffHz, t.lfoPhase1,
                    t.lfoPhase2, t.lfoPhase3, t.lfoPhase4,  t.fmMagnitude,  t.transient};
    // A latch: a later empty buffer does not reset it.
    if (waveform.getNumChannels() >= 1 && waveform.getNumSamples() >= 2)
        impl->hasWaveform = true;
}

void AlienCompassViz::applyThemeMaterials (const OrluneUI::ThemeMaterials& m)
{
    impl->themed = m.shell.tone == 1;
    if (impl->themed)
    {
        const auto& d = m.display;
        impl->background =
            d.screenTintBottom.interpolatedWith (d.screenTintTop, 0.38f).interpolatedWith (d.trace, 0.035f);
        impl->colourA = m.fxDisplays.signalBlue;
        impl->colourB = m.fxDisplays.signalBlueBright;
    }
    else
    {
        impl->background = juce::Colour (0xFF050607u);
        impl->colourA = juce::Colour (0xFF00E5FFu);
        impl->colourB = juce::Colour (0xFFFF0055u);
    }
    // Derived from colourB, so it has to be renewed after either branch.
    impl->highlight = impl->colourB.brighter (0.35f);
    repaint();
}

AlienCompassViz::RenderState AlienCompassViz::getRenderState() const
{
    const juce::ScopedLock lock (impl->stateLock);
    return impl->state;
}

bool AlienCompassViz::hasWaveform() const
{
    const juce::ScopedLock lock (impl->inputLock);
    return impl->hasWaveform;
}

juce::Colour AlienCompassViz::getColourA() const noexcept
{
    return impl->colourA;
}

juce::Colour AlienCompassViz::getColourB() const noexcept
{
    return impl->colourB;
}

juce::Colour AlienCompassViz::getBackground() const noexcept
{
    return impl->background;
}

OrluneUI::ShowingTimer& AlienCompassViz::getAnimationTimer() noexcept
{
    return *impl;
}

void AlienCompassViz::paint (juce::Graphics& g)
{
    impl->paint (g);
}

void AlienCompassViz::resized()
{
    impl->rebuildHexPath();
}

void AlienCompassViz::Impl::rebuildHexPath()
{
    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    hexPath.clear();
    // The radius is just under half the shorter side, which leaves a small margin around the
    // hexagon.
    vp::addPointyHexagon (hexPath, {w * 0.5f, h * 0.5f}, 0.48f * juce::jmin (w, h));
}

void AlienCompassViz::Impl::timerCallback()
{
    // While hidden, the state stands still and resumes where it stopped.
    if (!OrluneUI::isShowingOnScreen (owner))
        return;

    Inputs in;
    bool waveformKnown = false;
    {
        const juce::ScopedLock lock (inputLock);
        in = inputs;
        waveformKnown = hasWaveform;
    }
    {
        const juce::ScopedLock lock (stateLock);
        auto& s = state;
        // Time counts callbacks in fixed steps and does not read the clock, so late callbacks slow
        // the animation instead of making it jump.
        s.time += 1.0f / 60.0f;
        // Closes 15 percent of the gap to 1 per tick, giving 0.15 after the first and about 0.80
        // after ten. Without a waveform it stays at 0.
        s.presence = 0.85f * s.presence + (waveformKnown ? 0.15f : 0.0f);
        s.levelSmooth = 0.9f * s.levelSmooth + 0.1f * vp::clamp01 (in.level);
        s.fmSmooth = 0.95f * s.fmSmooth + 0.05f * juce::jmin (std::abs (in.fmAmount), 1.0f);
        const float a = vp::clamp01 (std::abs (in.fmMagnitude) + in.transient);
        // Rises at once and falls by 8 percent per tick. Left alone, a peak of 1 drops below 0.5
        // after 9 ticks and below the needle's limit of 0.03 after 43.
        s.tension = s.tension < a ? a : 0.92f * s.tension;
        // The small constant keeps the compass turning even without any FM; at full FM it turns
        // six times as fast.
        s.phase += 0.01f * s.fmSmooth + 0.002f;
        // Maps three decades onto 0 to 1, as 1.30103 is log10 of 20: 20 Hz gives 0, about 632 Hz
        // gives 0.5 and 20 kHz gives 1. The lower bound also keeps zero and negative values out of
        // the logarithm.
        s.cutoffNorm = vp::clamp01 ((std::log10 (juce::jmax (in.cutoffHz, 20.0f)) - 1.30103f) / 3.0f);
        s.mutateAmount = in.mutateAmount;
        s.warpAmount = in.warpAmount;
        s.lfoPhase1 = in.lfoPhase1;
        s.lfoPhase2 = in.lfoPhase2;
        s.lfoPhase3 = in.lfoPhase3;
        s.lfoPhase4 = in.lfoPhase4;
    }
    owner.repaint();
}

void AlienCompassViz::Impl::paintGlyphRow (juce::Graphics& g, juce::Colour A, juce::Point<float> c, float length,
                                           float y, unsigned seed, float intensity, float time, float m)
{
    // Seeded afresh on each call, so a row keeps the same bars from frame to frame and only their
    // brightness moves. A generator that ran on would make the bars jump about.
    std::mt19937 row (seed + 12345u);
    constexpr float scale = 1.0f / 4294967296.0f;
    // Bars are 4 to 14 px wide with gaps of 2, so x always advances. The last bar may reach past
    // the end of the row.
    for (float x = c.x - length / 2.0f; x < c.x + length / 2.0f;)
    {
        const float u1 = (float)row() * scale;
        const float u2 = (float)row() * scale;
        const float bw = 4.0f + 10.0f * u1;
        const float bh = 3.0f + 4.0f * u2;
        // The sine is brought into 0 to 1 first, so at intensity 1 the alpha swings between 0.05
        // and 0.30 before m scales it. The x term makes the shimmer travel along the row.
        g.setColour (vp::at (A, ((0.5f * std::sin (3.0f * time + 0.1f * x) + 0.5f) * 0.25f * intensity + 0.05f) * m));
        g.fillRect (juce::Rectangle<float> (x, y, bw, bh));
        x += bw + 2.0f;
    }
}

void AlienCompassViz::Impl::paint (juce::Graphics& g)
{
    RenderState s;
    {
        const juce::ScopedLock lock (stateLock);
        s = state;
    }
    // Presence only decides whether to draw; it does not fade the picture in.
    if (s.presence <= 0.001f)
        return;
    if (hexPath.isEmpty())
        rebuildHexPath();

    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    // Larger than the hexagon's own radius of 0.48, so the outermost parts are cut by the clip.
    // With a shorter side of 200, R is 112 and the hexagon's radius 96.
    const float R = 0.56f * juce::jmin (w, h);
    // Lifts the translucent parts in the themed look, together with the higher alphas that byTheme
    // picks.
    const float m = themed ? 1.85f : 1.0f;
    const auto A = colourA;
    const auto B = themed ? colourB.interpolatedWith (highlight, 0.18f) : colourB;
    const auto byTheme = [this] (int themedAlpha, int plainAlpha)
    { return (juce::uint8) (themed ? themedAlpha : plainAlpha); };

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (hexPath);
    g.setColour (background);
    g.fillPath (hexPath);

    if (themed)
    {
        // A radial glow from the centre that has faded out at about 0.89 R, the distance to the
        // second point.
        g.setGradientFill (juce::ColourGradient (A.withAlpha ((juce::uint8)0x1C), c,
                                                 background.withAlpha ((juce::uint8)0),
                                                 c.translated (0.7f * R, 0.55f * R), true));
        g.fillRect (owner.getLocalBounds());
    }

    // Rune diamonds.
    {
        struct RuneRing
        {
            float radius, offset, lfo;
        };
        // There are five rings for four phases, so the first phase drives both the innermost ring
        // and the one at 0.7.
        const RuneRing runeRings[5] = {{0.3f, 0.0f, s.lfoPhase1},
                                       {0.6f, 0.1f, s.lfoPhase2},
                                       {0.8f, -0.15f, s.lfoPhase3},
                                       {0.45f, 0.2f, s.lfoPhase4},
                                       {0.7f, 0.5f, s.lfoPhase1}};
        for (const auto& ring : runeRings)
        {
            // A phase going from 0 to 1 grows the diamond from 1.5 to 2.5 and brightens it in
            // step.
            const float size = ring.lfo + 1.5f;
            g.setColour (vp::at (A, (0.7f * ring.lfo + 0.3f) * 0.4f * m));
            for (int k = 0; k < 6; ++k)
            {
                const auto P = vp::polar (c, ring.radius * R, ring.offset + 0.5f * s.phase + (float)k * vp::pi / 3.0f);
                shape.clear();
                // Two triangles share the horizontal middle line and form a diamond 1.2 sizes wide
                // and 2 sizes tall.
                shape.addTriangle (P.x, P.y - size, P.x + 0.6f * size, P.y, P.x - 0.6f * size, P.y);
                shape.addTriangle (P.x - 0.6f * size, P.y, P.x + 0.6f * size, P.y, P.x, P.y + size);
                g.fillPath (shape);
            }
        }
    }

    // Glyph rows.
    const float rowLength = 0.8f * R;
    paintGlyphRow (g, A, c, rowLength, c.y - 0.75f * R, 0, 1.0f, s.time, m);
    paintGlyphRow (g, A, c, rowLength, c.y + 0.75f * R, 1, 1.0f, s.time, m);
    // An extra row 8 px below the upper one appears only at high level, with a seed of its own so
    // that its bars differ.
    if (s.levelSmooth > 0.6f)
        paintGlyphRow (g, A, c, rowLength, c.y - 0.75f * R + 8.0f, 2, s.levelSmooth, s.time, m);

    // Hexagon rings.
    g.setColour (A.withAlpha (byTheme (0x2F, 0x1A)));
    for (int i = 1; i <= 4; ++i)
    {
        const float fi = (float)i;
        // Without warp the rings are evenly spaced at 0.2, 0.4, 0.6 and 0.8 of R. Warp pushes each
        // one in or out by up to 0.1 R times its amount.
        const float radius = R * (0.2f * fi + 0.1f * s.warpAmount * std::sin (2.0f * fi + 2.0f * s.warpAmount));
        shape.clear();
        // Inner rings turn faster: the factor on the phase falls from 0.9 for the first to 0.6 for
        // the fourth.
        shape.addPolygon (c, 6, radius, (1.0f - 0.1f * fi) * s.phase + 0.2f * fi);
        g.strokePath (shape, vp::sharpStroke (1.0f));
    }

    g.setColour (A.withAlpha (byTheme (0x18, 0x0D)));
    vp::fillCircle (g, c, 0.35f * R);

    // Tick ring.
    {
        // Goes from 12 ticks at rest to 60 at full FM; a smoothed value of 0.5 gives 36.
        const int N = 12 + (int)(48.0f * s.fmSmooth);
        g.setColour (A.withAlpha (byTheme (0xBD, 0x66)));
        for (int j = 0; j < N; ++j)
        {
            // The minus sign turns the ticks against the runes and arrowheads.
            float a = vp::twoPi * (float)j / (float)N - s.phase;
            // Above this amount about one tick in twenty jumps by up to 0.25 radians either way.
            // The draw is repeated at each paint, so a jump lasts for one frame.
            if (s.mutateAmount > 0.2f && unit (rng) < 0.05f)
                a += (unit (rng) - 0.5f) * 0.5f;
            g.drawLine ({vp::polar (c, 0.28f * R, a), vp::polar (c, 0.35f * R, a)}, j % 6 == 0 ? 2.0f : 1.0f);
        }
    }

    // Arrowheads.
    g.setColour (A.withAlpha (byTheme (0xFF, 0xCC)));
    for (const float offset : {0.0f, vp::twoPi / 3.0f, 2.0f * vp::twoPi / 3.0f})
    {
        const float b = 2.0f * s.phase + offset;
        const auto tip = vp::polar (c, 0.175f * R, b);
        // The rear corners lie at 0.85 of the tip's radius, so the arrowheads point outwards.
        const auto left = vp::polar (c, 0.14875f * R, b - 0.1f);
        const auto right = vp::polar (c, 0.14875f * R, b + 0.1f);
        shape.clear();
        shape.addTriangle (tip, left, right);
        g.strokePath (shape, vp::sharpStroke (1.0f));
    }

    // Cutoff circle and north mark.
    const float rho = R * (0.1f + 0.8f * s.cutoffNorm);
    g.setColour (B.withAlpha (byTheme (0xBD, 0x66)));
    // Drawn first and 2 px to the right, so it shows as a coloured fringe beside the main circle.
    vp::strokeCircle (g, c.translated (2.0f, 0.0f), rho, 1.0f);
    g.setColour (A.withAlpha (byTheme (0xFF, 0x99)));
    vp::strokeCircle (g, c, rho, 1.5f);
    g.setColour (A.withAlpha (byTheme (0x5E, 0x33)));
    g.drawLine ({c, c.translated (0.0f, -rho)}, 1.0f);

    // Needle.
    if (s.tension >= 0.03f)
    {
        // One cycle of the first phase is a full turn of the needle. Mutation adds a sway of at
        // most 0.7 radians, as its amount is capped at 1.
        float beta = vp::twoPi * s.lfoPhase1;
        if (s.mutateAmount > 0.1f)
            beta += 0.7f * juce::jmin (s.mutateAmount, 1.0f) * std::sin (7.0f * s.time);
        const auto tip = vp::polar (c, 0.95f * R, beta);
        g.setColour (vp::at (B, s.tension * m));
        g.drawLine ({c, tip}, 2.0f);
        if (s.tension > 0.5f)
        {
            g.setColour (A);
            g.drawRect (juce::Rectangle<float> (tip.x - 4.0f, tip.y - 4.0f, 8.0f, 8.0f), 1.0f);
        }
        g.setColour (vp::at (A, 0.3f * s.tension * m));
        g.drawLine ({c, vp::polar (c, 0.95f * R, beta + 0.1f)}, 1.0f);
        g.drawLine ({c, vp::polar (c, 0.95f * R, beta - 0.1f)}, 1.0f);
    }
}
