/*
 * Turns raw breakpoints into a set that playback can read without further work. prepare() sorts a
 * list of indices rather than the points, because shapeBetween() needs the input positions of two
 * neighbours to find the shape that belongs between them. The tangents come last, as they read the
 * sorted times and levels.
 */
#include "dsp/voice/PointBuffer.h"

#include <algorithm>
#include <numeric>

namespace ORLUNE::Envelopes
{
namespace
{
// The input shape of the segment joining input points a and b, now neighbours after sorting.
SegmentShape shapeBetween (const std::vector<SegmentShape>& shapes, size_t a, size_t b)
{
    const auto inList = [&shapes] (size_t i) { return i < shapes.size(); };
    if (a + 1 == b && inList (a))
        return shapes[a];
    if (a == b + 1 && inList (b))
        return shapes[b];
    // The pair was not adjacent in the input: the shape that began at a wins, then the one that
    // ended at b. For the order 0, 2, 1 the pair (0, 2) takes shapes[0].
    if (inList (a))
        return shapes[a];
    if (b >= 1 && inList (b - 1))
        return shapes[b - 1];
    return SegmentShape::CustomCurve;
}
} // namespace

std::shared_ptr<const PointBuffer> PointBuffer::prepare (const std::vector<ModPoint>& input,
                                                         const std::vector<SegmentShape>& inputShapes)
{
    if (input.empty())
        return empty();

    auto set = std::make_shared<PointBuffer>();
    const size_t n = input.size();

    std::vector<size_t> order (n);
    std::iota (order.begin(), order.end(), size_t{0});
    std::stable_sort (order.begin(), order.end(),
                      [&input] (size_t a, size_t b) { return input[a].time < input[b].time; });

    set->points.reserve (n);
    for (size_t i : order)
        set->points.push_back ({input[i].time, input[i].level, input[i].curve, 0.0});

    set->shapes.assign (n - 1, SegmentShape::CustomCurve);
    // n is at least 1 here, so n - 1 cannot wrap.
    if (inputShapes.size() == n - 1)
        for (size_t k = 1; k < n; ++k)
            set->shapes[k - 1] = shapeBetween (inputShapes, order[k - 1], order[k]);

    set->totalTime = set->points.back().t;

    // Cardinal-spline tangents, damped per point by its curve value.
    auto& p = set->points;
    const auto secant = [&p] (size_t i, size_t j)
    {
        const double dt = p[j].t - p[i].t;
        // Points at practically equal times get a flat tangent instead of a division by nearly
        // zero.
        return dt <= 1.0e-9 ? 0.0 : (p[j].l - p[i].l) / dt;
    };
    // Curve 0 keeps the tangent, 1 flattens it and -1 doubles it.
    const auto damping = [] (float c) { return 1.0 - (double)std::clamp (c, -1.0f, 1.0f); };
    if (n > 1)
        for (size_t i = 0; i < n; ++i)
        {
            const size_t from = i == 0 ? 0 : i - 1;
            const size_t to = i == n - 1 ? n - 1 : i + 1;
            p[i].slope = damping (p[i].c) * secant (from, to);
        }

    return set;
}

const std::shared_ptr<const PointBuffer>& PointBuffer::empty()
{
    static const std::shared_ptr<const PointBuffer> zeroPoint = []
    {
        auto set = std::make_shared<PointBuffer>();
        set->points.push_back ({});
        return std::shared_ptr<const PointBuffer> (std::move (set));
    }();
    return zeroPoint;
}
} // namespace ORLUNE::Envelopes
