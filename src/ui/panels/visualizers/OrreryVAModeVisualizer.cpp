/*
 * Draws an animated orrery inside a hexagon: a shaded sun with a rotating diamond that holds a
 * waveform trace, and rings of the same waveform circling it as orbits. pushTelemetry stores a
 * resampled waveform and sets the targets of a bank of smoothed inputs. The 16 ms timer is the one
 * place where those inputs, the angles, the drift and the energy advance, and it then asks for a
 * repaint. paint only reads that state, so extra repaints from the host do not speed up the
 * motion. Nothing is drawn until a first waveform has arrived.
 */
#include "ui/panels/visualizers/OrreryVAModeVisualizer.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/panels/visualizers/ClassicVisualizerPainting.h"
#include "ui/panels/visualizers/VisualizerInputs.h"

#include <cmath>

namespace vp = OrluneUI::ClassicVisualizerPainting;

// An empty clock is replaced by the high-resolution one, so the other methods can call clock()
// without testing it.
OrreryVAModeVisualizer::OrreryVAModeVisualizer (orlune::ui::AtlasMillisecondClock c)
    : clock (c ? std::move (c) : orlune::ui::makeHighResolutionAtlasClock())
{
    setOpaque (false);
    displayBuffer.clear();
    for (int i = 0; i < numInputs; ++i)
    {
        auto& input = inputs[(size_t)i];
        // The ramp lengths count timer ticks, because timerCallback takes one value per tick:
        // about 32 ms for transient, 48 ms for cutoffMotion and 80 ms for the others at the 16 ms
        // period.
        input.reset (i == transient ? 2 : (i == cutoffMotion ? 3 : 5));
        // Voices rests at 1 and logCutoff at 1, the top of its range, so before any telemetry the
        // picture stands for one voice and an open cutoff rather than ramping up from 0.
        input.setCurrentAndTargetValue (i == voices || i == logCutoff ? 1.0f : 0.0f);
    }
    startTimer (16);
}

// Stops the timer here because a base class destructor would run only after the members that
// timerCallback reads are gone.
OrreryVAModeVisualizer::~OrreryVAModeVisualizer()
{
    stopTimer();
}

// The waveform and the telemetry are handled apart: an empty or too early waveform is dropped,
// while the targets below are set on each call. The drawn values then ramp towards them over the
// next ticks.
void OrreryVAModeVisualizer::pushTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& telemetry,
                                            const juce::AudioBuffer<float>& waveform)
{
    if (waveform.getNumChannels() >= 1 && waveform.getNumSamples() >= 1)
    {
        // The cast goes through a 64-bit integer because converting a double beyond the 32-bit
        // range straight to uint32 is undefined; this way the low 32 bits are kept.
        const auto now = (std::uint32_t) (std::int64_t)clock();
        // Unsigned subtraction keeps the gap right when the counter wraps: from 0xFFFFFFF8 to
        // 0x00000008 it gives 16, which passes. Only accepted waveforms move the mark, so pushes
        // every 10 ms are taken every 20 ms.
        if (now - lastWaveformMs >= 16u)
        {
            lastWaveformMs = now;
            resampleBuffer.setSize (1, 256, false, false, true);
            OrluneUI::VisualizerInputs::resampleLinear (waveform.getReadPointer (0), waveform.getNumSamples(),
                                                        resampleBuffer.getWritePointer (0), 256);
            const float* points = resampleBuffer.getReadPointer (0);
            float* out = displayBuffer.getWritePointer (0);
            // The 256 points are one period, repeated to fill the display buffer; a buffer of 1024
            // samples would hold four copies, and each orbit would then show the waveform four
            // times around.
            for (int i = 0; i < displayBuffer.getNumSamples(); ++i)
                out[i] = points[i % 256];
            hasData = true;
        }
    }

    // The clamps below bound the range, but juce::jlimit lets a NaN through, and a NaN that
    // reached energy or the angles would stay there. The targets are therefore read from this copy
    // and not from the argument.
    const auto t = OrluneUI::VisualizerInputs::finiteTelemetry (telemetry);
    const auto target = [this] (Input input, float value) { inputs[(size_t)input].setTargetValue (value); };
    target (level, juce::jlimit (0.0f, 1.5f, t.level));
    target (detune, juce::jlimit (-2400.0f, 2400.0f, t.pitchOffset));
    target (swarmSpread, vp::clamp01 (t.swarmSpread));
    target (swarmDrive, vp::clamp01 (t.swarmDrive));
    target (spread, vp::clamp01 (t.unisonSpread));
    target (warp, vp::clamp01 (t.warpAmount));
    target (mutate, vp::clamp01 (t.mutateAmount));
    // Maps the cutoff to 0..1 over three decades, 1.30103 being log10 of 20: 20 Hz gives 0, about
    // 632 Hz gives 0.5 and 20 kHz gives 1. The lower clamp also keeps zero and negative values
    // away from the logarithm.
    target (logCutoff, (std::log10 (juce::jlimit (20.0f, 20000.0f, t.cutoffHz)) - 1.30103f) / 3.0f);
    target (resonance, vp::clamp01 (t.resonance));
    target (fm, vp::clamp01 (t.fmAmount));
    target (fmMagnitude, vp::clamp01 (t.fmMagnitude));
    target (transient, vp::clamp01 (t.transient));
    target (cutoffMotion, juce::jlimit (-1.0f, 1.0f, t.cutoffMotion));
    target (transpose, juce::jlimit (-24.0f, 24.0f, t.transposeSemitones));
    target (auxLevel, vp::clamp01 (t.aux2));
    target (voices, (float)juce::jlimit (1, 16, (int)t.unisonVoices));
    // The phases bypass the smoothers and apply at the next paint. They wrap from 1 to 0, and a
    // ramp across that wrap would sweep backwards through the whole cycle.
    lfoPhases = {vp::clamp01 (t.lfoPhase1), vp::clamp01 (t.lfoPhase2), vp::clamp01 (t.lfoPhase3),
                 vp::clamp01 (t.lfoPhase4)};
}

// An unchanged pair returns early, so a host may call this repeatedly without causing repaints.
void OrreryVAModeVisualizer::setThemeColours (juce::Colour primary, juce::Colour secondary)
{
    if (primary == primaryColour && secondary == secondaryColour)
        return;
    primaryColour = primary;
    secondaryColour = secondary;
    repaint();
}

void OrreryVAModeVisualizer::timerCallback()
{
    // While the component is not showing, inputs and motion stand still. Resetting the tick time
    // makes the first tick afterwards count as 1/60 s instead of the whole hidden time.
    if (!OrluneUI::isShowingOnScreen (*this))
    {
        lastTickSeconds = -1.0;
        return;
    }

    const double now = clock() / 1000.0;
    // The limits hold a stalled message thread to a 0.1 s step and turn a clock that runs
    // backwards into no step at all.
    const float dt = lastTickSeconds < 0.0 ? 1.0f / 60.0f : (float)juce::jlimit (0.0, 0.1, now - lastTickSeconds);
    lastTickSeconds = now;

    std::array<float, numInputs> v;
    for (size_t i = 0; i < (size_t)numInputs; ++i)
        v[i] = inputs[i].getNextValue();

    // The exponent lifts small offsets: 120 out of 1200 gives about 0.28, not 0.1. The sign is
    // dropped, and anything past 1200 counts as 1. paint computes the same V, so the two must be
    // changed together for speed and drawing to agree.
    const float V = std::pow (juce::jmin (std::abs (v[detune]), 1200.0f) / 1200.0f, 0.55f);
    // A leaky sum: the inputs add at a rate per second and the exponential drains it, independent
    // of the frame rate in the decay. A transient held at 1 with resonance 0 settles near 1.35 /
    // 4.5 = 0.3. Full resonance raises the drain from 4.5 to 7.5 per second, which cuts the
    // half-life from about 0.15 s to 0.09 s.
    energy = (energy + dt * (0.85f * std::abs (v[cutoffMotion]) + 1.35f * vp::clamp01 (v[transient]) +
                             (0.75f * v[fm] + 0.35f) * v[fmMagnitude] + 0.55f * v[auxLevel])) *
             std::exp (-dt * (4.5f + 3.0f * vp::clamp01 (v[resonance])));

    const float X = juce::jmin (std::abs (v[transpose]) / 24.0f, 1.0f);
    const float Y = juce::jlimit (0.0f, 1.25f, v[level]);
    orbitAngle += dt * (0.22f + 0.95f * V + 0.35f * X + 0.2f * v[fmMagnitude]);
    // One subtraction is enough, since dt is at most 0.1 and the largest step is about 0.17
    // radians. The same holds for arcPhase below, whose largest step is about 0.25 of a turn.
    if (orbitAngle > vp::twoPi)
        orbitAngle -= vp::twoPi;
    arcPhase += dt * (0.3f + 0.95f * V + 0.3f * Y + 0.65f * v[logCutoff] + 0.25f * v[fmMagnitude]);
    if (arcPhase > 1.0f)
        arcPhase -= 1.0f;
    drift += dt * (0.4f + 0.75f * v[swarmDrive] + 0.35f * v[fmMagnitude] + 0.15f * v[auxLevel]);

    if (hasData)
        repaint();
}

void OrreryVAModeVisualizer::paint (juce::Graphics& g)
{
    if (!hasData)
        return;

    // Reads the current values without advancing the ramps; calling getNextValue here would
    // shorten them whenever the host repaints.
    std::array<float, numInputs> v;
    for (size_t i = 0; i < (size_t)numInputs; ++i)
        v[i] = inputs[i].getCurrentValue();

    const float w = (float)getWidth(), h = (float)getHeight();
    const float m = juce::jmin (w, h);
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    // R and L, like most lengths below, are fractions of the shorter side, so the picture scales
    // with the component and stays centred in a wide or tall one. Most stroke widths are in pixels
    // and do not scale.
    const float R = 0.48f * m, L = 0.115f * m;
    const auto white = juce::Colours::white;
    const auto primary = primaryColour, secondary = secondaryColour;

    const float V = std::pow (juce::jmin (std::abs (v[detune]), 1200.0f) / 1200.0f, 0.55f);
    const float G0 = vp::clamp01 (0.55f * v[fm] + 0.65f * v[fmMagnitude]);
    // The constant keeps G1 at 0.2 or more, so the sun and the trace stay visible in silence. A
    // level of 1 alone brings it to 0.75, and the clamp holds the sum at 1.
    const float G1 =
        vp::clamp01 (0.2f * v[transient] + 0.35f * energy + 0.55f * juce::jlimit (0.0f, 1.25f, v[level]) + 0.2f);
    const auto cutoffColour = secondary.interpolatedWith (primary, v[logCutoff]);
    const auto core = cutoffColour.interpolatedWith (white, 0.25f * G0 + 0.1f);
    const float X = juce::jmin (std::abs (v[transpose]) / 24.0f, 1.0f);

    const juce::Graphics::ScopedSaveState saved (g);
    hexPath.clear();
    // Corners lie left and right and flat edges at top and bottom. The clip stays in force until
    // paint returns, so the parts drawn below need not check whether they fit.
    hexPath.addPolygon (c, 6, 0.85f * R, vp::pi / 6.0f);
    g.reduceClipRegion (hexPath);

    // Background and glow.
    {
        juce::ColourGradient back (juce::Colour (0xD907090Cu), c, juce::Colour (0xFF050506u), c.translated (R, 0.0f),
                                   true);
        back.addColour (0.25, juce::Colour (0x8C0B0F16u));
        g.setGradientFill (back);
        g.fillRect (getLocalBounds());

        // A slow pulse between 0.1 and 1, which sets the strength of the glow and, through q, of
        // the two outer rings.
        const float o = std::sin (drift * 0.7f) * 0.45f + 0.55f;
        juce::ColourGradient glow (vp::at (primary, 0.1f * o), c, juce::Colours::transparentBlack,
                                   c.translated (0.12f * m, 0.0f), true);
        glow.addColour (0.35, vp::at (secondary, 0.05f * o));
        glow.addColour (0.85, juce::Colours::transparentBlack);
        g.setGradientFill (glow);
        vp::fillCircle (g, c, 0.65f * R);

        const float q = 0.06f * o + 0.08f;
        g.setColour (vp::at (primary, q));
        vp::strokeCircle (g, c, 0.41f * m, 1.2f);
        g.setColour (vp::at (secondary, 0.7f * q));
        vp::strokeCircle (g, c, 0.86f * 0.41f * m, 0.8f);
    }

    // Halo and sun.
    {
        juce::ColourGradient halo (vp::at (core, 0.2f * G1), c, juce::Colours::transparentBlack,
                                   c.translated (0.195f * m, 0.0f), true);
        halo.addColour (0.25, vp::at (core, 0.14f * G1));
        halo.addColour (0.7, vp::at (primary, 0.06f * G1));
        g.setGradientFill (halo);
        vp::fillCircle (g, c, 0.195f * m);

        const auto from = c.translated (-0.25f * L, -0.35f * L);
        // The gradient's end point bobs vertically with the orbit and the drift, so the light on
        // the sun shifts while its outline stays put.
        const auto to = c.translated (0.35f * L, (0.2f + 0.06f * std::sin (1.4f * orbitAngle + 0.6f * drift)) * L);
        juce::ColourGradient sun (juce::Colour (0xF20B1018u), from, vp::at (core, 0.85f + 0.1f * G1), to, true);
        sun.addColour (0.4, vp::at (core, 0.55f + 0.25f * G1));
        g.setGradientFill (sun);
        vp::fillCircle (g, c, L);
        g.setColour (vp::at (primary, 0.1f * G1 + 0.12f));
        vp::strokeCircle (g, c, L, 1.2f);
        g.setColour (vp::at (secondary, 0.08f * G1 + 0.08f));
        vp::strokeCircle (g, c, 0.76f * L, 0.9f);
    }

    if (X > 0.01f)
    {
        // One tick per semitone on top of four, up to 16: a transpose of 7 draws 11 ticks, and 12
        // or more draws 16.
        const int n = juce::jlimit (4, 16, vp::nearestInt (4.0f + std::abs (v[transpose])));
        g.setColour (vp::at (cutoffColour.interpolatedWith (white, 0.2f * X), 0.1f * X + 0.03f));
        for (int j = 0; j < n; ++j)
        {
            const float a = vp::twoPi * (float)j / (float)n + 0.45f * orbitAngle;
            const float ca = std::cos (a), sa = 0.9f * std::sin (a);
            const float outer = 1.11f + 0.05f * X;
            g.drawLine ({c.x + 1.02f * L * ca, c.y + 1.02f * L * sa, c.x + outer * L * ca, c.y + outer * L * sa}, 1.0f);
        }
    }

    // The diamond's angle in radians: an octave of transpose turns it by 0.35, about 20 degrees,
    // the orbit turns it faster with detune, and the second LFO phase swings it by up to 0.425
    // either way.
    const float phi = 0.35f * v[transpose] / 12.0f + (0.65f * V + 0.55f) * orbitAngle + 0.85f * (lfoPhases[1] - 0.5f);
    paintDiamond (g, c, L, phi, G0, G1, core, v);

    if (X > 0.02f)
    {
        // The direction of the transpose shows in the colour, the amount in the count: 7 semitones
        // up draws 9 marks in the primary colour, 7 down the same 9 in the secondary. They turn
        // with phi, at 0.6 of its angle.
        const auto base = v[transpose] >= 0.0f ? primary : secondary;
        g.setColour (vp::at (base.interpolatedWith (white, 0.35f * X + 0.2f), 0.1f * X + 0.06f));
        const int n = juce::jmin (vp::nearestInt (std::abs (v[transpose])), 10) + 2;
        for (int j = 0; j < n; ++j)
        {
            const float a = vp::twoPi * (float)j / (float)n + 0.6f * phi;
            g.drawLine ({vp::polar (c, 0.92f * L, a), vp::polar (c, (1.02f + 0.1f * X) * L, a)}, 1.0f);
        }
    }

    if (const float u = vp::clamp01 (v[auxLevel]); u > 0.02f)
    {
        g.setColour (vp::at (primary.interpolatedWith (white, 0.3f), 0.1f * u + 0.04f));
        vp::strokeCircle (g, c, (1.1f + 0.35f * u) * L, 1.0f);
    }

    paintOrbits (g, c, m, V, v);

    // Sweep arcs.
    {
        // Half the arc's width, 36 to about 68 degrees. The arc's centre follows arcPhase by whole
        // turns, so the wrap from 1 to 0 does not show.
        const float Z = (0.18f * v[swarmDrive] + 0.2f) * vp::pi;
        shapePath.clear();
        shapePath.addCentredArc (c.x, c.y, 0.39f * m, 0.74f * 0.39f * m, 0.0f, vp::twoPi * arcPhase - Z,
                                 vp::twoPi * arcPhase + Z, true);
        g.setColour (vp::at (primary.interpolatedWith (white, 0.55f), 0.22f * v[level] + 0.1f));
        g.strokePath (shapePath, vp::roundStroke (1.6f + V));

        const float lc = v[logCutoff], res = v[resonance];
        // The cutoff arc is placed clockwise from the top. At logCutoff 0 it spans 54 degrees
        // around the top, at 0.5 it spans 126 degrees around the bottom, and at 1 it is back at
        // the top, spanning 198 degrees; resonance thickens and brightens it.
        const float Q = (0.4f * lc + 0.15f) * vp::pi;
        shapePath.clear();
        shapePath.addCentredArc (c.x, c.y, 0.335f * m, 0.72f * 0.335f * m, 0.0f, vp::twoPi * lc - Q, vp::twoPi * lc + Q,
                                 true);
        const auto arcColour =
            secondary.interpolatedWith (primary, 0.6f * lc + 0.4f).interpolatedWith (white, 0.25f * res);
        g.setColour (vp::at (arcColour, 0.14f * res + 0.18f * lc + 0.06f));
        g.strokePath (shapePath, vp::roundStroke (2.1f * res + 1.1f));
    }

    if (v[fmMagnitude] > 0.02f)
    {
        // fm sets the number of dots, from 3 at 0 to 14 at 1, while fmMagnitude mainly sets how
        // bright they are.
        const int n = juce::jlimit (3, 14, vp::nearestInt (11.0f * v[fm] + 3.0f));
        const float q = (0.003f * v[auxLevel] + 0.0065f * v[fm] + 0.0042f) * m;
        const float b = (0.55f + 0.45f * v[fm]) * (0.16f * v[fmMagnitude] + 0.02f);
        const auto colour = primary.interpolatedWith (white, 0.55f).interpolatedWith (secondary, 0.25f);
        for (int j = 0; j < n; ++j)
        {
            const float jn = (float)j / (float)n;
            const float alpha = (std::sin (drift + (float)j) * 0.35f + 0.65f) * b;
            const float angle = (lfoPhases[2] - 0.5f) * 1.2f + vp::twoPi * jn + orbitAngle * (0.45f * v[fm] + 0.65f);
            const float radius =
                vp::hashNoise (81.0f * jn + 0.6f * drift) * 0.01f * m + 0.405f * m + 0.008f * v[auxLevel] * m;
            g.setColour (vp::at (colour, alpha));
            vp::fillCircle (g, {c.x + radius * std::cos (angle), c.y + 0.78f * radius * std::sin (angle)}, q);
        }
    }

    if (v[auxLevel] > 0.05f || v[transient] > 0.05f)
    {
        g.setColour (
            vp::at (primary.interpolatedWith (white, 0.4f), 0.1f * v[transient] + 0.12f * v[auxLevel] + 0.03f));
        vp::strokeCircle (g, c, (0.235f + 0.02f * std::sin (1.7f * drift)) * m, 1.0f);
    }

    const float z = std::sin ((0.7f * V + 1.1f) * drift) * 0.45f + 0.55f + 0.22f * energy;
    g.setColour (vp::at (secondary, 0.1f * z + 0.06f));
    vp::strokeCircle (g, c, 0.06f * m, 1.0f);
    g.setColour (vp::at (primary, 0.16f * z + 0.12f));
    vp::fillCircle (g, c, 0.018f * m);
}

// Builds the outline in shapePath, fills it and draws the trace clipped to it, then strokes the
// same path. The trace is built in linePath because shapePath must survive until those last
// strokes.
void OrreryVAModeVisualizer::paintDiamond (juce::Graphics& g, juce::Point<float> c, float L, float phi, float G0,
                                           float G1, juce::Colour core, const std::array<float, numInputs>& v)
{
    const auto primary = primaryColour;
    const auto white = juce::Colours::white;
    const float d = 0.72f * L;
    const float s = 0.92f - 0.01f * std::sin (0.9f * orbitAngle + 2.2f * G0);
    const float cp = std::cos (phi), sp = std::sin (phi);
    // Rotates first and then squashes vertically by s, so the flattening stays aligned with the
    // screen while the diamond turns.
    const auto place = [&] (float x, float y)
    { return juce::Point<float> (cp * x - sp * y + c.x, s * (sp * x + cp * y) + c.y); };
    shapePath.clear();
    shapePath.startNewSubPath (place (0.0f, -d));
    shapePath.lineTo (place (d, 0.0f));
    shapePath.lineTo (place (0.0f, d));
    shapePath.lineTo (place (-d, 0.0f));
    shapePath.closeSubPath();
    const auto D = shapePath.getBounds();

    {
        // The clip ends with this block; the edge strokes after it would otherwise lose their
        // outer half.
        const juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (shapePath);
        const auto grown = D.expanded (1.0f);
        juce::ColourGradient fill (juce::Colour (0xBF0A0F16u), grown.getTopLeft(), vp::at (core, 0.25f * G1 + 0.22f),
                                   grown.getBottomRight(), true);
        fill.addColour (0.55, vp::at (primary, 0.1f * G1 + 0.1f));
        g.setGradientFill (fill);
        g.fillRect (grown);

        for (int j = 0; j < 10; ++j)
        {
            const float y = D.getY() + ((float)j + 0.5f) * D.getHeight() / 10.0f;
            g.setColour (vp::at (primary, (std::sin (0.9f * drift + (float)j) * 0.35f + 0.65f) * (0.05f * G1 + 0.04f)));
            g.fillRect (juce::Rectangle<float> (D.getX(), y - 0.5f, D.getWidth(), 1.0f));
        }

        // The plot comes from the upright bounds of the turned diamond, so the trace stays level
        // and changes size as the diamond rotates; what reaches past the diamond is clipped.
        const auto plot = D.reduced (0.26f * d);
        constexpr int N = 84;
        const int S = displayBuffer.getNumSamples();
        // Picks up to 84 evenly spaced samples: 256 give a stride of 3 and a last index of 249.
        // With fewer than 84 samples the stride is 1 and the second loop condition prevents a read
        // past the end.
        const int k = juce::jmax (1, S / N);
        const float A = (0.2f * vp::clamp01 (v[auxLevel]) + 0.35f * G0 + 0.35f * G1 + 0.42f) * plot.getHeight();
        const float drive = 1.8f * G0 + 1.2f;
        const float yc = plot.getY() + plot.getHeight() / 2.0f;
        const float* samples = displayBuffer.getReadPointer (0);
        linePath.clear();
        for (int p = 0; p < N && p * k < S; ++p)
        {
            const float r = vp::hashNoise (7.2f * (float)p + drift);
            const float b = std::sin (0.65f * (float)p + 0.7f * drift);
            // tanh holds the sample's part within -1 and 1 however strong the drive is; the added
            // ripple and noise vanish when G0 and auxLevel are 0.
            const float value =
                std::tanh (drive * samples[p * k]) + 0.1f * G0 * b + 0.06f * vp::clamp01 (v[auxLevel]) * r;
            const juce::Point<float> point (plot.getX() + (float)p * plot.getWidth() / (float)(N - 1), yc - value * A);
            if (p == 0)
                linePath.startNewSubPath (point);
            else
                linePath.lineTo (point);
        }
        const auto traceColour = core.interpolatedWith (white, 0.55f);
        // A wide faint stroke under a narrow bright one gives the trace a glow without a blur; the
        // diamond's edge and the orbits are drawn in the same way.
        g.setColour (vp::at (traceColour, 0.22f * G1 + 0.22f));
        g.strokePath (linePath, vp::sharpStroke (0.8f * G1 + 2.4f));
        g.setColour (vp::at (traceColour, 0.55f + 0.25f * G1));
        g.strokePath (linePath, vp::roundStroke (0.25f * G0 + 1.05f));
    }

    const float k1 = 0.65f * G0 + 0.55f, k2 = 0.16f * G1 + 0.1f;
    const auto edge = core.interpolatedWith (primary, 0.35f);
    g.setColour (vp::at (edge.interpolatedWith (white, 0.55f), k1 * k2));
    g.strokePath (shapePath, vp::sharpStroke (2.2f));
    g.setColour (vp::at (edge, 1.05f * k2));
    g.strokePath (shapePath, vp::roundStroke (1.0f));
}

void OrreryVAModeVisualizer::paintOrbits (juce::Graphics& g, juce::Point<float> c, float m, float V,
                                          const std::array<float, numInputs>& v)
{
    // At most six orbits are drawn, so 6 and 16 voices look alike. The lower bound of 1 keeps at
    // least one orbit and a valid divisor for t.
    const int P = juce::jmin (6, juce::jmax (1, juce::jmin (12, vp::nearestInt (v[voices]))));
    const auto orbit = primaryColour.interpolatedWith (secondaryColour, 0.55f * v[swarmDrive] + 0.25f);
    const auto trail = orbit.interpolatedWith (juce::Colours::white, 0.5f);
    const int S = displayBuffer.getNumSamples();
    const int step = juce::jmax (1, S / 256);
    const float* samples = displayBuffer.getReadPointer (0);
    const float mutateDrive = 1.4f * v[mutate] + 1.6f;
    const float noiseScale = (0.1f * v[swarmDrive] + 0.04f) * (0.75f * v[mutate] + 0.25f);
    const float tilt = 0.018f * V + 0.018f;

    for (int k = 0; k < P; ++k)
    {
        // The orbit's place about the middle: 0 for a single orbit, -1/3, 0 and 1/3 for three, and
        // within about 0.42 either way for six. It offsets the angle and radius and dims the outer
        // orbits, down to a fade of 0.775.
        const float t = ((float)k - (float)(P - 1) / 2.0f) / (float)juce::jmax (P, 1);
        const float fade = (1.0f - 1.2f * std::abs (t)) * 0.45f + 0.55f;
        const float strength = fade * (0.24f * v[level] + 0.12f);
        const float psi = (lfoPhases[0] * 0.25f - 0.125f) * vp::twoPi + orbitAngle * (0.35f * V + 0.65f) +
                          t * (0.24f * v[spread] + 0.06f) * vp::twoPi;
        const float r0 = 0.26f * m + t * (0.055f * v[swarmSpread] + 0.01f) * m;
        const float ripple = std::sin (0.8f * drift + 3.0f * t) * 0.5f * v[warp];
        const float amplitude = (0.65f * v[mutate] + 0.75f) * (0.08f * v[level] + 0.055f) * m;

        linePath.clear();
        for (int i = 0; i < S; i += step)
        {
            const float u = (float)i / (float)(S - 1);
            const float theta = vp::twoPi * u + psi;
            const float noise = vp::hashNoise (17.0f * t + 91.0f * u + 0.7f * drift);
            const float a = (std::tanh (samples[i] * mutateDrive) + noise * noiseScale) * amplitude;
            // Warp pushes the circle into three lobes of up to 12 percent of r0, and the waveform
            // is added on top, weighted between 0.7 and 1 around the ring.
            const float r = (std::sin (3.0f * theta + ripple) * 0.12f * v[warp] + 1.0f) * r0 +
                            (0.15f * std::cos (2.0f * theta) + 0.85f) * a;
            // The ellipse is flattened to 0.74 of its height and a little more by tilt, which
            // grows with detune. The path is left open, because the first and last samples need
            // not meet.
            const juce::Point<float> point (c.x + r * std::cos (theta), c.y + 0.74f * r * std::sin (theta) + 0.25f * a -
                                                                            tilt * m * std::sin (theta));
            if (i == 0)
                linePath.startNewSubPath (point);
            else
                linePath.lineTo (point);
        }
        // swarmDrive shifts weight from the line to its trail: the trail's factor rises from 0.4
        // to 0.95 while the line's falls from 1 to 0.7.
        g.setColour (vp::at (trail, 0.25f * (0.55f * v[swarmDrive] + 0.4f) * strength));
        g.strokePath (linePath, vp::sharpStroke (2.0f));
        g.setColour (vp::at (orbit.brighter (0.35f), strength * ((1.0f - v[swarmDrive]) * 0.3f + 0.7f)));
        g.strokePath (linePath, vp::sharpStroke (0.9f));
    }
}
