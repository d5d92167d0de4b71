#include "ui/modulation/LivingMatrixPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderPanelPainting.h"
#include "ui/modulation/ModulationFooter.h"
#include "ui/modulation/SourceBar.h"

LivingMatrixPanel::LivingMatrixPanel (juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                                      ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons,
                                      ModSourceProvider* sourceProvider)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , processor (dynamic_cast<MirewhelpAudioProcessor*> (&parameters.processor))
    , modSourceProvider (sourceProvider)
{
    if (processor != nullptr)
    {
        processor->addChangeListener (this);
        // The add-route action (first free slot, "Matrix Full") comes with the matrix rows.
        sourceBar = std::make_unique<SourceBar> (
            *processor, parameters, [] (const SourceDetailRequest&) {}, [] {});
        addAndMakeVisible (*sourceBar);
    }

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.living_matrix", juce::String());
    addChildComponent (*helpHotspot);

    if (processor != nullptr)
    {
        footer = std::make_unique<ModulationFooter> (*processor);
        footer->buildClusters();
        addAndMakeVisible (*footer);
    }

    addAndMakeVisible (rowViewport);
    rowViewport.setViewedComponent (&rowContainer, false);
    rowContainer.setInterceptsMouseClicks (false, true);

    rebuildSynapsesFromState();
    startTimer (16);
}

LivingMatrixPanel::~LivingMatrixPanel()
{
    stopTimer();
    if (processor != nullptr)
        processor->removeChangeListener (this);
}

void LivingMatrixPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "LivingMatrixPanel (page 1)");
}

void LivingMatrixPanel::resized()
{
    auto area = getLocalBounds();
    if (sourceBar != nullptr)
        sourceBar->setBounds (area.removeFromTop (44));
    if (footer != nullptr)
        footer->setBounds (area.removeFromBottom (90));
    rowViewport.setBounds (area.reduced (6));
    rowContainer.setSize (juce::jmax (rowViewport.getWidth(), 1), juce::jmax (rowViewport.getHeight(), 1));
    helpHotspot->setBounds (getWidth() - 34, 10, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);
}

void LivingMatrixPanel::timerCallback()
{
    // The ticks only animate what is drawn; a hidden page skips them and the first tick after
    // it shows catches up.
    if (!isShowing())
        return;
    if (showLivingCables && cablesDrawnByHost)
        if (auto* top = getTopLevelComponent())
            top->repaint();
}

void LivingMatrixPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    rebuildSynapsesFromState();
}

void LivingMatrixPanel::rebuildSynapsesFromState()
{
    ++synapseRebuilds;
    repaint();
}

void LivingMatrixPanel::drawConnectionCurves (juce::Graphics&, juce::Component&)
{
    ++connectionCurveDrawings;
}
