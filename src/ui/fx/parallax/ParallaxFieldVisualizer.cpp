// The parallax field: construction, the view mode and bypass, the audio and telemetry feeds, their
// smoothing, the palette and the layout.

#include "ui/fx/parallax/ParallaxFieldVisualizer.h"
#include "ui/foundation/timing/ShowingOnScreen.h"
#include "ui/fx/parallax/ParallaxFieldPaint.h"
#include "ui/fx/shared/ActiveMaterials.h"

#include <cmath>
#include <cstring>

namespace Zuzorudiv
{
using namespace orlune::ui::parallax;

namespace
{
// Applies f to every field of the record with its own limit and coefficient.
template <typename F>
void forEachField (Telemetry& target, const Telemetry& source, F&& f)
{
    // A row gives the limit (true for -1..1, false for 0..1) and the share of the remaining
    // distance covered per tick. With 0.17 a jump from 0 to 1 reads 0.17 after one tick and about
    // 0.31 after two. A field without a row here would not be smoothed.
    f (target.width, source.width, false, 0.17f);
    f (target.depth, source.depth, false, 0.17f);
    f (target.bloom, source.bloom, false, 0.17f);
    f (target.centerLock, source.centerLock, false, 0.17f);
    f (target.correlation, source.correlation, true, 0.17f);
    f (target.midEnergy, source.midEnergy, false, 0.17f);
    f (target.sideEnergy, source.sideEnergy, false, 0.17f);
    // Anchor and precedence get smaller coefficients and so trail the other fields.
    f (target.anchor, source.anchor, false, 0.1275f);
    f (target.precedence, source.precedence, false, 0.119f);
    f (target.skew, source.skew, true, 0.17f);
    f (target.air, source.air, false, 0.17f);
    f (target.mix, source.mix, false, 0.17f);
}

juce::Font fieldFont (float height)
{
    return juce::Font ("DejaVu Sans", height, juce::Font::bold);
}
} // namespace

ParallaxFieldVisualizer::ParallaxFieldVisualizer()
    : chipCompact (fieldFont (9.0f))
    , chipExpanded (fieldFont (9.0f))
    , cellCompact (fieldFont (7.0f))
    , cellExpanded (fieldFont (8.2f))
    , headerFont (fieldFont (9.0f))
    , badgeFont (fieldFont (9.0f))
{
    // A line in a juce::Path takes three floats, a marker and two coordinates, hence the factor.
    // Reserving here spares the painting from growing these containers.
    tracePath.preallocateSpace (3 * expandedTracePoints + 8);
    tracePoints.reserve ((size_t)expandedTracePoints + 1);
    lensPoints.reserve (256);
    // Room for a stereo block of the module's length, kept for every later copy.
    snapshot.setSize (2, 512);
    // The size falls to zero but the last argument keeps the memory. Until the first block arrives
    // the snapshot is empty, and a block larger than 2 x 512 still has to allocate.
    snapshot.setSize (0, 0, false, false, true);
    startTimer (timerIntervalMs);
}

ParallaxFieldVisualizer::~ParallaxFieldVisualizer()
{
    stopTimer();
}

void ParallaxFieldVisualizer::setViewMode (ViewMode mode)
{
    if ((int)mode == viewMode)
        return;
    viewMode = (int)mode;
    repaint();
}

void ParallaxFieldVisualizer::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;
    bypassed = shouldBeBypassed;
    repaint();
}

// Copies the block, cleans the copy, then derives the level and the hash from it. The cleaning
// must come first, so that both describe the same finite samples that are kept.
void ParallaxFieldVisualizer::pushAudioSnapshot (const juce::AudioBuffer<float>& buffer)
{
    snapshot.makeCopyOf (buffer, true);
    for (int c = 0; c < snapshot.getNumChannels(); ++c)
    {
        auto* samples = snapshot.getWritePointer (c);
        for (int i = 0; i < snapshot.getNumSamples(); ++i)
            samples[i] = finiteOrZero (samples[i]);
    }
    level = levelOf (snapshot);
    // What the settled layer knows of the block: an unchanged block (silence) keeps it.
    std::uint32_t hash = 2166136261u ^ (std::uint32_t)snapshot.getNumChannels();
    for (int c = 0; c < snapshot.getNumChannels(); ++c)
    {
        const auto* samples = snapshot.getReadPointer (c);
        for (int i = 0; i < snapshot.getNumSamples(); ++i)
        {
            std::uint32_t bits;
            // memcpy reads the float's bit pattern without breaking the aliasing rules. The hash
            // works on these bits, so 0.0 and -0.0 count as different.
            std::memcpy (&bits, samples + i, sizeof (bits));
            hash = (hash ^ bits) * 16777619u;
        }
    }
    snapshotHash = hash;
    repaint();
}

// The record is kept as it comes; the limits are applied in the timer callback, when it is blended
// into the smoothed values.
void ParallaxFieldVisualizer::setTelemetry (const Telemetry& record)
{
    telemetry = record;
    repaint();
}

float ParallaxFieldVisualizer::levelOf (const juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (buffer.getNumChannels() < 1 || n < 1)
        return 0.0f;
    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (buffer.getNumChannels() > 1 ? 1 : 0);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double l = finiteOrZero (left[i]), r = finiteOrZero (right[i]);
        const double mid = (l + r) * 0.5, side = (l - r) * 0.5;
        sum += mid * mid + side * side;
    }
    return juce::jlimit (0.0f, 1.0f, (float)(std::sqrt (sum / n) * 1.75));
}

void ParallaxFieldVisualizer::timerCallback()
{
    phase += 0.0065f;
    // Keeps the phase within one turn, which takes about 154 ticks, so the float doesn't lose
    // precision over a long run.
    phase -= std::floor (phase);
    pulse = 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * phase);
    forEachField (smoothed, telemetry, [] (float& value, float target, bool bipolar, float k)
    {
        // The target is limited before the blend. As the coefficients lie below 1, the smoothed
        // value then stays within its range as well.
        const float limited = bipolar ? clampSigned (target) : finiteClamp01 (target);
        value += (limited - value) * k;
    });
    smoothedLevel += (level - smoothedLevel) * 0.14f;
    // The smoothing goes on while the field is hidden and only the repaint is saved, so the values
    // are up to date when it reappears.
    if (OrluneUI::isShowingOnScreen (*this))
        repaint();
}

const OrluneUI::ThemeMaterials& ParallaxFieldVisualizer::getActiveThemeMaterials() const
{
    return activeMaterialsFor (*this);
}

bool ParallaxFieldVisualizer::isLight (const OrluneUI::ThemeMaterials& m) const
{
    return m.shell.tone == 1;
}

ParallaxFieldVisualizer::FieldPalette ParallaxFieldVisualizer::resolvePalette (const OrluneUI::ThemeMaterials& m,
                                                                               bool light) const
{
    // Both returns fill the palette by position, so a new or moved member has to be changed in
    // both. The dark colours are fixed, while the light ones follow the theme's materials.
    if (!light)
        return {juce::Colour (0xffeef8ff), juce::Colour (0xff59c5ff), juce::Colour (0xffa7f2ff),
                juce::Colour (0xffb8c6ff), juce::Colour (0xff182a38), juce::Colour (0xff0a1520),
                juce::Colour (0xff040a10), juce::Colour (0xff081119), juce::Colour (0xff02060b)};
    const auto& d = m.display;
    return {d.label,
            d.trace,
            d.secondTrace,
            m.fxDisplays.signalBlue.interpolatedWith (d.secondTrace, 0.32f),
            atByte (d.screenRim, 0xBD),
            d.screenTintTop,
            d.screenTintBottom,
            d.bezel.darker (0.25f),
            d.screenTintBottom.darker (0.1f)};
}

ParallaxFieldVisualizer::FieldLayout ParallaxFieldVisualizer::layoutFor (float W, float H) const
{
    FieldLayout L;
    L.expanded = viewMode == 1;
    const float pad = L.expanded ? 11.0f : 8.0f;
    const float x0 = pad + 0.5f, y0 = pad + 0.5f;
    const float cw = juce::jmax (0.0f, W - 1.0f - 2.0f * pad), ch = juce::jmax (0.0f, H - 1.0f - 2.0f * pad);
    // Header, gap and strip take their heights in turn from what is left, so the viewport's height
    // cannot fall below 0. A compact height of 28 leaves 11 px: 10 for the header, 1 for the gap
    // and none for the strip or viewport.
    const float hh = juce::jmin (ch, L.expanded ? 20.0f : 10.0f);
    const float gap = juce::jmin (ch - hh, L.expanded ? 5.0f : 2.0f);
    const float sh = juce::jmin (ch - hh - gap, L.expanded ? 32.0f : 14.0f);
    L.header = {x0, y0, cw, hh};
    L.viewport = {x0, y0 + hh + gap, cw, ch - hh - gap - sh};
    L.strip = {x0, L.viewport.getBottom(), cw, sh};
    // Negative growth shrinks the rectangle, and grown holds its sizes at 0. Expanded at 500 x
    // 300, the viewport is 477 x 220, the inner area 465 x 208 and the plot 449 x 190.
    L.inner = grown (L.viewport, L.expanded ? -6.0f : -4.0f, L.expanded ? -6.0f : -4.0f);
    L.plot = grown (L.inner, L.expanded ? -8.0f : -6.0f, L.expanded ? -9.0f : -6.0f);
    return L;
}
} // namespace Zuzorudiv
