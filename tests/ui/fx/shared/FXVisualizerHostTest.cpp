/*
 * Checks a host component that shows a phase trace, a mandala, or a hexagon picture together with
 * the mandala. The tests feed it generated audio blocks and telemetry records, then read back the
 * fields of the host and of its child pictures. The mode decides which pictures receive a block,
 * so a test has to choose the mode before it feeds audio. The cross-fade runs on the message loop
 * and is waited for, while the trace's fade is stepped by direct calls, which makes its tick count
 * exact. The last test paints the modes in two themes onto one gallery sheet.
 */
#include "dsp/fx/FXVisualizerTelemetry.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/shared/FXVisualizerHost.h"
#include "ui/fx/shared/PhaseWeaverVisualizer.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/Rozevorozu_V2.h"
#include "support/MessagePump.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Takes one point per path element. This suits a trace made of a start point and straight lines,
// where the number of points equals the number of samples kept; for a curve x1, y1 would be a
// control point.
std::vector<juce::Point<float>> pointsOfHostTrace (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.emplace_back (it.x1, it.y1);
    return points;
}

// A stereo (or mono) block: left a sine, right a cosine, at `gain`.
juce::AudioBuffer<float> hostTestBlock (int channels, int samples, float gain)
{
    // The buffer's samples start out undefined, so the loop has to write both channels in full.
    juce::AudioBuffer<float> block (channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        // The left runs 3 cycles over the block and the right 1.5 times as many, 4.5, so the two
        // channels trace a figure instead of a single line.
        const float t = juce::MathConstants<float>::twoPi * 3.0f * (float)i / (float)samples;
        block.setSample (0, i, gain * std::sin (t));
        if (channels > 1)
            block.setSample (1, i, gain * 0.7f * std::cos (1.5f * t));
    }
    return block;
}

// Sets only these four inputs; the rest of the record keeps the values it was constructed with.
void setHostTelemetry (ORLUNE::Visualization::FXVisualizerTelemetry& t, float rate, float depth, float feedback,
                       float mix)
{
    t.rateHz = rate;
    t.depth = depth;
    t.feedback = feedback;
    t.mix = mix;
}
} // namespace

TEST (FXVisualizerHost, StartsOnThePhaseTraceAndSwitchesModes)
{
    FXVisualizerHost host;
    host.setSize (240, 210);
    EXPECT_EQ (host.mode, FXVisualizerHost::PhaseWeaver);
    EXPECT_EQ (host.phaseWeaver->getAlpha(), 1.0f);
    EXPECT_EQ (host.rozevorozu->getAlpha(), 0.0f);
    EXPECT_EQ (host.mandala->getAlpha(), 0.0f);
    EXPECT_EQ (host.mandala->getFrameMode(), 1);
    EXPECT_EQ (host.getIndexOfChildComponent (host.mandala.get()), 0) << "the mandala lies behind";
    EXPECT_EQ (host.telemetry.cutoffHz, 20000.0f);
    EXPECT_EQ (host.telemetry.unisonVoices, 1);
    // The pictures fill the screen hexagon's box: radius 105 x 0.92 around (120, 105).
    const auto box = host.innerHexagon.getBounds();
    // The height of a hexagon with a flat top is its radius times the square root of 3: 96.6 gives
    // about 167.3.
    EXPECT_NEAR (box.getHeight(), 2.0f * 96.6f * std::sqrt (3.0f) / 2.0f, 0.5f);
    EXPECT_EQ (host.mandala->getBounds(), box.toNearestInt());

    struct Case
    {
        FXVisualizerHost::Mode mode;
        float weaver, hex, mandala;
        int pulse;
    };
    // The order of the cases matters. The mandala mode sets the pulse to 1, the hexagon mode sets
    // it to 0, and the phase trace comes last so that the 0 it finds is the one left behind.
    for (const auto& c : {Case{FXVisualizerHost::Mandala, 0, 0, 1, 1}, Case{FXVisualizerHost::HexMandala, 0, 1, 1, 0},
                          Case{FXVisualizerHost::PhaseWeaver, 1, 0, 0, 0}})
    {
        SCOPED_TRACE ((int)c.mode);
        host.setModeImmediate (c.mode);
        EXPECT_EQ (host.mode, c.mode);
        EXPECT_EQ (host.phaseWeaver->getAlpha(), c.weaver);
        EXPECT_EQ (host.rozevorozu->getAlpha(), c.hex);
        EXPECT_EQ (host.mandala->getAlpha(), c.mandala);
        EXPECT_EQ (host.mandala->getFrameMode(), c.pulse) << "the phase trace leaves the pulse as it was";
        EXPECT_FALSE (host.animator.isAnimating());
    }

    // A cross-fade to the mandalas; the current mode again starts nothing.
    host.setMode (FXVisualizerHost::HexMandala);
    // The outgoing picture is hidden as soon as the mode is set, while the incoming ones are still
    // fading in.
    EXPECT_FALSE (host.phaseWeaver->isVisible());
    EXPECT_TRUE (host.animator.isAnimating (host.rozevorozu.get()));
    EXPECT_TRUE (host.animator.isAnimating (host.mandala.get()));
    // Jumps the running fades to their end. Without this the next check could not tell an old fade
    // from one started by choosing the same mode again.
    host.animator.cancelAllAnimations (true);
    host.setMode (FXVisualizerHost::HexMandala);
    EXPECT_FALSE (host.animator.isAnimating());
    host.setMode (FXVisualizerHost::Mandala);
    EXPECT_FALSE (host.rozevorozu->isVisible());
    EXPECT_EQ (host.mandala->getFrameMode(), 1);
    // The animator advances on a timer, so messages have to be pumped before the fade can finish.
    // A timeout ends the test here, before the final alpha is read.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !host.animator.isAnimating(); }));
    EXPECT_TRUE (host.mandala->isVisible());
    EXPECT_FLOAT_EQ (host.mandala->getAlpha(), 1.0f);

    int clicks = 0;
    host.onClicked = [&clicks] { ++clicks; };
    // Calls the child's callback directly to show that a click on the mandala reaches the host's
    // own handler.
    host.mandala->onClick();
    EXPECT_EQ (clicks, 1);
}

TEST (FXVisualizerHost, SnapshotsBecomePhaseTracesOfBoundedLength)
{
    struct Case
    {
        int channels, samples;
        bool fine;
        size_t points;
    };
    // Long blocks are thinned by a whole step: 2048 samples give 512 points at a step of 4, or 256
    // at a step of 8 when the fine setting is off. Blocks of 256, 100 and 300 samples keep every
    // sample.
    for (const auto& c : {Case{2, 256, true, 256}, Case{2, 2048, true, 512}, Case{2, 2048, false, 256},
                          Case{2, 100, true, 100}, Case{1, 300, true, 300}})
    {
        SCOPED_TRACE (juce::String (c.channels) + " x " + juce::String (c.samples));
        FXVisualizerHost host;
        // Has to be set before the snapshot, because the trail's points are chosen when the block
        // is pushed.
        host.phaseWeaver->fineDecimation = c.fine;
        host.updateAudioSnapshot (hostTestBlock (c.channels, c.samples, 0.5f));
        ASSERT_EQ (host.phaseWeaver->getTrailCount(), 1);
        const auto points = pointsOfHostTrace (host.phaseWeaver->getNewestTrail());
        EXPECT_EQ (points.size(), c.points);
        float largest = 0.0f;
        for (const auto& p : points)
        {
            largest = juce::jmax (largest, std::abs (p.x), std::abs (p.y));
            if (c.channels == 1)
            {
                EXPECT_EQ (p.x, p.y) << "one channel lies on the diagonal";
            }
        }
        EXPECT_NEAR (largest, 1.0f, 1.0e-4f) << "scaled by the peak";
        EXPECT_FALSE (host.mandala->hasWaveform()) << "a hidden picture gets no data";
    }

    // Silence draws nothing but still counts as the last block; an empty block changes nothing.
    FXVisualizerHost host;
    // A silent block has no peak to scale by, so no trail results, yet the copy of the last block
    // still takes its 256 samples.
    host.updateAudioSnapshot (hostTestBlock (2, 256, 0.0f));
    EXPECT_EQ (host.phaseWeaver->getTrailCount(), 0);
    EXPECT_EQ (host.audioCopy.getNumSamples(), 256);
    host.updateAudioSnapshot (juce::AudioBuffer<float> (2, 0));
    EXPECT_EQ (host.audioCopy.getNumSamples(), 256);

    // Only the mandalas are fed in their modes.
    host.setModeImmediate (FXVisualizerHost::Mandala);
    host.updateAudioSnapshot (hostTestBlock (2, 256, 0.5f));
    EXPECT_TRUE (host.mandala->hasWaveform());
    EXPECT_FALSE (host.rozevorozu->hasWaveform());
    // The silent block left the count at 0, so a 0 here shows that the hidden phase trace was not
    // fed.
    EXPECT_EQ (host.phaseWeaver->getTrailCount(), 0);
    host.setModeImmediate (FXVisualizerHost::HexMandala);
    host.updateAudioSnapshot (hostTestBlock (2, 256, 0.5f));
    EXPECT_TRUE (host.rozevorozu->hasWaveform());

    // The trace fades on the picture's ticks and is cleared once dark.
    FXVisualizerHost fading;
    fading.updateAudioSnapshot (hostTestBlock (2, 256, 0.5f));
    int ticks = 0;
    // The limit of 200 ends the loop if the trail never fades out, so a failure shows up as a
    // wrong count and not as a hang.
    while (fading.phaseWeaver->getTrailCount() > 0 && ticks < 200)
    {
        fading.phaseWeaver->advanceFade();
        ++ticks;
    }
    EXPECT_EQ (ticks, 64) << "0.94 to the 64th power falls below 0.02";
    EXPECT_EQ (fading.phaseWeaver->getActivity(), 0.0f);
}

TEST (FXVisualizerHost, TelemetryMapsToTheMandalaRecord)
{
    struct Case
    {
        float mix;
        float cutoff, cutoffMotion, mutateMagnitude;
    };
    // The cutoff runs from 80 to 20000 Hz in equal ratios as the mix goes from 0 to 1, so a mix of
    // 0.5 gives 80 times the root of 250, about 1265 Hz. A mix of 1.5 or -1 stops at the ends for
    // cutoff and motion, but the mutate magnitude uses the unlimited mix: 2 x |1.5 - 0.5| = 2 and
    // 2 x |-1 - 0.5| = 3.
    for (const auto& c : {Case{1.5f, 20000.0f, 0.25f, 2.0f}, Case{-1.0f, 80.0f, -0.25f, 3.0f},
                          Case{0.5f, 80.0f * std::sqrt (250.0f), 0.0f, 0.0f}})
    {
        SCOPED_TRACE (c.mix);
        FXVisualizerHost host;
        ORLUNE::Visualization::FXVisualizerTelemetry fx;
        setHostTelemetry (fx, 1.0f, 0.25f, -0.4f, c.mix);
        host.updateTelemetry (fx);
        const auto& t = host.telemetry;
        // The tolerance grows with the value, 0.2 Hz at 20000, since float rounding is relative.
        EXPECT_NEAR (t.cutoffHz, c.cutoff, c.cutoff * 1.0e-5f);
        EXPECT_FLOAT_EQ (t.cutoffMotion, c.cutoffMotion);
        EXPECT_FLOAT_EQ (t.mutateMagnitude, c.mutateMagnitude);
        EXPECT_FLOAT_EQ (t.mutateAmount, c.mix);
        EXPECT_FLOAT_EQ (t.resonance, -0.4f);
        EXPECT_FLOAT_EQ (t.fmAmount, -0.4f);
        EXPECT_FLOAT_EQ (t.fmMagnitude, 0.4f);
        // The depth is recentred around one half: 2 x 0.25 - 1 = -0.5, while the spread below
        // takes the depth as it is.
        EXPECT_FLOAT_EQ (t.warpAmount, -0.5f);
        EXPECT_FLOAT_EQ (t.warpMagnitude, 0.5f);
        EXPECT_FLOAT_EQ (t.unisonSpread, 0.25f);
        EXPECT_EQ (t.unisonVoices, 4);
    }

    // 30 cycles a second advance half a cycle per call.
    FXVisualizerHost host;
    ORLUNE::Visualization::FXVisualizerTelemetry fx;
    setHostTelemetry (fx, 30.0f, 0.5f, 0.0f, 0.5f);
    // The second call would reach 1.0, which wraps to 0. The phase therefore stays below one
    // cycle.
    for (const float expected : {0.5f, 0.0f, 0.5f})
    {
        host.updateTelemetry (fx);
        EXPECT_FLOAT_EQ (host.phase, expected);
        EXPECT_FLOAT_EQ (host.telemetry.lfoPhase1, expected);
    }
}

TEST (FXVisualizerHost, LoudBlocksRaiseTheLevelWithATransientWhileItClimbsFast)
{
    FXVisualizerHost host;
    // Both levels start equal, so the first rise is measured from 0.2 and not from an older level.
    host.smoothedLevel = host.previousLevel = 0.2f;
    // Each block closes 15% of the gap to 1: 0.2 + 0.15 x 0.8 = 0.32, then 0.32 + 0.15 x 0.68 =
    // 0.422.
    const float expected[] = {0.32f, 0.422f, 0.5087f, 0.5824f, 0.645f, 0.6983f};
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (i);
        host.updateAudioSnapshot (hostTestBlock (2, 256, 1.0f));
        EXPECT_NEAR (host.smoothedLevel, expected[i], 0.001f);
        EXPECT_EQ (host.telemetry.level, host.smoothedLevel);
        // The rise shrinks along with the gap. The fifth block still adds about 0.063 and counts
        // as a transient; the sixth adds about 0.053 and does not.
        EXPECT_EQ (host.telemetry.transient, i < 5 ? 1.0f : 0.0f);
    }
}

// The three modes in the dark (first) and the light theme, fed a Lissajous block.
TEST (FXVisualizerHost, GalleryShowsTheThreeModesInDarkAndLightThemes)
{
    constexpr int w = 240, h = 210;
    juce::Image sheet (juce::Image::ARGB, 3 * w, 2 * h, true);
    for (const int row : {0, 8})
    {
        SCOPED_TRACE (row);
        CustomLookAndFeel look;
        look.loadTheme (registry()[(size_t)row]);
        FXVisualizerHost host;
        host.setLookAndFeel (&look);
        host.setSize (w, h);
        host.phaseWeaver->traceColour = juce::Colour (0xFF40E0D0);
        host.mandala->setColours (juce::Colour (0xFF40E0D0), juce::Colour (0xFF9370DB));
        ORLUNE::Visualization::FXVisualizerTelemetry fx;
        setHostTelemetry (fx, 0.8f, 0.6f, 0.3f, 0.7f);

        const FXVisualizerHost::Mode modes[] = {FXVisualizerHost::PhaseWeaver, FXVisualizerHost::HexMandala,
                                                FXVisualizerHost::Mandala};
        for (int m = 0; m < 3; ++m)
        {
            // The mode comes before the blocks, since a picture that is hidden receives none of
            // them.
            host.setModeImmediate (modes[m]);
            for (int block = 0; block < 12; ++block)
            {
                host.updateAudioSnapshot (hostTestBlock (2, 512, 0.3f + 0.05f * (float)block));
                host.updateTelemetry (fx);
                // Steps the hexagon picture's animation by hand, as no messages are pumped in this
                // test.
                host.rozevorozu->getAnimationTimer().timerCallback();
            }
            const auto picture = orlune::test::ui::paintToImage (host);
            {
                juce::Graphics g (sheet);
                g.drawImageAt (picture, m * w, row == 0 ? 0 : h);
            }
            // The frame and its screen, and a picture on the screen.
            const auto frame = picture.getPixelAt (w / 2, 17); // between the outer and the screen edge
            // Lies 60 left of and 60 below the centre, just inside the screen's edge, and serves
            // as the background colour for the count below.
            const auto screen = picture.getPixelAt (w / 2 - 60, h / 2 + 60);
            // The frame pixel sits 88 above the centre. The screen's flat edge is at about 83.7
            // and the outer one at about 90.9, so it falls on the rim between them.
            EXPECT_GT (frame.getAlpha(), 200) << m;
            EXPECT_GT (
                orlune::test::ui::countPixelsDifferingFrom (picture, {w / 2 - 50, h / 2 - 50, 100, 100}, screen, 30),
                150)
                << "mode " << m << " draws on the screen";
        }
        // The look is a local of this loop, so the host lets go of it before both are destroyed.
        host.setLookAndFeel (nullptr);
    }
    orlune::test::ui::writeToGallery (sheet, "fx-visualizer-host.png");
}
