#include "ui/arp/ArpPanel.h"

#include "core/BeatSync.h"
#include "processor/PluginProcessor.h"
#include "ui/arp/HeliosArpComponent.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderPanelPainting.h"

ArpPanel::ArpPanel (juce::AudioProcessorValueTreeState& parameters, PanelBase::SliderAttachments&,
                    PanelBase::ButtonAttachments&, PanelBase::ComboBoxAttachments&)
    : valueTreeState (parameters)
{
    selection.appendChild (juce::ValueTree ("SelectedSteps"), nullptr);
    stepMatrix = std::make_unique<HeliosArpComponent> (parameters);
    stepMatrix->colourSteps = true;
    stepMatrix->visualizerEnabled = true;
    stepMatrix->selectionTree = selection;
    addAndMakeVisible (*stepMatrix);

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.arp", juce::String());
    addChildComponent (*helpHotspot);
}

ArpPanel::~ArpPanel() = default;

void ArpPanel::resized()
{
    stepMatrix->setBounds (18, 172, 1024, 498);
    helpHotspot->setBounds (juce::jmax (0, getWidth() - 20) - 14, 8, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);
}

void ArpPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "ArpPanel (page 2)");
}

double ArpPanel::stepDurationSeconds (double tempo, int rateIndex) noexcept
{
    const double beats = rateIndex >= 0 && rateIndex < (int)BeatSync::kDurations.size()
                             ? (double)BeatSync::kDurations[(size_t)rateIndex]
                             : 1.0;
    return 60.0 / tempo * beats;
}

void ArpPanel::setEngine (const HeliosController* newEngine)
{
    engine = newEngine;
    stepMatrix->setController (engine);
    if (engine == nullptr)
        return;

    auto* processor = dynamic_cast<MirewhelpAudioProcessor*> (&valueTreeState.processor);
    const double tempo = processor != nullptr ? processor->getHostTempo() : 120.0;
    const int rateIndex = processor != nullptr ? processor->getArpRateIndex() : -1;
    stepDuration = stepDurationSeconds (tempo, rateIndex);
    stepMatrix->stepSeconds = stepDuration;
    repaint();
}
