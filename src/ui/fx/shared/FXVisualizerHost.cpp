/*
 * Shows one of three modes, made from three stacked pictures, on a screen inside a hexagonal
 * bezel. Mode changes work on the pictures' alpha and visibility, either at once or through the
 * shared animator. Audio blocks and effect telemetry arrive through separate calls, and both fill
 * one telemetry record, which goes to the hex picture together with the last audio copy. Alpha
 * also decides who gets fed, so a picture at zero alpha costs no update work.
 */
#include "ui/fx/shared/FXVisualizerHost.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "dsp/fx/FXVisualizerTelemetry.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/fx/shared/PhaseWeaverVisualizer.h"
#include "ui/fx/shared/RackColours.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/Rozevorozu_V2.h"

#include <cmath>

namespace
{
constexpr int kCrossFadeMs = 250;
constexpr float kInnerScale = 0.92f;
// Smallest rise of the smoothed level between two blocks that counts as a transient.
constexpr float kTransientRise = 0.06f;
// The phase advances as if the telemetry came 60 times a second.
constexpr float kTelemetryRate = 60.0f;

// Starting at 30 degrees puts corners at the far left and right and flat edges at top and bottom,
// so the shape is 2 radii wide but only about 1.73 high.
juce::Path hexagon (juce::Point<float> centre, float radius)
{
    juce::Path path;
    path.addPolygon (centre, 6, radius, juce::MathConstants<float>::pi / 6.0f);
    return path;
}
} // namespace

// Starts with the phase weaver opaque and the other two at zero alpha. The mandala goes to the
// back so that the hex picture draws over it when both are shown.
FXVisualizerHost::FXVisualizerHost()
    : phaseWeaver (std::make_unique<Zuzorudiv::PhaseWeaverVisualizer>())
    , rozevorozu (std::make_unique<Rozevorozu_V2>())
    , mandala (std::make_unique<MandalaVisualizer>())
{
    addAndMakeVisible (*phaseWeaver);
    addAndMakeVisible (*rozevorozu);
    rozevorozu->setAlpha (0.0f);
    addAndMakeVisible (*mandala);
    mandala->setFrameMode (1);
    mandala->setAlpha (0.0f);
    mandala->onClick = [this]
    {
        // Looked up at click time, so the owner may set or clear the callback after construction.
        if (onClicked)
            onClicked();
    };
    mandala->toBack();
}

FXVisualizerHost::~FXVisualizerHost()
{
    // Stops running fades before the pictures they act on are destroyed; false leaves the pictures
    // as they are.
    animator.cancelAllAnimations (false);
}

void FXVisualizerHost::resized()
{
    const float w = juce::jmax (0.0f, (float)getWidth()), h = juce::jmax (0.0f, (float)getHeight());
    const juce::Point<float> centre (w / 2.0f, h / 2.0f);
    const float radius = juce::jmin (w, h) / 2.0f;
    outerHexagon = hexagon (centre, radius);
    innerHexagon = hexagon (centre, radius * kInnerScale);
    const auto screen = innerHexagon.getBounds();
    // The pictures get the inner hexagon's bounding box, not its outline. In a 200 by 200 host the
    // inner radius is 92, which gives a box at (8, 20) of 184 by 159.
    const auto pictureBounds =
        juce::Rectangle<int> (juce::roundToInt (screen.getX()), juce::roundToInt (screen.getY()),
                              juce::roundToInt (screen.getWidth()), juce::roundToInt (screen.getHeight()));
    for (auto* picture :
         {(juce::Component*)phaseWeaver.get(), (juce::Component*)rozevorozu.get(), (juce::Component*)mandala.get()})
        picture->setBounds (pictureBounds);
}

void FXVisualizerHost::paint (juce::Graphics& g)
{
    const auto outerBox = outerHexagon.getBounds();
    const auto* look = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel());
    // The light style needs a themed look; a look of another kind falls through to the fixed dark
    // colours below.
    if (look != nullptr && Zuzorudiv::isLightRack (look->materials))
    {
        const auto& materials = look->materials;
        const auto shadow = materials.shell.shadow;
        juce::DropShadow (shadow.withAlpha ((juce::uint8)0x33), 6, {0, 3}).drawForPath (g, outerHexagon);
        g.setGradientFill (juce::ColourGradient (materials.fxDisplays.bezelTop, outerBox.getTopLeft(),
                                                 materials.fxDisplays.bezelBottom, outerBox.getBottomRight(), false));
        g.fillPath (outerHexagon);
        g.setColour (materials.fxDisplays.screenBottom.withAlpha ((juce::uint8)0xDB));
        g.fillPath (innerHexagon);
        // Drawn after the fill, so the shadow tints the screen itself as well as its rim.
        juce::DropShadow (shadow.withAlpha ((juce::uint8)0x2E), 3, {0, 1}).drawForPath (g, innerHexagon);
        return;
    }
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8)0xB2), 8, {0, 4}).drawForPath (g, outerHexagon);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF131314u), outerBox.getTopLeft(),
                                             juce::Colour (0xFF222224u), outerBox.getBottomRight(), false));
    g.fillPath (outerHexagon);
    g.setColour (juce::Colour (0xFF111213u));
    g.fillPath (innerHexagon);
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8)0x80), 4, {0, 2}).drawForPath (g, innerHexagon);
}

// Has no early return for an unchanged mode, so it also cuts short a running fade and settles the
// alphas. Unused pictures stay visible at zero alpha here, whereas setMode hides them.
void FXVisualizerHost::setModeImmediate (Mode newMode)
{
    mode = newMode;
    animator.cancelAllAnimations (false);
    if (mode == HexMandala)
        mandala->setFrameMode (0);
    else if (mode == Mandala)
        mandala->setFrameMode (1);
    for (auto* picture :
         {(juce::Component*)phaseWeaver.get(), (juce::Component*)rozevorozu.get(), (juce::Component*)mandala.get()})
        picture->setVisible (true);
    phaseWeaver->setAlpha (mode == PhaseWeaver ? 1.0f : 0.0f);
    rozevorozu->setAlpha (mode == HexMandala ? 1.0f : 0.0f);
    mandala->setAlpha (mode == HexMandala || mode == Mandala ? 1.0f : 0.0f);
    repaint();
}

void FXVisualizerHost::setMode (Mode newMode, bool)
{
    if (newMode == mode)
        return;
    mode = newMode;
    // Earlier fades must end first, or they would go on changing alphas that the new mode sets.
    animator.cancelAllAnimations (false);

    // The old pictures dissolve as images of themselves.
    for (auto* picture :
         {(juce::Component*)phaseWeaver.get(), (juce::Component*)rozevorozu.get(), (juce::Component*)mandala.get()})
    {
        if (OrluneUI::isShowingOnScreen (*picture))
            animator.animateComponent (picture, picture->getBounds(), 0.0f, kCrossFadeMs, true, 1.0, 1.0);
        picture->setVisible (false);
    }

    switch (mode)
    {
    case Mandala:
        mandala->setFrameMode (1);
        fadeIn (*mandala);
        break;
    // The mandala belongs to both this mode and Mandala. Switching between them hides it above and
    // fades it in again from zero, with the other frame mode.
    case HexMandala:
        mandala->setFrameMode (0);
        fadeIn (*mandala);
        fadeIn (*rozevorozu);
        break;
    case PhaseWeaver:
        fadeIn (*phaseWeaver);
        break;
    }
}

void FXVisualizerHost::fadeIn (juce::Component& picture)
{
    if (picture.isVisible() && juce::approximatelyEqual (picture.getAlpha(), 1.0f))
        return;
    picture.setAlpha (0.0f);
    picture.setVisible (true);
    animator.animateComponent (&picture, picture.getBounds(), 1.0f, kCrossFadeMs, false, 1.0, 1.0);
}

void FXVisualizerHost::setAccentColours (juce::Colour primary, juce::Colour secondary)
{
    primaryAccent = primary;
    secondaryAccent = secondary;
    // The phase weaver takes just the primary colour; the other two pictures use both.
    phaseWeaver->traceColour = primary;
    phaseWeaver->repaint();
    rozevorozu->colourA = primary;
    rozevorozu->colourB = secondary;
    rozevorozu->repaint();
    mandala->setColours (primary, secondary);
    repaint();
}

void FXVisualizerHost::updateAudioSnapshot (const juce::AudioBuffer<float>& buffer)
{
    const int channels = buffer.getNumChannels(), samples = buffer.getNumSamples();
    // An empty block leaves the level, the transient flag and the audio copy as they were, and the
    // hex picture is fed from those.
    const bool hasAudio = channels > 0 && samples > 0;
    if (hasAudio)
    {
        // Kept because telemetry updates bring no audio of their own and feed the hex picture from
        // this copy.
        audioCopy.makeCopyOf (buffer);
        double sum = 0.0;
        for (int c = 0; c < channels; ++c)
        {
            const auto* data = buffer.getReadPointer (c);
            for (int i = 0; i < samples; ++i)
                sum += (double)data[i] * (double)data[i];
        }
        // RMS over all channels together. It is tripled and capped at 1, so an RMS of one third
        // already reads as full. From a smoothed level of 0, an RMS of 0.2 becomes 0.6 and moves
        // the level to 0.09.
        const auto level = (float)std::sqrt (sum / ((double)channels * (double)samples));
        smoothedLevel = 0.85f * smoothedLevel + 0.15f * juce::jmin (1.0f, 3.0f * level);
        telemetry.level = smoothedLevel;
        // Compares with the previous block, so previousLevel must be updated after this line. With
        // 0.15 as the weight of new input, the scaled level has to exceed the old smoothed one by
        // more than 0.4.
        telemetry.transient = smoothedLevel - previousLevel > kTransientRise ? 1.0f : 0.0f;
        previousLevel = smoothedLevel;
    }

    // Runs after the level step so that the trail carries this block's transient flag.
    if (mode == PhaseWeaver && phaseWeaver->getAlpha() > 0.0f && hasAudio)
        phaseWeaver->pushTrail (Zuzorudiv::PhaseWeaverVisualizer::trailFromBlock (
                                    buffer, phaseWeaver->fineDecimation
                                                ? Zuzorudiv::PhaseWeaverVisualizer::finePointsPerTrail
                                                : Zuzorudiv::PhaseWeaverVisualizer::coarsePointsPerTrail),
                                telemetry.transient > 0.0f);

    if (mandala->getAlpha() > 0.0f && hasAudio)
        mandala->setWaveformToDisplay (buffer);
    feedHexMandala();
}

void FXVisualizerHost::updateTelemetry (const ORLUNE::Visualization::FXVisualizerTelemetry& fx)
{
    const float rate = fx.rateHz.load(), depth = fx.depth.load(), feedback = fx.feedback.load(), mix = fx.mix.load();
    // Advances per call, not by elapsed time: 0.5 Hz takes 120 calls for a cycle. Subtracting the
    // floor keeps the fraction, so 0.99 plus a 2 Hz step becomes about 0.023.
    const float advanced = phase + rate / kTelemetryRate;
    phase = advanced - std::floor (advanced);
    telemetry.lfoPhase1 = phase;

    telemetry.resonance = feedback;
    telemetry.fmAmount = feedback;
    telemetry.fmMagnitude = std::abs (feedback);
    // Recentres depth so that 0.5 means no warp: a depth of 0.25 gives -0.5 with magnitude 0.5.
    telemetry.warpAmount = 2.0f * depth - 1.0f;
    telemetry.warpMagnitude = std::abs (telemetry.warpAmount);
    telemetry.unisonSpread = depth;
    telemetry.mutateAmount = mix;
    // Measures distance from an even mix: 0.5 gives 0, while 0.1 and 0.9 both give 0.8.
    telemetry.mutateMagnitude = std::abs (mix - 0.5f) * 2.0f;
    telemetry.unisonVoices = 4;

    const float p = juce::jlimit (0.0f, 1.0f, mix);
    // Sweeps exponentially from 80 Hz at mix 0 through about 1265 Hz at 0.5 to 20000 Hz at 1. The
    // clamp on p holds the result in that range.
    telemetry.cutoffHz = 80.0f * std::pow (250.0f, p);
    telemetry.cutoffMotion = (p - 0.5f) * 0.5f;
    feedHexMandala();
}

void FXVisualizerHost::feedHexMandala()
{
    // Called from both update paths, so it must cope with telemetry that arrives before any audio;
    // it waits for a copy with at least two samples.
    if (rozevorozu->getAlpha() > 0.0f && audioCopy.getNumChannels() > 0 && audioCopy.getNumSamples() >= 2)
        rozevorozu->updateWith (telemetry, audioCopy);
}
