// The response graph's life while its page shows: requests to the worker, the blending of
// results into the drawn curves, the analyzer gate and spectrum, the node focus and the paths.
#include "ui/filter/AdvancedFilterGraph.h"

#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"
#include "processor/PluginProcessor.h"
#include "ui/filter/AdvancedFilterGraphResponseWorker.h"

#include <cmath>

namespace
{
constexpr int curvePoints = AdvancedFilterGraph::ResponseResult::numPoints;

// Monotone cubic (PCHIP) tangents of unit-spaced values.
template <size_t N> std::array<float, N> shapePreservingTangents (const std::array<float, N>& v)
{
    std::array<float, N> s{}, t{};
    for (size_t i = 0; i + 1 < N; ++i)
        s[i] = v[i + 1] - v[i];
    for (size_t i = 1; i + 1 < N; ++i)
        t[i] = s[i - 1] * s[i] <= 0.0f ? 0.0f : 2.0f * s[i - 1] * s[i] / (s[i - 1] + s[i]);
    const auto endTangent = [] (float s0, float s1)
    {
        float tangent = (3.0f * s0 - s1) / 2.0f;
        if (tangent * s0 <= 0.0f)
            tangent = 0.0f;
        else if (s0 * s1 < 0.0f && std::abs (tangent) > std::abs (3.0f * s0))
            tangent = 3.0f * s0;
        return tangent;
    };
    t[0] = endTangent (s[0], s[1]);
    t[N - 1] = endTangent (s[N - 2], s[N - 3]);
    return t;
}

// The values as a smooth path without overshoot: point i at x(i), each segment in `steps`
// pieces of the cubic Hermite blend.
template <size_t N, typename X, typename Y>
void buildShapePreservingPath (juce::Path& path, const std::array<float, N>& v, int steps, X&& xOf, Y&& yOf)
{
    const auto t = shapePreservingTangents (v);
    path.startNewSubPath (xOf (0.0f), yOf (v[0]));
    for (size_t i = 1; i < N; ++i)
        for (int j = 1; j <= steps; ++j)
        {
            const float u = (float)j / (float)steps, u2 = u * u, u3 = u2 * u;
            const float value = (2.0f * u3 - 3.0f * u2 + 1.0f) * v[i - 1] + (u3 - 2.0f * u2 + u) * t[i - 1]
                                + (-2.0f * u3 + 3.0f * u2) * v[i] + (u3 - u2) * t[i];
            const float lo = juce::jmin (v[i - 1], v[i]), hi = juce::jmax (v[i - 1], v[i]);
            path.lineTo (xOf ((float)(i - 1) + u), yOf (juce::jlimit (lo, hi, value)));
        }
}

// The largest differences of two records' curve values (dB) and markers (Hz).
std::pair<float, float> resultDifference (const AdvancedFilterGraph::ResponseResult& a,
                                          const AdvancedFilterGraph::ResponseResult& b)
{
    float db = 0.0f, hz = 0.0f;
    for (size_t c = 0; c < 3; ++c)
        for (size_t i = 0; i < (size_t)curvePoints; ++i)
            db = juce::jmax (db, std::abs (a.curves[c][i] - b.curves[c][i]));
    for (size_t m = 0; m < 2; ++m)
        hz = juce::jmax (hz, std::abs (a.markerHz[m] - b.markerHz[m]));
    return {db, hz};
}

// Moves the display record towards the target by k, or onto it once within 0.045 dB and
// 0.25 Hz (differences measured before the move).
void blendResult (AdvancedFilterGraph::ResponseResult& display, const AdvancedFilterGraph::ResponseResult& target,
                  float k, std::pair<float, float> difference)
{
    if (difference.first < 0.045f && difference.second < 0.25f)
    {
        display = target;
        return;
    }
    for (size_t c = 0; c < 3; ++c)
        for (size_t i = 0; i < (size_t)curvePoints; ++i)
            display.curves[c][i] += (target.curves[c][i] - display.curves[c][i]) * k;
    for (size_t m = 0; m < 2; ++m)
        display.markerHz[m] += (target.markerHz[m] - display.markerHz[m]) * k;
    display.topHz = target.topHz;
    display.generation = target.generation;
}
} // namespace

void AdvancedFilterGraph::setRuntimeActive (bool active)
{
    if (active == runtimeActive)
    {
        if (active && !isTimerRunning())
            startTimer (timerIntervalMs);
        updateAnalyzerGate();
        return;
    }
    runtimeActive = active;
    if (active)
    {
        staticDirty.store (true);
        staticCooldown = 0;
        startTimer (timerIntervalMs);
        updateAnalyzerGate();
        // The first request goes out at once.
        staticDirty.store (false);
        auto request = captureResponseRequest();
        if (staticWorker->submit (request))
        {
            lastStaticSubmitted = request.generation;
            staticCooldown = 1;
        }
        else
            staticDirty.store (true);
        repaint();
        return;
    }
    stopTimer();
    updateAnalyzerGate();
    clearSpectrum();
    focusNode = none;
    focusPositionValid = false;
    focusStrength = 0.0f;
    repaint();
}

void AdvancedFilterGraph::clearSpectrum()
{
    spectrumValid = false;
    spectrum.fill (-90.0f);
    spectrumPath.clear();
}

void AdvancedFilterGraph::updateAnalyzerGate()
{
    auto& analyzer = processor.getFilterAnalyzer();
    const bool wanted = analyzerEnabled && runtimeActive;
    if (wanted == analyzerGateOpen && wanted == analyzer.isActive())
        return;
    analyzerGateOpen = wanted;
    if (wanted)
    {
        analyzer.activateForView(); // frames left from before are dropped
        return;
    }
    analyzer.setActive (false);
    clearSpectrum();
    repaint();
}

void AdvancedFilterGraph::timerCallback()
{
    if (!runtimeActive)
        return;
    updateAnalyzerGate();
    bool changed = false;

    // Static request: at most one every second tick.
    if (staticDirty.load())
    {
        if (staticCooldown > 0)
            --staticCooldown;
        else
        {
            staticDirty.store (false);
            auto request = captureResponseRequest();
            if (staticWorker->submit (request))
            {
                lastStaticSubmitted = request.generation;
                staticCooldown = 1;
            }
            else
                staticDirty.store (true);
        }
    }

    // Static results: the first shows at once, later ones blend in.
    ResponseResult newest;
    if (staticWorker->readNewestResult (newest) && newest.generation >= lastStaticAccepted)
    {
        staticTarget = newest;
        lastStaticAccepted = newest.generation;
        hasResponse = true;
        if (!displayValid)
        {
            staticDisplay = staticTarget;
            displayValid = true;
            rebuildResponsePaths();
            changed = true;
        }
    }
    if (hasResponse && displayValid)
    {
        const auto difference = resultDifference (staticTarget, staticDisplay);
        const bool settled = difference.first < 0.012f && difference.second < 0.08f
                             && staticDisplay.generation == staticTarget.generation;
        if (!settled)
        {
            blendResult (staticDisplay, staticTarget, draggingNode != none ? 0.70f : 0.56f, difference);
            rebuildResponsePaths();
            changed = true;
        }
    }

    // Spectrum: bins rise fast and fall slowly.
    if (analyzerGateOpen)
    {
        ORLUNE::Visualization::AnalyzerFrame frame;
        if (processor.getFilterAnalyzer().readNewestFrame (frame))
        {
            for (size_t i = 0; i < spectrum.size(); ++i)
            {
                const float level = juce::jlimit (-90.0f, 0.0f, frame.bandDb[i]);
                const float diff = level - spectrum[i];
                if (!spectrumValid || std::abs (diff) < 0.035f)
                    spectrum[i] = level;
                else
                    spectrum[i] += diff * (diff > 0.0f ? 0.46f : 0.085f);
            }
            spectrumValid = true;
            rebuildSpectrumPath();
            changed = true;
        }
    }

    // Focus: the dragged or hovered node, eased in and out.
    const float previousStrength = focusStrength;
    const auto previousPosition = focusPosition;
    const Node active = draggingNode != none ? draggingNode : hoveredNode;
    float target = 0.0f;
    if (active != none && hasResponse)
    {
        if (focusNode != active)
        {
            focusNode = active;
            focusPositionValid = false;
        }
        const auto p = nodePosition (active);
        if (focusPositionValid)
            focusPosition += (p - focusPosition) * (draggingNode != none ? 0.78f : 0.60f);
        else
        {
            focusPosition = p;
            focusPositionValid = true;
        }
        target = 1.0f;
    }
    focusStrength += (target - focusStrength) * (target > focusStrength ? 0.58f : 0.28f);
    if (target == 0.0f && focusStrength < 0.008f)
    {
        focusStrength = 0.0f;
        focusNode = none;
        focusPositionValid = false;
    }

    if (changed || std::abs (focusStrength - previousStrength) > 0.001f
        || focusPosition.getDistanceFrom (previousPosition) > 0.08f)
        repaint();
}

void AdvancedFilterGraph::rebuildResponsePaths()
{
    const float w = plotWidth();
    const float span = std::log (juce::jmax (staticDisplay.topHz, 20.1f) / 20.0f) / std::log (1000.0f);
    const int steps = juce::jlimit (1, 6, (int)std::ceil (w / 255.0f / 2.05f));
    for (size_t c = 0; c < 3; ++c)
    {
        auto& path = staticPaths[c];
        path.clear();
        if (getWidth() - 73 <= 0 || getHeight() - 50 <= 0)
            continue;
        buildShapePreservingPath (
            path, staticDisplay.curves[c], steps, [&] (float i) { return 48.0f + w * span * i / 255.0f; },
            [this] (float db) { return yForLevel (db); });
    }
}

void AdvancedFilterGraph::rebuildSpectrumPath()
{
    spectrumPath.clear();
    if (!spectrumValid || getWidth() - 73 <= 0 || getHeight() - 50 <= 0)
        return;
    const float w = plotWidth(), h = plotHeight();
    const int steps = juce::jlimit (1, 6, (int)std::ceil (w / 127.0f / 2.4f));
    buildShapePreservingPath (
        spectrumPath, spectrum, steps, [w] (float i) { return 48.0f + i * w / 127.0f; },
        [h] (float db) { return 26.0f + 24.0f * h / 84.0f + (juce::jlimit (-90.0f, 0.0f, db) / -90.0f) * (h - 24.0f * h / 84.0f); });
}

void AdvancedFilterGraph::resized()
{
    if (hasResponse && displayValid)
        rebuildResponsePaths();
    else
        for (auto& path : staticPaths)
            path.clear();
    rebuildSpectrumPath();
}
