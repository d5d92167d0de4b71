/*
 * Holds the layout, transfer curve, hit test and drag gestures of the dynamics display. A stale
 * layout is rebuilt on the next mouse move or press, and its rectangles then serve to map dB and
 * Hz to pixels and to find what the pointer is on. A press fixes the target, the start values and
 * the band topology; each drag step writes the new value into `params`, reports it through the
 * target's callback and repaints. The release sends End to every callback that got Begin and
 * clears the gesture.
 */
#include "ui/fx/dynamics/DynamicsVisualizer.h"

#include "ui/arp/ArpCorePainters.h"
#include "ui/fx/shared/ActiveMaterials.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
// The two ranges do not overlap, so a low and a high crossover clamped to them stay in order, at
// least 400 Hz apart.
constexpr float kLowXoverMin = 60.0f, kLowXoverMax = 400.0f;
constexpr float kHighXoverMin = 800.0f, kHighXoverMax = 8000.0f;
constexpr float kTrimLimitDb = 12.0f;

// The limits of the two-band split: the geometric means of the crossover ranges' ends.
float splitMin()
{
    // sqrt(60 * 800) is about 219 Hz. Below it no pair of crossovers within their ranges has the
    // split as its geometric mean.
    return std::sqrt (kLowXoverMin * kHighXoverMin);
}

float splitMax()
{
    // sqrt(400 * 8000) is about 1789 Hz, the highest mean that two crossovers within their ranges
    // can have.
    return std::sqrt (kLowXoverMax * kHighXoverMax);
}

// The single split shown for two bands: the geometric mean of both crossovers, e.g. 120 and 2500
// Hz give about 548 Hz. Clamping the inputs first keeps the result between splitMin() and
// splitMax().
float twoBandSplit (float lowHz, float highHz)
{
    return std::sqrt (juce::jlimit (kLowXoverMin, kLowXoverMax, lowHz) *
                      juce::jlimit (kHighXoverMin, kHighXoverMax, highHz));
}

bool hasArea (juce::Rectangle<float> r)
{
    return r.getWidth() > 0.0f && r.getHeight() > 0.0f;
}
} // namespace

DynamicsVisualizer::DynamicsVisualizer()
{
    // Room for about 140 points in each path, as JUCE stores a line as a marker and two
    // coordinates. These paths are refilled on every paint, so the space is taken once here.
    for (auto* path : {&scratchPath, &curvePath, &areaPath, &wavePath, &traceOutline})
        path->preallocateSpace (3 * 140);
}

DynamicsVisualizer::~DynamicsVisualizer()
{
    // Releases the callbacks and whatever they capture while the other members still exist.
    for (int channel = 0; channel < numChannels; ++channel)
        callbackFor ((Channel)channel) = nullptr;
}

const OrluneUI::ThemeMaterials& DynamicsVisualizer::getActiveThemeMaterials() const
{
    return activeMaterialsFor (*this);
}

bool DynamicsVisualizer::isMultibandView() const
{
    // Either source is enough, so the view can be multiband while `bandMode` is still 0; the hit
    // test has to cope with that state.
    return params.multiband || telemetry.multiband || params.bandMode > 0;
}

void DynamicsVisualizer::resized()
{
    // Only marks the layout stale; the work is left to the next caller that finds the flag down.
    layoutValid = false;
}

// Hands out the height from the outside in: header first, then the bay at the bottom, and the rest
// to the meters and plot. Each takes at most what is left, so a small component shrinks the parts
// without negative sizes. Besides the size, the result depends on `viewMode`, the multiband view
// and the theme's shell tone. Compact, full band, 200 x 100: the frame is 198 x 98, the header 17
// high, the bay 12, and the plot 146 x 53 at (27, 26).
void DynamicsVisualizer::rebuildLayout()
{
    const int W = getWidth(), H = getHeight();
    if (W < 1 || H < 1)
    {
        frameBounds = headerBounds = plotBounds = inputMeterBounds = outputMeterBounds = bayBounds =
            multibandBayBounds = {};
        // Stays invalid, so a component without area tries again on the next call instead of
        // keeping empty rectangles.
        layoutValid = false;
        return;
    }

    const bool E = isExpanded();
    const bool multibandView = isMultibandView();
    const float p = E ? 3.0f : 1.0f, q = E ? 10.0f : 5.0f, headerTarget = E ? 33.0f : 17.0f;
    const float m = E ? 13.0f : 7.0f;
    const float bayTarget = multibandView ? (E ? 38.0f : 18.0f) : (E ? 24.0f : 12.0f);
    const float gx = E ? 7.0f : 2.0f, gy = E ? 4.0f : 1.0f, meterTarget = E ? 42.0f : 14.0f, g = E ? 9.0f : 3.0f;

    frameBounds = {p, p, juce::jmax (0.0f, (float)W - 2.0f * p), juce::jmax (0.0f, (float)H - 2.0f * p)};
    const float Hi = juce::jmax (0.0f, frameBounds.getHeight() - 2.0f * q);
    const float Wi = juce::jmax (0.0f, frameBounds.getWidth() - 2.0f * m);
    const float hh = juce::jmin (headerTarget, Hi);
    headerBounds = {p + m, p + q, Wi, hh};
    const float R = Hi - hh;
    const float b = juce::jmin (R, bayTarget);
    bayBounds = {p + m, p + q + hh + R - b, Wi, b};
    // Empty outside the multiband view, which switches off the chip test and makes a press count
    // as outside the bay.
    multibandBayBounds = multibandView ? bayBounds : juce::Rectangle<float>();

    const float Gh = juce::jmax (0.0f, R - b - 2.0f * gy), Gw = juce::jmax (0.0f, Wi - 2.0f * gx);
    const float xg = p + m + gx, yg = p + q + hh + gy;
    const float mi = juce::jmin (Gw, meterTarget);
    inputMeterBounds = {xg, yg, mi, Gh};
    const float mo = juce::jmin (Gw - mi, meterTarget);
    outputMeterBounds = {xg + Gw - mo, yg, mo, Gh};
    const float Mw = Gw - mi - mo;
    plotBounds = {xg + mi + g, yg + gx, juce::jmax (0.0f, Mw - 2.0f * g), juce::jmax (0.0f, Gh - 2.0f * gx)};
    // This shell tone gives up 18 pixels at the plot's left in the expanded view; the right edge
    // stays where it was while the plot is wider than that.
    if (E && getActiveThemeMaterials().shell.tone == 1)
        plotBounds = {plotBounds.getX() + 18.0f, plotBounds.getY(), juce::jmax (0.0f, plotBounds.getWidth() - 18.0f),
                      plotBounds.getHeight()};
    layoutValid = true;
}

void DynamicsVisualizer::makeChamferedRect (juce::Path& path, juce::Rectangle<float> r, float cut)
{
    // The inner limit at zero keeps the range valid for a rectangle of negative size, where the
    // cut becomes 0.
    const float c = juce::jlimit (0.0f, juce::jmax (0.0f, juce::jmin (0.25f * r.getWidth(), 0.45f * r.getHeight())), cut);
    path.clear();
    path.setUsingNonZeroWinding (true);
    OrluneUI::ArpCore::addChamferedOctagon (path, r, c);
}

juce::Path DynamicsVisualizer::makeChamferedRect (juce::Rectangle<float> r, float cut)
{
    juce::Path path;
    makeChamferedRect (path, r, cut);
    return path;
}

// Moves the pair to a new split while keeping its ratio, as low = split / k and high = split * k
// with k the root of the ratio. When one end leaves its range it is pinned, and the other is
// recomputed so that low * high is still split squared; the ratio then gives way. From 120 and
// 2500 Hz, a split of 1000 gives about 219 and 4564 Hz.
std::pair<float, float> DynamicsVisualizer::linkedXoversForTwoBandSplit (float split, float lowHz, float highHz)
{
    // Within these limits pinning one end leaves the other inside its range. At the lowest split,
    // 120 and 2500 Hz would put low at 48 Hz; it is pinned to 60 and high becomes 48000 / 60 = 800
    // Hz.
    const float s = juce::jlimit (splitMin(), splitMax(), split);
    const float k = std::sqrt (juce::jmax (juce::jlimit (kHighXoverMin, kHighXoverMax, highHz) /
                                               juce::jlimit (kLowXoverMin, kLowXoverMax, lowHz),
                                           1.0e-6f));
    float low = s / k, high;
    if (low >= kLowXoverMin && low <= kLowXoverMax)
        high = s * k;
    else
    {
        low = juce::jlimit (kLowXoverMin, kLowXoverMax, low);
        high = s * s / low;
    }
    // Also catches a high value recomputed just above, so both ends are checked whichever was
    // pinned first.
    if (high < kHighXoverMin || high > kHighXoverMax)
    {
        high = juce::jlimit (kHighXoverMin, kHighXoverMax, high);
        low = s * s / high;
    }
    return {juce::jlimit (kLowXoverMin, kLowXoverMax, low), juce::jlimit (kHighXoverMin, kHighXoverMax, high)};
}

// A static curve without time behaviour: compress, blend by `amount`, then limit to the ceiling.
// With threshold -18, ratio 4, knee 6 and amount 0.5, an input of 0 dB compresses to -13.5 and
// blends to -6.75 dB.
float DynamicsVisualizer::transferOutputDb (float v) const
{
    const float r = juce::jmax (params.ratio, 1.0f);
    float out = v;
    if (r > 1.0001f)
    {
        const float T = juce::jlimit (-60.0f, 6.0f, params.thresholdDb);
        const float K = juce::jmax (params.kneeDb, 0.0f);
        if (K > 0.001f)
        {
            if (v > T + K / 2.0f)
                out = T + (v - T) / r;
            else if (v > T - K / 2.0f)
            {
                // Distance into the knee, from 0 at its lower end to the full knee width at its
                // upper end. The quadratic meets both straight parts: with threshold -18, ratio 4
                // and knee 6, an input of -15 gives -17.25 here and on the line above the knee.
                const float d = v - T + K / 2.0f;
                out = v + (1.0f / r - 1.0f) * d * d / (2.0f * K);
            }
        }
        else if (v > T)
            out = T + (v - T) / r;
    }
    const float a = juce::jlimit (0.0f, 1.0f, params.amount);
    out = v + (out - v) * a;
    // Applied after the blend, so the ceiling holds in full even when `amount` is 0.
    return juce::jmin (params.ceilingDb, out);
}

float DynamicsVisualizer::levelX (float db) const
{
    // The plot spans -60 to +6 dB on both axes, 66 dB in all. -18 dB lies at 42 / 66, about 64 %
    // of the width; levels outside are drawn at the edge. The drag code inverts this mapping, so
    // the two must change together.
    return plotBounds.getX() + juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 66.0f) * plotBounds.getWidth();
}

float DynamicsVisualizer::levelY (float db) const
{
    return plotBounds.getBottom() - juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 66.0f) * plotBounds.getHeight();
}

float DynamicsVisualizer::frequencyX (float hz) const
{
    // Logarithmic from 20 Hz to 20 kHz, a ratio of 1000, so each decade takes a third of the
    // width: 200 Hz lies at one third.
    return plotBounds.getX() +
           plotBounds.getWidth() * std::log (juce::jlimit (20.0f, 20000.0f, hz) / 20.0f) / std::log (1000.0f);
}

// Painting and hit testing share these positions, so a line is caught where it is drawn, even when
// it was moved off its true frequency.
DynamicsVisualizer::BandGeometry DynamicsVisualizer::bandGeometry (int bands) const
{
    BandGeometry b;
    b.split = bands == 1 ? twoBandSplit (params.lowCrossoverHz, params.highCrossoverHz) : params.lowCrossoverHz;
    const float left = plotBounds.getX() + 24.0f;
    const float xs = frequencyX (b.split);
    b.x1 = xs < left ? left : juce::jmin (xs, plotBounds.getRight() - 38.0f);
    const float xh = frequencyX (params.highCrossoverHz);
    // Needs x1 first. On a plot 400 wide, 400 and 800 Hz lie only 40 pixels apart, so the upper
    // line moves out to 46 from the lower.
    b.x2 = xh < b.x1 + 46.0f ? b.x1 + 46.0f : juce::jmin (xh, plotBounds.getRight() - 24.0f);
    return b;
}

DynamicsVisualizer::ChipGeometry DynamicsVisualizer::chipGeometry() const
{
    const bool E = isExpanded();
    const float a = E ? 7.0f : 4.0f, b = E ? 18.0f : 8.0f;
    ChipGeometry c;
    c.gap = E ? 6.0f : 3.0f;
    // Six chips and the five gaps between them fill the bay inside its side margins.
    c.width = (juce::jmax (0.0f, multibandBayBounds.getWidth() - 2.0f * b) - 5.0f * c.gap) / 6.0f;
    c.height = juce::jmax (0.0f, multibandBayBounds.getHeight() - 2.0f * a);
    c.x = multibandBayBounds.getX() + b;
    c.y = multibandBayBounds.getY() + a;
    return c;
}

// The order decides overlaps: chips, then crossover lines, band centres, and last threshold and
// ceiling. In the multiband view those two are therefore reached only where no band target claims
// the pointer.
DynamicsVisualizer::DragTarget DynamicsVisualizer::getDragTargetAt (juce::Point<float> p) const
{
    const bool E = isExpanded();
    const bool multibandView = isMultibandView();
    const int bands = params.bandMode;
    if (multibandView && hasArea (multibandBayBounds))
    {
        const auto chips = chipGeometry();
        for (int i = 0; i < 6; ++i)
        {
            // Slots grown by 2 pixels overlap in the compact view, where the gap is 3; the lower
            // index wins there.
            if (!chips.slot (i).expanded (2.0f).contains (p))
                continue;
            switch (i)
            {
                case 0: return DragTarget::UpDownBalance;
                case 1: return bands >= 1 ? DragTarget::LowCrossover : DragTarget::None;
                case 2: return bands == 2 ? DragTarget::HighCrossover : DragTarget::None;
                case 3: return bands >= 1 ? DragTarget::LowTrim : DragTarget::None;
                case 4:
                    // The fifth chip belongs to the upper band of two or the middle band of three;
                    // the sixth is live only with three bands.
                    return bands == 1 ? DragTarget::HighTrim : bands == 2 ? DragTarget::MidTrim : DragTarget::None;
                default: return bands == 2 ? DragTarget::HighTrim : DragTarget::None;
            }
        }
    }

    if (!plotBounds.contains (p))
        return DragTarget::None;

    const float r = E ? 10.0f : 12.0f;
    if (multibandView)
    {
        // Reached while the engine still reports bands but the parameters have none: nothing in
        // the plot can be grabbed then, threshold and ceiling included.
        if (bands != 1 && bands != 2)
            return DragTarget::None;
        const auto geometry = bandGeometry (bands);
        const float left = plotBounds.getX(), right = plotBounds.getRight();
        if (std::abs (p.x - geometry.x1) <= r)
            return DragTarget::LowCrossover;
        if (bands == 2 && std::abs (p.x - geometry.x2) <= r)
            return DragTarget::HighCrossover;
        // Only x counts, so a trim can be grabbed at any height near its band's centre. An empty
        // band has no handle.
        const auto nearCentre = [&] (float from, float to)
        { return to - from > 0.0f && std::abs (p.x - 0.5f * (from + to)) <= 1.4f * r; };
        if (nearCentre (left, geometry.x1))
            return DragTarget::LowTrim;
        const float upperEnd = bands == 2 ? geometry.x2 : right;
        if (nearCentre (geometry.x1, upperEnd))
            return bands == 2 ? DragTarget::MidTrim : DragTarget::HighTrim;
        if (bands == 2 && nearCentre (geometry.x2, right))
            return DragTarget::HighTrim;
    }

    const float dt = std::abs (p.x - levelX (params.thresholdDb));
    const float dc = std::abs (p.y - levelY (params.ceilingDb));
    // Where both lines are in reach the nearer one wins, and a tie goes to the threshold.
    if (dt <= r && dc <= r)
        return dc < dt ? DragTarget::Ceiling : DragTarget::Threshold;
    if (dt <= r)
        return DragTarget::Threshold;
    if (dc <= r)
        return DragTarget::Ceiling;
    return DragTarget::None;
}

DynamicsVisualizer::ValueCallback& DynamicsVisualizer::callbackFor (Channel channel)
{
    // Indexed by Channel, so this order must match the enum's. The result refers to the member
    // itself, which lets the destructor clear it.
    ValueCallback* const callbacks[numChannels] = {&onThresholdChange,     &onCeilingChange,     &onUpDownBalanceChange,
                                                   &onLowCrossoverChange,  &onHighCrossoverChange, &onLowTrimChange,
                                                   &onMidTrimChange,       &onHighTrimChange};
    return *callbacks[channel];
}

// Guarantees that a callback hears Drag or End only after Begin. One that is empty at Begin stays
// out for the whole gesture, even if it is set midway.
void DynamicsVisualizer::report (Channel channel, float value, DragPhase phase)
{
    auto& callback = callbackFor (channel);
    const auto index = (size_t)channel;
    if (phase == DragPhase::Begin)
    {
        if (!callback)
            return;
        begun[index] = true;
    }
    else if (!begun[index])
        return;
    lastReported[index] = value;
    // Cleared here so that the closing loop in mouseUp() does not send a second End.
    if (phase == DragPhase::End)
        begun[index] = false;
    if (callback)
        callback (value, phase);
}

// Threshold and ceiling follow the pointer's absolute position; everything else is computed from
// the values at mouse-down plus the total movement. Values written into `params` by others during
// the drag therefore do not add up or shift the result.
void DynamicsVisualizer::updateDragValue (juce::Point<float> p, DragPhase phase)
{
    // During a gesture the state frozen at mouse-down decides, so a change of band mode midway
    // cannot turn one kind of drag into another.
    const bool bandGesture = gestureActive ? gestureMultiband : (params.multiband || telemetry.multiband);
    const int bands = gestureActive ? gestureBandMode : params.bandMode;
    const float dx = p.x - dragStart.x, dy = p.y - dragStart.y;
    // Pixels for a crossover's full range: a drag begun in the bay covers it in less movement than
    // one begun in the plot.
    const float span = dragStartedInBay ? 320.0f : 420.0f;
    // 0.06 dB per pixel, upward raising the value: 50 pixels up add 3 dB.
    const auto trim = [&] (float start) { return juce::jlimit (-kTrimLimitDb, kTrimLimitDb, start - 0.06f * dy); };

    if (activeTarget == DragTarget::Threshold)
    {
        const float u = juce::jlimit (0.0f, 1.0f, (p.x - plotBounds.getX()) / juce::jmax (plotBounds.getWidth(), 1.0f));
        // The axis runs on to +6 dB but the threshold ends at 0, so the last eleventh of the width
        // gives 0 dB.
        params.thresholdDb = juce::jlimit (-60.0f, 0.0f, u * 66.0f - 60.0f);
        report (thresholdChannel, params.thresholdDb, phase);
    }
    else if (activeTarget == DragTarget::Ceiling)
    {
        const float u =
            juce::jlimit (0.0f, 1.0f, (plotBounds.getBottom() - p.y) / juce::jmax (plotBounds.getHeight(), 1.0f));
        params.ceilingDb = juce::jlimit (-24.0f, 0.0f, u * 66.0f - 60.0f);
        report (ceilingChannel, params.ceilingDb, phase);
    }
    else if (activeTarget != DragTarget::None && bandGesture)
    {
        if (activeTarget == DragTarget::UpDownBalance)
        {
            // 140 pixels take the balance from the centre to either end, in the bay and outside it
            // alike.
            params.upDownBalance = juce::jlimit (-1.0f, 1.0f, dragStartValues[0] + 2.0f * dx / 280.0f);
            report (balanceChannel, params.upDownBalance, phase);
        }
        else if (activeTarget == DragTarget::LowCrossover && bands == 1)
        {
            const float a = splitMin(), b = splitMax();
            const float s0 = twoBandSplit (dragStartValues[1], dragStartValues[2]);
            const float q0 = std::log (juce::jlimit (a, b, s0) / a) / std::log (b / a);
            const float q = juce::jlimit (0.0f, 1.0f, q0 + dx / span);
            // The start values set the ratio, not the current ones. A pair squeezed against a
            // range end thus regains its old ratio when dragged back. From 120 and 2500 Hz, 42
            // pixels to the right in the plot give about 148 and 3084 Hz.
            const auto [low, high] =
                linkedXoversForTwoBandSplit (a * std::pow (b / a, q), dragStartValues[1], dragStartValues[2]);
            params.lowCrossoverHz = low;
            params.highCrossoverHz = high;
            report (lowXoverChannel, low, phase);
            report (highXoverChannel, high, phase);
        }
        else if (activeTarget == DragTarget::LowCrossover)
        {
            const float ratio = kLowXoverMax / kLowXoverMin;
            // Position of the start value on a logarithmic scale, 0 to 1, so equal movement gives
            // equal frequency ratios. From 120 Hz, 42 pixels in the plot add 0.1 and give about
            // 145 Hz.
            const float q0 = std::log (juce::jlimit (kLowXoverMin, kLowXoverMax, dragStartValues[1]) / kLowXoverMin) /
                             std::log (ratio);
            const float q = juce::jlimit (0.0f, 1.0f, q0 + dx / span);
            params.lowCrossoverHz = juce::jlimit (kLowXoverMin, kLowXoverMax, kLowXoverMin * std::pow (ratio, q));
            report (lowXoverChannel, params.lowCrossoverHz, phase);
        }
        else if (activeTarget == DragTarget::HighCrossover)
        {
            // This range is exactly one decade, so log10 yields the position without a division.
            const float q0 =
                std::log10 (juce::jlimit (kHighXoverMin, kHighXoverMax, dragStartValues[2]) / kHighXoverMin);
            const float q = juce::jlimit (0.0f, 1.0f, q0 + dx / span);
            params.highCrossoverHz =
                juce::jlimit (kHighXoverMin, kHighXoverMax, kHighXoverMin * std::pow (10.0f, q));
            report (highXoverChannel, params.highCrossoverHz, phase);
        }
        else if (activeTarget == DragTarget::LowTrim)
        {
            params.lowTrimDb = trim (dragStartValues[3]);
            report (lowTrimChannel, params.lowTrimDb, phase);
        }
        else if (activeTarget == DragTarget::MidTrim)
        {
            params.midTrimDb = trim (dragStartValues[4]);
            report (midTrimChannel, params.midTrimDb, phase);
        }
        else if (activeTarget == DragTarget::HighTrim)
        {
            params.highTrimDb = trim (dragStartValues[5]);
            report (highTrimChannel, params.highTrimDb, phase);
        }
    }
    repaint();
}

void DynamicsVisualizer::updateCursor (DragTarget target)
{
    switch (target)
    {
        case DragTarget::Threshold:
        case DragTarget::UpDownBalance:
        case DragTarget::LowCrossover:
        case DragTarget::HighCrossover: setMouseCursor (juce::MouseCursor::LeftRightResizeCursor); break;
        case DragTarget::Ceiling:
        case DragTarget::LowTrim:
        case DragTarget::MidTrim:
        case DragTarget::HighTrim: setMouseCursor (juce::MouseCursor::UpDownResizeCursor); break;
        case DragTarget::None: setMouseCursor (juce::MouseCursor::NormalCursor); break;
    }
}

void DynamicsVisualizer::mouseMove (const juce::MouseEvent& e)
{
    if (!layoutValid)
        rebuildLayout();
    updateCursor (getDragTargetAt (e.position));
}

void DynamicsVisualizer::mouseExit (const juce::MouseEvent&)
{
    // A drag that leaves the component keeps its resize cursor until the release.
    if (activeTarget == DragTarget::None)
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void DynamicsVisualizer::mouseDown (const juce::MouseEvent& e)
{
    if (!layoutValid)
        rebuildLayout();
    activeTarget = getDragTargetAt (e.position);
    if (activeTarget == DragTarget::None)
        return;

    dragStart = e.position;
    // Remembered for the whole drag, since the pointer may leave the bay while the scale must stay
    // the same.
    dragStartedInBay = multibandBayBounds.contains (e.position);
    dragStartValues = {params.upDownBalance, params.lowCrossoverHz, params.highCrossoverHz,
                       params.lowTrimDb,     params.midTrimDb,      params.highTrimDb};
    gestureActive = true;
    gestureBandMode = params.bandMode;
    gestureMultiband = params.multiband || telemetry.multiband;
    // Must precede the first report, which sets the flags for this gesture.
    begun.fill (false);

    // Begin carries the present value, so pressing does not move a relative control. Without a
    // callback the value is still edited in `params`, here with zero movement.
    const auto beginRelative = [&] (Channel channel, float value)
    {
        if (callbackFor (channel))
            report (channel, value, DragPhase::Begin);
        else
            updateDragValue (e.position, DragPhase::Begin);
    };
    switch (activeTarget)
    {
        case DragTarget::UpDownBalance: beginRelative (balanceChannel, params.upDownBalance); break;
        case DragTarget::LowCrossover:
            if (gestureBandMode == 1)
            {
                // The split moves both crossovers, so both callbacks need their Begin before the
                // first Drag.
                report (lowXoverChannel, params.lowCrossoverHz, DragPhase::Begin);
                report (highXoverChannel, params.highCrossoverHz, DragPhase::Begin);
            }
            else
                beginRelative (lowXoverChannel, params.lowCrossoverHz);
            break;
        case DragTarget::HighCrossover: beginRelative (highXoverChannel, params.highCrossoverHz); break;
        case DragTarget::LowTrim: beginRelative (lowTrimChannel, params.lowTrimDb); break;
        case DragTarget::MidTrim: beginRelative (midTrimChannel, params.midTrimDb); break;
        case DragTarget::HighTrim: beginRelative (highTrimChannel, params.highTrimDb); break;
        case DragTarget::Threshold:
        // These two jump to the pointer at once, so Begin already carries the new value.
        case DragTarget::Ceiling: updateDragValue (e.position, DragPhase::Begin); break;
        case DragTarget::None: break;
    }
    repaint();
}

void DynamicsVisualizer::mouseDrag (const juce::MouseEvent& e)
{
    if (activeTarget != DragTarget::None)
        updateDragValue (e.position, DragPhase::Drag);
}

void DynamicsVisualizer::mouseUp (const juce::MouseEvent& e)
{
    if (activeTarget == DragTarget::None)
        return;
    // Runs while the gesture is still active, so the last value uses the frozen topology. Channels
    // it does not reach keep their begun flag, and the loop ends them with the value they last
    // heard.
    updateDragValue (e.position, DragPhase::End);
    // Whatever the drag reached, every begun callback hears its End.
    for (int channel = 0; channel < numChannels; ++channel)
        if (begun[(size_t)channel])
            report ((Channel)channel, lastReported[(size_t)channel], DragPhase::End);
    gestureActive = false;
    activeTarget = DragTarget::None;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}
} // namespace Zuzorudiv
