#pragma once

#include "dsp/voice/ModPoint.h"
#include "dsp/voice/SegmentShape.h"

#include <memory>
#include <vector>

namespace ORLUNE::Envelopes
{
// A breakpoint prepared for playback: its tangent is worked out in advance.
struct PointDSP
{
    double t = 0.0;
    double l = 0.0;
    float c = 0.0f;
    double slope = 0.0; // level per time unit
};

// An immutable point set ready for a multi-segment envelope: points sorted by time (never
// empty), one shape per segment and the time of the last point. Built off the audio thread
// and handed to the envelopes as a whole.
struct PointBuffer
{
    std::vector<PointDSP> points;
    std::vector<SegmentShape> shapes;
    double totalTime = 0.0;

    // Sorts the points by time (stably: equal times keep their order), carries the shapes
    // along with their points (every segment plays CustomCurve unless there is exactly one
    // shape per segment) and works out the tangents. No points give one point at 0.
    // Any thread; allocates.
    static std::shared_ptr<const PointBuffer> prepare (const std::vector<ModPoint>& points,
                                                       const std::vector<SegmentShape>& shapes);

    // The set of one point at time 0, level 0. Shared and never freed.
    static const std::shared_ptr<const PointBuffer>& empty();
};
} // namespace ORLUNE::Envelopes
