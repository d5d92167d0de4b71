/*
 * Gathers the processor's current readings into one frame of mostly bounded numbers and publishes
 * a copy for the renderer. A capture fills the oscillators, macros, wheels and meters first, then
 * the two effects if they deliver a snapshot, and only then derives the summary values, which read
 * those earlier fields. Each group that was filled sets its bit in validMask. The only state
 * shared between threads here is the `latest` pointer, which is swapped and read atomically.
 */
#include "processor/feeds/VisualizerFeeds.h"
#include "ui/performance/PerformanceTelemetryBridge.h"

#include "dsp/fx/ParallaxTelemetry.h"
#include "dsp/fx/RerareraTelemetry.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
float finiteOrZero (float value) noexcept
{
    return std::isfinite (value) ? value : 0.0f;
}

// The finite check has to come first because std::clamp passes NaN through. It also means that
// infinity becomes 0, not 1.
float unitClamped (float value) noexcept
{
    return std::clamp (finiteOrZero (value), 0.0f, 1.0f);
}

float bipolarClamped (float value) noexcept
{
    return std::clamp (finiteOrZero (value), -1.0f, 1.0f);
}

} // namespace

PerformanceVisualTelemetryFrame::OscFrame
    PerformanceTelemetryBridge::oscFrameFrom (const ORLUNE::Visualization::VisualizerTelemetry& source)
{
    auto frame = PerformanceVisualTelemetryFrame::defaultOscFrame();
    // A non-finite cutoff counts as 20 kHz, the same as the frame's default, and not as 0. The
    // lower limit of 20 Hz keeps the logarithm below from going negative.
    const auto cutoff = std::isfinite (source.cutoffHz) ? std::clamp (source.cutoffHz, 20.0f, 20000.0f) : 20000.0f;
    frame[0] = unitClamped (source.level);
    frame[1] = source.pitchOffset;
    frame[2] = cutoff;
    // The range spans a factor of 1000, so 20 Hz gives 0, 200 Hz about 0.33 and 20 kHz 1.
    frame[3] = std::clamp (std::log (cutoff / 20.0f) / std::log (1000.0f), 0.0f, 1.0f);
    frame[4] = unitClamped (source.resonance);
    frame[5] = unitClamped (source.fmAmount);
    frame[6] = unitClamped (source.warpAmount);
    frame[7] = unitClamped (source.mutateAmount);
    frame[8] = unitClamped (source.unisonSpread);
    // One voice gives 0, eight about 0.47 and sixteen or more 1; a count of 0 is clamped to 0.
    frame[9] = std::clamp ((float)(source.unisonVoices - 1) / 15.0f, 0.0f, 1.0f);
    frame[10] = unitClamped (source.swarmSpread);
    frame[11] = unitClamped (source.swarmDrive);
    const float phases[] = {source.lfoPhase1, source.lfoPhase2, source.lfoPhase3, source.lfoPhase4};
    // Subtracting the floor wraps both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75. An infinite
    // phase turns into NaN in the subtraction, which is why the finite check is applied to the
    // result.
    for (int i = 0; i < 4; ++i)
        frame[(size_t)(12 + i)] = finiteOrZero (phases[i] - std::floor (phases[i]));
    frame[16] = unitClamped (source.fmMagnitude);
    frame[17] = unitClamped (source.warpMagnitude);
    frame[18] = unitClamped (source.mutateMagnitude);
    // Only the size of the movement is kept: -0.4 and 0.4 both give 0.4.
    frame[19] = std::min (1.0f, std::abs (finiteOrZero (source.cutoffMotion)));
    frame[20] = unitClamped (source.transient);
    frame[21] = source.transposeSemitones;
    frame[22] = unitClamped (source.aux2);
    frame[23] = unitClamped (source.aux3);
    return frame;
}

namespace
{

// Slot order matters: deriveActivity reads width from unipolar slot 0 and bloom from slot 2. In
// the mixed group only slot 1, the skew, may be negative.
void copyParallax (const ORLUNE::Visualization::ParallaxTelemetry& source, PerformanceVisualTelemetryFrame& frame)
{
    frame.parallaxUnipolar = {unitClamped (source.width), unitClamped (source.depth), unitClamped (source.bloom),
                              unitClamped (source.centerLock)};
    frame.parallaxBipolar = {bipolarClamped (source.correlation), bipolarClamped (source.midEnergy),
                             bipolarClamped (source.sideEnergy), bipolarClamped (source.anchor)};
    frame.parallaxMixed = {unitClamped (source.precedence), bipolarClamped (source.skew), unitClamped (source.air),
                           unitClamped (source.mix)};
}

// deriveActivity relies on two of these places: `engaged` carries the host's running state and
// xy[0] the spread.
void copyRerarera (const ORLUNE::Visualization::RerareraTelemetry& source, PerformanceVisualTelemetryFrame::RerareraView& view)
{
    view.progress = unitClamped (source.stepProgress);
    view.modeFlags = {source.eventActive, source.eventReversed, source.syncEnabled, source.hostLocked};
    view.engaged = source.hostRunning;
    view.auxFlag = source.weakCapture;
    view.gridIndex = source.divisionIndex;
    view.level = unitClamped (source.gate);
    view.rawValue = source.sliceMs;
    view.amount = unitClamped (source.captureQuality);
    view.count = source.repeats;
    view.xy = {unitClamped (source.spread), unitClamped (source.mix)};
    view.eventCounter = (std::uint32_t)source.captureCount;
    for (size_t step = 0; step < 16; ++step)
    {
        const auto& entry = source.history[step];
        view.stepFlagA[step] = entry.fired;
        view.stepFlagB[step] = entry.reversed;
        view.stepA[step] = unitClamped (entry.gate);
        view.stepB[step] = unitClamped (entry.intensity);
    }
}
} // namespace

// The macro pointers refer to values held by the processor's parameter state, so the processor
// must outlive the bridge.
PerformanceTelemetryBridge::PerformanceTelemetryBridge (MirewhelpAudioProcessor& p) : processor (p)
{
    for (int n = 1; n <= 8; ++n)
        macroValues[(size_t)(n - 1)] = processor.getValueTreeState().getRawParameterValue ("MACRO" + juce::String (n));
}

// -36 dB gives 0.5. Digital silence given as minus infinity ends at 0 through the finite check.
float PerformanceTelemetryBridge::levelFromDecibels (float decibels) noexcept
{
    return unitClamped ((decibels + 72.0f) / 72.0f);
}

PerformanceVisualTelemetryFrame PerformanceTelemetryBridge::captureNow()
{
    using Frame = PerformanceVisualTelemetryFrame;
    Frame frame;
    frame.sequence = nextSequence++;
    frame.captureTimeMs = juce::Time::getMillisecondCounterHiRes();

    frame.osc1 = oscFrameFrom (processor.getVisualizerFeeds().readTelemetry (1));
    frame.osc2 = oscFrameFrom (processor.getVisualizerFeeds().readTelemetry (2));
    frame.validMask |= Frame::osc1Valid | Frame::osc2Valid;

    // A macro without a parameter keeps its default 0, and the group is still marked valid.
    // Relaxed loads are enough because each value stands alone.
    for (size_t k = 0; k < macroValues.size(); ++k)
        if (const auto* raw = macroValues[k])
            frame.macros[k] = unitClamped (raw->load (std::memory_order_relaxed));
    frame.validMask |= Frame::macrosValid;

    const auto& wheels = processor.getPerformanceTelemetry();
    frame.pitchBend = unitClamped (wheels.getPitchBend());
    frame.modWheel = unitClamped (wheels.getModWheel());
    frame.bpm = processor.getHostTempo();
    frame.playheadSeconds = processor.getPlayheadSeconds();
    frame.validMask |= Frame::performanceValid;

    const auto& meters = processor.getLevelMeters();
    // The louder of the two channels counts: -36 dB and -18 dB give 0.5 and 0.75, so 0.75 is kept.
    frame.rmsLevel = std::max (levelFromDecibels (meters.getRmsDb (0)), levelFromDecibels (meters.getRmsDb (1)));
    frame.peakLevel = std::max (levelFromDecibels (meters.getPeakDb (0)), levelFromDecibels (meters.getPeakDb (1)));
    frame.validMask |= Frame::levelsValid;

    ORLUNE::Visualization::ParallaxTelemetry parallax{};
    // The frame starts from its defaults on each capture, so without a snapshot the flag stays
    // false and no earlier values carry over.
    if (processor.getParallaxTelemetry (parallax))
    {
        frame.hasParallax = true;
        copyParallax (parallax, frame);
        frame.validMask |= Frame::parallaxValid;
    }

    ORLUNE::Visualization::RerareraTelemetry rerarera{};
    rerarera.repeats = 1;
    if (processor.getRerareraTelemetry (rerarera))
    {
        frame.hasRerarera = true;
        copyRerarera (rerarera, frame.rerarera);
        frame.validMask |= Frame::rerareraValid;
    }

    deriveActivity (frame);
    publish (frame);
    return frame;
}

void PerformanceTelemetryBridge::deriveActivity (PerformanceVisualTelemetryFrame& frame) noexcept
{
    // The weights can add up to 1.15, hence the clamp. A peak of 0.8, levels of 0.6 and 0.4 and a
    // wheel at 0.5 give 0.36 + 0.25 + 0.1 = 0.71.
    frame.energy = unitClamped (0.45f * frame.peakLevel + 0.25f * (frame.osc1[0] + frame.osc2[0]) + 0.2f * frame.modWheel);
    frame.spread = unitClamped (frame.hasParallax ? frame.parallaxUnipolar[0] : 0.5f * (frame.osc1[8] + frame.osc2[8]));
    frame.motion = unitClamped (0.5f * (frame.osc1[18] + frame.osc2[18])
                                + (frame.hasRerarera ? 0.35f * frame.rerarera.xy[0] : 0.0f));
    // Uses the energy computed above, so it must come after it. macros[7] is MACRO8. Without
    // Parallax the sum reaches 0.75 at most.
    frame.drive = unitClamped (0.45f * frame.macros[7] + 0.3f * frame.energy
                               + (frame.hasParallax ? 0.25f * frame.parallaxUnipolar[2] : 0.0f));
    // With a Rerarera snapshot the host's running state decides alone, whatever the level.
    // Otherwise 0.02 on the level scale means an RMS above about -70.6 dB.
    frame.active = frame.hasRerarera ? frame.rerarera.engaged != 0 : frame.rmsLevel > 0.02f;
}

void PerformanceTelemetryBridge::publish (const PerformanceVisualTelemetryFrame& frame)
{
    // Each call makes a new object and never alters a published one, so a reader can keep its
    // frame while newer ones arrive. Any other access to `latest` must use the atomic functions as
    // well.
    std::atomic_store (&latest, std::shared_ptr<const PerformanceVisualTelemetryFrame> (
                                    std::make_shared<PerformanceVisualTelemetryFrame> (frame)));
}

std::shared_ptr<const PerformanceVisualTelemetryFrame> PerformanceTelemetryBridge::latestFrame() const
{
    return std::atomic_load (&latest);
}
