/*
 * Builds the phaser card and feeds its picture. The constructor creates the visualizer host, the
 * mode button, the knobs and their captions, and starts the timer last. From then on each tick
 * empties the two snapshot rings of the phaser found in the card's lane and passes the last entry
 * of each to the host. Layout runs separately and places everything by size and by the compact or
 * expanded view. Knobs, attachments, captions and the spec table share one index order, that of
 * the Knob enum.
 */
#include "ui/fx/phaser/ZuzorudivPhaserPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "dsp/fx/Phaser.h"
#include "processor/PluginProcessor.h"
#include "ui/fx/shared/CardKnobs.h"
#include "ui/fx/shared/FXVisualizerHost.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/panels/ModulatableKnob.h"

namespace Zuzorudiv
{
namespace
{
// In the order of ZuzorudivPhaserPanel::Knob.
const CardKnobSpec kKnobs[] = {
    {"PHASER_RATE", "Rate", "RATE", 150},
    {"PHASER_DEPTH", "Depth", "DEPTH", 151},
    {"PHASER_FEEDBACK", "Feedback", "FEEDBACK", 237},
    {"PHASER_CENTRE_FREQ", "Centre", "CENTRE", 238},
    {"PHASER_MIX", "Mix", "MIX", 152},
};

// White at 191 of 255, about three quarters opaque. The constructor and paint both pass it, so a
// caption is recoloured from the same base it was created with.
const juce::Colour kCaptionColour = juce::Colours::white.withAlpha ((juce::uint8)0xBF);
} // namespace

// The three attachment lists are accepted but left unnamed, since the slider attachments go into
// this panel's own array.
ZuzorudivPhaserPanel::ZuzorudivPhaserPanel (MirewhelpAudioProcessorEditor& owner,
                                            MirewhelpAudioProcessor& audioProcessor,
                                            juce::AudioProcessorValueTreeState& parameters, int moduleLane,
                                            PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                                            PanelBase::ButtonAttachments&)
    : ZuzorudivFXModuleBase (owner, "Phaser", "Phaser", moduleLane)
    , processor (audioProcessor)
{
    visualizerHost = std::make_unique<FXVisualizerHost>();
    visualizerHost->setAccentColours (primaryAccent, secondaryAccent);
    visualizerHost->setModeImmediate (FXVisualizerHost::HexMandala);
    addAndMakeVisible (*visualizerHost);
    addAndMakeVisible (modeButton);
    modeButton.setButtonText ("Mode");
    // Steps 0, 1, 2 and back to 0, because (2 + 1) % 3 is 0. A fourth picture would need the 3
    // raised to be reachable. Capturing this is sound because the button is a member and goes with
    // the panel.
    modeButton.onClick = [this]
    { visualizerHost->setMode ((FXVisualizerHost::Mode) (((int)visualizerHost->mode + 1) % 3)); };

    // The helper gets raw pointers and a count, so the table needs one row per Knob value in enum
    // order; a swapped row would bind a knob to another parameter while layoutControls still
    // places it by its enum name.
    buildCardKnobs (*this, parameters, "Phaser", kKnobs, knobs.size(), knobs.data(), sliderAttachments.data());
    // Above its knob, as wide as it, shown and hidden with it.
    attachCardCaptions (*this, kKnobs, captions.size(), knobs.data(), captions.data(), kCaptionColour);

    // Started last because a tick dereferences visualizerHost.
    startTimer (timerIntervalMs);
}

ZuzorudivPhaserPanel::~ZuzorudivPhaserPanel()
{
    // Stopped before the members go, so that no tick can reach a destroyed host or buffer.
    stopTimer();
}

void ZuzorudivPhaserPanel::paint (juce::Graphics& g)
{
    ZuzorudivFXModuleBase::paint (g);
    // Done at every paint, so the captions pick up a theme change with the next redraw.
    recolourCardCaptions (getActiveThemeMaterials(), captions.data(), captions.size(), kCaptionColour);
}

// Cuts rectangles off a shrinking body from top to bottom: button strip, picture, then knobs. The
// order of the cuts matters, since each one takes its share of what the earlier ones left.
void ZuzorudivPhaserPanel::layoutControls()
{
    const int w = getWidth(), h = getHeight();
    const int header = juce::jmin (h, 28);
    // Leaves 8 px at the sides and 6 px below the header and at the bottom: a 200 px high card
    // gets content from y 34, 160 px high. A card too small for that returns below and keeps its
    // earlier bounds and visibility.
    const juce::Rectangle<int> content (8, header + 6, w - 16, h - header - 12);
    if (content.getWidth() <= 0 || content.getHeight() <= 0)
        return;

    auto body = content;
    const auto strip = body.removeFromTop (juce::jmin (content.getHeight(), 20));
    // At most 50 px at the right end of the strip; after the 2 px inset the button is 46 by 16.
    const auto buttonArea = strip.withLeft (strip.getRight() - juce::jmin (content.getWidth(), 50));
    modeButton.setBounds (buttonArea.getX() + 2, buttonArea.getY() + 2, juce::jmax (buttonArea.getWidth() - 4, 0),
                          juce::jmax (buttonArea.getHeight() - 4, 0));

    knobs[feedbackKnob]->setVisible (expandedView);
    knobs[centreKnob]->setVisible (expandedView);

    // Insets all four sides and stops at zero size, so a tiny area never yields a negative width
    // or height.
    const auto cell = [] (juce::Rectangle<int> area, int inset)
    {
        return juce::Rectangle<int> (area.getX() + inset, area.getY() + inset,
                                     juce::jmax (area.getWidth() - 2 * inset, 0),
                                     juce::jmax (area.getHeight() - 2 * inset, 0));
    };
    // Left third, then at most a third, then the rest.
    const auto splitThree = [] (juce::Rectangle<int> row, int third)
    {
        // The row is a copy, so the caller's rectangle stays whole. The last cell takes the
        // rounding remainder: 100 px with a third of 33 gives 33, 33 and 34.
        const auto first = row.removeFromLeft (third);
        const auto second = row.removeFromLeft (juce::jmin (third, row.getWidth()));
        return std::array<juce::Rectangle<int>, 3>{first, second, row};
    };

    if (!expandedView)
    {
        // The picture gets 65 percent of the body, rounded down: of 150 px it takes 97 and leaves
        // 53 for the single knob row.
        const int picture = juce::jmin (body.getHeight(), (int)(body.getHeight() * 0.65));
        visualizerHost->setBounds (cell (body.removeFromTop (picture), 4));
        const auto cells = splitThree (body, content.getWidth() / 3);
        knobs[rateKnob]->setBounds (cell (cells[0], 4));
        knobs[depthKnob]->setBounds (cell (cells[1], 4));
        knobs[mixKnob]->setBounds (cell (cells[2], 4));
        return;
    }

    // A smaller share than in the compact view, as two knob rows must fit below.
    const int picture = juce::jmin (body.getHeight(), (int)(body.getHeight() * 0.6));
    visualizerHost->setBounds (cell (body.removeFromTop (picture), 8));
    auto knobArea = cell (body, 4);
    const int third = knobArea.getWidth() / 3;
    const auto upper = splitThree (knobArea.removeFromTop (knobArea.getHeight() / 2), third);
    knobs[rateKnob]->setBounds (cell (upper[0], 5));
    knobs[depthKnob]->setBounds (cell (upper[1], 5));
    knobs[mixKnob]->setBounds (cell (upper[2], 5));
    // The second row fills from the right; its left remainder stays empty.
    knobs[centreKnob]->setBounds (cell (knobArea.removeFromRight (third), 5));
    // Taken after the centre knob, so feedback lands in the middle, roughly under depth, with
    // centre under mix.
    knobs[feedbackKnob]->setBounds (cell (knobArea.removeFromRight (juce::jmin (third, knobArea.getWidth())), 5));
}

void ZuzorudivPhaserPanel::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (*this))
        return;
    // Looked up afresh on every tick and not kept, so the panel holds no pointer to a module
    // between ticks.
    auto* phaser = findLaneModule<::Phaser> (processor.getZuzorudivEngine(), lane);
    if (phaser == nullptr)
        return;
    auto& feed = phaser->getSnapshots();
    auto& host = *visualizerHost;

    // The newest waiting entries: the oldest would show the sound of about 100 ms ago.
    bool freshBlock = false;
    // Each block overwrites the one before, so the last copy is the newest. The true flag lets the
    // buffer keep its allocation when the block fits.
    while (feed.getAudioRing().readOldest ([this] (const juce::AudioBuffer<float>& block)
                                           { newestBlock.makeCopyOf (block, true); }))
        freshBlock = true;
    if (freshBlock)
        host.updateAudioSnapshot (newestBlock);

    ORLUNE::Visualization::FXVisualizerTelemetry values;
    bool freshValues = false;
    // Same drain for telemetry, with its own flag: either ring may have news without the other,
    // and default values are not sent when nothing arrived.
    while (feed.getTelemetryRing().readOldest ([&values] (const ORLUNE::Visualization::FXVisualizerTelemetry& slot)
                                               { copyFxTelemetry (slot, values); }))
        freshValues = true;
    if (freshValues)
        host.updateTelemetry (values);
}
} // namespace Zuzorudiv
