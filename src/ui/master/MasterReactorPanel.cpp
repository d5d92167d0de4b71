#include "ui/master/MasterReactorPanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"
#include "ui/foundation/OrluneFonts.h"
#include "ui/foundation/ThemeManager.h"

MasterReactorPanel::MasterReactorPanel (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState& parameters,
                                        SliderAttachments& sliders, ComboBoxAttachments& comboBoxes,
                                        ButtonAttachments& buttons)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
{
    masterKnob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    masterKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    addAndMakeVisible (masterKnob);
    sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameters, "MASTER_LEVEL", masterKnob));

    masterLabel.setText ("MASTER", juce::dontSendNotification);
    masterLabel.setJustificationType (juce::Justification::centred);
    masterLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.7f));
    masterLabel.setFont (OrluneFonts::bold (10.0f, 0.18f));
    masterLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (masterLabel);

    macroExpandButton.setTooltip ("Expand Macro Matrix");
    macroExpandButton.setLookAndFeel (&stealthLookAndFeel);
    macroExpandButton.onClick = [this]
    {
        if (onExpandMacroMatrix)
            onExpandMacroMatrix();
    };
    addAndMakeVisible (macroExpandButton);

    // With the Plasma Meter shown (the only payload so far) the shield button opens and
    // closes the shield.
    shieldButton.setTooltip ("Toggle Shield");
    shieldButton.setLookAndFeel (&stealthLookAndFeel);
    shieldButton.onClick = [this]
    {
        shieldClosed = !shieldClosed;
        repaint();
    };
    addAndMakeVisible (shieldButton);

    currentThemeKey = registry().front().key;
    menuLookAndFeel.loadTheme (registry().front());
}

MasterReactorPanel::~MasterReactorPanel()
{
    masterKnob.setLookAndFeel (nullptr);
    macroExpandButton.setLookAndFeel (nullptr);
    shieldButton.setLookAndFeel (nullptr);
}

void MasterReactorPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "MasterReactorPanel");
}

void MasterReactorPanel::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    contentArea = {0, 0, width, height};

    int column = juce::jmax (height - 12, 0);
    const int strip = juce::jmin (column, 18);
    column -= strip;
    macroStripArea = {6, column + 6, juce::jmax (width - 12, 0), strip};
    macroExpandButton.setBounds (10, column + 6, juce::jmax (width - 20, 0), strip);

    const int knobRow = juce::jmin (column, 64);
    column -= knobRow;
    const int header = juce::jmin (column, 30);
    meterArea = {6, header + 10, juce::jmax (width - 12, 0), juce::jmax (column - header - 6, 0)};

    shieldButtonArea = {width / 2 - 12, silkGrainSkin ? 6 : 5, 24, 24};
    shieldButton.setBounds (shieldButtonArea);

    const int room = juce::jmax (knobRow, 8) - 8;
    const int labelHeight = juce::jmin (room, 16);
    const int knobRoom = room - labelHeight;
    const int track = juce::jmax (width - 24, 0);
    const int knobSize = juce::jmin (knobRoom, track, 52);
    knobArea = {12 + track / 2 - knobSize / 2, column + 10 + knobRoom / 2 - knobSize / 2, knobSize, knobSize};
    masterKnob.setBounds (knobArea);
    masterLabel.setBounds (12, column + knobRoom + 10, track, labelHeight);
}

void MasterReactorPanel::setCurrentThemeKey (const juce::String& key)
{
    currentThemeKey = key;
    const auto* row = ThemeManager::findThemeByKey (key);
    menuLookAndFeel.loadTheme (row != nullptr ? *row : registry().front());
    repaint();
}

void MasterReactorPanel::requestThemeKeySelection (const juce::String& key)
{
    const auto* row = ThemeManager::findThemeByKey (key);
    if (row == nullptr || row->overlaySkin)
        return;
    if (onThemeKeySelected)
        onThemeKeySelected (row->key);
    else if (onThemeIdSelected)
        onThemeIdSelected (row->id);
}

void MasterReactorPanel::requestSilkGrainSkinToggle()
{
    silkGrainSkin = !silkGrainSkin;
    resized();
    repaint();
}
