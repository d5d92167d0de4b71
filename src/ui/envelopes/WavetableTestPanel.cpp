/*
 * Builds four envelope panels with their frames, lays them out in a grid and passes their shape
 * edits on to the processor. One index ties everything together: it selects the frame, the title,
 * the parameter prefix, the grid cell and the number sent with an edit. The constructor creates
 * the panels and connects their callbacks; resized then places each panel inside the frame of the
 * same index.
 */
#include "ui/envelopes/WavetableTestPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"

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

    // Titles and prefixes must stay in the order of groupTexts and of the cells in resized, or a
    // panel would edit one envelope under another one's name.
    static const char* const titles[] = {"Amp Env", "Filter Env", "Mod Env 1", "Mod Env 2"};
    static const char* const prefixes[] = {"AMP", "FILTER", "MOD1", "MOD2"};
    for (size_t i = 0; i < envelopePanels.size(); ++i)
    {
        envelopePanels[i] = std::make_unique<AdvancedEnvelopePanel> (
            owner, editor, parameters, sliders, comboBoxes, buttons, titles[i], (int)i, AdvancedEnvelopePanel::Full,
            AdvancedEnvelopePanel::parameterIdsFor (prefixes[i]));
        envelopePanels[i]->setName ("envelopePage.envelopePanel" + juce::String (i + 1));
        addAndMakeVisible (*envelopePanels[i]);
    }

    // The callbacks capture this page, which owns the panels that hold them. The index comes from
    // the panel, which was given its own i above.
    for (auto& envelope : envelopePanels)
        envelope->onMsegChanged = [this] (int index, const juce::String& json)
        { processor.updateMsegDataFromString (index, json); };
}

WavetableTestPanel::~WavetableTestPanel() = default;

void WavetableTestPanel::paint (juce::Graphics& g)
{
    // The page keeps no colour of its own: the background is the window slot of the look in
    // force at this paint.
    const auto* themed = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel());
    // The cast gives null under any other look, and the background then comes from a built-in
    // theme.
    g.fillAll (themed != nullptr ? themed->theme[1] : makeTheme (ThemeID::emberNight)[1]);
}

void WavetableTestPanel::resized()
{
    // A 2 x 2 grid inside 15 px margins with 10 px between the cells: amplitude top left,
    // filter bottom left, modulation 1 top right, modulation 2 bottom right. Each envelope
    // sits 5 px inside its frame and 20 px down, below the frame's title.
    const int usableWidth = juce::jmax (0, getWidth() - 20);
    // At 1020 x 620 the usable area is 1000 x 600 and each cell 490 x 290, at x 15 or 515 and y 15
    // or 315. The left column ends at 505, leaving the 10 px gap, and the right one at 1005,
    // leaving the margin.
    const int usableHeight = juce::jmax (0, getHeight() - 20);
    const int halfWidth = usableWidth / 2;
    const int halfHeight = usableHeight / 2;
    const int leftWidth = juce::jmax (0, halfWidth - 10);
    // Subtracting the half instead of reusing it gives an odd pixel to the right column;
    // bottomHeight does the same for the lower row.
    const int rightWidth = juce::jmax (0, usableWidth - halfWidth - 10);
    const int topHeight = juce::jmax (0, halfHeight - 10);
    const int bottomHeight = juce::jmax (0, usableHeight - halfHeight - 10);

    // The cells run down the columns, not along the rows, to match the envelope index.
    const juce::Rectangle<int> cells[] = {{15, 15, leftWidth, topHeight},
                                          {15, halfHeight + 15, leftWidth, bottomHeight},
                                          {halfWidth + 15, 15, rightWidth, topHeight},
                                          {halfWidth + 15, halfHeight + 15, rightWidth, bottomHeight}};
    for (size_t i = 0; i < groups.size(); ++i)
    {
        const auto& cell = cells[i];
        groups[i].setBounds (cell);
        if (envelopePanels[i] != nullptr)
            envelopePanels[i]->setBounds (cell.getX() + 5, cell.getY() + 20, juce::jmax (0, cell.getWidth() - 10),
                                          juce::jmax (0, cell.getHeight() - 25));
    }
}
