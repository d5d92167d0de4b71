/*
 * Draws an animated spectrum display with a focus band, a contour and readouts. Incoming values
 * wait in a target record; each timer tick moves a second set of shown values part of the way
 * towards it and asks for a repaint. Painting reads only the shown values, so sudden changes in
 * the target appear as glides. A palette is worked out anew for each paint from the theme and the
 * bypass state, then handed to the plot and footer painters. The expanded view has separate input
 * and output traces, the contour and a footer, while the compact one blends both spectra into a
 * single trace.
 */
#include "ui/fx/prism/PrismSpectralVisualizer.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/fx/shared/ActiveMaterials.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
namespace prism_display
{
// Share of the remaining distance covered per tick. A band going from 0 to 1 shows 0.18, then
// 0.3276; a scalar at 0.28 shows 0.28, then 0.4816. The speed therefore depends on the timer
// interval.
constexpr float kSpectrumFactor = 0.18f;
constexpr float kScalarFactor = 0.28f;
// Factor on the opacities while bypassed: an alpha of 0.5 becomes 0.21.
constexpr float kBypassDimming = 0.42f;
const juce::Colour kBand (0xff6ae7ff);
const juce::Colour kInputFill (0xff2a96b5);
const juce::Colour kOutputTrace (0xffb8ffff);
const juce::Colour kContour (0xffd6fdff);

// Replaces the colour's own alpha by a fraction from 0 to 1; 0.42 becomes 107. The limits are
// applied before the cast, because an out-of-range value would not fit the 8-bit type.
juce::Colour at (juce::Colour colour, float alpha)
{
    return colour.withAlpha ((juce::uint8)(alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : juce::roundToInt (alpha * 255.0f)));
}

// Limits the target, not the shown value, so a shown value that starts inside the range stays
// inside it.
void glide (float& shown, float wanted, float lo, float hi)
{
    shown += (juce::jlimit (lo, hi, wanted) - shown) * kScalarFactor;
}

// Turns an open trace into a fillable area. It expects a path that runs from the left edge to the
// right edge, as buildTrace makes it; otherwise the closing sides would slant.
void closeAlongBottom (juce::Path& path, juce::Rectangle<float> area)
{
    path.lineTo (area.getRight(), area.getBottom());
    path.lineTo (area.getX(), area.getBottom());
    path.closeSubPath();
}
} // namespace prism_display
} // namespace

// Colours for one paint pass. They are built per paint and not stored, so a theme or bypass change
// needs nothing more than a repaint.
struct PrismSpectralVisualizer::Palette
{
    bool light;
    float dimming;
    juce::Colour backgroundTop, backgroundBottom, outerOutline, accent, innerOutline, text, veil, bypassText;

    // Sets the alpha outright and scales it by the bypass dimming; any alpha the colour already
    // had is lost.
    juce::Colour dimmed (juce::Colour colour, float alpha) const { return prism_display::at (colour, alpha * dimming); }
};

PrismSpectralVisualizer::PrismSpectralVisualizer()
    : titleFont (OrluneFonts::bold (10.0f))
    , readoutFont (OrluneFonts::regular (9.0f))
    , footerFont (OrluneFonts::regular (9.2f))
    , bypassFont (OrluneFonts::bold (12.0f))
{
    // Neither this component nor its children take the mouse, so clicks reach what lies beneath.
    setInterceptsMouseClicks (false, false);
    startTimer (timerIntervalMs);
}

PrismSpectralVisualizer::~PrismSpectralVisualizer()
{
    // Ends the ticks before the members they update are destroyed.
    stopTimer();
}

// Rebuilds just the two fonts whose size depends on the view; footer and bypass fonts are fixed.
// An unchanged state returns early and saves the font work and a repaint.
void PrismSpectralVisualizer::setExpanded (bool shouldBeExpanded)
{
    if (expanded == shouldBeExpanded)
        return;
    expanded = shouldBeExpanded;
    titleFont = OrluneFonts::bold (expanded ? 11.0f : 10.0f);
    readoutFont = OrluneFonts::regular (expanded ? 9.3f : 9.0f);
    repaint();
}

// Affects painting alone: the shown values keep gliding while bypassed, so nothing has to catch up
// when bypass ends.
void PrismSpectralVisualizer::setBypassed (bool shouldBeBypassed)
{
    if (bypassed == shouldBeBypassed)
        return;
    bypassed = shouldBeBypassed;
    repaint();
}

void PrismSpectralVisualizer::timerCallback()
{
    // While hidden the animation stands still, and it resumes from the last shown values.
    if (!OrluneUI::isShowingOnScreen (*this))
        return;
    advance();
    repaint();
}

void PrismSpectralVisualizer::advance()
{
    using namespace prism_display;
    // One cycle takes about 154 ticks (1 / 0.0065). Subtracting the floor keeps the phase below 1,
    // so it loses no precision over a long run.
    phase += 0.0065f;
    phase -= std::floor (phase);
    for (int i = 0; i < numBands; ++i)
    {
        // Targets are limited to 0..1 here, so an overshooting input cannot push a trace out of
        // the plot.
        shownInput[(size_t)i] += (juce::jlimit (0.0f, 1.0f, target.inputBands[(size_t)i]) - shownInput[(size_t)i]) *
                                 kSpectrumFactor;
        shownOutput[(size_t)i] += (juce::jlimit (0.0f, 1.0f, target.outputBands[(size_t)i]) - shownOutput[(size_t)i]) *
                                  kSpectrumFactor;
    }
    // Maps the sine to 0..1: phase 0 gives 0.5, phase 0.25 gives 1 and phase 0.75 gives 0.
    pulse = 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * phase);
    // The limits are in Hz and match those in bandSpan; change both together. The glide is linear
    // in Hz, while the plot position is logarithmic.
    glide (shownFocus, target.focus, 120.0f, 12000.0f);
    glide (shownSpan, target.span, 0.5f, 5.0f);
    glide (shownWarp, target.warp, -1.0f, 1.0f);
    glide (shownDiffuse, target.diffuse, 0.0f, 1.0f);
    glide (shownMemory, target.memory, 0.0f, 1.0f);
    glide (shownSplit, target.split, 0.0f, 1.0f);
    glide (shownBalance, target.energyShift, 0.0f, 1.0f);
}

// Converts focus and span to fractions of the plot width. The axis is logarithmic over a ratio of
// 100, from 120 to 12000 Hz, so 1200 Hz sits at 0.5. The half-width is a tenth of the octave
// count: 2 octaves give 0.2 and a band from 0.3 to 0.7. At the ends the band is cut, not shifted:
// 120 Hz with the same span gives 0 to 0.2.
PrismSpectralVisualizer::BandSpan PrismSpectralVisualizer::bandSpan (float focusHz, float spanOctaves)
{
    const float f = juce::jlimit (120.0f, 12000.0f, focusHz);
    const float c = juce::jlimit (0.0f, 1.0f, std::log2 (f / 120.0f) / std::log2 (100.0f));
    const float hw = juce::jlimit (0.02f, 0.5f, spanOctaves / 10.0f);
    return {c, juce::jlimit (0.0f, 1.0f, c - hw), juce::jlimit (0.0f, 1.0f, c + hw)};
}

// Linear in warp: -1 gives 0.55, 0 gives 1.1 and 1 gives 1.65. Below 1 the contour rises early,
// above 1 it rises late.
float PrismSpectralVisualizer::contourExponent (float warp)
{
    return (warp + 1.0f) * 1.1f * 0.5f + 0.55f;
}

juce::String PrismSpectralVisualizer::readoutText() const
{
    // Uses the glided values, so the number runs along with the band, for example "1200 Hz" in the
    // compact view; the expanded view adds the span with one decimal.
    auto text = juce::String (juce::roundToInt (shownFocus)) + " Hz";
    if (expanded)
        text << juce::String::fromUTF8 ("  \xc2\xb7  ") << juce::String (shownSpan, 1) << " oct";
    return text;
}

// Returns an open line, one point per band from edge to edge, which callers stroke or close for
// filling. The floor is a fraction of the height that lifts silent bands off the bottom: in a 100
// px plot, 0.08 puts value 0 at 92 px and value 1 at 2 px from the top.
juce::Path PrismSpectralVisualizer::buildTrace (const Spectrum& values, juce::Rectangle<float> area, float floor) const
{
    const float base = area.getBottom() - floor * area.getHeight();
    const float top = area.getY() + 2.0f;
    // An exponent below 1 raises quiet bands: 0.25 is drawn at about 0.35 expanded and 0.32
    // compact.
    const float gamma = expanded ? 0.75f : 0.82f;
    juce::Path path;
    // Three numbers per point, plus room for the extra points that closeAlongBottom adds.
    path.preallocateSpace (3 * numBands + 12);
    for (int i = 0; i < numBands; ++i)
    {
        const float v = std::pow (juce::jlimit (0.0f, 1.0f, values[(size_t)i]), gamma);
        const float x = area.getX() + juce::jmin (1.0f, (float)i / (float)(numBands - 1)) * area.getWidth();
        const float y = base + v * (top - base);
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

PrismSpectralVisualizer::Palette PrismSpectralVisualizer::paletteFor (const OrluneUI::ThemeMaterials& materials) const
{
    Palette p;
    // Tone 1 takes its colours from the theme; every other tone uses the fixed dark set below.
    p.light = materials.shell.tone == 1;
    p.dimming = bypassed ? prism_display::kBypassDimming : 1.0f;
    const auto& display = materials.display;
    if (p.light)
    {
        const auto top = display.bezel;
        // Darkens the bezel colour by about 18 percent, with one divisor for all channels so that
        // the hue holds.
        p.backgroundTop = juce::Colour ((juce::uint8)(top.getRed() / 1.22f), (juce::uint8)(top.getGreen() / 1.22f),
                                        (juce::uint8)(top.getBlue() / 1.22f), top.getAlpha());
        p.backgroundBottom = display.screenTintBottom;
        p.outerOutline = display.screenRim;
        p.accent = display.trace;
        p.innerOutline = display.secondTrace;
        p.text = display.label;
        p.veil = materials.shell.background;
        p.bypassText = display.label;
    }
    else
    {
        p.backgroundTop = juce::Colour (0xff0a171f);
        p.backgroundBottom = juce::Colour (0xff050e13);
        p.outerOutline = juce::Colours::white;
        p.accent = juce::Colour (0xff6ae7ff);
        p.innerOutline = juce::Colour (0xffc7fbff);
        p.text = juce::Colour (0xffd6fdff);
        p.veil = juce::Colours::black;
        p.bypassText = juce::Colours::white;
    }
    return p;
}

void PrismSpectralVisualizer::paint (juce::Graphics& g)
{
    using namespace prism_display;
    // One pixel less than the component, with the frame offset by half a pixel, keeps the 1 px
    // outline fully inside: at width 100 the frame runs from 0.5 to 99.5 and its stroke from 0 to
    // 100.
    const float w = juce::jmax (0.0f, (float)getWidth() - 1.0f), h = juce::jmax (0.0f, (float)getHeight() - 1.0f);
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto p = paletteFor (activeMaterialsFor (*this));
    const juce::Rectangle<float> frame (0.5f, 0.5f, w, h);

    // Unlike dimmed, this scales the alpha the colour already has, so a translucent theme
    // background stays translucent.
    const auto multiplied = [&p] (juce::Colour c)
    { return c.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt (c.getAlpha() * p.dimming))); };
    g.setGradientFill (juce::ColourGradient (multiplied (p.backgroundTop), 0.5f, 0.5f, multiplied (p.backgroundBottom),
                                             w + 0.5f, h + 0.5f, false));
    g.fillRoundedRectangle (frame, 8.0f);
    g.setColour (p.dimmed (p.outerOutline, p.light ? 0.58f : 0.05f));
    g.drawRoundedRectangle (frame, 8.0f, 1.0f);

    // Inset by 1.6 px from the frame on each side, with a sheen that fades downwards and grows
    // from 0.05 to 0.10 with the balance.
    const float iw = juce::jmax (w - 3.2f, 0.0f), ih = juce::jmax (h - 3.2f, 0.0f);
    const juce::Rectangle<float> inner (2.1f, 2.1f, iw, ih);
    g.setGradientFill (juce::ColourGradient (p.dimmed (p.accent, 0.05f + 0.05f * shownBalance), 2.1f + iw / 2.0f, 2.1f,
                                             juce::Colours::transparentBlack, 2.1f + iw / 2.0f, 2.1f + ih, false));
    g.fillRoundedRectangle (inner, 7.0f);
    // The pulse multiplies the whole alpha, so this outline vanishes at the low point of each
    // cycle.
    g.setColour (p.dimmed (p.innerOutline, (p.light ? 0.13f : 0.055f) * pulse));
    g.drawRoundedRectangle (inner, 7.0f, 0.9f);

    const float pad = expanded ? 10.0f : 8.0f;
    const float cx = pad + 0.5f, cy = pad + 0.5f;
    const float cw = juce::jmax (w - 2.0f * pad, 0.0f), ch = juce::jmax (h - 2.0f * pad, 0.0f);
    const float titleH = juce::jmin (ch, expanded ? 18.0f : 12.0f);

    if (cw > 0.0f && titleH > 0.0f)
    {
        // The title takes its width first and the pill gets what is left: in the compact view a
        // content width of 150 gives 94 and 56, and at 94 or less the pill shrinks to nothing.
        const float tw = juce::jmin (cw, expanded ? 138.0f : 94.0f);
        g.setColour (p.dimmed (p.text, 0.92f));
        g.setFont (titleFont);
        g.drawText (expanded ? "INPUT / OUTPUT SPECTRUM" : "PRISM BAND", juce::Rectangle<float> (cx, cy, tw, titleH),
                    juce::Justification::centredLeft, true);

        const float pw = juce::jmin (cw - tw, expanded ? 96.0f : 62.0f);
        const juce::Rectangle<float> pill (cx + cw - pw + 1.0f, cy, juce::jmax (pw - 2.0f, 0.0f), titleH);
        g.setColour (p.dimmed (p.accent, 0.12f));
        g.fillRoundedRectangle (pill, 4.0f);
        g.setColour (p.dimmed (p.accent, 0.24f));
        g.drawRoundedRectangle (pill, 4.0f, 0.9f);
        g.setColour (p.dimmed (juce::Colours::white, 0.74f));
        g.setFont (readoutFont);
        g.drawText (readoutText(), pill, juce::Justification::centred, true);
    }

    const float rest = ch - titleH;
    float plotH = rest;
    juce::Rectangle<float> footer;
    if (expanded)
    {
        // Title first, then footer, then gap, and the plot takes the rest. A content height of 200
        // gives 18, 24, 4 and 154. If 20 px remain after the title, the footer takes them all and
        // the plot is skipped.
        const float fh = juce::jmin (rest, 24.0f);
        const float gap = juce::jmin (rest - fh, 4.0f);
        footer = {cx, cy + ch - fh, cw, fh};
        plotH = rest - fh - gap;
    }
    if (cw > 0.0f && plotH > 0.0f)
        paintPlot (g, p, {cx, cy + titleH, cw, plotH});
    if (expanded && footer.getWidth() > 0.0f && footer.getHeight() > 0.0f)
        paintFooter (g, p, footer);

    // Painted last to lie over everything. The veil and the text set their alpha directly, so the
    // label is not weakened by the bypass dimming.
    if (bypassed)
    {
        g.setColour (p.veil.withAlpha ((juce::uint8)0x40));
        g.fillRoundedRectangle (frame, 8.0f);
        g.setColour (p.bypassText.withAlpha ((juce::uint8)0x8c));
        g.setFont (bypassFont);
        g.drawText ("BYPASSED", frame, juce::Justification::centred, true);
    }
}

void PrismSpectralVisualizer::paintPlot (juce::Graphics& g, const Palette& p, juce::Rectangle<float> plot)
{
    using namespace prism_display;
    const float px = plot.getX(), py = plot.getY(), cw = plot.getWidth(), ph = plot.getHeight();

    g.setColour (p.dimmed (juce::Colours::white, 0.05f));
    // Seven lines including both edges, rounded to whole pixels to stay sharp.
    for (int i = 0; i <= 6; ++i)
        g.fillRect (px, (float)juce::roundToInt (py + (float)i / 6.0f * ph), cw, 1.0f);
    g.setColour (at (juce::Colours::white, 0.8f));
    for (int k = 1; k <= 7; ++k)
        g.fillRect ((float)juce::roundToInt (px + (float)k * cw / 8.0f), py, 1.0f, ph);

    // Computed once from the glided values; the fill, the contour and the marker all use it, so
    // they move as one.
    const auto band = bandSpan (shownFocus, shownSpan);
    g.setGradientFill (juce::ColourGradient (p.dimmed (kBand, 0.07f + 0.1f * shownBalance), px, py,
                                             juce::Colours::transparentBlack, px, py + ph, false));
    g.fillRoundedRectangle (px + band.lo * cw, py, (band.hi - band.lo) * cw, ph, 4.0f);

    float markerH = ph;
    if (expanded)
    {
        // The fills use a raised floor so that silence still shows a thin body. The strokes
        // further down are built again with floor 0, which is why each spectrum is traced twice.
        auto inputArea = buildTrace (shownInput, plot, 0.08f);
        closeAlongBottom (inputArea, plot);
        g.setColour (p.dimmed (kInputFill, 0.12f + 0.1f * shownMemory));
        g.fillPath (inputArea);
        auto outputArea = buildTrace (shownOutput, plot, 0.08f);
        closeAlongBottom (outputArea, plot);
        g.setColour (p.dimmed (kBand, 0.16f + 0.22f * shownBalance + 0.08f * shownDiffuse));
        g.fillPath (outputArea);

        g.setColour (p.dimmed (juce::Colours::white, 0.38f));
        g.strokePath (buildTrace (shownInput, plot, 0.0f), juce::PathStrokeType (1.15f));
        // Stroked after the input, and thicker, so the output stays on top where the two cross.
        g.setColour (p.dimmed (kOutputTrace, 0.86f + 0.08f * shownBalance));
        g.strokePath (buildTrace (shownOutput, plot, 0.0f), juce::PathStrokeType (1.55f));

        juce::Path contour;
        contour.preallocateSpace (3 * numBands + 4);
        const float e = contourExponent (shownWarp);
        // Y grows downwards, so high is the smaller number and the difference is negative; u = 0
        // lands at the bottom of the contour, u = 1 at its top.
        const float low = py + ph - 5.0f, high = py + 6.0f;
        for (int i = 0; i < numBands; ++i)
        {
            const float t = (float)i / (float)(numBands - 1);
            // Position inside the band, held to 0..1. Points outside therefore collapse onto the
            // band's edges, and the contour spans the band alone: with a band from 0.3 to 0.7, t =
            // 0.1 gives u = 0 and x = 0.3, and t = 0.5 gives u = 0.5. The lower limit on the
            // divisor rules out a division by zero.
            const float u = juce::jlimit (0.0f, 1.0f, (t - band.lo) / juce::jmax (band.hi - band.lo, 0.001f));
            const float x = px + juce::jlimit (0.0f, 1.0f, band.lo + u * (band.hi - band.lo)) * cw;
            const float y = low + std::pow (u, e) * (high - low);
            if (i == 0)
                contour.startNewSubPath (x, y);
            else
                contour.lineTo (x, y);
        }
        g.setColour (p.dimmed (kContour, 0.22f + 0.16f * std::abs (shownWarp)));
        g.strokePath (contour, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved));

        // A strip of at most 7 px along the bottom, brighter as the split rises. The marker is
        // shortened by its height so that the two do not overlap.
        const float sh = juce::jmin (ph, 7.0f);
        const juce::Point<float> centre (px, py + ph - sh / 2.0f);
        g.setGradientFill (juce::ColourGradient (p.dimmed (kBand, 0.08f + 0.25f * shownSplit), centre,
                                                 juce::Colours::transparentBlack, centre.translated (cw / 2.0f, 0.0f),
                                                 true));
        g.fillRoundedRectangle (px, py + ph - sh + 1.0f, cw, juce::jmax (sh - 2.0f, 0.0f), 3.0f);
        markerH = ph - sh;
    }
    else
    {
        // The weights add up to 1, so the blend stays in range: input 1 with output 0 gives 0.45,
        // the reverse 0.55.
        Spectrum blend;
        for (int i = 0; i < numBands; ++i)
            blend[(size_t)i] =
                juce::jlimit (0.0f, 1.0f, 0.45f * shownInput[(size_t)i] + 0.55f * shownOutput[(size_t)i]);
        auto area = buildTrace (blend, plot, 0.02f);
        closeAlongBottom (area, plot);
        g.setColour (p.dimmed (kBand, 0.08f + 0.1f * shownBalance + 0.05f * shownDiffuse));
        g.fillPath (area);
        g.setColour (p.dimmed (kOutputTrace, 0.72f + 0.14f * shownBalance));
        g.strokePath (buildTrace (blend, plot, 0.0f), juce::PathStrokeType (1.6f));
    }

    // Leaves 2 px free at both ends; with a height of 4 px or less there is nothing to draw.
    const float top = py + 2.0f, bottom = py + markerH - 2.0f;
    if (bottom > top)
    {
        g.setColour (p.dimmed (kContour, 0.42f + 0.2f * pulse));
        g.fillRect ((float)juce::roundToInt (px + juce::jmax (band.centre, 0.0f) * cw), top, 1.0f, bottom - top);
    }
}

// Draws four equal cells from left to right, each brighter the further its value is from zero.
void PrismSpectralVisualizer::paintFooter (juce::Graphics& g, const Palette& p, juce::Rectangle<float> footer)
{
    // Paired with the names by index, so both lists must keep the same order.
    const float values[] = {shownWarp, shownMemory, shownDiffuse, shownSplit};
    const char* names[] = {"Warp ", "Mem ", "Diff ", "Split "};
    const float quarter = footer.getWidth() / 4.0f;
    float x = footer.getX(), remaining = footer.getWidth();
    g.setFont (footerFont);
    for (int k = 0; k < 4; ++k)
    {
        // The last cell takes the remainder, so rounding leaves no sliver at the right edge.
        const float cellW = k < 3 ? juce::jmin (remaining, quarter) : remaining;
        const juce::Rectangle<float> cell (x + 2.0f, footer.getY(), juce::jmax (cellW - 4.0f, 0.0f), footer.getHeight());
        // Warp runs from -1 to 1, and its sign must not darken the cell; the text below still
        // shows it, as in "Warp -0.25".
        const float intensity = std::abs (values[k]);
        g.setColour (p.dimmed (p.accent, 0.1f + 0.08f * intensity));
        g.fillRoundedRectangle (cell, 4.0f);
        g.setColour (p.dimmed (p.accent, 0.22f + 0.12f * intensity));
        g.drawRoundedRectangle (cell, 4.0f, 0.9f);
        g.setColour (p.dimmed (p.text, 0.7f + 0.18f * intensity));
        g.drawText (names[k] + juce::String (values[k], 2), cell, juce::Justification::centred, true);
        x += cellW;
        remaining -= cellW;
    }
}
} // namespace Zuzorudiv
