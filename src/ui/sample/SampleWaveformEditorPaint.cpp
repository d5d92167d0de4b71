// SampleWaveformEditor's painting: the well, ruler and grid, peak lanes, range shading, loop
// tint, marker tabs, status card, the legacy inline readout and the drop overlay.

#include "ui/sample/SampleWaveformEditor.h"

#include "processor/PluginProcessor.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/sample/SamplerColourRoles.h"
#include "ui/sample/SamplerStyle.h"

#include <algorithm>
#include <array>
#include <cmath>

using juce::Colour;
using juce::Rectangle;
using OrluneUI::blackWithAlpha;
using OrluneUI::whiteWithAlpha;
using OrluneUI::withAlphaAmount;
using OrluneUI::withAlphaByte;
namespace Roles = SamplerColourRoles;

namespace
{
juce::String secondsText (double seconds)
{
    return juce::String (seconds, seconds < 10.0 ? 2 : 1) + "s";
}

// The fixed insets can exceed the size of a very small editor; the width and height then become 0
// instead of negative.
Rectangle<float> nonNegative (float x, float y, float w, float h)
{
    return {x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h)};
}
} // namespace

// Layers go from back to front: well and grid, ruler, peaks, shading outside the sample range,
// loop tint, markers, then the status card, the legacy readout and the drop overlay. Shading after
// the markers would dim them. The style and the waveform area are brought up to date before
// anything reads them.
void SampleWaveformEditor::paint (juce::Graphics& g)
{
    SamplerStyle::syncFromComponent (*this);
    resized();
    const auto& m = SamplerStyle::material();
    const bool light = SamplerStyle::lightShell();
    const auto a = getWaveformArea();
    const auto inner = a.reduced (1.0f);
    const float rulerHeight = juce::jmin (22.0f, inner.getHeight());

    SamplerStyle::drawInsetChamber (g, a, Roles::trace (m), false, 7.0f);

    g.setColour (blackWithAlpha (0x3D));
    g.fillRoundedRectangle (nonNegative (13.0f, 11.0f, inner.getWidth() - 4.0f, rulerHeight - 4.0f), 4.0f);

    // The vertical lines run from y 17 to 4 px above the well's bottom, so a well that ends higher
    // gets none.
    if (a.getBottom() - 4.0f > 17.0f)
    {
        g.setColour (whiteWithAlpha (0x05));
        // Eleven lines cut the inner width into twelfths; a well 400 px wide has an inner width of
        // 398, and its sixth line falls on x 210.
        for (int k = 1; k <= 11; ++k)
            g.fillRect (Rectangle<float> ((float)juce::roundToInt (11.0f + inner.getWidth() * (float)k / 12.0f), 17.0f,
                                          1.0f, a.getBottom() - 4.0f - 17.0f));
    }
    // Three lines quarter the height under the ruler: a well 200 px high leaves 176 px, which puts
    // them at y 75, 119 and 163.
    g.setColour (withAlphaByte (Roles::trace (m), 0x08));
    for (int k = 1; k <= 3; ++k)
        g.fillRect (Rectangle<float> (12.0f, 9.0f + rulerHeight + (inner.getHeight() - rulerHeight) * (float)k / 4.0f,
                                      juce::jmax (0.0f, a.getRight() - 2.0f - 12.0f), 1.0f));

    const bool sample = hasSample();
    drawRuler (g, a);

    if (sample)
    {
        drawWaveform (g, a);

        const auto xOfValue = [this] (float v) { return displayToX (reversedDisplay ? 1.0f - v : v); };
        const auto clampX = [&a] (float x) { return juce::jlimit (a.getX(), a.getRight(), x); };

        // In a mirrored display a start of 0.2 is drawn at 0.8, right of the end, so the lower and
        // higher x are sorted out before shading. Clamping to the well makes a shade vanish when
        // its marker lies beyond that side, and makes one shade cover the whole well when the
        // sample range is out of view altogether.
        const float xs = xOfValue (markerToValue (SampleStart)), xe = xOfValue (markerToValue (SampleEnd));
        const float lowX = clampX (juce::jmin (xs, xe)), highX = clampX (juce::jmax (xs, xe));
        g.setColour (blackWithAlpha (0x70));
        g.fillRect (Rectangle<float> (a.getX(), a.getY(), lowX - a.getX(), a.getHeight()));
        g.fillRect (Rectangle<float> (highX, a.getY(), a.getRight() - highX, a.getHeight()));

        const float xls = xOfValue (markerToValue (LoopStart)), xle = xOfValue (markerToValue (LoopEnd));
        const float loopLow = clampX (juce::jmin (xls, xle)), loopHigh = clampX (juce::jmax (xls, xle));
        // A loop wholly outside the view has collapsed to zero width by now and leaves neither
        // tint nor edge lines.
        if (loopHigh > loopLow)
        {
            g.setColour (Roles::loopFill (m));
            g.fillRect (Rectangle<float> (loopLow, a.getY(), loopHigh - loopLow, a.getHeight()));
            g.setColour (withAlphaByte (Roles::loopLine (m), light ? 0x6B : 0x47));
            g.fillRect (Rectangle<float> (loopLow, 10.0f, loopHigh - loopLow, 1.0f));
            g.fillRect (Rectangle<float> (loopLow, a.getBottom() - 2.0f, loopHigh - loopLow, 1.0f));
        }

        drawMarker (g, SampleStart, Roles::startAccent (m), true);
        drawMarker (g, SampleEnd, Roles::endAccent (m), true);
        drawMarker (g, LoopStart, Roles::trace (m), false);
        drawMarker (g, LoopEnd, Roles::traceOutline (m), false);
    }

    if (slotState.status != MirewhelpAudioProcessor::SampleSlotUIState::Loaded)
        drawStatusCard (g);

    if (OrluneReadouts::modeStorage() == OrluneReadouts::legacy && dragging && draggedMarker != None)
    {
        const auto colour = draggedMarker == SampleStart ? Roles::startAccent (m)
                            : draggedMarker == SampleEnd ? Roles::endAccent (m)
                            : draggedMarker == LoopStart ? Roles::trace (m)
                                                         : Roles::traceOutline (m);
        // Taken from dragValue rather than the parameter, so the box follows the drag also while a
        // Key Seal gesture keeps the parameter unset.
        const float markerX = displayToX (reversedDisplay ? 1.0f - dragValue : dragValue);
        // The 144 px box is centred on the marker and kept 4 px inside the well: with the well
        // from 10 to 410 and the marker at 400, it runs from 262 to 406. The outer jmax lets the
        // left limit win in a well too narrow for both.
        const Rectangle<float> box (juce::jmax (a.getX() + 4.0f, juce::jmin (markerX - 72.0f, a.getRight() - 148.0f)),
                                    a.getBottom() - 28.0f, 144.0f, 20.0f);
        g.setColour (withAlphaByte (Roles::cardHigh (m), 0xF0));
        g.fillRoundedRectangle (box, 8.0f);
        g.setColour (withAlphaByte (colour, 0xD1));
        g.drawRoundedRectangle (box, 8.0f, 1.4f);
        g.setFont (SamplerStyle::font (11.0f, true));
        g.drawText (makeInlineReadoutText(), box, juce::Justification::centred, false);
    }

    if (dragHover)
    {
        const auto colour = dragSupported ? Roles::trace (m) : Roles::error (m);
        const auto overlay = nonNegative (2.0f, 0.0f, (float)getWidth() - 4.0f, (float)getHeight());
        g.setColour (withAlphaByte (colour, 0x1F));
        g.fillRoundedRectangle (overlay, 4.0f);
        g.setColour (withAlphaByte (colour, 0x8C));
        g.drawRoundedRectangle (overlay, 4.0f, 1.0f);
    }
}

void SampleWaveformEditor::drawWaveform (juce::Graphics& g, Rectangle<float> a)
{
    if (peakCache == nullptr)
        return;
    // The level is picked by the well's width alone, and zooming in draws a slice of it. A well
    // 400 px wide gets the 512 bins, which are nearer than 256.
    peakCache->snapshotPeaksForWidth ((int)a.getWidth(), peakScratch);
    const int n = (int)peakScratch.size();
    // Nothing is published while a new asset's build runs; the peaks appear with the repaint that
    // the cache's change message brings.
    if (n == 0)
        return;
    const auto& m = SamplerStyle::material();
    // With 512 bins and the view at 0.25 to 0.5 this covers bins 128 to 255. At least one bin is
    // kept, so the path below has a first point.
    const int first = juce::jlimit (0, n - 1, (int)std::floor (viewStart * (float)n));
    int last = juce::jmin ((int)std::ceil (viewEnd * (float)n), n);
    if (last <= first)
        last = first + 1;

    // A mono lane takes the middle 64% of the height: a 200 px well gives a lane from y 44 to 172.
    // Stereo splits the height with a gap of 6 px, giving 8 to 105 and 111 to 208.
    const bool stereo = slotState.numChannels >= 2;
    std::array<Rectangle<float>, 2> lanes;
    int laneCount = 1;
    if (! stereo)
        lanes[0] = {10.0f, 8.0f + 0.18f * a.getHeight(), a.getWidth(), 0.64f * a.getHeight()};
    else
    {
        const float laneHeight = (a.getHeight() - 6.0f) / 2.0f;
        lanes[0] = {10.0f, 8.0f, a.getWidth(), laneHeight};
        lanes[1] = {10.0f, 8.0f + laneHeight + 6.0f, a.getWidth(), laneHeight};
        laneCount = 2;
    }

    const auto binX = [this, n] (int i) { return displayToX (((float)i + 0.5f) / (float)n); };
    // Mirroring happens in this look-up alone: of 512 bins, i = 0 reads bin 511 when reversed.
    // Since i counts along the display, first, last and binX need no change.
    const auto binAt = [this, n] (int i) -> const SamplePeakCache::PeakBin&
    { return peakScratch[(size_t)(reversedDisplay ? n - 1 - i : i)]; };

    for (int laneIndex = 0; laneIndex < laneCount; ++laneIndex)
    {
        const auto lane = lanes[(size_t)laneIndex].reduced (0.0f, 2.0f);
        // A full-scale value reaches 48% of the lane's height from the centre, leaving a thin
        // margin; yOf cuts larger values at the lane's edge.
        const float centre = lane.getCentreY(), scale = 0.48f * lane.getHeight();
        const auto yOf = [&] (float value) { return juce::jlimit (lane.getY(), lane.getBottom(), centre - value * scale); };
        const auto high = [laneIndex] (const SamplePeakCache::PeakBin& b) { return laneIndex == 0 ? b.leftMax : b.rightMax; };
        const auto low = [laneIndex] (const SamplePeakCache::PeakBin& b) { return laneIndex == 0 ? b.leftMin : b.rightMin; };

        g.setColour (withAlphaByte (Roles::trace (m), 0x08));
        g.fillRoundedRectangle (lane, 4.0f);
        g.setColour (whiteWithAlpha (0x08));
        g.fillRect (Rectangle<float> (lane.getX(), centre - 0.5f, lane.getWidth(), 1.0f));

        // One closed outline: the maxima from left to right, then the minima back from right to
        // left. Running the second loop forwards would make the shape cross itself.
        juce::Path envelope;
        envelope.startNewSubPath (binX (first), yOf (high (binAt (first))));
        for (int i = first + 1; i < last; ++i)
            envelope.lineTo (binX (i), yOf (high (binAt (i))));
        for (int i = last - 1; i >= first; --i)
            envelope.lineTo (binX (i), yOf (low (binAt (i))));
        envelope.closeSubPath();
        g.setColour (withAlphaByte (Roles::trace (m), 0x26));
        g.fillPath (envelope);
        g.setColour (withAlphaByte (Roles::traceOutline (m), 0x8C));
        g.strokePath (envelope, juce::PathStrokeType (0.9f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // One-pixel bars, one per bin, over the translucent envelope. A bin whose minimum equals
        // its maximum, as in silence, has no height and is skipped.
        g.setColour (withAlphaByte (Roles::trace (m), 0x6B));
        for (int i = first; i < last; ++i)
        {
            const auto& bin = binAt (i);
            const float top = yOf (high (bin)), bottom = yOf (low (bin));
            if (bottom > top)
                g.fillRect (Rectangle<float> ((float)juce::roundToInt (binX (i)), top, 1.0f, bottom - top));
        }

        if (stereo)
        {
            // The lane's letter lies over the wave: on a dark tag of its own it reads there.
            const Rectangle<float> letterArea (10.0f, lane.getY(), 18.0f, lane.getHeight());
            g.setColour (blackWithAlpha (0xA6));
            g.fillRoundedRectangle (Rectangle<float> (13.0f, 13.0f).withCentre (letterArea.getCentre()), 3.0f);
            g.setColour (whiteWithAlpha (0xE6));
            g.setFont (SamplerStyle::font (10.0f, false));
            g.drawText (laneIndex == 0 ? "L" : "R", letterArea, juce::Justification::centred, false);
        }
    }
}

// The time ruler along the top of the well: five ticks, each with its time beside it. A label
// sits right of its tick, or left of it, or beside the marker tab in its way, wherever it stays
// whole inside the well, clear of every tab and of the label before it; one that finds no such
// place is left out rather than drawn cut or under a tab.
void SampleWaveformEditor::drawRuler (juce::Graphics& g, Rectangle<float> a)
{
    const int64_t length = slotState.lengthSamples;
    if (!hasSample() || slotState.sourceSampleRate <= 0.0 || length <= 0)
        return;
    const double duration = (double)length / slotState.sourceSampleRate;
    const auto font = SamplerStyle::font (9.5f, false);
    g.setFont (font);

    // Gathered before the labels are placed, because a label has to avoid all of them. Markers too
    // far outside the view give an empty tab and take no room.
    std::array<Rectangle<float>, 4> tabs;
    int tabCount = 0;
    for (auto kind : {SampleStart, SampleEnd, LoopStart, LoopEnd})
        if (const auto tab = markerTab (kind); !tab.isEmpty())
            tabs[(size_t)tabCount++] = tab;
    constexpr float labelGap = 4.0f, tabGap = 3.0f;
    const float leftmost = a.getX() + 2.0f, rightmost = a.getRight() - 2.0f;
    // Set so that the first label's lower bound, previousRight plus the gap, comes out as
    // leftmost.
    float previousRight = leftmost - labelGap;

    for (int k = 0; k <= 4; ++k)
    {
        const float t = (float)k * 0.25f;
        const float x = 10.0f + a.getWidth() * t;
        g.setColour (whiteWithAlpha (0x29));
        g.fillRect (Rectangle<float> (x, 12.0f, 1.0f, 6.0f));

        // Times follow the display position: a sample of 8 s with the view at 0.5 to 1 reads
        // 4.00s, 5.00s, 6.00s, 7.00s and 8.00s.
        const auto text = secondsText ((viewStart + (viewEnd - viewStart) * t) * duration);
        const float width = std::ceil (font.getStringWidthFloat (text));
        const auto fits = [&] (float left)
        {
            const Rectangle<float> box (left, 12.0f, width, 12.0f);
            if (left < juce::jmax (leftmost, previousRight + labelGap) || box.getRight() > rightmost)
                return false;
            for (int i = 0; i < tabCount; ++i)
                if (box.intersects (tabs[(size_t)i]))
                    return false;
            return true;
        };
        // Places are tried in order: right of the tick, left of it, then both sides of up to four
        // tabs, ten at most. The first two keep their rank and the rest are sorted. At the last
        // tick the right side runs past the well, so the left one is the first that can fit.
        std::array<float, 2 + 2 * 4> places{x + labelGap, x - labelGap - width};
        size_t placeCount = 2;
        for (int i = 0; i < tabCount; ++i)
        {
            places[placeCount++] = tabs[(size_t)i].getRight() + tabGap;
            places[placeCount++] = tabs[(size_t)i].getX() - tabGap - width;
        }
        // Of the places beside a tab, the nearest to the tick.
        std::sort (places.begin() + 2, places.begin() + (std::ptrdiff_t)placeCount,
                   [x, width] (float p, float q)
                   { return std::abs (p + 0.5f * width - x) < std::abs (q + 0.5f * width - x); });
        for (size_t i = 0; i < placeCount; ++i)
            if (fits (places[i]))
            {
                // Read on the dark screen in every theme: 0x47 was under 2:1.
                g.setColour (whiteWithAlpha (0xB0));
                g.drawText (text, Rectangle<float> (places[i], 12.0f, width, 12.0f), juce::Justification::centredLeft,
                            false);
                // The next labels must start beyond this one, so their order follows the ticks.
                // Without a fitting place it stays as it was, and the tick stands alone.
                previousRight = places[i] + width;
                break;
            }
    }
}

// Both drawMarker and drawRuler take the tab from here, so the labels dodge the tabs as they are
// drawn, including the extra height of a hovered or dragged one.
Rectangle<float> SampleWaveformEditor::markerTab (MarkerKind kind) const
{
    const auto a = getWaveformArea();
    const float value = markerToValue (kind);
    const float x = displayToX (reversedDisplay ? 1.0f - value : value);
    // A marker up to 20 px beyond either side of the well keeps its tab, pinned to the edge;
    // further out it has none.
    if (x < a.getX() - 20.0f || x > a.getRight() + 20.0f)
        return {};
    const bool rangeMarker = kind == SampleStart || kind == SampleEnd;
    const bool markerActive = draggedMarker == kind || hoveredMarker == kind;
    // The top lies 1 px under the well's edge in both states (10 - 9 and 9 - 8), so an active tab
    // grows downward.
    const float tabWidth = rangeMarker ? 18.0f : 17.0f, tabHeight = markerActive ? 18.0f : 16.0f;
    const float centreY = a.getY() + (markerActive ? 10.0f : 9.0f);
    // In a well from 10 to 410 a sample end at x 425 gets its tab at 391 to 409.
    const float left = juce::jmax (a.getX() + 1.0f, juce::jmin (x - tabWidth * 0.5f, a.getRight() - tabWidth - 1.0f));
    return {left, centreY - tabHeight * 0.5f, tabWidth, tabHeight};
}

void SampleWaveformEditor::drawMarker (juce::Graphics& g, MarkerKind kind, Colour colour, bool rangeMarker)
{
    const auto a = getWaveformArea();
    const auto tab = markerTab (kind);
    if (tab.isEmpty())
        return;
    const float value = markerToValue (kind);
    // The line and the pointer keep the marker's true x, also where the tab has been pushed
    // inward.
    const float x = displayToX (reversedDisplay ? 1.0f - value : value);
    const auto& m = SamplerStyle::material();
    const bool light = SamplerStyle::lightShell();
    const bool isDragged = draggedMarker == kind, isHovered = hoveredMarker == kind;
    const float emphasis = isDragged ? 1.0f : (isHovered ? 0.88f : 0.52f);
    const float thickness = (isDragged ? 2.0f : (isHovered ? 1.45f : 1.0f)) + (light ? 0.35f : 0.0f);

    g.setColour (withAlphaAmount (light ? Roles::lightMarkerLine (m) : colour, (light ? 0.68f : 0.46f) * emphasis));
    g.drawLine (x, a.getY() + 15.0f, x, a.getBottom() - 2.0f, thickness);
    g.setColour (blackWithAlpha (light ? 0x85 : 0x6B));
    g.drawLine (x + 1.0f, a.getY() + 18.0f, x + 1.0f, a.getBottom() - 2.0f, 1.0f);
    const auto path = SamplerStyle::chamferedOutline (tab, SamplerStyle::commandTileChamfer (tab, 3.5f));

    g.setColour (blackWithAlpha (0x8F));
    g.fillPath (path, juce::AffineTransform::translation (0.0f, 1.25f));
    SamplerStyle::fillVerticalGradient (g, tab,
                                        {{0.0, withAlphaByte (Roles::bezelHigh (m), 0xEB)},
                                         {0.55, withAlphaByte (Roles::bezelMid (m), 0xD1)},
                                         {1.0, withAlphaByte (Roles::bezelLow (m), 0xFA)}},
                                        0.0f);
    // Used again below, where the letter's contrast is worked out against the bezel with this same
    // tint over it.
    const auto tint = withAlphaAmount (colour, rangeMarker ? (light ? 0.24f : 0.16f) : (light ? 0.15f : 0.08f));
    g.setColour (tint);
    g.fillPath (path);
    if (light)
    {
        g.setColour (withAlphaByte (colour, 0x57));
        g.strokePath (path, juce::PathStrokeType (1.05f));
    }
    else
    {
        g.setColour (whiteWithAlpha (0x0E));
        g.strokePath (path, juce::PathStrokeType (0.8f));
    }
    g.setColour (withAlphaAmount (colour, rangeMarker ? (light ? 0.90f : 0.76f) : (light ? 0.66f : 0.42f)));
    g.drawLine (tab.getX() + 3.0f, tab.getBottom() - 1.0f, tab.getRight() - 3.0f, tab.getBottom() - 1.0f,
                light ? 1.15f : 1.0f);
    juce::Path pointer;
    // The triangle hangs from the tab's lower edge with its tip on the marker's x, so it marks the
    // exact place even under a tab that sits off centre.
    pointer.addTriangle (x - 3.5f, tab.getBottom(), x + 3.5f, tab.getBottom(), x, tab.getBottom() + 4.0f);
    g.setColour (withAlphaAmount (colour, (light ? 0.46f : 0.32f) * emphasis));
    g.fillPath (pointer);

    // These letters repeat the ones in markerInfo that the readouts show, so the two have to
    // agree.
    const juce::String letter = kind == SampleStart ? "S" : kind == SampleEnd ? "E" : kind == LoopStart ? "L" : "R";
    g.setFont (SamplerStyle::font (10.5f, true));
    if (light)
    {
        g.setColour (blackWithAlpha (0x6B));
        g.drawText (letter, tab.translated (0.0f, 1.0f), juce::Justification::centred, false);
    }
    // The letter reads on its tab, made stronger where the marker's colour falls short there,
    // and on the tab as the marker's colour tints it (moved no further than that needs: the
    // letter keeps the marker's colour).
    const auto onBezel = OrluneUI::inkReaching (withAlphaByte (colour, rangeMarker ? 0xFA : (light ? 0xE6 : 0xC2)),
                                                {Roles::bezelHigh (m), Roles::bezelLow (m)},
                                                OrluneUI::inkContrastFor (10.5f, true));
    // Starts from the ink fitted to the plain bezel and fits it again to the tinted one, with both
    // ends of the gradient given as backdrops.
    g.setColour (OrluneUI::inkReaching (onBezel, {Roles::bezelHigh (m).overlaidWith (tint), Roles::bezelLow (m).overlaidWith (tint)},
                                        OrluneUI::bodyTextContrast + 0.1f));
    g.drawText (letter, tab, juce::Justification::centred, false);
}

std::pair<juce::String, juce::String> SampleWaveformEditor::getStatusCardTexts() const
{
    using Status = MirewhelpAudioProcessor::SampleSlotUIState;
    // A loaded slot gives two empty strings, which drawStatusCard takes as nothing to draw. An
    // empty name, path or message leaves the card with its title alone.
    switch (slotState.status)
    {
        case Status::Empty:
            return {"DROP OR LOAD SAMPLE", "OSC " + juce::String (oscIndex == 2 ? "B" : "A") + " sample slot is empty"};
        case Status::Loading: return {"LOADING SAMPLE", slotState.displayName};
        case Status::Missing: return {"MISSING SAMPLE", slotState.originalPath};
        case Status::Error: return {"SAMPLE ERROR", slotState.message};
        case Status::Loaded:
        default: return {};
    }
}

void SampleWaveformEditor::drawStatusCard (juce::Graphics& g)
{
    using Status = MirewhelpAudioProcessor::SampleSlotUIState;
    const auto& m = SamplerStyle::material();
    const auto a = getWaveformArea();
    const auto [title, subtitle] = getStatusCardTexts();
    if (title.isEmpty())
        return;
    const auto colour = slotState.status == Status::Missing ? Roles::warning (m)
                        : slotState.status == Status::Error ? Roles::error (m)
                                                            : Roles::trace (m);

    // Centred in the well: with 400 by 200 at (10, 8) the card spans x 28 to 392 and y 26 to 190.
    const auto card = nonNegative (28.0f, 26.0f, a.getWidth() - 36.0f, a.getHeight() - 36.0f);
    SamplerStyle::fillVerticalGradient (g, card,
                                        {{0.0, withAlphaByte (Roles::cardHigh (m), 0xD1)},
                                         {1.0, withAlphaByte (Roles::cardLow (m), 0xEB)}},
                                        9.0f);
    g.setColour (withAlphaByte (colour, 0x94));
    g.drawRoundedRectangle (card, 9.0f, 1.1f);
    g.setColour (withAlphaByte (colour, 0x21));
    // A hairline just inside the top edge, ending 18 px from either side so that it stays off the
    // rounded corners.
    g.fillRect (Rectangle<float> (46.0f, 27.0f, juce::jmax (0.0f, card.getRight() - 18.0f - 46.0f), 1.0f));

    const float titleWidth = juce::jmax (0.0f, a.getWidth() - 40.0f);
    g.setColour (OrluneUI::inkReaching (withAlphaByte (colour, 0xE6), Roles::cardLow (m), OrluneUI::inkContrastFor (18.0f, true)));
    g.setFont (SamplerStyle::font (18.0f, true));
    // The added 10 and 8 are the well's offset in the component, which centres the box on the
    // well's middle. In a 400 by 200 well it runs from y 94 to 122.
    g.drawText (title,
                Rectangle<float> (a.getWidth() / 2.0f + 10.0f - titleWidth / 2.0f, a.getHeight() / 2.0f + 8.0f - 14.0f,
                                  titleWidth, 28.0f),
                juce::Justification::centred, false);
    if (subtitle.isNotEmpty())
    {
        g.setColour (whiteWithAlpha (0xB2));
        g.setFont (SamplerStyle::font (11.0f, false));
        // In a well at least 64 px high this box is centred 28 px below the title's middle, as 136
        // against 108 in a 200 px well. A long path is fitted into at most two lines.
        g.drawFittedText (subtitle,
                          juce::Rectangle<int> (42, 68, juce::jmax (0, juce::roundToInt (a.getWidth()) - 64),
                                                juce::jmax (0, juce::roundToInt (a.getHeight()) - 64)),
                          juce::Justification::centred, 2);
    }
}
