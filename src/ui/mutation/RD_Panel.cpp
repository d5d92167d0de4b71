#include "ui/mutation/RD_Panel.h"

#include "processor/ParamIDs.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PlaceholderPanelPainting.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/WavetableAtlasOscillatorAdapter.h"

namespace
{
constexpr const char* fluxParameterIds[] = {"OSC1_DNAFLUX_ENABLE", "OSC2_DNAFLUX_ENABLE"};
} // namespace

RD_Panel::RD_Panel (MirewhelpAudioProcessor& owner)
    : processor (owner)
{
    auto& parameters = processor.getValueTreeState();

    for (size_t i = 0; i < visualizers.size(); ++i)
    {
        visualizers[i] = std::make_unique<PrismOrreryHybrid>();
        addAndMakeVisible (*visualizers[i]);
    }

    atlasAdapters[0] = std::make_unique<orlune::ui::WavetableAtlasOscillatorAdapter> (
        processor, parameters, 1, "OSC1_WT_POSITION", ParamIDs::OSC1_ENGINE_TYPE, ParamIDs::OSC1_FORGE_MODE);
    atlasAdapters[1] = std::make_unique<orlune::ui::WavetableAtlasOscillatorAdapter> (
        processor, parameters, 2, "OSC2_WT_POSITION", ParamIDs::OSC2_ENGINE_TYPE, ParamIDs::OSC2_FORGE_MODE);
    for (size_t i = 0; i < atlasAdapters.size(); ++i)
    {
        atlasAdapters[i]->attachPrismHost (visualizers[i].get());
        atlasAdapters[i]->setDisplayContext (1);
        visualizers[i]->setDisplayContext (1);
    }

    for (int i = 0; i < 2; ++i)
        visualizers[(size_t)i]->setWavetableAtlasAltClickHandler ([this, i] { toggleIsometricCamera (i); });

    configureLane (lane1, 1, "OSC 1  //  MUTATE");
    configureLane (lane2, 2, "OSC 2  //  MUTATE");

    for (int i = 0; i < 2; ++i)
    {
        auto& controls = lane (i);
        controls.classicButton.onClick = [this, i]
        {
            laneViewMode[(size_t)i] = kClassicView;
            updateModeButtonStates();
        };
        controls.atlasButton.onClick = [this, i]
        {
            if (juce::ModifierKeys::currentModifiers.isAltDown())
            {
                toggleIsometricCamera (i);
                return;
            }
            laneViewMode[(size_t)i] = kAtlasView;
            updateModeButtonStates();
        };
        controls.zozFluxButton.onClick = [this, i]
        {
            if (auto* flux = fluxParameter (i))
                flux->setValueNotifyingHost (flux->getValue() >= 0.5f ? 0.0f : 1.0f);
        };
        controls.mutateButton.onClick = [this, i]
        { processor.applyWavetableMutation (i + 1, MirewhelpAudioProcessor::MutationSeedPolicy::FreshRandom); };
        controls.autoButton.onClick = [this, i]
        {
            processor.setAutoMutateEnabled (i + 1, !processor.isAutoMutateEnabled (i + 1));
            updateAutoMutateButtonVisuals (i);
        };
    }

    processor.getValueTreeState().state.addListener (this);
    for (const auto* id : fluxParameterIds)
        parameters.addParameterListener (id, this);

    updateModeButtonStates();
    for (int i = 0; i < 2; ++i)
    {
        updateZOZFluxButtonVisuals (i);
        updateAutoMutateButtonVisuals (i);
    }
    startTimer (33);
}

RD_Panel::~RD_Panel()
{
    auto& parameters = processor.getValueTreeState();
    for (const auto* id : fluxParameterIds)
        parameters.removeParameterListener (id, this);
    parameters.state.removeListener (this);
    cancelPendingUpdate();
}

void RD_Panel::configureLane (LaneControls& controls, int oscillator, const juce::String& titleText)
{
    controls.oscillator = oscillator;
    controls.title.setText (titleText, juce::dontSendNotification);
    addAndMakeVisible (controls.title);
    for (auto* button : {&controls.classicButton, &controls.atlasButton, &controls.zozFluxButton,
                         &controls.mutateButton, &controls.autoButton})
        addAndMakeVisible (*button);
}

juce::RangedAudioParameter* RD_Panel::fluxParameter (int laneIndex) const
{
    return processor.getValueTreeState().getParameter (fluxParameterIds[laneIndex == 0 ? 0 : 1]);
}

void RD_Panel::toggleIsometricCamera (int laneIndex)
{
    const auto i = (size_t)laneIndex;
    isometricCamera[i] = !isometricCamera[i];
    laneViewMode[i] = kAtlasView;
    atlasAdapters[i]->setCameraOverride (isometricCamera[i] ? orlune::ui::WavetableAtlasCameraOverride::TrueIsometric
                                                             : orlune::ui::WavetableAtlasCameraOverride::Auto);
    updateModeButtonStates();
    repaint();
}

void RD_Panel::updateModeButtonStates()
{
    for (int i = 0; i < 2; ++i)
    {
        const bool atlas = laneViewMode[(size_t)i] == kAtlasView;
        lane (i).classicButton.setToggleState (!atlas, juce::dontSendNotification);
        lane (i).atlasButton.setToggleState (atlas, juce::dontSendNotification);
    }
}

void RD_Panel::updateZOZFluxButtonVisuals (int laneIndex)
{
    const auto* flux = fluxParameter (laneIndex);
    lane (laneIndex).zozFluxButton.setToggleState (flux != nullptr && flux->getValue() >= 0.5f,
                                                   juce::dontSendNotification);
}

void RD_Panel::updateAutoMutateButtonVisuals (int laneIndex)
{
    lane (laneIndex).autoButton.setToggleState (processor.isAutoMutateEnabled (laneIndex + 1),
                                                juce::dontSendNotification);
}

void RD_Panel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "RD_Panel (page 7)");
}

void RD_Panel::resized()
{
    // Two lanes side by side: title, visualizer, then the row of five buttons.
    auto area = getLocalBounds().reduced (10).withTrimmedTop (30);
    const int laneWidth = area.getWidth() / 2;
    for (int i = 0; i < 2; ++i)
    {
        auto column = (i == 0 ? area.removeFromLeft (laneWidth) : area).reduced (6, 0);
        auto& controls = lane (i);
        controls.title.setBounds (column.removeFromTop (24));
        auto buttons = column.removeFromBottom (28);
        const int buttonWidth = buttons.getWidth() / 5;
        for (auto* button : {&controls.classicButton, &controls.atlasButton, &controls.zozFluxButton,
                             &controls.mutateButton, &controls.autoButton})
            button->setBounds (buttons.removeFromLeft (buttonWidth).reduced (2));
        visualizers[(size_t)i]->setBounds (column.reduced (0, 6));
    }
}

void RD_Panel::timerCallback()
{
    // The ticks only change what is drawn: a hidden page has nothing to draw, and the first
    // tick after it shows catches up.
    if (!isShowing())
        return;
    for (auto& visualizer : visualizers)
        visualizer->repaint();
}

void RD_Panel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    triggerAsyncUpdate();
}

void RD_Panel::parameterChanged (const juce::String&, float)
{
    triggerAsyncUpdate();
}

void RD_Panel::handleAsyncUpdate()
{
    for (int i = 0; i < 2; ++i)
    {
        updateZOZFluxButtonVisuals (i);
        updateAutoMutateButtonVisuals (i);
    }
}
