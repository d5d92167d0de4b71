#include "dsp/voice/OrluneMseg.h"

#include "core/BeatSync.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace ORLUNE::Envelopes
{
namespace
{
constexpr float kReleaseEndThreshold = 1.0e-4f;
constexpr double kPi = 3.14159265358979323846;

// Integer hash behind the random segment shapes: the same position always gives the same value.
uint32_t segmentHash (uint32_t k) noexcept
{
    uint32_t v = (k ^ (k >> 16)) * 73244475u;
    v ^= v >> 16;
    v *= 73244475u;
    v ^= v >> 16;
    return v;
}

double hashedUnit (int64_t k) noexcept
{
    return (double)(segmentHash ((uint32_t)k) % 1000u) / 999.0;
}

// Position within a cycle of `length` beats, never negative.
double wrapBeats (double beats, double length) noexcept
{
    double w = std::fmod (beats, length);
    if (w < 0.0)
        w += length;
    return w;
}

// Value of one segment at x 0..1 from a to b.
[[gnu::always_inline]] inline double segmentValue (SegmentShape shape, double x, const PointDSP& a,
                                                   const PointDSP& b) noexcept
{
    const double y0 = a.l;
    const double delta = b.l - a.l;

    switch (shape)
    {
    case SegmentShape::Linear:
    case SegmentShape::RampUp:
        return y0 + x * delta;
    case SegmentShape::Sine:
        return y0 + (0.5 - 0.5 * std::cos (kPi * x)) * delta;
    case SegmentShape::Triangle:
        return y0 + (1.0 - std::abs (2.0 * x - 1.0)) * delta;
    case SegmentShape::Square:
        return x < 0.5 ? y0 : b.l;
    case SegmentShape::RampDown:
        return y0 + (1.0 - x) * delta;
    case SegmentShape::ExpUp:
        return y0 + x * x * x * delta;
    case SegmentShape::ExpDown:
        return y0 + (1.0 - (1.0 - x) * (1.0 - x) * (1.0 - x)) * delta;
    case SegmentShape::LogUp:
        return y0 + std::cbrt (x) * delta;
    case SegmentShape::LogDown:
        return y0 + (1.0 - std::cbrt (1.0 - x)) * delta;
    case SegmentShape::Bounce:
        return y0 + (1.0 - std::exp (-1.5 * x) * std::cos (2.0 * kPi * x)) * delta;
    case SegmentShape::Stair:
        return y0 + std::floor (8.0 * x) * 0.125 * delta;
    case SegmentShape::SampleHold:
        return y0 + hashedUnit ((int64_t)std::floor (32.0 * x)) * delta;
    case SegmentShape::SampleGlide:
    {
        const double s = 16.0 * x;
        const auto k = (int64_t)std::floor (s);
        const double from = k == 0 ? 0.0 : hashedUnit (k - 1);
        const double to = k == 0 ? 0.0 : hashedUnit (k);
        return y0 + (from + (s - std::floor (s)) * (to - from)) * delta;
    }
    case SegmentShape::Chaos:
        return y0 + (0.5 + 0.5 * std::sin (2.0 * std::sin (10.0 * x) + 20.0 * x)) * delta;
    case SegmentShape::Step:
        return y0;
    case SegmentShape::CustomCurve:
    default:
    {
        const double d = b.t - a.t;
        const double x2 = x * x;
        const double x3 = x2 * x;
        return (2.0 * x3 - 3.0 * x2 + 1.0) * a.l + (3.0 * x2 - 2.0 * x3) * b.l + (x3 - 2.0 * x2 + x) * a.slope * d +
               (x3 - x2) * b.slope * d;
    }
    }
}
// A stretch of a free-running render inside one segment, from a to b: the position moves by
// `increment` per sample while `moves`, and wraps (or holds) at `cycle` when that is above 0;
// the LFO modes scale the position by totalTime / cycle.
struct SegmentRun
{
    const PointDSP& a;
    const PointDSP& b;
    double cycle, totalTime, increment;
    bool lfo, moves;
};

// Writes out[i], out[i + 1] ... for as long as the position stays inside the segment and
// before the cycle's end, and returns the first sample it did not write.
template <SegmentShape Shape>
int renderInSegment (const SegmentRun& run, double& position, float& lastValue, float* out, int i, int samples) noexcept
{
    const double span = run.b.t - run.a.t;
    for (; i < samples && !(run.cycle > 0.0 && position >= run.cycle); ++i)
    {
        const double u = run.lfo ? position / run.cycle * run.totalTime : position;
        if (!(u >= run.a.t && u < run.b.t))
            break;
        const double x = span <= 1.0e-9 ? 1.0 : std::clamp ((u - run.a.t) / span, 0.0, 1.0);
        lastValue = (float)segmentValue (Shape, x, run.a, run.b);
        out[i] = lastValue;
        if (run.moves)
            position += run.increment;
    }
    return i;
}

// renderInSegment for a segment whose value cannot move: both levels the same and not negative
// (so that no shape's term, times their difference of +0, changes the first level or the sign
// of a zero), under any shape but the custom curve, whose tangents can bend it. Every sample
// takes the first level; only the position moves.
int renderFlatSegment (const SegmentRun& run, double& position, float& lastValue, float* out, int i,
                       int samples) noexcept
{
    const auto value = (float)run.a.l;
    const int first = i;
    if (!run.lfo && run.moves)
    {
        // The position is the timeline's: inside the segment and before the cycle's end.
        const double from = run.a.t, increment = run.increment;
        const double end = run.cycle > 0.0 ? std::min (run.b.t, run.cycle) : run.b.t;
        double p = position;
        if (increment > 0.0 && p >= from)
        {
            // The position only grows: while the fourth position ahead is before the end, so
            // are the three before it.
            for (; i + 4 <= samples; i += 4)
            {
                const double p1 = p + increment, p2 = p1 + increment, p3 = p2 + increment;
                if (!(p3 < end))
                    break;
                out[i] = out[i + 1] = out[i + 2] = out[i + 3] = value;
                p = p3 + increment;
            }
        }
        for (; i < samples && p >= from && p < end; ++i)
        {
            out[i] = value;
            p += increment;
        }
        position = p;
        if (i > first)
            lastValue = value;
        return i;
    }
    for (; i < samples && !(run.cycle > 0.0 && position >= run.cycle); ++i)
    {
        const double u = run.lfo ? position / run.cycle * run.totalTime : position;
        if (!(u >= run.a.t && u < run.b.t))
            break;
        out[i] = value;
        if (run.moves)
            position += run.increment;
    }
    if (i > first)
        lastValue = value;
    return i;
}

bool isFlat (SegmentShape shape, const PointDSP& a, const PointDSP& b) noexcept
{
    const auto index = (uint32_t)shape;
    const bool custom = index == (uint32_t)SegmentShape::CustomCurve || index > (uint32_t)SegmentShape::Step;
    return !custom && b.l - a.l == 0.0 && !std::signbit (a.l) && !std::signbit (b.l);
}

using SegmentRenderer = int (*) (const SegmentRun&, double&, float&, float*, int, int) noexcept;

template <size_t... Shapes>
constexpr std::array<SegmentRenderer, sizeof...(Shapes)> segmentRenderers (std::index_sequence<Shapes...>) noexcept
{
    return {&renderInSegment<(SegmentShape)Shapes>...};
}

// By shape; a shape past the last one is read as the custom curve, as segmentValue does.
constexpr auto kSegmentRenderers = segmentRenderers (std::make_index_sequence<(size_t)SegmentShape::Step + 1>{});

SegmentRenderer segmentRendererFor (SegmentShape shape) noexcept
{
    const auto index = (size_t)(uint32_t)shape;
    return kSegmentRenderers[index < kSegmentRenderers.size() ? index : (size_t)SegmentShape::CustomCurve];
}
} // namespace

OrluneMseg::OrluneMseg()
    : current (PointBuffer::empty())
    , active (current.get())
{
}

void OrluneMseg::setPointsLockFree (std::shared_ptr<const PointBuffer> prepared) noexcept
{
    current = prepared != nullptr ? std::move (prepared) : PointBuffer::empty();
    active = current.get();
}

void OrluneMseg::setStepGrid (bool enabled, int steps) noexcept
{
    stepGridSteps.store (steps, std::memory_order_relaxed);
    stepGridEnabled.store (enabled, std::memory_order_relaxed);
}

void OrluneMseg::noteOn() noexcept
{
    gate = true;
    const bool keepsPosition = playMode == LfoSync && state != Idle;
    if (!keepsPosition)
    {
        position = 0.0;
        segmentHint = 0;
    }
    state = Running;
}

void OrluneMseg::noteOff() noexcept
{
    gate = false;
    if (!isLfo() && state == Running)
        state = Releasing;
}

double OrluneMseg::cycleBeats() const noexcept
{
    double beats = syncDivision >= 0 && syncDivision < (int)BeatSync::kDurations.size()
                       ? (double)BeatSync::kDurations[(size_t)syncDivision]
                       : 1.0;
    if (stepGridEnabled.load (std::memory_order_relaxed))
        beats *= std::max (stepGridSteps.load (std::memory_order_relaxed), 1);
    return beats;
}

void OrluneMseg::syncToHost (double hostBpm, double beats, bool isPlaying) noexcept
{
    if (hostBpm > 0.0)
        bpm = hostBpm;
    if ((isPlaying && beats <= 0.0) || playMode != LfoSync)
        return;

    hostPlaying = isPlaying;
    if (!isPlaying || bpm <= 0.0 || active->totalTime <= 0.0)
        return;

    const double cycle = cycleBeats();
    if (cycle > 0.0)
    {
        hostBeats = beats;
        position = BeatSync::secondsFor (wrapBeats (beats, cycle), bpm);
    }
}

float OrluneMseg::step (bool evaluate) noexcept
{
    switch (state)
    {
    case Idle:
        return 0.0f;

    case Releasing:
        lastValue *= releaseFactor;
        if (lastValue < kReleaseEndThreshold)
        {
            state = Idle;
            return 0.0f;
        }
        return lastValue;

    case Running:
        return runningSample (evaluate);
    }
    return 0.0f;
}

float OrluneMseg::getNextSample() noexcept
{
    const float out = step (true);
    lastOutput.store (out, std::memory_order_relaxed);
    return out;
}

void OrluneMseg::advance (int samples) noexcept
{
    if (samples <= 0)
        return;
    int skipped = samples - 1;
    if (isFreeRunning() && skipped > 0)
    {
        skipRunning (skipped);
        skipped = 0;
    }
    for (int i = 0; i < skipped && state != Idle; ++i)
        step (false);
    lastOutput.store (step (true), std::memory_order_relaxed);
}

bool OrluneMseg::isFreeRunning() const noexcept
{
    return state == Running && playMode != LfoSync && !active->points.empty() && active->totalTime > 0.0;
}

void OrluneMseg::render (float* out, int samples) noexcept
{
    if (samples <= 0)
        return;
    if (!isFreeRunning())
    {
        for (int i = 0; i < samples; ++i)
            out[i] = step (true);
        lastOutput.store (out[samples - 1], std::memory_order_relaxed);
        return;
    }

    // As runningSample, sample by sample, with what holds still for the run worked out first.
    const PointBuffer& set = *active;
    double beatsPerCycle = 0.0;
    const double cycle = cycleSeconds (beatsPerCycle);
    const bool lfo = isLfo();
    const bool holdsAtEnd = !lfo && !loopEnabled;
    const bool moves = rate != 0.0f && sampleRate > 0.0;
    const double increment = rate / sampleRate;
    const auto& p = set.points;
    const auto n = (int32_t)p.size();
    for (int i = 0; i < samples;)
    {
        if (cycle > 0.0 && position >= cycle)
        {
            if (holdsAtEnd)
            {
                lastValue = (float)set.points.back().l; // and it stays there until release
                std::fill (out + i, out + samples, lastValue);
                break;
            }
            position = std::fmod (position, cycle);
            segmentHint = 0;
        }
        lastValue = (float)valueAt (set, lfo ? position / cycle * set.totalTime : position);
        out[i++] = lastValue;
        if (moves)
            position += increment;

        // The samples that follow inside the segment valueAt found: the same search would
        // stay on it, so each takes its value straight from the segment.
        const int32_t k = segmentHint;
        if (k + 1 >= n)
            continue;
        const SegmentRun run{p[(size_t)k], p[(size_t)k + 1], cycle, set.totalTime, increment, lfo, moves};
        const auto shape = set.shapes[(size_t)k];
        const auto renderer = isFlat (shape, run.a, run.b) ? renderFlatSegment : segmentRendererFor (shape);
        i = renderer (run, position, lastValue, out, i, samples);
    }
    lastOutput.store (out[samples - 1], std::memory_order_relaxed);
}

double OrluneMseg::cycleSeconds (double& beatsPerCycle) const noexcept
{
    double cycle = active->totalTime;
    beatsPerCycle = 0.0;
    if (isLfo() && bpm > 0.0)
    {
        beatsPerCycle = cycleBeats();
        if (beatsPerCycle > 0.0)
            cycle = BeatSync::secondsFor (beatsPerCycle, bpm);
    }
    return cycle;
}

void OrluneMseg::skipRunning (int samples) noexcept
{
    double beatsPerCycle = 0.0;
    const double cycle = cycleSeconds (beatsPerCycle);
    const bool holdsAtEnd = !isLfo() && !loopEnabled;
    const bool moves = rate != 0.0f && sampleRate > 0.0;
    const double increment = rate / sampleRate;
    int i = 0;
    if (moves && increment > 0.0)
    {
        // The position only grows: while the fourth position ahead is before the cycle's end,
        // so are the three before it, and the four steps are plain additions.
        const double end = cycle > 0.0 ? cycle : std::numeric_limits<double>::infinity();
        double p = position;
        for (; i + 4 <= samples; i += 4)
        {
            const double p1 = p + increment, p2 = p1 + increment, p3 = p2 + increment;
            if (!(p3 < end))
                break;
            p = p3 + increment;
        }
        position = p;
    }
    for (; i < samples; ++i)
    {
        if (cycle > 0.0 && position >= cycle)
        {
            if (holdsAtEnd)
            {
                lastValue = (float)active->points.back().l; // and it stays there until release
                return;
            }
            position = std::fmod (position, cycle);
            segmentHint = 0;
        }
        if (moves)
            position += increment;
    }
}

double OrluneMseg::valueAt (const PointBuffer& set, double u) noexcept
{
    // Last point at or before u, searched forward from the previous one (positions only grow
    // between wraps, so a stale hint finds the same point).
    const auto& p = set.points;
    const auto n = (int32_t)p.size();
    int32_t k = segmentHint >= 0 && segmentHint < n && p[(size_t)segmentHint].t <= u ? segmentHint : 0;
    while (k + 1 < n && p[(size_t)k + 1].t <= u)
        ++k;
    segmentHint = k;

    if (k + 1 >= n)
        return p.back().l;
    const PointDSP& a = p[(size_t)k];
    const PointDSP& b = p[(size_t)k + 1];
    const double span = b.t - a.t;
    const double x = span <= 1.0e-9 ? 1.0 : std::clamp ((u - a.t) / span, 0.0, 1.0);
    return segmentValue (set.shapes[(size_t)k], x, a, b);
}

float OrluneMseg::runningSample (bool evaluate) noexcept
{
    const PointBuffer& set = *active;
    if (set.points.empty() || set.totalTime <= 0.0)
    {
        if (!gate)
            state = Releasing;
        return lastValue;
    }

    double beatsPerCycle = 0.0;
    const double cycle = cycleSeconds (beatsPerCycle);
    const bool followsHost = playMode == LfoSync && hostPlaying && cycle > 0.0 && beatsPerCycle > 0.0;
    if (followsHost)
        position = wrapBeats (hostBeats, beatsPerCycle) / beatsPerCycle * cycle;

    if (cycle > 0.0 && position >= cycle)
    {
        if (!isLfo() && !loopEnabled)
        {
            lastValue = (float)set.points.back().l; // hold the last point until release
            return lastValue;
        }
        position = std::fmod (position, cycle);
        segmentHint = 0;
    }

    if (evaluate)
        lastValue = (float)valueAt (set, isLfo() ? position / cycle * set.totalTime : position);

    if (playMode != LfoSync)
    {
        if (rate != 0.0f && sampleRate > 0.0)
            position += rate / sampleRate;
    }
    else if (hostPlaying && sampleRate > 0.0)
    {
        hostBeats += bpm / (60.0 * sampleRate);
        if (beatsPerCycle > 0.0 && cycle > 0.0)
            position = cycle * wrapBeats (hostBeats, beatsPerCycle) / beatsPerCycle;
    }

    return lastValue;
}
} // namespace ORLUNE::Envelopes
