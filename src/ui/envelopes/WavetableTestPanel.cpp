#include "ui/envelopes/WavetableTestPanel.h"

#include "processor/PluginProcessor.h"

namespace
{
// The thirteen parameters of an envelope whose ids carry `prefix` ("FILTER", "MOD1" …). The
// amplitude envelope's attack, decay, sustain and release have bare ids, and every envelope
// shares the one MSEG time scale.
AdvancedEnvelopePanel::ParameterIds envelopeParameterIds (const juce::String& prefix)
{
    const bool amplitude = prefix == "AMP";
    const auto id = [&prefix] (const char* stage) { return prefix + "_" + stage; };
    return {id ("DELAY"),
            amplitude ? juce::String ("ATTACK") : id ("ATTACK"),
            id ("HOLD"),
            amplitude ? juce::String ("DECAY") : id ("DECAY"),
            amplitude ? juce::String ("SUSTAIN") : id ("SUSTAIN"),
            amplitude ? juce::String ("RELEASE") : id ("RELEASE"),
            id ("CURVE"),
            id ("MODE_SWITCH"),
            id ("MSEG_PLAY_MODE"),
            id ("MSEG_LOOP_ENABLE"),
            id ("MSEG_RATE_SYNC"),
            "MSEG_TIME_SCALE",
            id ("MSEG_RELEASE_TIME")};
}
} // namespace

WavetableTestPanel::WavetableTestPanel (MirewhelpAudioProcessor& owner, MirewhelpAudioProcessorEditor& editor,
                                        juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                                        ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , processor (owner)
{
    static const char* const groupTexts[] = {"AMP ENV", "FILTER ENV", "MOD ENV 1", "MOD ENV 2"};
    for (size_t i = 0; i < groups.size(); ++i)
    {
        addAndMakeVisible (groups[i]);
        groups[i].setText (groupTexts[i]);
    }

    static const char* const titles[] = {"Amp Env", "Filter Env", "Mod Env 1", "Mod Env 2"};
    static const char* const prefixes[] = {"AMP", "FILTER", "MOD1", "MOD2"};
    for (size_t i = 0; i < envelopePanels.size(); ++i)
    {
        envelopePanels[i] =
            std::make_unique<AdvancedEnvelopePanel> (owner, editor, parameters, sliders, comboBoxes, buttons, titles[i],
                                                     (int)i, 0, envelopeParameterIds (prefixes[i]));
        envelopePanels[i]->setName ("envelopePage.envelopePanel" + juce::String (i + 1));
        addAndMakeVisible (*envelopePanels[i]);
    }

    for (auto& envelope : envelopePanels)
        envelope->onMsegChanged = [this] (int index, const juce::String& json)
        { processor.updateMsegDataFromString (index, json); };
}

WavetableTestPanel::~WavetableTestPanel() = default;

void WavetableTestPanel::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void WavetableTestPanel::resized()
{
    // Four equal columns; each envelope sits inside its group box, below the box's title.
    auto area = getLocalBounds().reduced (6);
    const int columnWidth = area.getWidth() / (int)envelopePanels.size();
    for (size_t i = 0; i < envelopePanels.size(); ++i)
    {
        const auto column = (i + 1 == envelopePanels.size() ? area : area.removeFromLeft (columnWidth)).reduced (4, 0);
        groups[i].setBounds (column);
        if (envelopePanels[i] != nullptr)
            envelopePanels[i]->setBounds (column.reduced (8).withTrimmedTop (12));
    }
}
