#include "ui/panels/visualizers/SixRayFlowerStroke.h"

#include <cmath>

namespace OrluneUI
{
namespace
{
using Vec = juce::Point<float>;

float cross (Vec a, Vec b) noexcept
{
    return a.x * b.y - a.y * b.x;
}

// Adds the quadrilateral, turned so that its corners run with positive area: every piece then
// winds the same way and the non-zero fill covers overlaps once.
void addQuad (juce::Path& path, Vec p0, Vec p1, Vec p2, Vec p3)
{
    const float area = cross (p0, p1) + cross (p1, p2) + cross (p2, p3) + cross (p3, p0);
    if (area < 0.0f)
        std::swap (p1, p3);
    path.startNewSubPath (p0);
    path.lineTo (p1);
    path.lineTo (p2);
    path.lineTo (p3);
    path.closeSubPath();
}
} // namespace

bool SixRayFlowerStroke::build (juce::Path& stroke, const float* radii, int count, float lineWidth)
{
    stroke.clear();
    if (count < 7)
        return false;
    const float halfWidth = 0.5f * lineWidth;
    constexpr float sector = juce::MathConstants<float>::pi / 3.0f;
    const auto ray = [] (int k) { return Vec (std::cos ((float)(k % 6) * sector), std::sin ((float)(k % 6) * sector)); };

    float largest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        if (!(radii[i] > 0.0f))
            return false;
        largest = juce::jmax (largest, radii[i]);
    }
    // Columns about 0.75 px wide at the outermost point: the bands' ends and merges snap to them.
    const int columns = juce::jlimit (8, 1024, (int)std::ceil (largest * sector / 0.75f));

    const int stepsPerWedge = (count - 1 + 5) / 6;
    outerEdges.resize ((size_t)stepsPerWedge);
    innerEdges.resize ((size_t)stepsPerWedge);
    order.resize ((size_t)stepsPerWedge);
    outerAt.resize ((size_t)stepsPerWedge);
    innerAt.resize ((size_t)stepsPerWedge);

    for (int k = 0; k < 6; ++k)
    {
        const Vec u0 = ray (k), u1 = ray (k + 1);
        // Each step's stroke is the strip between two lines parallel to it, half the width to
        // either side; along the wedge's direction u0 (1 - s) + u1 s, 1 / distance is linear in s.
        int steps = 0;
        for (int j = k; j + 1 < count; j += 6, ++steps)
        {
            const Vec p = u0 * radii[j], q = u1 * radii[j + 1];
            const Vec along = q - p;
            const float length = along.getDistanceFromOrigin();
            if (!(length > 0.0f))
            {
                stroke.clear();
                return false;
            }
            Vec normal (-along.y / length, along.x / length);
            float distance = normal.getDotProduct (p);
            if (distance < 0.0f)
            {
                normal = -normal;
                distance = -distance;
            }
            if (!(distance - halfWidth > 1.0e-3f))
            {
                stroke.clear();
                return false;
            }
            const float n0 = normal.getDotProduct (u0), n1 = normal.getDotProduct (u1);
            outerEdges[(size_t)steps] = {n0 / (distance + halfWidth), (n1 - n0) / (distance + halfWidth)};
            innerEdges[(size_t)steps] = {n0 / (distance - halfWidth), (n1 - n0) / (distance - halfWidth)};
            order[(size_t)steps] = steps;
        }
        if (steps == 0)
            continue;

        const auto emit = [&] (const Band& band, float s0, float s1)
        {
            const Vec v0 = u0 * (1.0f - s0) + u1 * s0, v1 = u0 * (1.0f - s1) + u1 * s1;
            const auto& outer = outerEdges[(size_t)band.outer];
            const auto& inner = innerEdges[(size_t)band.inner];
            addQuad (stroke, v0 / outer.at (s0), v1 / outer.at (s1), v1 / inner.at (s1), v0 / inner.at (s0));
        };

        // Walk the wedge in columns, closing the current pieces wherever the merged bands change.
        // Edges are straight, so bands alike at both ends of a span of columns are alike across
        // it (up to a gap opening and closing inside it): such spans are taken whole.
        mergeBandsAt (steps, 0.5f / (float)columns);
        std::swap (bands, previousBands);
        float runStart = 0.0f;
        const auto advanceTo = [&] (int column)
        {
            mergeBandsAt (steps, ((float)column + 0.5f) / (float)columns);
            if (bands != previousBands)
            {
                const float s1 = (float)column / (float)columns;
                for (const auto& b : previousBands)
                    emit (b, runStart, s1);
                runStart = s1;
                std::swap (bands, previousBands);
            }
        };
        constexpr int span = 4;
        for (int first = 0; first < columns - 1;)
        {
            const int last = juce::jmin (first + span, columns - 1);
            mergeBandsAt (steps, ((float)last + 0.5f) / (float)columns);
            if (bands != previousBands)
                for (int column = first + 1; column <= last; ++column)
                    advanceTo (column);
            first = last;
        }
        for (const auto& b : previousBands)
            emit (b, runStart, 1.0f);
    }

    // The closing step runs from the last point back across the middle to the first.
    const Vec p = ray (count - 1) * radii[count - 1], q = ray (0) * radii[0];
    const Vec along = q - p;
    if (const float length = along.getDistanceFromOrigin(); length > 0.0f)
    {
        const Vec side = Vec (-along.y, along.x) * (halfWidth / length);
        addQuad (stroke, p + side, q + side, q - side, p - side);
    }
    return true;
}

void SixRayFlowerStroke::mergeBandsAt (int steps, float s)
{
    for (int i = 0; i < steps; ++i)
    {
        outerAt[(size_t)i] = outerEdges[(size_t)i].at (s);
        innerAt[(size_t)i] = innerEdges[(size_t)i].at (s);
    }
    // Outermost first; the order barely changes from one column to the next.
    for (int i = 1; i < steps; ++i)
    {
        const int moving = order[(size_t)i];
        const float key = outerAt[(size_t)moving];
        int j = i;
        for (; j > 0 && outerAt[(size_t)order[(size_t)j - 1]] > key; --j)
            order[(size_t)j] = order[(size_t)j - 1];
        order[(size_t)j] = moving;
    }

    bands.clear();
    Band band{order[0], order[0]};
    float innerMost = innerAt[(size_t)order[0]];
    for (int i = 1; i < steps; ++i)
    {
        const int step = order[(size_t)i];
        if (outerAt[(size_t)step] <= innerMost)
        {
            if (innerAt[(size_t)step] > innerMost)
            {
                innerMost = innerAt[(size_t)step];
                band.inner = step;
            }
            continue;
        }
        bands.push_back (band);
        band = {step, step};
        innerMost = innerAt[(size_t)step];
    }
    bands.push_back (band);
}
} // namespace OrluneUI
