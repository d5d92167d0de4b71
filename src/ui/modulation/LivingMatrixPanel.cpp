#include "ui/modulation/LivingMatrixPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderPanelPainting.h"
#include "ui/modulation/ModulationFooter.h"
#include "ui/modulation/SourceBar.h"
#include "ui/modulation/SynapseComponent.h"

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
    startTimer (timerIntervalMs);
}

LivingMatrixPanel::~LivingMatrixPanel()
{
    stopTimer();
    if (processor != nullptr)
        processor->removeChangeListener (this);
    while (!synapses.empty())
        synapses.pop_back();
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
    // Two columns of 70-pixel rows, 80 pixels apart.
    const int columnWidth = juce::jmax (0, (rowViewport.getWidth() - rowViewport.getScrollBarThickness() - 10) / 2);
    for (int i = 0; i < (int)synapses.size(); ++i)
        synapses[(size_t)i]->setBounds (i % 2 == 0 ? 0 : columnWidth + 10, (i / 2) * 80, columnWidth, 70);
    const int rowsHeight = ((int)synapses.size() + 1) / 2 * 80;
    rowContainer.setSize (juce::jmax (rowViewport.getWidth(), 1), juce::jmax (rowViewport.getHeight(), rowsHeight, 1));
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
    for (auto& row : synapses)
        row->stopTimer();
    while (!synapses.empty())
        synapses.pop_back();
    rowContainer.removeAllChildren();

    const auto choiceIndex = [this] (const juce::String& id)
    {
        const auto* choice = dynamic_cast<juce::AudioParameterChoice*> (valueTreeState.getParameter (id));
        return choice != nullptr ? choice->getIndex() : 0;
    };
    for (int slot = 0; slot < 32; ++slot)
    {
        const auto prefix = "MOD" + juce::String (slot + 1);
        if (choiceIndex (prefix + "_SRC") != 0 || choiceIndex (prefix + "_DST") != 0)
            createSynapseForSlot (slot);
    }
    resized();
    repaint();
}

void LivingMatrixPanel::createSynapseForSlot (int slot)
{
    const auto prefix = "MOD" + juce::String (slot + 1);
    auto row = std::make_unique<SynapseComponent> (valueTreeState, prefix + "_SRC", prefix + "_DST", prefix + "_DEPTH");
    if (timersSuspended)
        row->stopTimer();
    rowContainer.addAndMakeVisible (*row);
    synapses.push_back (std::move (row));
}

void LivingMatrixPanel::setTimersSuspended (bool suspended)
{
    timersSuspended = suspended;
    if (suspended)
        stopTimer();
    else
        startTimer (timerIntervalMs);
    for (auto& row : synapses)
    {
        if (suspended)
            row->stopTimer();
        else
            row->startTimer (SynapseComponent::timerIntervalMs);
    }
}

void LivingMatrixPanel::drawConnectionCurves (juce::Graphics&, juce::Component&)
{
    ++connectionCurveDrawings;
}
