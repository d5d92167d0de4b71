// The curves: the MSEG path with its 17 segment kinds, one segment's highlight, the DAHDSR
// picture and the segment hit test.

#include "ui/envelopes/GraphicalEnvelopeDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
using Shape = GraphicalEnvelopeDisplay::EnvelopeSegment::Shape;

// The fixed hash behind the pseudo-random levels: the same index gives the same level on every
// draw and in every segment.
double hashedLevel (uint32_t index)
{
    // Index 0 stays 0 through the shifts and products, so hashedLevel (0) is 0.0. The products
    // wrap modulo 2^32, which unsigned arithmetic defines.
    uint32_t x = index;
    x = ((x >> 16) ^ x) * 73244475u;
    x = ((x >> 16) ^ x) * 73244475u;
    x = (x >> 16) ^ x;
    // The remainder runs from 0 to 999, so dividing by 999 lets the level reach both 0.0 and 1.0.
    return (double)(x % 1000u) / 999.0;
}

// The fraction of the rise reached at s (0..1) of a sampled segment.
double sampledShape (Shape shape, double s)
{
    // The fraction need not end at 1 or stay below it. Triangle and RampDown are back at 0 when s
    // = 1, Chaos starts at 0.5, and Bounce reaches about 1.47 at s = 0.5, so appendSegmentCurve
    // clamps the level it derives from this.
    constexpr double pi = juce::MathConstants<double>::pi;
    switch (shape)
    {
    case Shape::Sine:
        return 0.5 - 0.5 * std::cos (pi * s);
    case Shape::Triangle:
        return 1.0 - std::abs (2.0 * s - 1.0);
    case Shape::RampDown:
        return 1.0 - s;
    case Shape::ExpUp:
        return s * s * s;
    case Shape::ExpDown:
        return 1.0 - (1.0 - s) * (1.0 - s) * (1.0 - s);
    case Shape::LogUp:
        return std::cbrt (s);
    case Shape::LogDown:
        return 1.0 - std::cbrt (1.0 - s);
    case Shape::Bounce:
        return 1.0 - std::cos (2.0 * pi * s) * std::exp (-1.5 * s);
    case Shape::Chaos:
    {
        const auto x = (float)s;
        return (double)(0.5f + 0.5f * std::sin (2.0f * std::sin (10.0f * x) + 20.0f * x));
    }
    case Shape::SampleGlide:
    {
        // Each sixteenth glides from the previous hashed level to its own. The first is flat at 0
        // and joins up because hashedLevel (0) is 0. At s = 0.15625, u is 2.5 and the result lies
        // halfway between levels 1 and 2.
        const double u = 16.0 * s;
        const auto j = (int)std::floor (u);
        if (j < 1)
            return 0.0;
        const double from = hashedLevel ((uint32_t)(j - 1));
        return from + (u - j) * (hashedLevel ((uint32_t)j) - from);
    }
    case Shape::CustomCurve:
    case Shape::Linear:
    case Shape::Square:
    case Shape::RampUp:
    case Shape::Stair:
    case Shape::SampleHold:
    case Shape::Step:
    default:
        return s; // unknown numbers draw straight
    }
}

bool isKnownShape (Shape shape)
{
    return (int32_t)shape >= 0 && (int32_t)shape <= (int32_t)Shape::Step;
}
} // namespace

// Draws on from the path's current position and never moves to p0 itself, so the caller starts the
// sub-path. points[index + 1] must exist.
void GraphicalEnvelopeDisplay::appendSegmentCurve (juce::Path& path, size_t index) const
{
    const auto& p0 = points[index];
    const auto& p1 = points[index + 1];
    const auto& segment = segments[index];
    const double t0 = p0.time, l0 = p0.level, t1 = p1.time, l1 = p1.level;
    const double duration = t1 - t0;
    const double rise = l1 - l0;
    const auto end = mapPointToXY (t1, l1);
    const auto lineTo = [this, &path] (double time, double level) { path.lineTo (mapPointToXY (time, level)); };

    // Points at the same time, or in reverse order, are joined by one straight line whatever the
    // shape.
    if (duration <= 1.0e-9)
    {
        path.lineTo (end);
        return;
    }

    // An unknown number becomes -1, reaches the default case and is sampled as a straight line.
    const auto shape = isKnownShape (segment.shape) ? segment.shape : (Shape)-1;
    switch (shape)
    {
    case Shape::Linear:
    case Shape::RampUp:
        path.lineTo (end);
        return;
    case Shape::Square:
        lineTo (t0 + duration / 2, l0);
        lineTo (t0 + duration / 2, l1);
        path.lineTo (end);
        return;
    case Shape::Stair:
    case Shape::SampleHold:
    {
        // Stair holds 0/8 to 7/8 of the rise: from 0 to 1 its last tread lies at 0.875 and the
        // closing line climbs the rest. SampleHold takes 32 hashed fractions of the rise instead.
        const int steps = shape == Shape::Stair ? 8 : 32;
        for (int j = 0; j < steps; ++j)
        {
            const double q = shape == Shape::Stair ? j / 8.0 : hashedLevel ((uint32_t)j);
            const double level = juce::jlimit (0.0, 1.0, l0 + q * rise);
            lineTo (t0 + j * duration / steps, level);
            lineTo (t0 + (j + 1) * duration / steps, level);
        }
        path.lineTo (end);
        return;
    }
    case Shape::Step:
        lineTo (t1, l0);
        path.lineTo (end);
        return;
    case Shape::CustomCurve:
    case Shape::Sine:
    case Shape::Triangle:
    case Shape::RampDown:
    case Shape::ExpUp:
    case Shape::ExpDown:
    case Shape::LogUp:
    case Shape::LogDown:
    case Shape::Bounce:
    case Shape::SampleGlide:
    case Shape::Chaos:
    default:
        break;
    }

    // Sampled shapes: about one line every 2 pixels of the segment's length on screen.
    const auto start = mapPointToXY (t0, l0);
    // A segment 100 pixels long gets 50 samples and one under 18 pixels gets 8. That lower bound
    // also keeps the division by samples valid when both ends fall on the same pixel.
    int samples = (int)(start.getDistanceFrom (end) / 2.0f);
    samples = std::min (samples, shape == Shape::CustomCurve ? 256 : 128);
    if (samples < 9)
        samples = 8;

    if (shape == Shape::CustomCurve)
    {
        const auto last = (int)points.size() - 1;
        // Indices past either end repeat the end point, so the first and last segments have a
        // neighbour to take a slope from.
        const auto levelAt = [this, last] (int i) { return points[(size_t)juce::jlimit (0, last, i)].level; };
        const auto i = (int)index;
        // Tension 1 makes k 0 and flattens both tangents, tension 0 leaves them as they are and -1
        // doubles them. A point's own curve value of 1 flattens the tangent at that point alone.
        const double k = 1.0 - juce::jlimit (-1.0, 1.0, (double)segment.tension);
        const double m0 = (1.0 - (double)p0.curve) * 0.5 * (levelAt (i + 1) - levelAt (i - 1)) * duration * k;
        const double m1 = (1.0 - (double)p1.curve) * 0.5 * (levelAt (i + 2) - levelAt (i)) * duration * k;
        for (int n = 1; n <= samples; ++n)
        {
            const double s = (double)n / samples;
            const double s2 = s * s, s3 = s2 * s;
            // Cubic Hermite blend of the two levels and tangents; at s = 1 it is exactly l1. With
            // flat tangents a rise from 0 to 1 has reached 0.15625 at s = 0.25. Steep tangents can
            // overshoot, hence the clamp below.
            const double y = (2 * s3 - 3 * s2 + 1) * l0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * l1 + (s3 - s2) * m1;
            lineTo (t0 + s * duration, juce::jlimit (0.0, 1.0, y));
        }
        return;
    }

    for (int n = 1; n <= samples; ++n)
    {
        const double s = (double)n / samples;
        lineTo (t0 + s * duration, juce::jlimit (0.0, 1.0, l0 + sampledShape (shape, s) * rise));
    }
}

juce::Path GraphicalEnvelopeDisplay::generateMsegPath()
{
    juce::Path path;
    if (points.size() < 2)
        return path;
    // Must come before the loop, which reads a segment and the point after it by the same index.
    // This call is also why the method is not const.
    repairSegments();

    path.preallocateSpace ((int)points.size() * 24);
    path.startNewSubPath (mapPointToXY (points[0].time, points[0].level));
    for (size_t i = 0; i < segments.size(); ++i)
        appendSegmentCurve (path, i);
    return path;
}

void GraphicalEnvelopeDisplay::buildSegmentVisualPath (int index, juce::Path& out) const
{
    // Being const, this method cannot repair the segments, so it adds nothing when their number
    // does not fit the points.
    if (points.size() < 2 || segments.size() != points.size() - 1 || !juce::isPositiveAndBelow (index, (int)segments.size()))
        return;
    const auto i = (size_t)index;
    out.startNewSubPath (mapPointToXY (points[i].time, points[i].level));
    appendSegmentCurve (out, i);
    if (const auto end = mapPointToXY (points[i + 1].time, points[i + 1].level); out.getCurrentPosition() != end)
        out.lineTo (end); // a falling ramp or a sampled shape that stops short of its end point
}

juce::Path GraphicalEnvelopeDisplay::generateDahdsrPath() const
{
    juce::Path path;
    // Written as a negation so that a NaN span also gives the empty path.
    if (!(dahdsrSpan > 0.0f))
        return path;

    const double span = dahdsrSpan;
    const double delay = dahdsrDelay, attack = dahdsrAttack, hold = dahdsrHold, decay = dahdsrDecay;
    const double release = dahdsrRelease, curve = dahdsrCurve;
    const double sustain = juce::jlimit (0.0, 1.0, (double)dahdsrSustain);
    const double peakTime = delay + attack;

    path.startNewSubPath (mapPointToXY (0.0, 0.0));
    path.lineTo (mapPointToXY (delay, 0.0));
    // The control point sits at mid-attack. Curve 0 puts it at 0.5, which draws a straight line;
    // curve 1 puts it at 0.1, so the attack starts slowly and steepens.
    path.quadraticTo (mapPointToXY (delay + attack / 2.0, juce::jlimit (0.0, 1.0, 0.5 - 0.4 * curve)),
                      mapPointToXY (peakTime, 1.0));
    path.lineTo (mapPointToXY (peakTime + hold, 1.0));
    path.lineTo (mapPointToXY (peakTime + hold + decay, sustain));
    path.lineTo (mapPointToXY (span - release, sustain));
    // The release is laid out backwards from the end of the span, and its control level scales
    // with sustain so that the bend keeps its proportions.
    path.quadraticTo (mapPointToXY (span - release / 2.0, juce::jlimit (0.0, 1.0, sustain * (0.5 + 0.4 * curve))),
                      mapPointToXY (span, 0.0));
    return path;
}

int GraphicalEnvelopeDisplay::getSegmentAt (const juce::Point<float>& position) const
{
    for (size_t i = 0; i + 1 < points.size() && i < segments.size(); ++i)
    {
        const auto a = mapPointToXY (points[i].time, points[i].level);
        const auto b = mapPointToXY (points[i + 1].time, points[i + 1].level);
        // The 10 pixels around each end belong to the points, so a position there never counts as
        // a hit on this segment.
        if (position.getDistanceFrom (a) <= 10.0f || position.getDistanceFrom (b) <= 10.0f)
            continue;

        const auto chord = b - a;
        const auto lengthSquared = chord.x * chord.x + chord.y * chord.y;
        // Projects the position onto the straight line between the points, not onto the drawn
        // curve. With a at (0, 0), b at (100, 0) and the position at (30, 5), along is 0.3 and the
        // distance 5, a hit.
        const auto along = lengthSquared > 0.0f
                               ? juce::jlimit (0.0f, 1.0f, ((position - a).x * chord.x + (position - a).y * chord.y) / lengthSquared)
                               : 0.0f;
        if (position.getDistanceFrom (a + chord * along) <= 8.0f)
            return (int)i;
    }
    return -1;
}
