#include "ui/forge/ForgePanel.h"

#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderCallLog.h"
#include "ui/forge/ForgeLookAndFeel.h"
#include "ui/forge/ForgeVisualizerSlot.h"
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/foundation/LegacyDarkForgeMaterial.h"
#include "ui/foundation/XY_PadComponent.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

ForgePanel::ForgePanel (MirewhelpAudioProcessor&)
    : forgeMaterial (OrluneUI::makeLegacyDarkForgeMaterial())
{
    forgeLookAndFeel = std::make_unique<ForgeLookAndFeel>();
    forgeLookAndFeel->applyForgeMaterial (forgeMaterial);
    setLookAndFeel (forgeLookAndFeel.get());

    parentBankGroup.setText ("PARENT ZOZ BANK");
    addAndMakeVisible (parentBankGroup);
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        parentPreviews[corner] = std::make_unique<MandalaVisualizer>();
        addAndMakeVisible (*parentPreviews[corner]);
        parentSelectors[corner] = std::make_unique<juce::ComboBox>();
        addAndMakeVisible (*parentSelectors[corner]);
    }

    mutateAllButton.setButtonText ("MUTATE ALL");
    addAndMakeVisible (mutateAllButton);
    mutationAmountSlider.setRange (0.0, 1.0, 0.01);
    mutationAmountSlider.setValue (0.25, juce::dontSendNotification);
    addAndMakeVisible (mutationAmountSlider);
    mutationAmountLabel.setText ("Mutation Amount:", juce::dontSendNotification);
    mutationAmountLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (mutationAmountLabel);

    incubatorGroup.setText ("INCUBATOR");
    addAndMakeVisible (incubatorGroup);
    xyPad = std::make_unique<XY_PadComponent>();
    addAndMakeVisible (*xyPad);
    zDomainRail = std::make_unique<ForgeZDomainRail> (forgeMaterial);
    addAndMakeVisible (*zDomainRail);

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.forge", juce::String());
    addChildComponent (*helpHotspot);

    inspectorGroup.setText ("ZOZ INSPECTOR");
    addAndMakeVisible (inspectorGroup);
    visualizerSlot = std::make_unique<ForgeVisualizerSlot>();
    addAndMakeVisible (*visualizerSlot);
    subPresetSelector.setTextWhenNothingSelected ("CUSTOM");
    addChildComponent (subPresetSelector);

    presetNameEditor.setText ("MyForgeSound");
    addAndMakeVisible (presetNameEditor);
    saveButton.setButtonText ("SAVE");
    loadButton.setButtonText ("LOAD");
    exportButton.setButtonText ("EXPORT");
    saveToLibraryButton.setButtonText ("SAVE TO LIBRARY");
    for (auto* button : {&saveButton, &loadButton, &exportButton, &saveToLibraryButton})
        addAndMakeVisible (*button);

    finishLabel.setText ("FINISH", juce::dontSendNotification);
    finishLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (finishLabel);
    finishSelector.addItem ("RAW", 1);
    finishSelector.addItem ("GENTLE", 2);
    finishSelector.addItem ("STANDARD", 3);
    finishSelector.setSelectedId (3, juce::dontSendNotification);
    addAndMakeVisible (finishSelector);

    osc1TargetButton.setButtonText ("OSC 1");
    osc2TargetButton.setButtonText ("OSC 2");
    for (auto* target : {&osc1TargetButton, &osc2TargetButton})
    {
        target->setClickingTogglesState (true);
        target->setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (*target);
    }

    autoSendLabel.setText ("AUTO SEND", juce::dontSendNotification);
    autoSendLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (autoSendLabel);
    autoSendLastPuckButton.setButtonText ("LAST PUCK");
    autoSendLastEditButton.setButtonText ("LAST EDIT");
    addAndMakeVisible (autoSendLastPuckButton);
    addAndMakeVisible (autoSendLastEditButton);

    sendButton.setButtonText ("SEND TO LIVE OSCILLATOR");
    addAndMakeVisible (sendButton);
    resetButton.setButtonText ("RESET");
    resetButton.setColour (juce::TextButton::buttonColourId, forgeMaterial.utilityFill);
    resetButton.setColour (juce::TextButton::buttonOnColourId, forgeMaterial.utilityFill);
    resetButton.setColour (juce::TextButton::textColourOffId, forgeMaterial.utilityText);
    resetButton.setColour (juce::TextButton::textColourOnId, forgeMaterial.utilityTextOn);
    addAndMakeVisible (resetButton);
    sendStatusLabel.setJustificationType (juce::Justification::centred);
    sendStatusLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (sendStatusLabel);

    addAndMakeVisible (inspectorViewport);
}

ForgePanel::~ForgePanel()
{
    setLookAndFeel (nullptr);
}

void ForgePanel::applyThemeMaterials (const OrluneUI::ThemeMaterials& newMaterials)
{
    materials = newMaterials;
    orlune::ui::PlaceholderCallLog::record ("forgePanel.applyThemeMaterials");
    repaint();
}

void ForgePanel::paint (juce::Graphics& g)
{
    g.fillAll (forgeMaterial.shell.background);
}

void ForgePanel::paintOverChildren (juce::Graphics& g)
{
    if (selectedCorner < 0 || selectedCorner > 3)
        return;
    g.setColour (forgeMaterial.corners[selectedCorner].colour.withAlpha ((juce::uint8)0xCC));
    g.drawRect (cornerBounds[(std::size_t)selectedCorner].toFloat(), 2.0f);
}
