// The response graph's life while its page shows: requests to the worker, the blending of
// results into the drawn curves, the analyzer gate and spectrum, the node focus and the paths.
#include "ui/filter/AdvancedFilterGraph.h"

#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"
#include "processor/PluginProcessor.h"
#include "ui/filter/AdvancedFilterGraphResponseWorker.h"

#include <cmath>

namespace
{
// Shared point count for the three response curves, so the helpers below and the 0..255 index
// scale in buildResponsePaths stay tied to the record type.
constexpr int curvePoints = AdvancedFilterGraph::ResponseResult::numPoints;

// Monotone cubic (PCHIP) tangents of unit-spaced values.
template <size_t N> std::array<float, N> shapePreservingTangents (const std::array<float, N>& v)
{
    // s holds the N - 1 slopes between neighbours; its last entry stays zero and is not read. N
    // must be at least 3, because the end tangents use two slopes each.
    std::array<float, N> s{}, t{};
    for (size_t i = 0; i + 1 < N; ++i)
        s[i] = v[i + 1] - v[i];
    // Inner tangents are the harmonic mean of the two slopes: slopes 1 and 3 give 2 * 1 * 3 / 4 =
    // 1.5. At a peak, a dip or a flat step the product is zero or negative and the tangent becomes
    // 0, which prevents overshoot and also keeps the division away from a zero sum.
    for (size_t i = 1; i + 1 < N; ++i)
        t[i] = s[i - 1] * s[i] <= 0.0f ? 0.0f : 2.0f * s[i - 1] * s[i] / (s[i - 1] + s[i]);
    // Three-point estimate at an end, limited to keep the shape. Slopes 1 and 4 give -0.5, which
    // points against the first slope and becomes 0; slopes 1 and -4 give 3.5, which is capped at
    // 3.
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
    // The right end uses the same rule mirrored: the outermost slope comes first, then its inner
    // neighbour.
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
    // j starts at 1 because u = 0 is the point the previous segment ended on. At j = steps the
    // weights collapse to 1 for v[i] and 0 for the rest, so the path passes through each given
    // value. More steps only refine the stretch between them.
    for (size_t i = 1; i < N; ++i)
        for (int j = 1; j <= steps; ++j)
        {
            const float u = (float)j / (float)steps, u2 = u * u, u3 = u2 * u;
            const float value = (2.0f * u3 - 3.0f * u2 + 1.0f) * v[i - 1] + (u3 - 2.0f * u2 + u) * t[i - 1]
                                + (-2.0f * u3 + 3.0f * u2) * v[i] + (u3 - u2) * t[i];
            // Limits the blend to the range of the segment's two ends, so rounding cannot push the
            // line past a given value.
            const float lo = juce::jmin (v[i - 1], v[i]), hi = juce::jmax (v[i - 1], v[i]);
            path.lineTo (xOf ((float)(i - 1) + u), yOf (juce::jlimit (lo, hi, value)));
        }
}

// The largest differences of two records' curve values (dB) and markers (Hz).
std::pair<float, float> resultDifference (const AdvancedFilterGraph::ResponseResult& a,
                                          const AdvancedFilterGraph::ResponseResult& b)
{
    // Keeps the one largest difference over all curves and both markers. topHz and generation are
    // not compared, so a caller that cares about them has to check them itself.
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
    // Both limits must hold: a curve that has arrived while a marker is still 5 Hz away keeps
    // blending. A caller can rule the jump out by passing a larger difference than the real one.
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
    // These two are taken over at once rather than blended. After one blend the display carries
    // the target's generation, which the settled test in timerCallback relies on.
    display.topHz = target.topHz;
    display.generation = target.generation;
}
} // namespace

// Switches the page's work on or off. Repeating the current state resets nothing: it only restarts
// a stopped timer and brings the analyzer gate back in line.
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
    // Forgetting the live state makes the next updateLiveTelemetry take its first sample as it is,
    // instead of gliding from values left over from the last time the page was active.
    liveInitialised = liveActive = liveShown = false;
    lastRouteSignature = 0;
    liveStrength = 0.0f;
    if (active)
    {
        staticDirty.store (true);
        liveDirty.store (true);
        staticCooldown = liveCooldown = 0;
        // Has to come before the first submit below, so that the lowest accepted generation is set
        // while lastLiveSubmitted still names the previous run's last request.
        restartLiveRun();
        startTimer (timerIntervalMs);
        updateAnalyzerGate();
        // Same order as in timerCallback: telemetry first, because submitRequests sends a live
        // request only once a sample has been taken. Doing both here gets the first requests out
        // without waiting for a tick.
        updateLiveTelemetry();
        submitRequests();
        repaint();
        return;
    }
    stopTimer();
    // runtimeActive is already false, so this closes an open gate. With the gate closed already it
    // returns early, which is why the spectrum is cleared separately.
    updateAnalyzerGate();
    clearSpectrum();
    for (auto& path : livePaths)
        path.clear();
    focusNode = none;
    focusPositionValid = false;
    focusStrength = 0.0f;
    repaint();
}

// Starts the live curves afresh by refusing all earlier answers. If request 41 was the last one
// sent, the minimum becomes 42, and a late result 41 is turned away in timerCallback even if it
// arrives after the discard. This relies on generations rising from request to request.
void AdvancedFilterGraph::restartLiveRun()
{
    liveMinimumGeneration = lastLiveSubmitted + 1;
    liveWorker->discardResults();
    liveTargetValid = liveDisplayValid = false;
    for (auto& path : livePaths)
        path.clear();
}

void AdvancedFilterGraph::submitRequests()
{
    // Sends one request if its flag is set and its cooldown has run out. With the flag set all the
    // time, a submit on tick 1 is followed by a waiting tick 2 and the next submit on tick 3, so
    // at most every second tick sends.
    const auto send = [] (std::atomic<bool>& dirty, int& cooldown, ResponseWorker& worker, std::uint64_t& submitted,
                          const ResponseRequest& request)
    {
        if (!dirty.load())
            return;
        if (cooldown > 0)
        {
            // The cooldown runs down only while something is waiting to be sent; an idle graph
            // keeps its 1 until the next change.
            --cooldown;
            return;
        }
        dirty.store (false);
        // A refused request sets the flag again and leaves the generation and cooldown alone, so
        // the next tick tries again.
        if (worker.submit (request))
        {
            submitted = request.generation;
            cooldown = 1;
        }
        else
            dirty.store (true);
    };
    send (staticDirty, staticCooldown, *staticWorker, lastStaticSubmitted, captureResponseRequest());
    if (liveInitialised && liveActive)
    {
        // An insignificant modulation needs no curves of its own, as the static ones stand in for
        // it, so the pending flag is dropped.
        if (!isSignificant (liveState))
            liveDirty.store (false);
        else
            send (liveDirty, liveCooldown, *liveWorker, lastLiveSubmitted, captureLiveResponseRequest());
    }
}

void AdvancedFilterGraph::updateLiveTelemetry()
{
    // Up to three tries to get a record. If none succeeds the tick leaves every live value as it
    // was, including liveStrength.
    GlobalModulation::FilterDisplay record;
    bool read = false;
    for (int attempt = 0; attempt < 3 && !read; ++attempt)
        read = processor.getGlobalModulation().readFilterDisplay (record);
    if (!read)
        return;

    LiveFilterState sample;
    // The lower limit of 20 keeps the cutoffs positive, which the logarithms and the division
    // further down need.
    sample.cutoffA = juce::jlimit (20.0f, 20000.0f, record.cutoff1);
    sample.cutoffB = juce::jlimit (20.0f, 20000.0f, record.cutoff2);
    sample.resonanceA = juce::jlimit (0.0f, 1.0f, record.resonance1);
    sample.resonanceB = juce::jlimit (0.0f, 1.0f, record.resonance2);
    sample.driveA = juce::jlimit (0.0f, 1.0f, record.drive1);
    sample.driveB = juce::jlimit (0.0f, 1.0f, record.drive2);
    sample.balance = juce::jlimit (0.0f, 1.0f, record.balance);
    sample.sequence = ++liveReads;
    // A route hash of 0 stands for no active route; any other value identifies the current set of
    // routes.
    const std::uint64_t signature = record.routeHash;
    const bool active = signature != 0;

    bool quiet = true, signatureChanged = false, wentInactive = false;
    if (liveInitialised)
    {
        // lastRouteSignature may be 0 here, so going from no route to some route counts as a
        // change as well.
        signatureChanged = active && signature != lastRouteSignature;
        if (liveActive)
        {
            wentInactive = !active;
            // quiet describes the sample before this one. It stays true without an active route,
            // so the fall-back below is taken only when a noticeable modulation has just ended.
            quiet = !isSignificant (liveState);
        }
    }
    const bool newDelta = active && isSignificant (sample);

    if (!liveInitialised)
    {
        // The first sample has nothing to glide from, so it becomes both the state and the
        // displayed state.
        liveState = liveDisplayState = sample;
        liveInitialised = true;
        liveActive = active;
        lastRouteSignature = signature;
        if (active)
        {
            restartLiveRun();
            liveShown = false;
        }
        liveDirty.store (newDelta);
    }
    else
    {
        // Other routes make the old results meaningless. Clearing the cooldown lets submitRequests
        // send the new state on this same tick.
        if (signatureChanged)
        {
            restartLiveRun();
            liveShown = false;
            liveCooldown = 0;
        }
        // Tells whether a sample differs enough to be worth new curves. Cutoffs are compared by
        // ratio, about 0.08 percent, which is 0.8 Hz at 1000 Hz; the 0..1 values by a difference
        // of 0.0005. It must run before liveState is overwritten below.
        const auto moved = [] (const LiveFilterState& a, const LiveFilterState& b)
        {
            const auto ratio = [] (float x, float y) { return std::abs (std::log (x / y)) > 0.0008f; };
            const auto apart = [] (float x, float y) { return std::abs (x - y) > 0.0005f; };
            return ratio (a.cutoffA, b.cutoffA) || ratio (a.cutoffB, b.cutoffB) || apart (a.resonanceA, b.resonanceA)
                   || apart (a.resonanceB, b.resonanceB) || apart (a.driveA, b.driveA) || apart (a.driveB, b.driveB)
                   || apart (a.balance, b.balance);
        };
        // Modulation stopped or became too small. Live results still on their way are refused, and
        // if a live picture is up its target becomes the static record, so timerCallback blends it
        // back instead of cutting it off.
        if (wentInactive || (!quiet && active && !isSignificant (sample)))
        {
            liveMinimumGeneration = lastLiveSubmitted + 1;
            liveWorker->discardResults();
            liveDirty.store (false);
            if (liveShown && liveDisplayValid && hasResponse)
            {
                liveTarget = staticTarget;
                liveTargetValid = true;
            }
        }
        else if (active && (moved (sample, liveState) || signatureChanged))
            liveDirty.store (newDelta);

        liveState = sample;
        // Cutoffs glide in the logarithm so that each octave moves alike. One step from 1000
        // towards 2000 Hz lands at 1000 * 2^0.46, about 1376 Hz; the plain glide would give 1460.
        const auto glideLog = [] (float d, float s)
        {
            d = juce::jlimit (20.0f, 20000.0f, d);
            s = juce::jlimit (20.0f, 20000.0f, s);
            return std::exp (std::log (d) + (std::log (s) - std::log (d)) * 0.46f);
        };
        const auto glide = [] (float d, float s) { return d + (s - d) * 0.46f; };
        auto& shown = liveDisplayState;
        shown.cutoffA = glideLog (shown.cutoffA, sample.cutoffA);
        shown.cutoffB = glideLog (shown.cutoffB, sample.cutoffB);
        shown.resonanceA = glide (shown.resonanceA, sample.resonanceA);
        shown.resonanceB = glide (shown.resonanceB, sample.resonanceB);
        shown.driveA = glide (shown.driveA, sample.driveA);
        shown.driveB = glide (shown.driveB, sample.driveB);
        shown.balance = glide (shown.balance, sample.balance);
        shown.sequence = sample.sequence;
        liveActive = active;
        lastRouteSignature = signature;
    }

    const float target = newDelta ? 1.0f : 0.0f;
    // Rises quickly (0, 0.40, 0.64) and falls slowly (1, 0.88, 0.774). The snap below ends the
    // fall at exactly 0 after 49 ticks, and the live picture is not removed before that.
    liveStrength += (target - liveStrength) * (target > liveStrength ? 0.40f : 0.12f);
    if (target == 0.0f && liveStrength < 0.002f)
        liveStrength = 0.0f;
}

void AdvancedFilterGraph::clearSpectrum()
{
    // With the flag down, the next frame is taken over unsmoothed and makes no trail. -90 dB is
    // the bottom of the spectrum's scale.
    spectrumValid = false;
    spectrum.fill (-90.0f);
    for (auto& trail : trails)
        trail.fill (-90.0f);
    trailTick = trailCount = 0;
    spectrumPath.clear();
    for (auto& path : trailPaths)
        path.clear();
}

// Opens the analyzer only while it is enabled and the page is active.
void AdvancedFilterGraph::updateAnalyzerGate()
{
    auto& analyzer = processor.getFilterAnalyzer();
    const bool wanted = analyzerEnabled && runtimeActive;
    // Compares the analyzer's own state too, so a gate that was switched elsewhere is corrected on
    // the next tick.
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

// One tick: gate, telemetry and requests first, then results, spectrum and focus. Static results
// come before live ones because a new live display starts from the static one. Each part only
// notes a change, and a single repaint follows at the end.
void AdvancedFilterGraph::timerCallback()
{
    if (!runtimeActive)
        return;
    updateAnalyzerGate();
    const float previousLiveStrength = liveStrength;
    updateLiveTelemetry();
    submitRequests();
    bool changed = std::abs (liveStrength - previousLiveStrength) > 0.0005f;

    // Static results: the first shows at once, later ones blend in.
    ResponseResult newest;
    // Results older than the last accepted one are dropped, so the curves cannot step back to an
    // earlier setting.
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
        // The live picture is on its way back to the static curves; a newer static result becomes
        // its destination.
        if ((!liveActive || !isSignificant (liveState)) && liveShown && liveDisplayValid)
        {
            liveTarget = staticTarget;
            liveTargetValid = true;
        }
    }
    if (hasResponse && displayValid)
    {
        const auto difference = resultDifference (staticTarget, staticDisplay);
        // Tighter than the snap limits in blendResult. A 0.03 dB gap is not settled, so
        // blendResult runs once more and jumps onto the target; from then on the paths are left
        // alone. The generation check lets an equal curve with a new generation be taken over too.
        const bool settled = difference.first < 0.012f && difference.second < 0.08f
                             && staticDisplay.generation == staticTarget.generation;
        if (!settled)
        {
            // While a node is dragged a larger share is covered per tick, so the curve keeps
            // closer to the pointer.
            blendResult (staticDisplay, staticTarget, draggingNode != none ? 0.70f : 0.56f, difference);
            rebuildResponsePaths();
            changed = true;
        }
    }

    // Live results, while modulation moves the filters noticeably.
    if (liveActive && isSignificant (liveState) && liveWorker->readNewestResult (newest)
        && newest.generation >= liveMinimumGeneration && newest.generation >= lastLiveAccepted)
    {
        liveTarget = newest;
        lastLiveAccepted = newest.generation;
        liveTargetValid = true;
        if (!liveDisplayValid)
        {
            // Starting from the curves already on screen lets the live picture move away from them
            // smoothly; the new result itself serves only when there is no static one.
            liveDisplay = displayValid ? staticDisplay : (hasResponse ? staticTarget : newest);
            liveDisplayValid = true;
        }
        liveShown = true;
        changed = true;
    }
    if (liveTargetValid && liveDisplayValid)
    {
        // Large gaps close faster: 10 dB gives 0.6, and 18 dB or more reaches the cap of 0.68.
        const float k = juce::jlimit (0.5f, 0.68f, 0.5f + 0.01f * resultDifference (liveTarget, liveDisplay).first);
        blendResult (liveDisplay, liveTarget, k, {1.0f, 1.0f}); // never snaps
        rebuildLiveResponsePaths();
        changed = changed || liveShown;

        // Back on the static curves once modulation stopped: the live picture goes.
        const auto& reference = displayValid ? staticDisplay : staticTarget;
        // All conditions are needed: the highlight must have faded out and the curves must lie
        // within 0.06 dB of the static ones, otherwise the change of picture would show as a jump.
        // Marker positions are not part of the test.
        if ((!liveActive || !isSignificant (liveState)) && liveShown && liveStrength <= 0.001f && hasResponse
            && resultDifference (liveDisplay, reference).first <= 0.06f)
        {
            liveShown = liveTargetValid = liveDisplayValid = false;
            for (auto& path : livePaths)
                path.clear();
            changed = true;
        }
    }

    // Spectrum: bins rise fast and fall slowly; every third frame the picture becomes a trail.
    if (analyzerGateOpen)
    {
        ORLUNE::Visualization::AnalyzerFrame frame;
        if (processor.getFilterAnalyzer().readNewestFrame (frame))
        {
            // Takes the first 128 bands, the size that the smoothing and the trails work with.
            std::array<float, 128> levels{};
            std::copy_n (frame.bandDb.begin(), levels.size(), levels.begin());
            takeSpectrumFrame (levels);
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
        // A different node starts at its own position; without this reset the focus would slide
        // across the plot from the old node.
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
    // Eases in at 0.58 and out at 0.28 per tick. focusNode stays set while the strength falls,
    // about 15 ticks from full, and is released only below 0.008.
    focusStrength += (target - focusStrength) * (target > focusStrength ? 0.58f : 0.28f);
    if (target == 0.0f && focusStrength < 0.008f)
    {
        focusStrength = 0.0f;
        focusNode = none;
        focusPositionValid = false;
    }

    // Small thresholds keep an idle graph from repainting on every tick.
    if (changed || std::abs (focusStrength - previousStrength) > 0.001f
        || focusPosition.getDistanceFrom (previousPosition) > 0.08f)
        repaint();
}

void AdvancedFilterGraph::takeSpectrumFrame (const std::array<float, 128>& levels)
{
    // The first frame only sets spectrumValid, as the counter is not touched until then. Trails
    // are therefore taken on frames 4, 7, 10 and so on.
    if (spectrumValid && trailTick++ >= 2)
    {
        // Shifts from the oldest end so that nothing is overwritten before it is copied. At most
        // index 3 is written, so trails needs four slots and trailCount stops at 4. The newest
        // trail is the spectrum as it was before this frame.
        const int held = juce::jmin (trailCount, 3);
        for (int i = held; i > 0; --i)
            trails[(size_t)i] = trails[(size_t)(i - 1)];
        trails[0] = spectrum;
        trailCount = held + 1;
        trailTick = 0;
        rebuildSpectrumTrailPaths();
    }
    for (size_t i = 0; i < spectrum.size(); ++i)
    {
        const float level = juce::jlimit (-90.0f, 0.0f, levels[i]);
        // A bin at -60 dB hearing -40 moves by 0.46 * 20 to -50.8; going back from -40 towards -60
        // it only reaches -41.7. Differences under 0.035 dB are taken over directly, which ends
        // the approach.
        const float diff = level - spectrum[i];
        if (!spectrumValid || std::abs (diff) < 0.035f)
            spectrum[i] = level;
        else
            spectrum[i] += diff * (diff > 0.0f ? 0.46f : 0.085f);
    }
    // Set after the loop, which still needs the old value to recognise the first frame.
    spectrumValid = true;
    rebuildSpectrumPath();
}

void AdvancedFilterGraph::rebuildResponsePaths()
{
    buildResponsePaths (staticPaths, staticDisplay);
}

void AdvancedFilterGraph::rebuildLiveResponsePaths()
{
    buildResponsePaths (livePaths, liveDisplay);
}

void AdvancedFilterGraph::buildResponsePaths (std::array<juce::Path, 3>& paths, const ResponseResult& result) const
{
    // Point i lies at 20 * (top / 20)^(i / 255) Hz on the 20 Hz .. 20 kHz axis.
    const float w = plotWidth();
    // Share of the axis that the curve covers. A top of 20000 Hz gives 1, while 10000 Hz gives log
    // 500 / log 1000, about 0.9, so the curve ends before the right edge. The floor of 20.1 keeps
    // the share above zero.
    const float span = std::log (juce::jmax (result.topHz, 20.1f) / 20.0f) / std::log (1000.0f);
    // Pieces per segment, so that one is about 2 pixels wide: a plot of 1000 pixels gives 1.91,
    // rounded up to 2.
    const int steps = juce::jlimit (1, 6, (int)std::ceil (w / 255.0f / 2.05f));
    for (size_t c = 0; c < 3; ++c)
    {
        auto& path = paths[c];
        path.clear();
        // The path is cleared before this test, so a component too small for a plot shows nothing
        // instead of old curves.
        if (getWidth() - 73 <= 0 || getHeight() - 50 <= 0)
            continue;
        buildShapePreservingPath (
            path, result.curves[c], steps, [&] (float i) { return 48.0f + w * span * i / 255.0f; },
            [this] (float db) { return yForLevel (db); });
    }
}

void AdvancedFilterGraph::rebuildSpectrumPath()
{
    spectrumPath.clear();
    if (spectrumValid)
        buildSpectrumPath (spectrumPath, spectrum, 2.4f);
}

void AdvancedFilterGraph::rebuildSpectrumTrailPaths()
{
    // Slots beyond trailCount are emptied, so trails from before a clear cannot reappear.
    for (size_t i = 0; i < trailPaths.size(); ++i)
    {
        trailPaths[i].clear();
        if (spectrumValid && (int)i < trailCount)
            buildSpectrumPath (trailPaths[i], trails[i], 2.75f);
    }
}

void AdvancedFilterGraph::buildSpectrumPath (juce::Path& path, const std::array<float, 128>& levels,
                                             float pixelsPerStep) const
{
    // 0 dB on the response scale's 0 dB line, -90 dB at the bottom.
    if (getWidth() - 73 <= 0 || getHeight() - 50 <= 0)
        return;
    const float w = plotWidth(), h = plotHeight();
    // The zero line lies 24/84 of the plot height below its top at 26. With a height of 420 it is
    // at 146 and the bottom at 446, so -45 dB lands halfway at 296.
    const float zeroY = 26.0f + 24.0f * h / 84.0f, bottom = 26.0f + h;
    // The trails pass a larger step than the current spectrum: at 1000 pixels they get 3 pieces
    // per segment against its 4.
    const int steps = juce::jlimit (1, 6, (int)std::ceil ((w / 127.0f) / pixelsPerStep));
    buildShapePreservingPath (
        path, levels, steps, [w] (float i) { return 48.0f + i * w / 127.0f; },
        [zeroY, bottom] (float db) { return zeroY + (juce::jlimit (-90.0f, 0.0f, db) / -90.0f) * (bottom - zeroY); });
}

// The stored paths are in pixels, so a new size makes them stale. They are rebuilt from the
// display records without asking the workers again.
void AdvancedFilterGraph::resized()
{
    if (hasResponse && displayValid)
        rebuildResponsePaths();
    else
        for (auto& path : staticPaths)
            path.clear();
    if (liveTargetValid && liveDisplayValid)
        rebuildLiveResponsePaths();
    else
        for (auto& path : livePaths)
            path.clear();
    rebuildSpectrumPath();
    rebuildSpectrumTrailPaths();
}
