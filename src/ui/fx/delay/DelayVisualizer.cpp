/*
 * Draws the delay's taps, grid and onset flash from values that setters store and a timer turns
 * into repaints. setTaps, setTiming and triggerOnsetFlash don't repaint themselves: they set
 * needsRepaint, and timerCallback makes one repaint out of however many calls came since its last
 * tick. getGeometry turns the current size into the card and plot rectangles that the grid
 * functions and paint share, so they measure in the same pixels. paint lays a cached backdrop
 * first and then draws the changing parts over it.
 */
#include "ui/fx/delay/DelayVisualizer.h"

#include "ui/fx/shared/ActiveMaterials.h"
#include "ui/fx/shared/RackColours.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
// The 3 px margin round the card plus 11 px inside it; the 6 and 22 px that getGeometry takes off
// the size are twice these and have to change with it.
constexpr float kPlotInset = 14.0f;
constexpr float kFlashStep = 0.04f;
constexpr float kFreeRunStepSeconds = 0.1f;
constexpr float kFreeRunWrap = 80.0f;
constexpr double kMinimumRange = 0.01;

// A fraction as an alpha byte: 0 at or below 0, 255 at or above 1, else the nearest step.
juce::uint8 alphaByte (float fraction)
{
    if (fraction <= 0.0f)
        return 0;
    if (fraction >= 1.0f)
        return 255;
    return (juce::uint8)juce::roundToInt (fraction * 255.0f);
}

// The colours of one look: the light one from the theme's first display palette, the dark one
// fixed around the accent.
struct DelayColours
{
    juce::Colour shadow;
    int shadowRadius = 0, shadowOffset = 0;
    juce::Colour cardTop, cardBottom, outline;
    float outlineWidth = 1.0f;
    juce::Colour plotTop, plotBottom, plotBorder;
    juce::Colour trace;
    float traceWidth = 1.0f;
    juce::Colour baseline, grid, tap, zeroLine;
};

// The materials choose the look but colour just the light one; the accent tints just the dark one.
DelayColours coloursFor (const OrluneUI::ThemeMaterials& materials, juce::Colour accent)
{
    DelayColours c;
    if (isLightRack (materials))
    {
        const auto& d = materials.display;
        c.shadow = materials.shell.shadow.withAlpha ((juce::uint8)0x38);
        c.shadowRadius = 5;
        c.shadowOffset = 2;
        c.cardTop = d.bezel;
        c.cardBottom = d.screenDeep;
        c.outline = d.screenRim.withAlpha ((juce::uint8)0xb8);
        c.outlineWidth = 1.25f;
        c.plotTop = d.screenTintTop;
        c.plotBottom = d.screenTintBottom;
        c.plotBorder = d.glassEdge.withAlpha ((juce::uint8)0x6b);
        c.trace = d.trace.withAlpha ((juce::uint8)0xd1);
        c.traceWidth = 1.45f;
        c.baseline = d.gridMajor;
        c.grid = d.gridMinor;
        c.tap = d.trace;
        c.zeroLine = d.secondTrace.withAlpha ((juce::uint8)0xc2);
        return c;
    }
    c.shadow = juce::Colours::black.withAlpha ((juce::uint8)0xcc);
    c.shadowRadius = 7;
    c.shadowOffset = 3;
    c.cardTop = juce::Colour (0xff131721u);
    c.cardBottom = juce::Colour (0xff222837u);
    c.outline = juce::Colour (0xff384272u).interpolatedWith (juce::Colour (0xff00dcffu), 0.45f).withAlpha ((juce::uint8)0x99);
    c.outlineWidth = 1.2f;
    c.plotTop = juce::Colour (0xff040507u);
    c.plotBottom = juce::Colour (0xff0a0b0eu);
    c.plotBorder = juce::Colours::white.withAlpha ((juce::uint8)0x12);
    c.trace = accent.withAlpha ((juce::uint8)0x59);
    c.traceWidth = 1.15f;
    c.baseline = accent.withAlpha ((juce::uint8)0x40);
    c.grid = accent.withAlpha ((juce::uint8)0x29);
    c.tap = accent;
    c.zeroLine = accent.withAlpha ((juce::uint8)0x59);
    return c;
}

bool sameTap (const DelayVisualizer::TapInfo& a, const DelayVisualizer::TapInfo& b)
{
    return a.timeSeconds == b.timeSeconds && a.activity == b.activity && a.pan == b.pan;
}
} // namespace

DelayVisualizer::DelayVisualizer()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    // Room for three stored values per point (a marker, x and y), 772 in all, so that refilling
    // the path in paint need not allocate.
    tracePath.preallocateSpace (3 * traceLength + 4);
    startTimer (timerIntervalMs);
}

DelayVisualizer::~DelayVisualizer()
{
    stopTimer();
}

void DelayVisualizer::setTaps (const std::vector<TapInfo>& newTaps)
{
    // The sizes go first, because this form of std::equal reads as many elements from taps as
    // newTaps has.
    if (newTaps.size() == taps.size() && std::equal (newTaps.begin(), newTaps.end(), taps.begin(), sameTap))
        return;
    taps.assign (newTaps.begin(), newTaps.end());
    needsRepaint = true;
}

void DelayVisualizer::setTiming (double newBpm, bool newTempoSync, double newRangeSeconds, float newTone)
{
    // Raised to the minimum before the comparison, so a caller that keeps sending 0 matches the
    // stored 0.01 and causes no repaint.
    const double range = juce::jmax (newRangeSeconds, kMinimumRange);
    if (newBpm == bpm && newTempoSync == tempoSync && range == rangeSeconds && newTone == tone)
        return;
    bpm = newBpm;
    tempoSync = newTempoSync;
    rangeSeconds = range;
    tone = newTone;
    needsRepaint = true;
}

void DelayVisualizer::triggerOnsetFlash()
{
    onsetFlash = 1.0f;
    needsRepaint = true;
}

void DelayVisualizer::setViewMode (int mode)
{
    viewMode = mode;
    repaint();
}

DelayVisualizer::Geometry DelayVisualizer::getGeometry() const noexcept
{
    // At 228 by 128 px the card is 222 by 122, the plot 200 by 100 from (14, 14), and the baseline
    // lies at 14 + 50 = 64. Below 28 px the plot's size stays at zero and doesn't go negative.
    const float cardW = juce::jmax ((float)getWidth() - 6.0f, 0.0f);
    const float cardH = juce::jmax ((float)getHeight() - 6.0f, 0.0f);
    const float pw = juce::jmax (cardW - 22.0f, 0.0f), ph = juce::jmax (cardH - 22.0f, 0.0f);
    return {{3.0f, 3.0f, cardW, cardH}, {kPlotInset, kPlotInset, pw, ph}, kPlotInset + 0.5f * ph};
}

float DelayVisualizer::getGridSpacing() const noexcept
{
    double step = kFreeRunStepSeconds;
    if (tempoSync && bpm > 0.0)
        step = (60.0 / bpm) * 0.25;
    // With 200 px for 1 s, a free-running step of 0.1 s gives 20 px; synced at 120 bpm, a
    // sixteenth is 60 / 120 * 0.25 = 0.125 s and gives 25 px.
    return (float)((double)getGeometry().plot.getWidth() / juce::jmax (rangeSeconds, kMinimumRange) * step);
}

float DelayVisualizer::getGridWrap() const noexcept
{
    if (!tempoSync || bpm <= 0.0 || rangeSeconds <= 0.0)
        return kFreeRunWrap;
    // In sync this is the grid spacing itself, so the snap back shifts the lines by exactly one
    // gap and doesn't show. A plot without width gives 0, which mustn't be returned: std::fmod by
    // 0 yields NaN, and gridPhase would stay NaN from then on.
    const double wrap = (60.0 / bpm) * 0.25 * ((double)getGeometry().plot.getWidth() / rangeSeconds);
    return wrap > 0.0 ? (float)wrap : kFreeRunWrap;
}

void DelayVisualizer::timerCallback()
{
    // The remainder also folds a phase left over from a longer wrap back below the new one when
    // the tempo rises.
    gridPhase = std::fmod (gridPhase + 0.5f, getGridWrap());
    if (onsetFlash > 0.0f)
    {
        // Steps of 0.04 from 1 reach 0 in 25 ticks; the last one lands on 0 exactly.
        onsetFlash = onsetFlash - kFlashStep > 1.0e-4f ? onsetFlash - kFlashStep : 0.0f;
        // The repaint for the flash shows any pending new values as well, so they need no second
        // one.
        needsRepaint = false;
        repaint();
    }
    else if (needsRepaint)
    {
        needsRepaint = false;
        repaint();
    }
}

void DelayVisualizer::paint (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    if (w < 1.0f || h < 1.0f)
        return;

    const auto& materials = activeMaterialsFor (*this);
    const bool light = isLightRack (materials);
    const auto colours = coloursFor (materials, accentColour);
    const auto geometry = getGeometry();
    const auto plot = geometry.plot;
    const float pw = plot.getWidth(), ph = plot.getHeight();

    // Holds the size, look and colours that the cached layer is drawn from. Shadow radius, shadow
    // offset and outline width are left out because they depend on the light flag alone. Whatever
    // else the layer comes to use must be added here, or a stale picture stays.
    OrluneUI::LayerKey key;
    key.add (w).add (h).add ((std::uint32_t)(light ? 1 : 0)).add (colours.shadow).add (colours.cardTop)
        .add (colours.cardBottom).add (colours.outline).add (colours.plotTop).add (colours.plotBottom)
        .add (colours.plotBorder);
    backdrop.draw (g, key, getLocalBounds().toFloat(), [&] (juce::Graphics& layer)
    {
        juce::Path card;
        card.addRoundedRectangle (geometry.card, 7.0f);
        juce::DropShadow (colours.shadow, colours.shadowRadius, {0, colours.shadowOffset}).drawForPath (layer, card);
        layer.setGradientFill (juce::ColourGradient (colours.cardTop, 3.0f, 3.0f, colours.cardBottom, w - 3.0f,
                                                     h - 3.0f, false));
        layer.fillPath (card);
        layer.setColour (colours.outline);
        layer.strokePath (card, juce::PathStrokeType (colours.outlineWidth, juce::PathStrokeType::mitered,
                                                      juce::PathStrokeType::butt));

        layer.setGradientFill (juce::ColourGradient (colours.plotTop, kPlotInset, kPlotInset, colours.plotBottom,
                                                     kPlotInset + pw, kPlotInset + ph, false));
        layer.fillRect (plot);
        layer.setColour (colours.plotBorder);
        layer.drawRect (juce::Rectangle<int> ((int)kPlotInset, (int)kPlotInset, juce::roundToInt (pw),
                                              juce::roundToInt (ph)),
                        1);
    });

    tracePath.clear();
    for (int i = 0; i < traceLength; ++i)
    {
        // Dividing by 255 puts the first sample on the left edge and the last on the right; a
        // sample of 1 rises 0.4 of the plot height.
        const float x = kPlotInset + (float)i / (float)(traceLength - 1) * pw;
        const float y = geometry.baseline - traceSamples[(size_t)i] * 0.4f * ph;
        if (i == 0)
            tracePath.startNewSubPath (x, y);
        else
            tracePath.lineTo (x, y);
    }
    g.setColour (colours.trace);
    g.strokePath (tracePath, juce::PathStrokeType (colours.traceWidth, juce::PathStrokeType::mitered,
                                                   juce::PathStrokeType::butt));

    if (pw > 0.0f)
    {
        g.setColour (colours.baseline);
        g.fillRect (kPlotInset, (float)(int)geometry.baseline, pw, 1.0f);
    }

    const float spacing = getGridSpacing();
    // Lines closer than 4 px are left out, as at 120 bpm with 200 px for 8 s, which gives 3.125
    // px. The test also keeps the loop finite, since a spacing of 0 would never move x on.
    if (spacing >= 4.0f && ph > 0.0f)
    {
        g.setColour (colours.grid);
        for (float x = kPlotInset + gridPhase; x < kPlotInset + pw; x += spacing)
            g.fillRect ((float)(int)x, kPlotInset, 1.0f, ph);
    }

    const double range = juce::jmax (rangeSeconds, kMinimumRange);
    const float plotBottom = kPlotInset + ph;
    for (const auto& tap : taps)
    {
        if (tap.activity <= 0.01f)
            continue;
        // A tap at 0.25 s in a 1 s range lands at 14 + 0.25 * 200 = 64 on a 200 px plot, and one
        // beyond the range sits on the right edge.
        const float x = kPlotInset + (float)juce::jlimit (0.0, 1.0, tap.timeSeconds / range) * pw;
        const float y = geometry.baseline - tap.pan * 0.45f * ph;
        // At an activity of 0.5 the disc is 13 px wide with alpha 159, over a 19 px halo with
        // alpha 96.
        const float size = 6.0f + 14.0f * tap.activity;
        const float strength = 0.35f + 0.55f * tap.activity;
        const auto colour = colours.tap.withRotatedHue (tone * 0.2f);
        const float halo = juce::jmax (size + 6.0f, 0.0f);
        g.setColour (colour.withAlpha (alphaByte (strength * 0.6f)));
        g.fillEllipse (x - halo * 0.5f, y - halo * 0.5f, halo, halo);
        g.setColour (colour.withAlpha (alphaByte (strength)));
        g.fillEllipse (x - size * 0.5f, y - size * 0.5f, size, size);
        g.setColour (colour.withAlpha ((juce::uint8)0x59));
        g.fillRect ((float)(int)x, plotBottom - 6.0f, 1.0f, 6.0f);
    }

    // Drawn after the taps, so a disc at time 0 doesn't cover it.
    if (ph > 0.0f)
    {
        g.setColour (colours.zeroLine);
        g.fillRect (kPlotInset, kPlotInset, 1.0f, ph);
    }

    if (onsetFlash > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (colours.zeroLine.withAlpha (alphaByte (onsetFlash)), kPlotInset,
                                                 kPlotInset, colours.zeroLine.withAlpha ((juce::uint8)0),
                                                 kPlotInset + 18.0f, kPlotInset, false));
        g.fillRect (kPlotInset, kPlotInset, 18.0f, ph);
    }
}
} // namespace Zuzorudiv
