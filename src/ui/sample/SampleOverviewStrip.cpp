/*
 * Draws a whole sample as a peak trace with markers and a window frame, and turns mouse gestures
 * into moves of that window. Markers and window are kept as fractions of the sample from 0 to 1,
 * and valueToX maps them to pixels. Window changes pass through storeWindow, which repaints when
 * the store reports a change. The mouse handlers then notify the owner, while setViewRange and
 * fitWindow stay silent, so an owner can hand the view back without a callback loop. Peaks are
 * pulled from the cache during paint, and the cache's change message only asks for that repaint.
 */
#include "ui/sample/SampleOverviewStrip.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/sample/SampleViewWindow.h"
#include "ui/sample/SamplerColourRoles.h"
#include "ui/sample/SamplerStyle.h"

#include <cmath>

using juce::Rectangle;
using OrluneUI::whiteWithAlpha;
using OrluneUI::withAlphaByte;
namespace Roles = SamplerColourRoles;

namespace
{
float clampUnit (float v) noexcept
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
} // namespace

SampleOverviewStrip::SampleOverviewStrip (SamplePeakCache* cache)
    : peakCache (cache)
{
    if (peakCache != nullptr)
        peakCache->addChangeListener (this);
}

SampleOverviewStrip::~SampleOverviewStrip()
{
    // The pointer is used again here, so the cache has to outlive the strip.
    if (peakCache != nullptr)
        peakCache->removeChangeListener (this);
}

void SampleOverviewStrip::setMarkers (float start, float end, float loopStart, float loopEnd)
{
    // Clamping comes before the comparison, so a repeated 1.2 equals the stored 1.0 and causes no
    // repaint.
    const float markers[] = {clampUnit (start), clampUnit (end), clampUnit (loopStart), clampUnit (loopEnd)};
    if (markers[0] == sampleStartMarker && markers[1] == sampleEndMarker && markers[2] == loopStartMarker
        && markers[3] == loopEndMarker)
        return; // the bay's 18 Hz refresh hands the same markers most of the time
    sampleStartMarker = markers[0];
    sampleEndMarker = markers[1];
    loopStartMarker = markers[2];
    loopEndMarker = markers[3];
    repaint();
}

// The result tells the mouse handlers whether there is anything to report to the owner.
bool SampleOverviewStrip::storeWindow (float start, float end)
{
    if (! SampleViewWindow::store (viewStart, viewEnd, start, end))
        return false;
    repaint();
    return true;
}

void SampleOverviewStrip::setViewRange (float start, float end)
{
    storeWindow (start, end);
}

void SampleOverviewStrip::fitWindow()
{
    storeWindow (0.0f, 1.0f);
}

// Keeps the window as it was at the press. Offsets measured from that fixed origin stay exact even
// after the pointer has run past an end and come back.
void SampleOverviewStrip::mouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    dragStartX = e.position.x;
    dragStartViewStart = viewStart;
    dragStartViewEnd = viewEnd;
}

void SampleOverviewStrip::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    const float span = dragStartViewEnd - dragStartViewStart;
    // The window slides with its span unchanged. With 0.2 to 0.5 on a 400 px strip, 100 px to the
    // right gives 0.45 to 0.75, and 300 px would give a start of 0.95 but stops at 0.7. The
    // minimum width of 1 avoids a division by zero.
    const float s = juce::jlimit (0.0f, 1.0f - span,
                                  dragStartViewStart + (e.position.x - dragStartX) / (float)juce::jmax (getWidth(), 1));
    if (storeWindow (s, s + span) && onViewRangeChanged)
        onViewRangeChanged (viewStart, viewEnd);
}

void SampleOverviewStrip::mouseDoubleClick (const juce::MouseEvent&)
{
    // The fit request below is independent of this result: it goes out even when the window was
    // already full.
    if (storeWindow (0.0f, 1.0f) && onViewRangeChanged)
        onViewRangeChanged (0.0f, 1.0f);
    if (onFitRequested)
        onFitRequested();
}

void SampleOverviewStrip::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == peakCache)
        repaint();
}

// Leaves 2 px free on both sides: on a 400 px strip, 0 lands on 2, 0.5 on 200 and 1 on 398.
float SampleOverviewStrip::valueToX (float value) const
{
    return 2.0f + clampUnit (value) * juce::jmax (0.0f, (float)getWidth() - 4.0f);
}

void SampleOverviewStrip::paint (juce::Graphics& g)
{
    SamplerStyle::syncFromComponent (*this);
    const auto& m = SamplerStyle::material();
    const float w = juce::jmax (0.0f, (float)getWidth() - 4.0f), hc = juce::jmax (0.0f, (float)getHeight() - 4.0f);

    SamplerStyle::drawInsetChamber (g, {2.0f, 2.0f, w, hc}, Roles::loopLine (m), false, 5.0f);
    const Rectangle<float> inner (7.0f, 6.0f, juce::jmax (0.0f, w - 10.0f), juce::jmax (0.0f, hc - 8.0f));
    SamplerStyle::fillVerticalGradient (g, inner,
                                        {{0.0, withAlphaByte (Roles::cardHigh (m), 0x80)},
                                         {1.0, withAlphaByte (Roles::bezelLow (m), 0xE6)}},
                                        4.0f);
    if (inner.getHeight() > 0.0f)
    {
        g.setColour (whiteWithAlpha (0x05));
        // Seven lines cut the inner area into eighths, each rounded to a whole pixel so it stays
        // sharp.
        for (int k = 1; k <= 7; ++k)
            g.fillRect (Rectangle<float> ((float)juce::roundToInt (7.0f + inner.getWidth() * (float)k / 8.0f), 6.0f, 1.0f,
                                          inner.getHeight()));
    }

    const float x1 = valueToX (viewStart), x2 = valueToX (viewEnd);
    const float centre = 6.0f + inner.getHeight() / 2.0f;
    if (x1 < x2)
    {
        g.setColour (withAlphaByte (Roles::loopLine (m), 0x13));
        g.fillRoundedRectangle ({x1, 6.0f, x2 - x1, inner.getHeight()}, 3.0f);
        g.setColour (withAlphaByte (Roles::loopLine (m), 0x33));
        g.fillRect (Rectangle<float> (x1, centre - 0.5f, x2 - x1, 1.0f));
    }

    // The scratch vector is a member so its storage can be reused between paints. It stays empty
    // without a cache, and the trace loop then draws nothing.
    if (peakCache != nullptr)
        peakCache->snapshotPeaksForWidth ((int)inner.getWidth(), peakScratch);
    const int n = (int)peakScratch.size();
    g.setColour (withAlphaByte (Roles::loopLine (m), 0x57));
    for (int i = 0; i < n; ++i)
    {
        const auto& bin = peakScratch[(size_t)i];
        // Both channels share one column that spans the outer extremes of the two. At an inner
        // height of 50, a peak of 1.0 rises 21 px above the centre.
        const float top = centre - juce::jmax (bin.leftMax, bin.rightMax) * 0.42f * inner.getHeight();
        const float bottom = centre - juce::jmin (bin.leftMin, bin.rightMin) * 0.42f * inner.getHeight();
        // Bins are spread by i / n because their number need not match the width. A silent bin has
        // no height and is skipped.
        if (top < bottom)
            g.fillRect (Rectangle<float> ((float)juce::roundToInt (7.0f + (float)i / (float)n * inner.getWidth()), top, 1.0f,
                                          bottom - top));
    }

    const float bottomLine = hc - 2.0f;
    g.setColour (withAlphaByte (Roles::startAccent (m), 0xB8));
    for (const bool isStart : {true, false})
    {
        const float x = (float)juce::roundToInt (valueToX (isStart ? sampleStartMarker : sampleEndMarker));
        if (bottomLine <= 6.0f)
            continue;
        g.fillRect (Rectangle<float> (x, 6.0f, 1.0f, bottomLine - 6.0f));
        // The serifs point into the marked range. For an end line at x = 300 they cover 294 to
        // 301, flush with the line's right edge.
        const float serifX = isStart ? x : x - 7.0f + 1.0f;
        g.fillRect (Rectangle<float> (serifX, 6.0f, 7.0f, 1.1f));
        g.fillRect (Rectangle<float> (serifX, bottomLine - 1.1f, 7.0f, 1.1f));
    }

    // Loop lines run from 7 to hc - 3, one pixel shorter at both ends than the bracket lines.
    if (hc - 3.0f > 7.0f)
    {
        g.setColour (withAlphaByte (Roles::loopLine (m), 0x94));
        for (const float value : {loopStartMarker, loopEndMarker})
            g.fillRect (Rectangle<float> ((float)juce::roundToInt (valueToX (value)), 7.0f, 1.0f, hc - 3.0f - 7.0f));
    }

    // Painted last so that the frame lies over the trace and the markers.
    const Rectangle<float> frame (x1, 4.0f, x2 - x1, hc - 4.0f);
    g.setColour (whiteWithAlpha (0x0D));
    g.fillRoundedRectangle (frame, 3.0f);
    g.setColour (whiteWithAlpha (0x38));
    g.drawRoundedRectangle (frame, 3.0f, 0.9f);
    g.setColour (whiteWithAlpha (0x0B));
    g.fillRect (Rectangle<float> (x1 + 3.0f, 5.0f, juce::jmax (0.0f, x2 - x1 - 6.0f), 1.0f));
}
