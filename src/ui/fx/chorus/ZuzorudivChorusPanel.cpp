/*
 * Builds the chorus card's controls, places them for the compact or the expanded view and passes
 * the running chorus's data to the picture. The constructor makes the host, the knobs and their
 * attachments and starts the timer last, so a tick finds them in place. From there two paths run
 * apart: layoutControls places the controls and picks which knobs show, while timerCallback hands
 * the host what the chorus's rings hold.
 */
#include "ui/fx/chorus/ZuzorudivChorusPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "dsp/fx/Chorus.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/shared/CardKnobs.h"
#include "ui/fx/shared/FXVisualizerHost.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/panels/ModulatableKnob.h"

namespace Zuzorudiv
{
namespace
{
// In the order of ZuzorudivChorusPanel::Knob.
const CardKnobSpec kKnobs[] = {
    {"CHORUS_RATE", "Rate", "RATE", 147},
    {"CHORUS_DEPTH", "Depth", "DEPTH", 148},
    {"CHORUS_FEEDBACK", "Feedback", "FEEDBACK", 235},
    {"CHORUS_CENTRE_DELAY", "Delay", "DELAY", 236},
    {"CHORUS_MIX", "Mix", "MIX", 149},
};

const juce::Colour kPrimaryAccent (0xff40e0d0u);
const juce::Colour kSecondaryAccent (0xff9370dbu);
} // namespace

ZuzorudivChorusPanel::ZuzorudivChorusPanel (MirewhelpAudioProcessorEditor& owner,
                                            MirewhelpAudioProcessor& audioProcessor,
                                            juce::AudioProcessorValueTreeState& parameters, int moduleLane,
                                            PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                                            PanelBase::ButtonAttachments&)
    : ZuzorudivFXModuleBase (owner, "Chorus", "Chorus", moduleLane)
    , processor (audioProcessor)
{
    visualizerHost = std::make_unique<FXVisualizerHost>();
    visualizerHost->setAccentColours (kPrimaryAccent, kSecondaryAccent);
    visualizerHost->setModeImmediate (FXVisualizerHost::Mandala);
    hostModeSet = true;
    addAndMakeVisible (*visualizerHost);

    addAndMakeVisible (modeButton);
    modeButton.onClick = [this]
    {
        // The remainder wraps the cycle: from mode 2, (2 + 1) % 3 gives 0.
        visualizerHost->setMode ((FXVisualizerHost::Mode)(((int)visualizerHost->mode + 1) % 3));
    };

    buildCardKnobs (*this, parameters, "Chorus", kKnobs, knobs.size(), knobs.data(), sliderAttachments.data());
    // Above its knob, as wide as it, shown and hidden with it.
    attachCardCaptions (*this, kKnobs, labels.size(), knobs.data(), labels.data(),
                        juce::Colours::white.withAlpha ((juce::uint8)0xBF));

    startTimer (timerIntervalMs);
}

// Stops the ticks before the members go. These are then destroyed in reverse order of declaration,
// so the attachments let go of their sliders while the knobs still exist.
ZuzorudivChorusPanel::~ZuzorudivChorusPanel()
{
    stopTimer();
}

void ZuzorudivChorusPanel::layoutControls()
{
    // The constructor has already set the flag, so a relayout keeps the picture chosen with the
    // Mode button instead of going back to Mandala.
    if (!hostModeSet)
    {
        visualizerHost->setModeImmediate (FXVisualizerHost::Mandala);
        hostModeSet = true;
    }

    const int w = getWidth(), h = getHeight();
    const int header = juce::jmin (h, 28);
    const int body = h - header - 12;
    const int inner = w - 16;
    if (inner <= 0 || body <= 0)
        return;

    const int strip = juce::jmin (body, 20);
    const int w0 = juce::jmin (inner, 50);
    modeButton.setBounds (inner - w0 + 10, header + 8, juce::jmax (w0, 4) - 4, juce::jmax (strip, 4) - 4);

    // Set before the two views part, so returning to the compact view hides both knobs, which that
    // branch doesn't place.
    knobs[feedbackKnob]->setVisible (expandedView);
    knobs[delayKnob]->setVisible (expandedView);

    const int areaTop = header + strip + 6;
    const int rest = body - strip;

    if (!expandedView)
    {
        const int picture = juce::jmin (rest, (int)(0.65 * rest));
        visualizerHost->setBounds (12, areaTop + 4, juce::jmax (w - 24, 0), juce::jmax (picture - 8, 0));
        // Whole-pixel thirds with the remainder in the last: at a width of 222, inner is 206 and
        // the columns are 68, 68 and 70. Each knob is 8 px narrower than its column, which leaves
        // the gap.
        const int c1 = inner / 3, c2 = juce::jmin (inner - c1, c1), c3 = inner - c1 - c2;
        const int y = areaTop + picture + 4;
        const int rowHeight = juce::jmax (rest - picture - 8, 0);
        knobs[rateKnob]->setBounds (12, y, juce::jmax (c1 - 8, 0), rowHeight);
        knobs[depthKnob]->setBounds (12 + c1, y, juce::jmax (c2 - 8, 0), rowHeight);
        knobs[mixKnob]->setBounds (12 + c1 + c2, y, juce::jmax (c3 - 8, 0), rowHeight);
        return;
    }

    const int picture = juce::jmin (rest, (int)(0.6 * rest));
    visualizerHost->setBounds (16, areaTop + 8, juce::jmax (w - 32, 0), juce::jmax (picture - 16, 0));
    const int usable = juce::jmax (w - 24, 0);
    const int c1 = usable / 3, c2 = juce::jmin (usable - c1, c1), c3 = usable - c1 - c2;
    const int below = juce::jmax (rest - picture - 8, 0);
    const int half = below / 2;

    const int y1 = areaTop + picture + 9;
    const int h1 = juce::jmax (half - 10, 0);
    knobs[rateKnob]->setBounds (17, y1, juce::jmax (c1 - 10, 0), h1);
    knobs[depthKnob]->setBounds (17 + c1, y1, juce::jmax (c2 - 10, 0), h1);
    knobs[mixKnob]->setBounds (17 + c1 + c2, y1, juce::jmax (c3 - 10, 0), h1);

    // The second row fills from the right; its left third stays empty.
    const int y2 = areaTop + picture + half + 9;
    const int h2 = juce::jmax (below - half - 10, 0);
    // Measured from the right edge: with usable at 260 the thirds are 86, 86 and 88, so feedback's
    // column starts at 17 + 88 and ends exactly where delay's begins, at 17 + 174.
    knobs[delayKnob]->setBounds (17 + usable - c1, y2, juce::jmax (c1 - 10, 0), h2);
    knobs[feedbackKnob]->setBounds (17 + c3, y2, juce::jmax (c2 - 10, 0), h2);
}

void ZuzorudivChorusPanel::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (*this))
        return;
    // Looked up on each tick and not stored, so the card follows whatever chorus the lane holds
    // now and does nothing when there is none.
    auto* chorus = findLaneModule<::Chorus> (processor.getZuzorudivEngine(), lane);
    if (chorus == nullptr)
        return;
    auto& feed = chorus->getSnapshots();
    auto& host = *visualizerHost;
    feed.getAudioRing().readOldest ([&host] (const juce::AudioBuffer<float>& block) { host.updateAudioSnapshot (block); });

    // Filled from the ring slot inside the callback; without a new record the host isn't updated,
    // so these defaults don't reach it.
    ORLUNE::Visualization::FXVisualizerTelemetry values;
    const bool fresh = feed.getTelemetryRing().readOldest (
        [&values] (const ORLUNE::Visualization::FXVisualizerTelemetry& slot) { copyFxTelemetry (slot, values); });
    if (fresh)
        host.updateTelemetry (values);
}
} // namespace Zuzorudiv
