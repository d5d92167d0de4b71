/*
 * Animates a swarm of sixteen particles and paints it over rotating rings, spokes and a grid,
 * inside a hexagon or a rectangle. Callers push values that are cleaned and stored under a lock.
 * Each timer tick copies them, advances one phase, moves every particle towards a target with a
 * damped spring and asks for a repaint. Painting takes its own copy of input and colours, then
 * draws back to front and adds the frame last. Only the input and the colour settings are locked,
 * so the particles, phase, layout and hexagon must stay on one thread.
 */
#include "ui/panels/visualizers/HyperUnisonViz.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/panels/visualizers/ClassicVisualizerPainting.h"
#include "ui/panels/visualizers/VisualizerInputs.h"

#include <cmath>
#include <random>

namespace vp = OrluneUI::ClassicVisualizerPainting;

struct HyperUnisonViz::Impl : public OrluneUI::ShowingTimer
{
    struct Colours
    {
        juce::Colour primary{0xFF1CA3F7u}, secondary{0xFFFF8C00u}, highlight{juce::Colours::white};
        juce::Colour backgroundTop{0xFF070910u}, backgroundBottom{0xFF010102u};
        juce::Colour scanline{0x05FFFFFFu};
        bool themed = false;
    };

    explicit Impl (HyperUnisonViz& o)
        : ShowingTimer (o), owner (o)
        , particles (16)
        , rng (std::random_device{}())
    {
        // Spaces the sixteen start angles evenly over a full turn, pi / 8 apart, so particle 4
        // starts at pi / 2. Only the idle figure uses them.
        for (size_t i = 0; i < particles.size(); ++i)
            particles[i].baseAngle = (float)i * vp::pi / 8.0f;
    }

    ~Impl() override { stopTimer(); }

    void rebuildHexagon();
    void timerCallback() override;
    void paint (juce::Graphics&);
    void paintFrame (juce::Graphics&, const Colours&, float w, float h);

    HyperUnisonViz& owner;
    // 1 selects the rectangle; every other value selects the hexagon.
    int layoutMode = 0;
    Input input;
    std::vector<Particle> particles;
    // The clock behind all rotation, pulsing and scrolling. It only grows, so anything that has to
    // repeat takes a sine or fmod of it.
    float swirlPhase = 0.0f;
    // Outline in component pixels, used both as clip and as frame. It is left empty in the
    // rectangular layout.
    juce::Path hexPath;
    Colours colours;
    // Set by setColours and not cleared again, so later themes leave the primary and secondary
    // colours alone.
    bool customColours = false;
    juce::CriticalSection inputLock;
    std::mt19937 rng;
    std::uniform_real_distribution<float> jitter{-1.0f, 1.0f};

    // Paint's paths, refilled in place.
    juce::Path shape, dashed;
};

namespace
{
// Replaces each non-finite float with its default. This matters because velocity, position and
// phase feed back into themselves: one NaN would stay in them for every later tick. The integer
// voice count needs no such check.
HyperUnisonViz::Input finiteSwarmInput (HyperUnisonViz::Input in) noexcept
{
    const HyperUnisonViz::Input initial;
    for (auto field :
         {&HyperUnisonViz::Input::spread, &HyperUnisonViz::Input::swarmSpread, &HyperUnisonViz::Input::swarmDrive,
          &HyperUnisonViz::Input::level, &HyperUnisonViz::Input::warp, &HyperUnisonViz::Input::motion})
        if (!std::isfinite (in.*field))
            in.*field = initial.*field;
    return in;
}
} // namespace

HyperUnisonViz::HyperUnisonViz()
    : impl (std::make_unique<Impl> (*this))
{
    impl->startTimer (16);
}

HyperUnisonViz::~HyperUnisonViz()
{
    impl->stopTimer();
}

void HyperUnisonViz::pushInput (const Input& input)
{
    const juce::ScopedLock lock (impl->inputLock);
    impl->input = finiteSwarmInput (input);
}

void HyperUnisonViz::pushTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& telemetry)
{
    const auto t = OrluneUI::VisualizerInputs::finiteTelemetry (telemetry);
    Input in;
    in.spread = t.unisonSpread;
    in.swarmSpread = t.swarmSpread;
    in.swarmDrive = t.swarmDrive;
    in.voices = t.unisonVoices;
    in.level = t.level;
    in.warp = t.warpAmount;
    in.motion = vp::clamp01 (0.5f * std::abs (t.warpAmount) + std::abs (t.mutateAmount) + std::abs (t.fmAmount));
    pushInput (in);
}

HyperUnisonViz::Input HyperUnisonViz::getInput() const
{
    const juce::ScopedLock lock (impl->inputLock);
    return impl->input;
}

void HyperUnisonViz::setColours (juce::Colour primary, juce::Colour secondary)
{
    {
        // The inner block releases the lock before repaint, so it is held only for the writes.
        const juce::ScopedLock lock (impl->inputLock);
        impl->colours.primary = primary;
        impl->colours.secondary = secondary;
        impl->customColours = true;
    }
    repaint();
}

// Background, scanline and highlight follow the theme in every case; primary and secondary do so
// only until setColours has been called.
void HyperUnisonViz::applyThemeMaterials (const OrluneUI::ThemeMaterials& m)
{
    {
        const juce::ScopedLock lock (impl->inputLock);
        auto& c = impl->colours;
        // A fresh set of plain colours, so that leaving a themed look restores every value the
        // themed branch replaced.
        const Impl::Colours defaults;
        c.themed = m.shell.tone == 1;
        const auto accent = m.fxDisplays.signalBlue;
        if (c.themed)
        {
            c.backgroundTop = m.display.screenTintTop.interpolatedWith (accent, 0.035f);
            c.backgroundBottom = m.display.screenTintBottom.interpolatedWith (accent, 0.025f);
            c.scanline = accent.withAlpha ((juce::uint8)0x13);
            c.highlight = m.fxDisplays.signalHighlight;
        }
        else
        {
            c.backgroundTop = defaults.backgroundTop;
            c.backgroundBottom = defaults.backgroundBottom;
            c.scanline = defaults.scanline;
            c.highlight = defaults.highlight;
        }
        if (!impl->customColours)
        {
            c.primary = c.themed ? accent : defaults.primary;
            c.secondary = c.themed ? m.fxDisplays.signalBlueBright : defaults.secondary;
        }
    }
    repaint();
}

// Clearing the path for mode 1 and rebuilding it otherwise keeps hexPath in step with the layout.
void HyperUnisonViz::setLayoutMode (int mode)
{
    impl->layoutMode = mode;
    if (mode == 1)
        impl->hexPath.clear();
    else
        impl->rebuildHexagon();
    repaint();
}

int HyperUnisonViz::getLayoutMode() const noexcept
{
    return impl->layoutMode;
}

const std::vector<HyperUnisonViz::Particle>& HyperUnisonViz::getParticles() const noexcept
{
    return impl->particles;
}

OrluneUI::ShowingTimer& HyperUnisonViz::getAnimationTimer() noexcept
{
    return *impl;
}

void HyperUnisonViz::paint (juce::Graphics& g)
{
    impl->paint (g);
}

// The hexagon is stored in pixels, so a new size makes the old path wrong for both clip and frame.
void HyperUnisonViz::resized()
{
    if (impl->layoutMode == 1)
        impl->hexPath.clear();
    else
        impl->rebuildHexagon();
}

// addPolygon measures its angle clockwise from the top, so a start of 30 degrees puts corners at
// the left and right and flat edges at the top and bottom.
void HyperUnisonViz::Impl::rebuildHexagon()
{
    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    hexPath.clear();
    hexPath.addPolygon ({w * 0.5f, h * 0.5f}, 6, juce::jmin (w, h) * 0.5f, vp::pi / 6.0f);
}

void HyperUnisonViz::Impl::timerCallback()
{
    // Returning before anything advances freezes phase and particles, so the animation resumes
    // where it stopped.
    if (!OrluneUI::isShowingOnScreen (owner))
        return;

    Input in;
    {
        const juce::ScopedLock lock (inputLock);
        in = input;
    }

    // Adds 0.015 per tick at rest and 0.045 at full motion.
    swirlPhase += 0.015f + 0.03f * in.motion;
    // Besides choosing the resting figure, this keeps a voice count below 2 away from the division
    // by voices - 1 further down.
    const bool idle = in.voices < 2 || in.spread < 0.001f;
    // The loop is bounded by the particle count, so voices past the sixteenth get no particle.
    const int active = idle ? 12 : in.voices;
    const float yScale = layoutMode == 1 ? 2.8f : 1.5f;
    const float jitterAmount = 0.04f * in.motion;

    for (int i = 0; i < (int)particles.size(); ++i)
    {
        auto& p = particles[(size_t)i];
        if (i >= active)
        {
            // Surplus particles drift to the centre and fade. From size 1, 0.85 per tick falls
            // below the 0.05 drawing limit after 19 ticks. The orbiting flag keeps its last value,
            // so a fading dot keeps its style.
            p.targetX = p.targetY = 0.0f;
            p.size *= 0.85f;
        }
        else if (idle)
        {
            // The idle figure is a looping curve, with y running at twice the rate of x. Odd
            // particles follow it upside down at 0.8 of the height.
            const float a = p.baseAngle + 0.6f * swirlPhase;
            p.targetX = 0.35f * std::sin (a);
            p.targetY = 0.3f * std::cos (2.0f * a) * (i % 2 == 0 ? 1.0f : -0.8f) * (layoutMode == 1 ? 1.5f : 1.0f);
            p.orbiting = true;
            p.size = 0.35f + 0.15f * std::sin (3.0f * a);
        }
        else
        {
            // Spreads the voices evenly over -1 .. 1: five voices give -1, -0.5, 0, 0.5, 1.
            const float u = 2.0f * ((float)i / (float)(in.voices - 1) - 0.5f);
            p.targetX = u * in.spread;
            // Height grows with distance from the centre and alternates in sign, which opens the
            // swarm into a cross. With five voices, swarmSpread 0.5 and the hexagon, particle 1
            // gets 0.5 * 0.5 * 1.5 = 0.75 / 2, downwards: -0.375.
            p.targetY = std::abs (u) * in.swarmSpread * yScale * (i % 2 == 0 ? 1.0f : -1.0f);
            if (std::abs (in.warp) > 0.01f)
                p.targetY += 0.4f * in.warp * std::sin (3.5f * p.targetX + swirlPhase);
            p.orbiting = false;
            p.size = 0.6f * in.level + 0.4f;
        }

        const float jx = jitter (rng);
        const float jy = jitter (rng);
        const float goalX = p.targetX + jitterAmount * (jx - 0.5f);
        const float goalY = p.targetY + jitterAmount * (jy - 0.5f);
        // Damped spring: 15 percent of the remaining distance is added to the velocity, then 18
        // percent is lost. From rest at distance 1 the first step is 0.123 and the second about
        // 0.209, so particles overshoot slightly before settling. The factors are per tick, so
        // another timer interval changes the speed.
        p.vx = (p.vx + 0.15f * (goalX - p.x)) * 0.82f;
        p.vy = (p.vy + 0.15f * (goalY - p.y)) * 0.82f;
        p.x += p.vx;
        p.y += p.vy;
    }
    owner.repaint();
}

void HyperUnisonViz::Impl::paint (juce::Graphics& g)
{
    Input in;
    Colours col;
    {
        const juce::ScopedLock lock (inputLock);
        in = input;
        col = colours;
    }

    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    const float s = 0.1f * in.level + 1.0f;
    const bool themed = col.themed;
    const bool rectangular = layoutMode == 1;
    const auto byTheme = [themed] (int themedAlpha, int plainAlpha)
    { return (juce::uint8) (themed ? themedAlpha : plainAlpha); };

    {
        // Holds the clip for the inner layers only. It ends before paintFrame, whose outline would
        // otherwise lose its outer half.
        const juce::Graphics::ScopedSaveState saved (g);
        if (rectangular)
        {
            shape.clear();
            shape.addRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 6.0f);
            g.reduceClipRegion (shape);
        }
        else
        {
            // Covers a paint that arrives before any hexagon has been built; paintFrame strokes
            // the same path.
            if (hexPath.isEmpty())
                rebuildHexagon();
            g.reduceClipRegion (hexPath);
        }

        g.setGradientFill (juce::ColourGradient::vertical (col.backgroundTop, 0.0f, col.backgroundBottom, h));
        g.fillRect (owner.getLocalBounds());
        // Darkens outwards, from clear at the centre to nearly black at the distance of the
        // corners.
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, c,
                                                 juce::Colours::black.withAlpha (byTheme (0x9e, 0xe0)), {0.0f, 0.0f},
                                                 true));
        g.fillRect (owner.getLocalBounds());

        const float gl = vp::clamp01 (0.85f * in.motion + 0.75f * in.level + 0.35f * in.warp);
        const float glow = (0.16f * gl + 0.05f) * (themed ? 1.85f : 1.0f);
        const float D = vp::clamp01 (in.swarmDrive);
        const float rho = (0.35f * D + 0.18f) * swirlPhase;
        const float R = 0.44f * juce::jmin (w, h) * s;

        // Seed-of-life rings and spokes.
        g.setColour (vp::at (col.primary, 0.85f * glow));
        // Drive adds detail in whole steps, from 2 to 4 rings and 6 to 12 spokes. At 0.3, 0.6
        // rounds to 1 and 1.8 to 2, giving 3 rings and 8 spokes.
        const int rings = vp::nearestInt (2.0f * D) + 2;
        for (int N = 1; N <= rings; ++N)
        {
            // Ring 1 has a base radius of 0.42 R and each further ring adds 0.16 R. The sine makes
            // them breathe, each offset by its number.
            const float rN = (0.16f * (float)N + 0.26f) * R *
                             (0.92f + (0.18f * gl + 0.08f) * std::sin (0.7f * swirlPhase + (float)N));
            for (int k = 0; k < 6; ++k)
                vp::strokeCircle (g, vp::polar (c, rN, rho + (float)k * vp::pi / 3.0f),
                                  (0.58f + 0.1f * std::sin (1.1f * swirlPhase + (float)k)) * rN, 1.0f);
        }
        g.setColour (vp::at (col.secondary, (0.55f * D + 0.35f) * glow));
        const int spokes = vp::nearestInt (6.0f * D) + 6;
        for (int i = 0; i < spokes; ++i)
        {
            const float theta = (float)i / (float)spokes * vp::twoPi + rho;
            // The outer end is turned 30 degrees past the inner one, so the spokes lean like a
            // pinwheel.
            g.drawLine ({vp::polar (c, 0.3f * R, theta), vp::polar (c, 0.74f * R, theta + vp::pi / 6.0f)}, 1.0f);
        }

        g.setColour (vp::at (col.primary, (0.1f * gl + 0.06f) * (themed ? 1.55f : 1.0f)));
        vp::fillCircle (g, c, R * (0.55f + 0.12f * std::sin (0.5f * swirlPhase)));

        // Grid layer.
        {
            const auto grid = themed ? col.primary : col.primary.darker (0.8f);
            // Keeps the grid's scale or rotation from reaching the links and dots, which apply s
            // themselves.
            const juce::Graphics::ScopedSaveState gridState (g);
            if (rectangular)
            {
                g.addTransform (juce::AffineTransform::scale (s, s, c.x, c.y));
                g.setColour (grid.withAlpha (byTheme (0x21, 0x14)));
                // Wrapping at the line spacing makes the scroll seamless: phase 1 gives 40 mod 30
                // = 10, so lines lie at 10, 40, 70 and so on.
                for (float y = std::fmod (40.0f * swirlPhase, 30.0f); y < h; y += 30.0f)
                    g.fillRect (juce::Rectangle<float> (0.0f, y, w, 1.5f));
                g.setColour (grid.withAlpha (byTheme (0x4c, 0x33)));
                constexpr float bends[5] = {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f};
                for (int j = 0; j < 5; ++j)
                {
                    const float x = w * (float)j / 4.0f;
                    shape.clear();
                    shape.startNewSubPath (x, 0.0f);
                    // The control point moves by up to 20 pixels at warp 1, and a quadratic curve
                    // bows by half of that. The middle line stays straight.
                    shape.quadraticTo (x + 40.0f * in.warp * bends[j], h / 2.0f, x, h);
                    g.strokePath (shape, juce::PathStrokeType (1.5f));
                }
            }
            else
            {
                g.addTransform (juce::AffineTransform::rotation (0.15f * swirlPhase, c.x, c.y));
                shape.clear();
                shape.addEllipse (vp::circleBox (c, 0.42f * juce::jmin (w, h) * s));
                const float dashes[2] = {30.0f * in.motion + 15.0f, 10.0f};
                dashed.clear();
                // The dashed stroke comes back as an outline, so it is filled rather than stroked.
                juce::PathStrokeType (2.0f).createDashedStroke (dashed, shape, dashes, 2);
                g.setColour (grid.withAlpha (byTheme (0x57, 0x33)));
                g.fillPath (dashed);
            }
        }

        // Links use smaller factors than dots, here and horizontally, so their ends lie nearer the
        // centre than the dots they join.
        const float kLink = rectangular ? 0.8f : 0.42f;
        const float kDot = rectangular ? 0.85f : 0.48f;

        // Links between nearby particles.
        if (in.motion <= 0.85f)
        {
            const float span = 0.8f * D + 0.55f;
            // A squared distance in particle units, compared with d2 to avoid a square root. Drive
            // 0 links particles closer than 0.154, drive 1 those closer than 0.378.
            const float reach = span < 0.35f ? 0.098f * 0.098f : std::pow (0.28f * juce::jmin (span, 1.35f), 2.0f);
            const auto linkColour = col.primary.interpolatedWith (col.secondary, in.motion);
            const auto screen = [&] (const Particle& p)
            { return juce::Point<float> (c.x + p.x * 0.35f * w * s, c.y - p.y * kLink * h * s); };
            for (size_t i = 0; i < particles.size(); ++i)
            {
                const auto& a = particles[i];
                if (a.size < 0.05f)
                    continue;
                // Starting at i + 1 visits each pair once and never links a particle to itself.
                for (size_t j = i + 1; j < particles.size(); ++j)
                {
                    const auto& b = particles[j];
                    if (b.size < 0.05f)
                        continue;
                    const float d2 = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
                    if (d2 >= reach)
                        continue;
                    // Fades to zero at the reach, so links do not pop in or out as distance
                    // changes. Size and orbiting are taken from a, the lower index.
                    const float alpha = (1.0f - d2 / reach) * (0.22f * D + 0.32f) * a.size * (themed ? 1.55f : 1.0f) *
                                        (a.orbiting ? 0.5f : 1.0f);
                    g.setColour (vp::at (linkColour, vp::clamp01 (alpha)));
                    g.drawLine ({screen (a), screen (b)}, 1.2f);
                }
            }
        }

        // Particles.
        for (const auto& p : particles)
        {
            if (p.size < 0.05f)
                continue;
            // Particle y points up and screen y down, hence the subtraction.
            const juce::Point<float> q (c.x + p.x * 0.4f * w * s, c.y - p.y * kDot * h * s);
            const auto colour =
                p.orbiting
                    ? col.primary
                    : col.primary.interpolatedWith (col.secondary, vp::clamp01 (std::abs (p.x) * (1.6f * D + 0.55f)));
            // Particle size affects only opacity; the radius comes from the level and the orbiting
            // flag.
            const float e = vp::clamp01 (p.size * (0.55f * vp::clamp01 (0.7f * in.motion + 0.8f * in.level) + 0.65f) *
                                         (themed ? 1.25f : 1.0f));
            // Unit for the stacked circles, drawn from wide and faint to small and bright. At
            // level 0.5 a voice dot has 7.55, so its halo radius is about 24 pixels and its core
            // about 4.
            const float d = (p.orbiting ? 3.0f : 4.3f) + 6.5f * in.level;
            g.setColour (vp::at (colour, (themed ? 0.13f : 0.08f) * e));
            vp::fillCircle (g, q, 3.2f * d);
            g.setColour (vp::at (colour, (themed ? 0.28f : 0.18f) * e));
            vp::fillCircle (g, q, 1.9f * d);
            g.setColour (vp::at (colour.brighter (0.7f), 0.85f * e));
            vp::fillCircle (g, q, 0.55f * d);
            if (!p.orbiting)
            {
                g.setColour (vp::at (juce::Colours::white, 0.55f * e));
                vp::fillCircle (g, q, 0.16f * d);
            }
        }

        // The heart.
        {
            const float m = vp::clamp01 (0.9f * in.level + 0.6f * in.motion);
            const float sigma = std::sin ((3.0f * m + 2.2f) * swirlPhase);
            g.setColour (vp::at (col.primary, (0.18f * m + 0.1f) * (themed ? 1.35f : 1.0f)));
            vp::fillCircle (g, c, 40.0f * m + 18.0f);
            g.setColour (col.primary.brighter (0.6f).withAlpha (byTheme (0x7a, 0x59)));
            vp::strokeCircle (g, c, (10.0f * m + 7.0f) * (0.25f * sigma + 1.0f), 2.2f);
            if (in.motion > 0.15f)
            {
                g.setColour (vp::at (col.primary, 0.1f * in.motion));
                // An expanding ring that restarts: its radius runs from 14 to 69 pixels, times
                // motion + 0.7.
                vp::strokeCircle (g, c, (std::fmod (35.0f * swirlPhase, 55.0f) + 14.0f) * (in.motion + 0.7f), 1.6f);
            }
            // The absolute value gives two pulses per sine cycle, shrinking to nothing between
            // them.
            const float dot = std::abs ((3.2f * m + 2.4f) * sigma);
            g.setColour ((themed ? col.highlight : juce::Colours::white).withAlpha ((juce::uint8)0xeb));
            vp::fillCircle (g, c, dot);
            if (themed)
            {
                g.setColour (vp::at (juce::Colours::white, 0.2f * m + 0.4f));
                vp::fillCircle (g, c, 0.42f * dot);
            }
        }

        g.setColour (col.scanline);
        for (float y = std::fmod (22.0f * swirlPhase, 4.0f); y < h; y += 4.0f)
            g.fillRect (juce::Rectangle<float> (0.0f, y, w, 1.0f));
    }

    paintFrame (g, col, w, h);
}

// Runs outside the clip and without the level's scaling, so the frame stays still while the
// picture swells.
void HyperUnisonViz::Impl::paintFrame (juce::Graphics& g, const Colours& col, float w, float h)
{
    const bool themed = col.themed;
    if (layoutMode == 1)
    {
        const juce::Rectangle<float> box (1.0f, 1.0f, w - 2.0f, h - 2.0f);
        g.setColour (col.primary.withAlpha ((juce::uint8) (themed ? 0x6b : 0x4c)));
        g.drawRect (box, 1.0f);
        g.setColour (col.secondary.withAlpha ((juce::uint8) (themed ? 0xb2 : 0x80)));
        constexpr float arm = 15.0f;
        for (const auto& corner : {box.getTopLeft(), box.getTopRight(), box.getBottomLeft(), box.getBottomRight()})
        {
            // Each bracket arm points inwards, towards the half of the box its corner is not in.
            const float dx = corner.x < w * 0.5f ? arm : -arm;
            const float dy = corner.y < h * 0.5f ? arm : -arm;
            g.drawLine ({corner, corner.translated (dx, 0.0f)}, 2.0f);
            g.drawLine ({corner, corner.translated (0.0f, dy)}, 2.0f);
        }
        return;
    }

    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    g.setColour (col.primary.withAlpha ((juce::uint8) (themed ? 0x6b : 0x40)));
    g.strokePath (hexPath, juce::PathStrokeType (1.5f));
    g.setColour (col.secondary.withAlpha ((juce::uint8) (themed ? 0xc7 : 0x99)));
    const float Rt = 0.456f * juce::jmin (w, h);
    for (int k = 0; k < 6; ++k)
    {
        // These angles start from the x axis, unlike those of addPolygon, so the ticks point at
        // the middles of the hexagon's edges.
        const float angle = vp::pi / 6.0f + (float)k * vp::pi / 3.0f;
        g.drawLine ({vp::polar (c, Rt, angle), vp::polar (c, Rt - 8.0f, angle)}, 2.0f);
    }
}
