#include "ui/panels/visualizers/Rozevorozu_V2.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/pixels/RendererPixels.h"
#include "ui/foundation/timing/RestSteps.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/panels/visualizers/ClassicVisualizerPainting.h"
#include "ui/panels/visualizers/SixRayFlowerOutline.h"
#include "ui/panels/visualizers/SixRayFlowerStroke.h"
#include "ui/panels/visualizers/VisualizerInputs.h"
#include "ui/foundation/pixels/LayerImages.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace vp = OrluneUI::ClassicVisualizerPainting;

namespace
{
// Makes `image` the size `placement` asks for and clear, and draws paintLayers into it as the
// placement lays it onto the device.
template <typename Painter>
void redrawFor (juce::Image& image, const OrluneUI::LayerImageCache::Placement& placement, Painter&& paintLayers)
{
    if (image.getWidth() != placement.device.getWidth() || image.getHeight() != placement.device.getHeight())
        image = juce::Image (juce::Image::ARGB, placement.device.getWidth(), placement.device.getHeight(), true,
                             orlune::ui::layerImageType());
    else
        orlune::ui::clearPixels (image);
    juce::Graphics layer (image);
    layer.addTransform (placement.layerTransform());
    paintLayers (layer);
}

} // namespace

struct Rozevorozu_V2::Impl : public OrluneUI::ShowingTimer
{
    struct Star
    {
        juce::Point<float> position;
        float twinkle = 0.0f; // b
        float alpha = 0.0f;   // k
        // Where paint last placed it, and whether that lies in the hexagon.
        juce::Point<float> shownAt;
        bool shown = false;
    };

    // The copies of the telemetry fields the picture reads.
    struct Inputs
    {
        float level = 0.0f, pitchOffset = 0.0f, cutoffHz = 20000.0f, resonance = 0.0f, fmAmount = 0.0f,
              warpAmount = 0.0f, mutateAmount = 0.0f, unisonSpread = 0.0f, unisonVoices = 1.0f;
        std::array<float, 4> lfoPhases{};
        std::uint32_t feeds = 0; // updates taken, so that a tick knows one came
        float fmMagnitude = 0.0f, warpMagnitude = 0.0f, mutateMagnitude = 0.0f, cutoffMotion = 0.0f, transient = 0.0f;
    };

    Impl (Rozevorozu_V2& o, orlune::ui::AtlasMillisecondClock c)
        : ShowingTimer (o), owner (o)
        , clock (c ? std::move (c) : orlune::ui::makeHighResolutionAtlasClock())
        , rng (std::random_device{}())
    {
        stars.reserve (120);
    }

    ~Impl() override { stopTimer(); }

    // What paint draws: the inputs it reads besides the state, copied under the lock.
    struct Shown
    {
        RenderState state;
        std::array<float, 4> lfo{};
        float cutoffHz = 20000.0f, resonance = 0.0f;
        bool waveformKnown = false;
        juce::Colour colourA, colourB;
        int width = 0, height = 0;
    };
    // Whether `next` (with its waveform) shows a change over `shown` that reaches every layer:
    // a size, colour, input or shape changed, a smoothed value stepped, or sparks, a peak or a
    // flash are showing (they move on every frame).
    bool changedThroughout (const Shown& next, const std::array<float, 256>& nextWaveform) const;
    // How far (in pixels) the slow motion between two states moves the unison satellites, the
    // rest of the layers under the bloom dots (stars, breathing ring), the bloom dots and the
    // layers over them (outer hexagon, flower, core, spokes, filter ring), for the shape of
    // `next`.
    float movedSatellites (const RenderState& a, const RenderState& b, const Shown& next) const;
    float movedUnderStill (const RenderState& a, const RenderState& b, const Shown& next) const;
    // The size, centre and radius the motion is measured at, and how far the time and the
    // phase moved.
    struct Motion
    {
        float w, h;
        juce::Point<float> c;
        float R, dt, dphi;
        static Motion between (const RenderState& a, const RenderState& b, const Shown& next)
        {
            const float w = (float)next.width, h = (float)next.height;
            return {w, h, {w * 0.5f, h * 0.5f}, 0.47f * juce::jmin (w, h), std::abs (b.time - a.time),
                    std::abs (b.phase - a.phase)}; // a wrap is a change
        }
    };
    float movedDots (const RenderState& a, const RenderState& b, const Shown& next) const;
    // The layers over the dots, their flower wound from `wave`.
    float movedOver (const RenderState& a, const RenderState& b, const Shown& next,
                     const std::array<float, 256>& wave) const;
    // Where the LFO constellation lies for `lfo` (its nodes and the lines between them).
    juce::Rectangle<int> constellationArea (const std::array<float, 4>& lfo) const;
    // The bloom dots of `s` (how many, where, how large), as paint places them.
    int bloomDotCount (const RenderState& s) const;
    juce::Point<float> bloomDot (const RenderState& s, int i, int count) const;
    static float bloomDotRadius (const RenderState& s) { return (7.0f * vp::clamp01 (s.bloom) + 3.0f) / 2.0f; }
    // The pixels the bloom dots of `s` touch, added to `area`.
    void addBloomDotAreas (juce::RectangleList<int>& area, const RenderState& s) const;
    // Where the unison satellites of `s` lie, as paint places them, and the pixels they touch.
    juce::Point<float> satellite (const RenderState& s, int i, int count, juce::Point<float> c, float R) const;
    void addSatelliteAreas (juce::RectangleList<int>& area, const RenderState& s) const;

    void rebuildHexagon();
    void timerCallback() override;
    void stoppedShowing() override { lastTickSeconds = -1.0; }
    void paint (juce::Graphics&);
    // Everything but the LFO constellation (drawn first): the layers under the bloom dots
    // (the stars and 3 to 7 but the dots), the dots, and those over them (8 to 14), each
    // drawn for the state given.
    // The layers under the dots draw the satellites for `satellites`, the rest for `still`.
    void paintUnderDots (juce::Graphics&, const RenderState& still, const RenderState& satellites);
    void paintBloomDots (juce::Graphics&, const RenderState&);
    void paintOverDots (juce::Graphics&, const RenderState&, float cutoffHz, float resonance, bool waveformKnown);

    // A group of layers that stays as it is from paint to paint while its key does, copied
    // from an image of it made when the key changed. The image is made only once a key was
    // painted twice (or the one before was): a group that changes on every paint (sparks, a
    // note playing) is drawn directly, as an image would serve one paint.
    struct SteadyLayers
    {
        juce::Image image;
        orlune::ui::InkRuns runs; // where the image is not clear: only there is it laid
        OrluneUI::LayerKey imageKey, paintedKey;
        bool imageValid = false, painted = false;
        float scale = 0.0f;
        juce::Point<float> offset;
        int paintsOfKey = 0, paintsOfKeyBefore = 0;
    };
    // Draws `paintLayers` into g through `layers`: copied while `key` stands, else directly.
    template <typename Painter>
    void paintSteady (juce::Graphics&, SteadyLayers&, const OrluneUI::LayerKey&, Painter&& paintLayers);
    // The flower's outline stroke, and the radius of a flower layer's point for a sample of the
    // waveform, the energy (0 .. 1) and the layer's radius.
    static constexpr float flowerLineWidth = 1.0f;
    static float flowerRadius (float sample, float e, float rl) noexcept
    {
        return ((0.5f * sample + 0.5f) * 0.26f * e + 0.84f) * rl;
    }
    // How far from the centre the flower of `s`, wound from a waveform of those extremes,
    // reaches with its outline's stroke: what a turn of it moves the most.
    struct Extremes
    {
        float lowest, highest;
        static Extremes of (const std::array<float, 256>& wave) noexcept
        {
            Extremes x{wave[0], wave[0]};
            for (const float sample : wave)
                x = {juce::jmin (x.lowest, sample), juce::jmax (x.highest, sample)};
            return x;
        }
    };
    static float flowerReach (const RenderState& s, Extremes wave, float R) noexcept;
    // Layer 9, its layers turned by `turn` (radians) about the centre.
    void paintFlower (juce::Graphics&, const RenderState&, float turn, juce::Point<float> c, float R, float a);
    // The flower as it turns: while its shape and colours stay, a copy of it turned to where
    // it stood when the copy was made, made again once its rim moved on by half a pixel.
    void paintTurningFlower (juce::Graphics&, const RenderState&, juce::Point<float> c, float R, float a);

    Rozevorozu_V2& owner;
    orlune::ui::AtlasMillisecondClock clock;
    juce::Path hexPath;
    double lastTickSeconds = -1.0;
    std::array<float, 256> waveform{};
    bool hasWaveform = false;
    juce::CriticalSection inputLock;
    Inputs inputs;
    RenderState renderState;
    // While the timer runs, paint draws `shown`, which a tick replaces (and repaints) only
    // when the picture would change visibly: sub-pixel steps of its slow motion are no change.
    // The LFO constellation follows LFOs that run free, on most ticks: its nodes are drawn
    // where `shownLfo` puts them, and a tick that moves only them repaints only them.
    Shown shown;
    std::array<float, 256> shownWaveform{};
    std::array<float, 4> shownLfo{};
    bool shownValid = false;
    std::vector<Star> stars;
    // The phase the stars' places were worked out for: they circle so slowly (at most 4.5 px
    // per turn of the phase, a turn taking 83 s) that they are placed again only once one
    // moved by a fiftieth of a pixel.
    float starPhase = 0.0f;
    static constexpr float starTravel = 12.0f * 0.06f * vp::twoPi; // px per turn of the phase, at most
    bool starsPlaced = false;
    std::mt19937 rng;
    std::uniform_real_distribution<float> unit{0.0f, 1.0f};

    // Paint's copies of the locked inputs and its paths, refilled in place.
    std::array<float, 256> paintWaveform{};
    std::array<float, 256> flowerRadii{};
    juce::Path shape, lines, stroke;
    // Each flower layer's outline stroke about the origin, rebuilt only when its radii change
    // (the layers turn with the phase every frame; their shapes change with the waveform and
    // the energy).
    struct StrokeBands
    {
        std::array<float, 256> radii{};
        juce::Path path;
        bool built = false, usable = false;
    };
    std::array<StrokeBands, 8> strokeBands;
    std::array<orlune::ui::RadialGradientFill, 8> flowerFills;
    // The ring, the bloom ring and the filter ring stay where they are at rest while the
    // layers round them are drawn again: each keeps its edge table while it stands.
    orlune::ui::SteadyPathFill ringFill, bloomRingFill, filterRingFill;
    // The LFO constellation, drawn on every paint, stands while its LFOs do.
    orlune::ui::SteadyPathFill constellationNodes, constellationLines;
    juce::Path ringPath;
    // A circle stroked as vp::strokeCircle strokes it (the band between the circles half the
    // width out and in, as g.drawEllipse fills a circle's outline), through `fill`.
    void strokeSteadyCircle (juce::Graphics& g, orlune::ui::SteadyPathFill& fill, juce::Point<float> c, float radius,
                             float width)
    {
        const auto area = vp::circleBox (c, radius);
        ringPath.clear();
        ringPath.addEllipse (area.expanded (width * 0.5f));
        ringPath.addEllipse (area.reduced (width * 0.5f));
        ringPath.setUsingNonZeroWinding (false);
        fill.fillPath (g, ringPath);
    }
    // The breathing ring's and a spark's stroked outlines about the centre, made again when
    // the bloom or the size they were made for moved (by more than 0.002 of bloom: a
    // hundredth of a pixel). The ring's wave only turns with the time (sin (8 theta + 1.2 t)
    // is the ring at t = 0 turned back by 0.15 t), a spark only turns and moves.
    struct StrokedOutline
    {
        juce::Path path;
        float bloom = -1.0f, radius = -1.0f;
        bool fits (float b, float r) const noexcept { return std::abs (b - bloom) <= 0.002f && r == radius; }
    };
    StrokedOutline breathingRing, spark;
    OrluneUI::SixRayFlowerStroke flowerStroke;

    // The turned copy of the flower (see paintTurningFlower). Its shape key counts the
    // waveforms painted (a new one is a new shape); the copy stands for `flowerTurn`.
    std::array<float, 256> flowerWaveform{};
    std::uint32_t flowerWaveforms = 0;
    OrluneUI::LayerKey flowerShape, flowerImageShape;
    float flowerLastEnergy = 0.0f;
    RenderState flowerImageState;
    bool flowerShapeKnown = false;
    juce::Image flowerImage;
    orlune::ui::InkRuns flowerRuns;
    bool flowerImageValid = false;
    bool flowerCopies = true;
    float flowerTurn = 0.0f, flowerScale = 0.0f;
    juce::Point<float> flowerOffset;

    // The pictures under the hex mandala repaint it more often than it changes, and of what
    // changes at rest the bloom dots move the most (their angle wobbles, up to 16 px/s): the
    // layers under the dots and those over them are each copied from an image while they
    // stand (see SteadyLayers), the dots drawn live between them, and each group of layers
    // moves on (its state replaced) only once something in it moved by half a pixel. The
    // stars ride with the layers under the dots (they move with its phase), the LFO
    // constellation under them all is drawn live. `underState` and `overState` are what the
    // two groups draw (`shown` the dots and the constellation's alpha), `underCount` and
    // `overCount` the times they were replaced. Of the layers under the dots, only the unison
    // satellites move visibly at rest (they wobble out near the picture's edge): a tick that
    // moves only them replaces `underState` and repaints their old and new places, while the
    // rest of those layers keeps drawing `underStillState`.
    RenderState underState, underStillState, overState;
    OrluneUI::RestSteps restSteps;
    std::uint32_t feedsSeen = 0;
    std::uint32_t underCount = 0, overCount = 0;
    juce::RectangleList<int> dotArea; // a tick's repaint of the dots alone, its storage kept
    SteadyLayers underLayer, overLayer;
    bool redrawingSteadyImage = false; // while paintSteady makes one of their images
};

Rozevorozu_V2::Rozevorozu_V2 (orlune::ui::AtlasMillisecondClock clock)
    : impl (std::make_unique<Impl> (*this, std::move (clock)))
{
    setOpaque (false);
    setAnimationRunning (true);
}

void Rozevorozu_V2::setAnimationRunning (bool running)
{
    if (!running)
        impl->stopTimer();
    else if (!impl->isTimerRunning())
    {
        impl->lastTickSeconds = -1.0;
        impl->startTimer (16);
    }
}

Rozevorozu_V2::~Rozevorozu_V2()
{
    impl->stopTimer();
}

void Rozevorozu_V2::updateWith (const ORLUNE::Visualization::VisualizerTelemetry& telemetry,
                                const juce::AudioBuffer<float>& waveform)
{
    const juce::ScopedTryLock tryLock (impl->inputLock);
    if (!tryLock.isLocked())
        return;

    const auto t = OrluneUI::VisualizerInputs::finiteTelemetry (telemetry);
    auto& in = impl->inputs;
    ++in.feeds;
    in.level = t.level;
    in.pitchOffset = t.pitchOffset;
    in.cutoffHz = t.cutoffHz;
    in.resonance = t.resonance;
    in.fmAmount = t.fmAmount;
    in.warpAmount = t.warpAmount;
    in.mutateAmount = t.mutateAmount;
    in.unisonSpread = t.unisonSpread;
    in.unisonVoices = (float)t.unisonVoices;
    in.lfoPhases = {t.lfoPhase1, t.lfoPhase2, t.lfoPhase3, t.lfoPhase4};
    in.fmMagnitude = t.fmMagnitude;
    in.warpMagnitude = t.warpMagnitude;
    in.mutateMagnitude = t.mutateMagnitude;
    in.cutoffMotion = t.cutoffMotion;
    in.transient = t.transient;

    if (waveform.getNumChannels() >= 1 && waveform.getNumSamples() >= 2)
    {
        OrluneUI::VisualizerInputs::resampleLinear (waveform.getReadPointer (0), waveform.getNumSamples(),
                                                    impl->waveform.data(), 256);
        impl->hasWaveform = true;
    }
}

juce::CriticalSection& Rozevorozu_V2::getInputLock() noexcept
{
    return impl->inputLock;
}

bool Rozevorozu_V2::hasWaveform() const noexcept
{
    const juce::ScopedLock lock (impl->inputLock);
    return impl->hasWaveform;
}

Rozevorozu_V2::RenderState Rozevorozu_V2::getRenderState() const noexcept
{
    return impl->renderState;
}

OrluneUI::ShowingTimer& Rozevorozu_V2::getAnimationTimer() noexcept
{
    return *impl;
}

void Rozevorozu_V2::setFlowerCopiesEnabled (bool enabled) noexcept
{
    impl->flowerCopies = enabled;
}

void Rozevorozu_V2::paint (juce::Graphics& g)
{
    impl->paint (g);
}

void Rozevorozu_V2::resized()
{
    impl->rebuildHexagon();
}

void Rozevorozu_V2::Impl::rebuildHexagon()
{
    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    hexPath.clear();
    vp::addPointyHexagon (hexPath, {w * 0.5f, h * 0.5f}, juce::jmin (w, h) * 0.47f * 0.9f);
    starsPlaced = false;

    if (w <= 0.0f || h <= 0.0f || !stars.empty())
        return;
    const bool open = hexPath.isEmpty();
    for (int attempt = 0; attempt < 960 && stars.size() < 120; ++attempt)
    {
        const float x = unit (rng) * w;
        const float y = unit (rng) * h;
        if (!open && !hexPath.contains (x, y))
            continue;
        Star star;
        star.position = {x, y};
        star.twinkle = 0.2f + 0.8f * unit (rng);
        star.alpha = (0.6f + 0.8f * unit (rng)) * 0.18f;
        stars.push_back (star);
    }
}

void Rozevorozu_V2::Impl::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (owner))
    {
        lastTickSeconds = -1.0;
        return;
    }

    constexpr float frame = 0.016666668f;
    const double now = clock() / 1000.0;
    const float dt = lastTickSeconds < 0.0 ? frame : (float)juce::jlimit (0.0, 0.05, now - lastTickSeconds);
    lastTickSeconds = now;
    const float f = dt / frame;

    Inputs in;
    bool waveformKnown = false;
    {
        const juce::ScopedLock lock (inputLock);
        in = inputs;
        waveformKnown = hasWaveform;
    }
    if (in.feeds != feedsSeen)
    {
        feedsSeen = in.feeds;
        restSteps.fed (now * 1000.0);
    }
    const auto restTick = restSteps.tick (now * 1000.0);

    auto s = renderState;
    s.time += dt;
    s.phase = vp::fractionalPart (s.phase + 0.012f * dt);

    const float warp01 = vp::clamp01 (0.5f * in.warpAmount + 0.5f);
    s.warpMix = vp::clamp01 (0.5f * (0.5f * in.lfoPhases[0] + 0.5f) + 0.5f * warp01);
    const float spread01 = vp::clamp01 (in.unisonSpread);
    const float energyTarget =
        vp::clamp01 (0.65f * std::abs (in.level) + 0.25f * spread01 + 0.1f * vp::clamp01 (0.0625f * in.unisonVoices));
    const float bloomTarget =
        vp::clamp01 (0.22f * (0.4f * std::abs (in.fmAmount) + 0.3f * warp01 + 0.3f * vp::clamp01 (in.mutateAmount)));
    const float complexity =
        vp::clamp01 (0.35f * std::abs (in.fmMagnitude) + 0.35f * std::abs (in.warpMagnitude) +
                     0.2f * std::abs (in.mutateMagnitude) + 0.1f * vp::clamp01 (0.25f * std::abs (in.cutoffMotion)));
    const float trans = vp::clamp01 (in.transient);
    const float pitch01 = vp::clamp01 (0.5f * juce::jlimit (-1.0f, 1.0f, in.pitchOffset / 2400.0f) + 0.5f);
    const float k = 0.9f + 0.20000005f * pitch01;

    const float d = std::pow (0.82f, f);
    s.peak = d * s.peak + juce::jmax (trans, complexity) * (1.0f - d) / 0.18f * 0.2f;
    const float e = std::pow (0.9f, f), b = std::pow (0.86f, f);
    s.energy = s.energy * e + (1.0f - e) * energyTarget * k;
    s.bloom = s.bloom * b + (1.0f - b) * bloomTarget;

    if (trans > 0.5f && s.lastTransient <= 0.5f)
        s.pulse = juce::jmin (s.pulse + 0.2f * k, 1.0f);
    s.pulse *= e;
    s.lastTransient = trans;

    s.tone = vp::clamp01 (0.6f * vp::clamp01 (0.5f * in.mutateAmount + 0.5f) + 0.4f * warp01);
    s.spread = spread01;
    s.voices = juce::jlimit (1.0f, 8.0f, in.unisonVoices);
    s.intensity = waveformKnown ? vp::clamp01 (0.78f * juce::jmax (energyTarget, 1.6f * s.peak) + 0.22f) : 0.12f;

    renderState = s;
    if (s.intensity <= 0.001f && (!shownValid || shown.state.intensity <= 0.001f))
        return; // nothing drawn before, nothing now
    Shown next;
    next.state = s;
    next.lfo = in.lfoPhases;
    next.cutoffHz = in.cutoffHz;
    next.resonance = in.resonance;
    next.waveformKnown = waveformKnown;
    next.colourA = owner.colourA;
    next.colourB = owner.colourB;
    next.width = owner.getWidth();
    next.height = owner.getHeight();
    {
        const juce::ScopedLock lock (inputLock);
        paintWaveform = waveform;
    }
    const bool throughout = !shownValid || changedThroughout (next, paintWaveform);
    // The slow steps at rest wait for the feeds' rhythm (see RestSteps); what stepped on
    // stays to be shown at the next tick that may show it.
    const bool slow = throughout || restTick.mayStep;
    const bool underStill = throughout || (slow && movedUnderStill (underStillState, s, next) >= 0.5f);
    const bool satellites = underStill || (slow && movedSatellites (underState, s, next) >= 0.5f);
    const bool under = underStill || satellites;
    const bool over = throughout || (slow && movedOver (overState, s, next, paintWaveform) >= 0.5f);
    const bool dots = throughout || (slow && movedDots (shown.state, s, next) >= 0.5f);
    const bool lfoMoved = next.lfo != shownLfo;
    if (!under && !over && !dots && !lfoMoved)
        return;
    if (underStill || over)
        owner.repaint();
    else
    {
        // Only the satellites, the dots or the constellation moved: their old and new places.
        if (dots || satellites)
        {
            dotArea.clear();
            if (dots)
            {
                addBloomDotAreas (dotArea, shown.state);
                addBloomDotAreas (dotArea, s);
            }
            if (satellites)
            {
                addSatelliteAreas (dotArea, underState);
                addSatelliteAreas (dotArea, s);
            }
            for (const auto& box : dotArea)
                owner.repaint (box);
        }
        if (lfoMoved)
            owner.repaint (constellationArea (shownLfo).getUnion (constellationArea (next.lfo)));
    }
    shownLfo = next.lfo;
    if (!(under || over || dots))
        return;
    if (under)
    {
        underState = s;
        if (underStill)
            underStillState = s;
        ++underCount;
    }
    if (over)
    {
        overState = s;
        ++overCount;
    }
    // The dots (and the constellation's alpha) stay where they were shown when only the
    // satellites moved: their places alone were repainted.
    if (!(dots || underStill || over))
        return;
    shown = next;
    shownWaveform = paintWaveform;
    shownValid = true;
}

juce::Rectangle<int> Rozevorozu_V2::Impl::constellationArea (const std::array<float, 4>& lfo) const
{
    // The nodes as paint places them (4 px dots, 0.6 px lines between them), and a pixel
    // round them for the anti-aliasing.
    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    const float L = 1.1f * 0.47f * juce::jmin (w, h);
    const std::array<juce::Point<float>, 4> bases{
        juce::Point<float> (c.x, c.y - L / 2.0f), juce::Point<float> (c.x + L / 2.0f, c.y - L / 2.0f),
        juce::Point<float> (c.x, c.y + L / 2.0f), juce::Point<float> (c.x - L / 2.0f, c.y - L / 2.0f)};
    juce::Rectangle<float> area;
    for (size_t i = 0; i < 4; ++i)
    {
        const auto node = juce::Rectangle<float> (4.0f, 4.0f).withCentre (vp::polar (bases[i], 12.0f, vp::twoPi * lfo[i]));
        area = i == 0 ? node : area.getUnion (node);
    }
    return area.expanded (1.0f).getSmallestIntegerContainer().getIntersection (owner.getLocalBounds());
}

int Rozevorozu_V2::Impl::bloomDotCount (const RenderState& s) const
{
    const float O = vp::clamp01 (s.bloom);
    return O > 0.001f ? juce::jlimit (4, 9, vp::nearestInt (5.0f * O + 4.0f)) : 0;
}

juce::Point<float> Rozevorozu_V2::Impl::bloomDot (const RenderState& s, int i, int count) const
{
    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    const float R = 0.47f * juce::jmin (w, h);
    const float r1 = (0.1f * vp::clamp01 (s.bloom) + 0.9f) * R;
    const float v = (float)i / (float)count;
    const float theta = (0.08f * std::sin (3.0f * v + 0.5f * s.time) + s.phase + v) * vp::twoPi;
    return vp::polar (c, (0.03f * std::sin (7.0f * v + 0.9f * s.time) + 0.97f) * r1, theta);
}

void Rozevorozu_V2::Impl::addBloomDotAreas (juce::RectangleList<int>& area, const RenderState& s) const
{
    // A pixel round each for the anti-aliasing.
    const int m = bloomDotCount (s);
    const float radius = bloomDotRadius (s) + 1.0f;
    for (int i = 0; i < m; ++i)
        area.add (vp::circleBox (bloomDot (s, i, m), radius).getSmallestIntegerContainer().getIntersection (
            owner.getLocalBounds()));
}

bool Rozevorozu_V2::Impl::changedThroughout (const Shown& next, const std::array<float, 256>& nextWaveform) const
{
    const auto& a = shown.state;
    const auto& b = next.state;
    if (next.width != shown.width || next.height != shown.height || next.colourA != shown.colourA ||
        next.colourB != shown.colourB || next.waveformKnown != shown.waveformKnown ||
        next.cutoffHz != shown.cutoffHz || next.resonance != shown.resonance ||
        (next.waveformKnown && nextWaveform != shownWaveform))
        return true;
    if (vp::nearestInt (a.voices) != vp::nearestInt (b.voices))
        return true;
    // Sparks skip at random on every frame; a peak's arms and a flash move fast.
    const auto lively = [] (const RenderState& x)
    { return vp::nearestInt (8.0f * x.bloom) > 0 || vp::clamp01 (x.peak) > 0.02f || x.pulse >= 0.001f; };
    if (lively (a) || lively (b))
        return true;
    // The smoothed values settle by ever smaller steps; 0.002 of any of them moves nothing by
    // a tenth of a pixel and no alpha by a step (as the flower's copy counts), from what each
    // group of layers draws.
    constexpr float settled = 0.002f;
    for (const auto* drawn : {&a, &underState, &underStillState, &overState})
        for (const auto& [x, y] :
             {std::pair{drawn->energy, b.energy}, std::pair{drawn->bloom, b.bloom}, std::pair{drawn->tone, b.tone},
              std::pair{drawn->spread, b.spread}, std::pair{drawn->intensity, b.intensity}})
            if (std::abs (x - y) > settled)
                return true;
    return false;
}

juce::Point<float> Rozevorozu_V2::Impl::satellite (const RenderState& s, int i, int count, juce::Point<float> c,
                                                  float R) const
{
    const float r0 = (0.4f * s.spread + 1.12f) * R;
    const float u = (float)i / (float)count;
    const float theta =
        ((0.4f * s.bloom + 0.4f) * s.phase + u) * vp::twoPi + 0.06f * std::sin ((0.8f * u + 0.5f) * s.time);
    return vp::polar (c, (0.07f * std::sin (6.28f * u + 0.7f * s.time) + 0.93f) * r0, theta);
}

void Rozevorozu_V2::Impl::addSatelliteAreas (juce::RectangleList<int>& area, const RenderState& s) const
{
    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    const float R = 0.47f * juce::jmin (w, h);
    const int n = juce::jlimit (1, 8, vp::nearestInt (s.voices));
    // A pixel round each for the anti-aliasing.
    const float radius = (9.0f * s.bloom + 3.0f) / 2.0f + 1.0f;
    for (int i = 0; i < n; ++i)
        area.add (vp::circleBox (satellite (s, i, n, c, R), radius).getSmallestIntegerContainer().getIntersection (
            owner.getLocalBounds()));
}

float Rozevorozu_V2::Impl::movedSatellites (const RenderState& a, const RenderState& b, const Shown& next) const
{
    const auto motion = Motion::between (a, b, next);
    const int n = juce::jlimit (1, 8, vp::nearestInt (b.voices));
    float moved = 0.0f;
    for (int i = 0; i < n; ++i)
        moved = juce::jmax (moved, satellite (a, i, n, motion.c, motion.R)
                                       .getDistanceFrom (satellite (b, i, n, motion.c, motion.R)));
    return moved;
}

float Rozevorozu_V2::Impl::movedUnderStill (const RenderState& a, const RenderState& b, const Shown& next) const
{
    const auto [w, h, c, R, dt, dphi] = Motion::between (a, b, next);
    // The stars turn with the phase, the breathing ring with the time.
    return juce::jmax (starTravel * dphi, 0.15f * dt * 0.03f * b.bloom * R * 8.0f);
}

float Rozevorozu_V2::Impl::movedDots (const RenderState& a, const RenderState& b, const Shown&) const
{
    float moved = 0.0f;
    const int m = bloomDotCount (b);
    for (int i = 0; i < m; ++i)
        moved = juce::jmax (moved, bloomDot (a, i, m).getDistanceFrom (bloomDot (b, i, m)));
    return moved;
}

float Rozevorozu_V2::Impl::flowerReach (const RenderState& s, Extremes wave, float R) noexcept
{
    // The first layer is the largest; the others are it scaled down. Its radii grow with the
    // sample.
    const float e = vp::clamp01 (s.energy);
    const float nearest = flowerRadius (wave.lowest, e, R), farthest = flowerRadius (wave.highest, e, R);
    // A step from radius a on one ray to b on the next (60 degrees on) lies a b sin 60 / |q - p|
    // from the centre, at least min (a, b) sin 60. Its stroke's band ends on the rays, half the
    // width beyond the step's line: a (1 + w / 2d) from the centre, which is the most for the
    // farthest point stepping to the nearest.
    constexpr float sin60 = 0.8660254f;
    const float half = 0.5f * flowerLineWidth;
    if (nearest * sin60 > half + 1.0e-3f)
    {
        const float k = nearest / farthest;
        return farthest + half * std::sqrt (1.0f - k + k * k) / (k * sin60);
    }
    // Steps this near the centre (samples far below -1) stroke the path as it is, whose mitred
    // joins reach at most three widths beyond the stroke's edge; or bands on steps at least
    // half the width from the centre, which end within twice the radius.
    return 2.0f * juce::jmax (std::abs (nearest), std::abs (farthest)) + half + 3.0f * flowerLineWidth;
}

float Rozevorozu_V2::Impl::movedOver (const RenderState& a, const RenderState& b, const Shown& next,
                                      const std::array<float, 256>& wave) const
{
    const auto [w, h, c, R, dt, dphi] = Motion::between (a, b, next);
    const float B = b.bloom, E = b.energy;
    float moved = 0.0f;
    const auto note = [&moved] (float px) { moved = juce::jmax (moved, px); };

    // The outer hexagon's corners.
    const auto corner = [&] (const RenderState& x, int k)
    {
        const float Rh = 0.47f * juce::jmin (w, h) * (0.04f * std::sin (vp::twoPi * x.phase) + 0.88f) *
                         (0.04f * std::sin (3.0f * vp::twoPi * x.phase) + 1.0f);
        return vp::polar (c, (0.98f + 0.02f * std::sin (x.time + vp::pi / 2.0f + (float)k * vp::pi)) * Rh,
                          0.35f * x.phase + vp::pi / 6.0f + (float)k * vp::pi / 3.0f);
    };
    for (int k = 0; k < 6; ++k)
        note (corner (a, k).getDistanceFrom (corner (b, k)));

    // Without a waveform, nothing else is drawn over the dots.
    if (!next.waveformKnown)
        return moved;

    // The flower turns with the phase, a turn a turn.
    const auto extremes = Extremes::of (wave);
    note (vp::twoPi * dphi * juce::jmax (flowerReach (a, extremes, R), flowerReach (b, extremes, R)));
    // The core's breath, its spokes and the filter ring's ticks, which turn by 0.9 and by
    // 0.6 to 1.8 radians a turn of the phase: each moves the most at its lines' outer corners.
    const float coreR = (0.06f * B + 0.14f * E + 0.18f) * R;
    note (0.02f * R * std::abs (std::sin (2.0734513f * b.time) - std::sin (2.0734513f * a.time)));
    note (0.9f * dphi * std::hypot ((0.25f * B + 0.6f) * (coreR + 0.02f * R), 0.5f));
    const float Z = vp::clamp01 (0.25f * std::log10 (juce::jmax (next.cutoffHz, 10.0f)));
    const float q = vp::clamp01 (next.resonance);
    const float rr = juce::jlimit (0.5f, 1.4f, 0.45f * Z + 0.7f) * (0.14f * E + 0.18f) * R;
    const float Lt = (0.75f * Z + 0.25f) * rr;
    note ((0.6f + 1.2f * q) * dphi * std::hypot (rr + (0.9f + 0.3f * 0.15f) * Lt, 0.5f * (1.2f * q + 1.0f)));
    note (0.045f * Lt * juce::jmin (2.0f, 2.0f * dt));
    return moved;
}

void Rozevorozu_V2::Impl::paint (juce::Graphics& g)
{
    // A running animation draws what its last repaint asked for; otherwise the live state.
    const bool ticking = isTimerRunning() && shownValid;
    const auto s = ticking ? shown.state : renderState;
    if (s.intensity <= 0.001f)
        return;

    std::array<float, 4> lfo;
    float cutoffHz = 20000.0f, resonance = 0.0f;
    bool waveformKnown = false;
    if (ticking)
    {
        lfo = shownLfo;
        cutoffHz = shown.cutoffHz;
        resonance = shown.resonance;
        waveformKnown = shown.waveformKnown;
        paintWaveform = shownWaveform;
    }
    else
    {
        const juce::ScopedLock lock (inputLock);
        lfo = inputs.lfoPhases;
        cutoffHz = inputs.cutoffHz;
        resonance = inputs.resonance;
        waveformKnown = hasWaveform;
        if (waveformKnown)
            paintWaveform = waveform;
    }

    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    const float R = 0.47f * juce::jmin (w, h);
    const float a = juce::jmin (s.intensity, 1.0f);
    const auto white = juce::Colours::white;
    // What each group of layers draws (while ticking, each moves on by half a pixel).
    const auto& under = ticking ? underState : s;
    const auto& underStill = ticking ? underStillState : s;
    const auto& over = ticking ? overState : s;
    const bool copies = ticking && flowerCopies;

    // 2. LFO constellation. Drawn before the stars (1.), which the layers under the bloom dots
    // carry in their image: both are white, and white over white blends alike either way.
    if (g.clipRegionIntersects (constellationArea (lfo)))
    {
        const float L = 1.1f * R;
        const std::array<juce::Point<float>, 4> bases{
            juce::Point<float> (c.x, c.y - L / 2.0f), juce::Point<float> (c.x + L / 2.0f, c.y - L / 2.0f),
            juce::Point<float> (c.x, c.y + L / 2.0f), juce::Point<float> (c.x - L / 2.0f, c.y - L / 2.0f)};
        std::array<juce::Point<float>, 4> nodes;
        for (size_t i = 0; i < 4; ++i)
            nodes[i] = vp::polar (bases[i], 12.0f, vp::twoPi * lfo[i]);
        // The nodes lie over 0.5 R apart; the lines, one fill (they meet only inside the nodes).
        g.setColour (vp::at (white, 0.28f * a));
        shape.clear();
        for (const auto& node : nodes)
            shape.addEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (node));
        constellationNodes.fillPath (g, shape);
        lines.clear();
        for (size_t i = 0; i < 4; ++i)
            lines.addLineSegment ({nodes[i], nodes[(i + 1) % 4]}, 0.6f);
        constellationLines.fillPath (g, lines);
    }

    // 1. and 3. to 7., the bloom dots between, 8. to 14.
    if (copies)
    {
        OrluneUI::LayerKey underKey, overKey;
        underKey.add (underCount);
        overKey.add (overCount);
        paintSteady (g, underLayer, underKey, [&] (juce::Graphics& layer) { paintUnderDots (layer, underStill, under); });
        paintBloomDots (g, s);
        paintSteady (g, overLayer, overKey,
                     [&] (juce::Graphics& layer) { paintOverDots (layer, over, cutoffHz, resonance, waveformKnown); });
    }
    else
    {
        paintUnderDots (g, underStill, under);
        paintBloomDots (g, s);
        paintOverDots (g, over, cutoffHz, resonance, waveformKnown);
    }
}

template <typename Painter>
void Rozevorozu_V2::Impl::paintSteady (juce::Graphics& g, SteadyLayers& layers, const OrluneUI::LayerKey& key,
                                       Painter&& paintLayers)
{
    if (!layers.painted || !(key == layers.paintedKey))
    {
        layers.paintedKey = key;
        layers.painted = true;
        layers.paintsOfKeyBefore = layers.paintsOfKey;
        layers.paintsOfKey = 0;
    }
    ++layers.paintsOfKey;
    const auto placement = layers.paintsOfKey >= 2 || layers.paintsOfKeyBefore >= 2
                               ? OrluneUI::LayerImageCache::placeOnDevice (g, owner.getLocalBounds().toFloat())
                               : std::nullopt;
    if (!placement)
    {
        layers.imageValid = false;
        paintLayers (g);
        return;
    }
    if (!layers.imageValid || !(layers.imageKey == key) || layers.image.getWidth() != placement->device.getWidth() ||
        layers.image.getHeight() != placement->device.getHeight() || layers.scale != placement->scale ||
        layers.offset != placement->offsetInImage)
    {
        redrawingSteadyImage = true;
        redrawFor (layers.image, *placement, paintLayers);
        redrawingSteadyImage = false;
        layers.runs.measure (layers.image);
        layers.imageKey = key;
        layers.scale = placement->scale;
        layers.offset = placement->offsetInImage;
        layers.imageValid = true;
    }
    OrluneUI::LayerImageCache::blit (g, layers.image, layers.runs, *placement);
}

void Rozevorozu_V2::Impl::paintUnderDots (juce::Graphics& g, const RenderState& s, const RenderState& satellites)
{
    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    const float R = 0.47f * juce::jmin (w, h);
    const float a = juce::jmin (s.intensity, 1.0f);
    const float t = s.time, phi = s.phase, B = s.bloom;
    const auto colourA = owner.colourA, colourB = owner.colourB;

    // 1. Stars.
    if (!starsPlaced || std::abs (phi - starPhase) * starTravel > 0.02f)
    {
        const bool open = hexPath.isEmpty();
        for (auto& star : stars)
        {
            const float theta = phi * vp::twoPi * 0.06f * star.twinkle;
            star.shownAt = star.position +
                           juce::Point<float> (std::cos (theta), std::sin (theta)) * (12.0f * star.twinkle);
            star.shown = open || hexPath.contains (star.shownAt);
        }
        starPhase = phi;
        starsPlaced = true;
    }
    for (const auto& star : stars)
    {
        if (!star.shown)
            continue;
        const float side = (1.0f - star.twinkle) * 1.25f + 1.0f;
        g.setColour (vp::at (juce::Colours::white, star.alpha * a));
        g.fillRect (juce::Rectangle<float> (star.shownAt.x, star.shownAt.y, side, side));
    }

    // 3. Unison satellites.
    {
        const int n = juce::jlimit (1, 8, vp::nearestInt (satellites.voices));
        g.setColour (vp::at (colourB, 0.35f * juce::jmin (satellites.intensity, 1.0f)));
        // One fill for all: they stay at least 0.75 R apart (up to eight on a turn of at
        // least 0.97 R), where they are at most 12 px across.
        shape.clear();
        for (int i = 0; i < n; ++i)
            shape.addEllipse (
                vp::circleBox (satellite (satellites, i, n, c, R), (9.0f * satellites.bloom + 3.0f) / 2.0f));
        orlune::ui::fillPathTightly (g, shape);
    }

    // 4. Ring; 5. breathing ring.
    g.setColour (vp::at (colourB, 0.32f * a));
    strokeSteadyCircle (g, ringFill, c, R, 1.25f);
    if (!breathingRing.fits (B, R))
    {
        shape.clear();
        shape.preallocateSpace (3 * 129 + 1);
        for (int j = 0; j <= 128; ++j)
        {
            const float theta = (float)j / 128.0f * vp::twoPi;
            const auto p = vp::polar ({}, (0.03f * B * std::sin (8.0f * theta) + 1.0f) * R, theta);
            if (j == 0)
                shape.startNewSubPath (p);
            else
                shape.lineTo (p);
        }
        vp::sharpStroke (1.0f).createStrokedPath (breathingRing.path, shape);
        breathingRing.bloom = B;
        breathingRing.radius = R;
    }
    g.setColour (vp::at (colourB, 0.35f * B + 0.25f));
    orlune::ui::fillPathTightly (g, breathingRing.path, juce::AffineTransform::rotation (-0.15f * t).translated (c));

    // 6. Sparks.
    if (const int sparks = vp::nearestInt (8.0f * B); sparks > 0)
    {
        const int n = juce::jlimit (1, 8, sparks);
        g.setColour (vp::at (colourA, 0.4f * a).withRotatedHue (0.2f * s.tone));
        for (int i = 0; i < n; ++i)
        {
            if (0.01f * B > unit (rng))
                continue;
            const float v = (float)i / (float)n;
            const float theta =
                (0.15f * std::sin (3.7f * v + 0.8f * t) + v) * vp::twoPi + 0.4f * std::sin (2.1f * v + t);
            const float r = (0.04f * std::sin (5.0f * v + 0.6f * t) + 0.96f) * 1.24f * R;
            const float size = (0.6f * B + 0.8f) * 8.0f;
            if (!spark.fits (B, 0.0f)) // its size follows the bloom alone
            {
                shape.clear();
                for (int k = 0; k < 3; ++k)
                {
                    const auto corner = vp::polar ({}, size, (float)k * vp::twoPi / 3.0f);
                    if (k == 0)
                        shape.startNewSubPath (corner);
                    else
                        shape.lineTo (corner);
                }
                shape.closeSubPath();
                juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered).createStrokedPath (spark.path, shape);
                spark.bloom = B;
                spark.radius = 0.0f;
            }
            orlune::ui::fillPathTightly (g, spark.path,
                                         juce::AffineTransform::rotation (theta).translated (vp::polar (c, r, theta)));
        }
    }

    // 7. Bloom rings.
    if (const float O = vp::clamp01 (B); O > 0.001f)
    {
        const float r1 = (0.1f * O + 0.9f) * R;
        g.setColour (vp::at (colourB, 0.26f * O));
        strokeSteadyCircle (g, bloomRingFill, c, r1, 1.4f * O + 0.6f);
    }
}

void Rozevorozu_V2::Impl::paintBloomDots (juce::Graphics& g, const RenderState& s)
{
    // One fill for all: neighbours stay over half a radian apart on the ring, where a dot is
    // at most 10 px across.
    const int m = bloomDotCount (s);
    if (m == 0)
        return;
    g.setColour (owner.colourB);
    shape.clear();
    for (int i = 0; i < m; ++i)
        shape.addEllipse (vp::circleBox (bloomDot (s, i, m), bloomDotRadius (s)));
    orlune::ui::fillPathTightly (g, shape);
}

void Rozevorozu_V2::Impl::paintOverDots (juce::Graphics& g, const RenderState& s, float cutoffHz, float resonance,
                                         bool waveformKnown)
{
    const float w = (float)owner.getWidth(), h = (float)owner.getHeight();
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    const float R = 0.47f * juce::jmin (w, h);
    const float a = juce::jmin (s.intensity, 1.0f);
    const float t = s.time, phi = s.phase, B = s.bloom, E = s.energy;
    const auto colourA = owner.colourA, colourB = owner.colourB;
    const auto white = juce::Colours::white;

    // 8. Outer hexagon.
    {
        const float Rh = 0.47f * juce::jmin (w, h) * (0.04f * std::sin (vp::twoPi * phi) + 0.88f) *
                         (0.04f * std::sin (3.0f * vp::twoPi * phi) + 1.0f);
        shape.clear();
        for (int k = 0; k < 6; ++k)
        {
            const float angle = 0.35f * phi + vp::pi / 6.0f + (float)k * vp::pi / 3.0f;
            const auto p =
                vp::polar (c, (0.98f + 0.02f * std::sin (t + vp::pi / 2.0f + (float)k * vp::pi)) * Rh, angle);
            if (k == 0)
                shape.startNewSubPath (p);
            else
                shape.lineTo (p);
        }
        shape.closeSubPath();
        g.setColour (vp::at (colourB, 0.22f * a));
        orlune::ui::strokePathTightly (g, shape, juce::PathStrokeType (1.25f, juce::PathStrokeType::mitered), stroke);
    }

    if (!waveformKnown)
        return;

    // 9. Waveform flower.
    const auto base = vp::at (colourA, 0.92f * a);
    paintTurningFlower (g, s, c, R, a);

    // 10. Core glow; 11. spokes.
    const float coreR = (0.06f * B + 0.14f * E + 0.18f + 0.02f * std::sin (2.0734513f * t)) * R;
    {
        const auto glow =
            vp::at (base.withRotatedHue (0.3f * s.tone).brighter (0.5f * B + 1.1f), vp::clamp01 (0.38f * E + 0.5f));
        g.setGradientFill (
            juce::ColourGradient (glow, c, glow.darker (0.85f), c.translated (0.55f * coreR, 0.55f * coreR), true));
        shape.clear();
        shape.addEllipse (vp::circleBox (c, coreR)); // as g.fillEllipse fills it
        orlune::ui::fillPathTightly (g, shape);

        // The spokes, and the filter ring's ticks below, are one fill each: the lines (all of
        // one colour and width) hardly ever touch, and one fill rasterises far less than a
        // fill per line.
        const int n = juce::jlimit (6, 18, vp::nearestInt (24.0f * B + 6.0f));
        g.setColour (vp::at (white, 0.12f * B + 0.06f));
        lines.clear();
        for (int i = 0; i < n; ++i)
        {
            const float angle = (float)i / (float)n * vp::twoPi + 0.9f * phi;
            lines.addLineSegment ({vp::polar (c, 0.25f * coreR, angle), vp::polar (c, (0.25f * B + 0.6f) * coreR, angle)},
                                  1.0f);
        }
        orlune::ui::fillPathTightly (g, lines);
    }

    // 12. Filter ring.
    {
        const float Z = vp::clamp01 (0.25f * std::log10 (juce::jmax (cutoffHz, 10.0f)));
        const float q = vp::clamp01 (resonance);
        const float rr = juce::jlimit (0.5f, 1.4f, 0.45f * Z + 0.7f) * (0.14f * E + 0.18f) * R;
        const float Lt = (0.75f * Z + 0.25f) * rr;
        g.setColour (vp::at (colourA, 0.25f * q + 0.15f));
        lines.clear();
        for (int i = 0; i < 24; ++i)
        {
            const float angle = (float)i / 24.0f * vp::twoPi + phi * (0.6f + 1.2f * q);
            const float length = (0.9f + 0.3f * 0.15f * std::sin (2.0f * t + 6.0f * (float)i / 24.0f)) * Lt;
            lines.addLineSegment ({vp::polar (c, rr, angle), vp::polar (c, rr + length, angle)}, 1.2f * q + 1.0f);
        }
        orlune::ui::fillPathTightly (g, lines);
        g.setColour (vp::at (colourA.brighter (0.6f), vp::clamp01 (0.3f * q + 0.1f)));
        strokeSteadyCircle (g, filterRingFill, c, rr, 1.5f * q + 1.0f);
    }

    // 13. Transient flash.
    if (s.pulse >= 0.001f)
    {
        const float q = (0.6f * s.pulse + 0.4f) * R;
        const auto flash = colourA.withRotatedHue (0.35f * s.tone);
        const float A = (float)flash.getAlpha();
        const std::array<std::pair<float, float>, 3> rings{std::pair{0.7f, 0.7f}, std::pair{0.8666667f, 0.6333333f},
                                                           std::pair{1.0333333f, 0.5666667f}};
        for (const auto& [radius, share] : rings)
        {
            g.setColour (flash.withAlpha ((juce::uint8)juce::jmin (255, vp::nearestInt (s.pulse * 0.35f * share * A))));
            vp::fillCircle (g, c, radius * q);
        }
    }

    // 14. Peak arms.
    if (const float Pc = vp::clamp01 (s.peak); Pc > 0.02f)
    {
        g.setColour (vp::at (colourB, 0.7f * Pc));
        vp::strokeCircle (g, c, juce::jlimit (0.75f * R, 0.95f * R, (0.3f * Pc + 0.75f) * R), 1.4f);
        const int n = juce::jlimit (2, 6, vp::nearestInt (4.0f * Pc + 2.0f));
        constexpr float reach[5] = {0.15f, 0.3f, 0.45f, 0.6f, 0.75f};
        g.setColour (vp::at (colourB, 0.55f * Pc + 0.25f));
        for (int i = 0; i < n; ++i)
        {
            const float psi = (0.6f * (float)i + 1.0f) * vp::twoPi * phi;
            shape.clear();
            shape.startNewSubPath (vp::polar (c, 0.4f * R, psi));
            for (int j = 1; j <= 5; ++j)
            {
                const float angle = psi + 0.35f * (float)j + 0.35f * std::sin (0.8f * psi + (float)j);
                shape.lineTo (vp::polar (c, juce::jmin (0.95f * R, 0.4f * R + reach[j - 1] * Pc * R), angle));
            }
            orlune::ui::strokePathTightly (g, shape, juce::PathStrokeType (1.75f, juce::PathStrokeType::mitered), stroke);
        }
    }
}

void Rozevorozu_V2::Impl::paintFlower (juce::Graphics& g, const RenderState& s, float turn, juce::Point<float> c,
                                       float R, float a)
{
    const auto base = vp::at (owner.colourA, 0.92f * a);
    const auto white = juce::Colours::white;
    const float E = s.energy;
    const int layers = juce::jlimit (1, 8, vp::nearestInt (s.voices));
    const float e = vp::clamp01 (E);
    const float fillAlpha = juce::jlimit (0.06f, 0.35f, 0.16f * e + 0.25f / (float)layers);
    const auto extremes = Extremes::of (paintWaveform);
    for (int l = 0; l < layers; ++l)
    {
        const float offset = turn + 0.12f * s.spread * (float)l;
        const auto Cl = base.withMultipliedBrightness (0.92f - 0.06f * (float)l);
        const float rl = (1.0f - 0.35f * s.spread * (float)l / (float)layers) * R;
        for (int i = 0; i < 256; ++i)
            flowerRadii[(size_t)i] = flowerRadius (paintWaveform[(size_t)i], e, rl);
        // The outline covers what the path fills, and the stroke's merged bands what its
        // stroke covers, each for much less rasterising than the 256-point path.
        const bool outlined = OrluneUI::buildSixRayFlowerOutline (shape, c, offset, flowerRadii.data(), 256);
        auto& bands = strokeBands[(size_t)l];
        if (!bands.built || bands.radii != flowerRadii)
        {
            bands.radii = flowerRadii;
            bands.usable = flowerStroke.build (bands.path, flowerRadii.data(), 256, flowerLineWidth);
            bands.built = true;
        }
        const bool banded = bands.usable;
        if (!outlined || !banded)
        {
            lines.clear();
            for (int i = 0; i < 256; ++i)
            {
                const auto p = vp::polar (c, flowerRadii[(size_t)i], offset + (float)i * vp::pi / 3.0f);
                if (i == 0)
                    lines.startNewSubPath (p);
                else
                    lines.lineTo (p);
            }
            lines.closeSubPath();
        }
        // The fill is centred on c, so it stays as the layer turns: its colours are worked out
        // once over where the layer reaches.
        flowerFills[(size_t)l].fillPath (
            g,
            juce::ColourGradient (vp::at (Cl.brighter (0.9f), fillAlpha), c, vp::at (Cl.darker (0.7f), fillAlpha),
                                  c.translated (0.65f * rl, 0.65f * rl), true),
            outlined ? shape : lines,
            vp::circleBox (c, flowerReach (s, extremes, rl) + 1.0f).getSmallestIntegerContainer());

        g.setColour (vp::at (white, 0.28f * fillAlpha));
        if (banded)
            orlune::ui::fillPathTightly (g, bands.path, juce::AffineTransform::rotation (offset).translated (c));
        else
            orlune::ui::strokePathTightly (g, lines, juce::PathStrokeType (flowerLineWidth, juce::PathStrokeType::mitered),
                                           stroke);
    }
}

void Rozevorozu_V2::Impl::paintTurningFlower (juce::Graphics& g, const RenderState& s, juce::Point<float> c, float R,
                                              float a)
{
    const float turn = vp::twoPi * s.phase;
    if (!flowerCopies)
    {
        paintFlower (g, s, turn, c, R, a);
        return;
    }
    if (paintWaveform != flowerWaveform)
    {
        flowerWaveform = paintWaveform;
        ++flowerWaveforms;
    }
    // Everything the flower's pixels depend on but the turn and the energy: the energy settles
    // by ever smaller steps, and a step of up to 0.002 moves the rim by a twentieth of a pixel
    // at most (0.26 R per unit) and the fill by a tenth of an alpha step.
    constexpr float energyStep = 0.002f;
    OrluneUI::LayerKey shapeKey;
    shapeKey.add (s.spread).add ((std::uint32_t)juce::jlimit (1, 8, vp::nearestInt (s.voices)));
    shapeKey.add (vp::at (owner.colourA, 0.92f * a)).add (c.x).add (c.y).add (R).add (flowerWaveforms);

    // A shape that changed since the last paint (a knob being turned, a note playing) is
    // drawn directly: a copy would serve one frame.
    const bool steady =
        flowerShapeKnown && shapeKey == flowerShape && std::abs (s.energy - flowerLastEnergy) <= energyStep;
    flowerShape = shapeKey;
    flowerLastEnergy = s.energy;
    flowerShapeKnown = true;
    // A pixel round its reach for the anti-aliasing.
    const float reach = flowerReach (s, Extremes::of (paintWaveform), R);
    const auto area = vp::circleBox (c, reach + 1.0f);
    const auto placement = steady ? OrluneUI::LayerImageCache::placeOnDevice (g, area) : std::nullopt;
    if (!placement)
    {
        flowerImageValid = false;
        paintFlower (g, s, turn, c, R, a);
        return;
    }

    const float moved = std::abs (std::remainder (turn - flowerTurn, vp::twoPi));
    const bool sameImage = flowerImageValid && shapeKey == flowerImageShape &&
                           std::abs (s.energy - flowerImageState.energy) <= energyStep &&
                           flowerImage.getWidth() == placement->device.getWidth() &&
                           flowerImage.getHeight() == placement->device.getHeight() &&
                           flowerScale == placement->scale && flowerOffset == placement->offsetInImage;
    if (!sameImage || moved * reach * placement->scale >= 0.5f)
    {
        // Into the image of the layers over the dots, a copy made now would be laid once:
        // that image is made again only once something in it moved by half a pixel, the
        // flower's rim among them, so the flower is drawn straight into it.
        if (redrawingSteadyImage)
        {
            flowerImageValid = false;
            paintFlower (g, s, turn, c, R, a);
            return;
        }
        redrawFor (flowerImage, *placement, [&] (juce::Graphics& layer) { paintFlower (layer, s, turn, c, R, a); });
        flowerRuns.measure (flowerImage);
        flowerImageShape = shapeKey;
        flowerImageState = s;
        flowerTurn = turn;
        flowerScale = placement->scale;
        flowerOffset = placement->offsetInImage;
        flowerImageValid = true;
    }
    OrluneUI::LayerImageCache::blit (g, flowerImage, flowerRuns, *placement);
}
