#include "ui/sample/GrainControlDeck.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/sample/GrainParameterId.h"
#include "ui/sample/SamplerStyle.h"

#include <cmath>

using OrluneUI::withAlphaByte;

namespace
{
juce::String fixed (float value, int decimals)
{
    return juce::String (value, decimals);
}

// The first label child of a combo box: the text it shows while closed.
juce::Label* closedLabelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

void setClosedText (juce::ComboBox& box, std::initializer_list<const char*> shortNames)
{
    auto* label = closedLabelOf (box);
    if (label == nullptr)
        return;
    const int index = box.getSelectedItemIndex();
    const auto text = index >= 0 && index < (int)shortNames.size() ? juce::String (shortNames.begin()[index])
                                                                  : label->getText();
    label->setText (text, juce::dontSendNotification);
}
} // namespace

GrainControlDeck::GrainControlDeck (juce::AudioProcessorValueTreeState& parameters, int oscillator)
    : parameterState (parameters)
    , oscIndex (juce::jlimit (1, 2, oscillator))
{
    using APVTS = juce::AudioProcessorValueTreeState;

    addAndMakeVisible (seedSlider);
    const auto seedId = id ("SEED");
    applyCanonicalRange (seedSlider, seedId);
    seedSlider.setName ("SEED");
    seedSlider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    seedSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    seedSlider.setTooltip ("GRAINFIELD SEED");
    seedAttachment = std::make_unique<APVTS::SliderAttachment> (parameterState, seedId, seedSlider);
    // After the attachment, which installs the parameter's own texts.
    seedSlider.textFromValueFunction = [] (double value) { return formatPercent ((float)value); };

    configureCombo (directionBox, "DIRECTION", id ("DIRECTION"), directionAttachment);
    configureCombo (windowBox, "WINDOW", id ("WINDOW"), windowAttachment);
    directionBox.onChange = [this] { updateDirectionClosedText(); };
    windowBox.onChange = [this] { updateWindowClosedText(); };
    updateDirectionClosedText();
    updateWindowClosedText();

    addAndMakeVisible (freezeButton);
    freezeButton.setClickingTogglesState (true);
    freezeButton.setTooltip ("Freeze GRAINFIELD scan centre");
    freezeButton.onClick = [this] { updateFreezeText(); };
    freezeAttachment = std::make_unique<APVTS::ButtonAttachment> (parameterState, id ("FREEZE"), freezeButton);
    updateFreezeText();

    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

GrainControlDeck::~GrainControlDeck()
{
    freezeButton.bridge.cancel();
    directionBox.bridge.cancel();
    windowBox.bridge.cancel();
}

juce::String GrainControlDeck::id (const char* suffix) const
{
    return grainParameterId (oscIndex, suffix);
}

int GrainControlDeck::grainDestinationCode (const ORLUNE::UI::GrainUiTarget& row, int oscillator) noexcept
{
    return juce::jlimit (0, 8, row.index) + (oscillator == 2 ? 9 : 0) + 1;
}

juce::String GrainControlDeck::formatPercent (float value)
{
    return fixed (value * 100.0f, 1) + "%";
}

juce::String GrainControlDeck::formatKnobValue (int slot, float v)
{
    switch (slot)
    {
    case 1: // SCAN
        return (v >= 0.0f ? "+" : "") + fixed (v, 2) + " x/s";
    case 2: // SIZE: whole numbers (within 0.05) in their shortest form
        return (std::abs (v - std::round (v)) <= 0.05f ? fixed (v, 0) : fixed (v, 1)) + " ms";
    case 3: // DENSITY
        return fixed (v, v < 10.0f ? 2 : 1) + " /s";
    case 6: // PITCH SPREAD
        return fixed (v, 1) + " st";
    default: // POSITION, COHERENCE, SPRAY, STEREO FIELD, ANCHOR
        return formatPercent (v);
    }
}

void GrainControlDeck::applyCanonicalRange (juce::Slider& slider, const juce::String& parameterId)
{
    auto* parameter = parameterState.getParameter (parameterId);
    if (parameter == nullptr)
        return;
    const auto& range = parameter->getNormalisableRange();
    slider.setRange (range.start, range.end, range.interval);
    slider.setSkewFactor (range.skew, range.symmetricSkew);
}

void GrainControlDeck::configureCombo (OrluneDropdown& box, const juce::String& name, const juce::String& parameterId,
                                       std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachment)
{
    addAndMakeVisible (box);
    box.setName (name);
    box.setTooltip ("GRAINFIELD " + name);
    box.setJustificationType (juce::Justification::centred);
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameterState.getParameter (parameterId)))
        box.addItemList (choice->choices, 1);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (parameterState, parameterId,
                                                                                           box);
}

void GrainControlDeck::updateDirectionClosedText()
{
    setClosedText (directionBox, {"Forward", "Reverse", "Alternate", "Random"});
}

void GrainControlDeck::updateWindowClosedText()
{
    setClosedText (windowBox, {"Hann", "B-Harris", "Tukey"});
}

void GrainControlDeck::updateFreezeText()
{
    const juce::String text = freezeButton.getToggleState() ? "ON" : "OFF";
    if (freezeButton.getButtonText() != text)
        freezeButton.setButtonText (text); // repaints the button
}

void GrainControlDeck::setEditor (MirewhelpAudioProcessorEditor& newEditor, MirewhelpAudioProcessor& processor)
{
    editor = &newEditor;

    seedSlider.processor = &processor;
    seedSlider.parameters = &parameterState;
    seedSlider.parameterId = id ("SEED");
    for (auto [box, suffix] : {std::pair{&directionBox, "DIRECTION"}, std::pair{&windowBox, "WINDOW"}})
    {
        box->parameters = &parameterState;
        box->parameterId = id (suffix);
        box->bridge.processor = &processor;
        box->bridge.parameters = &parameterState;
        box->bridge.parameterId = id (suffix);
    }
    freezeButton.bridge.processor = &processor;
    freezeButton.bridge.parameters = &parameterState;
    freezeButton.bridge.parameterId = id ("FREEZE");
    freezeButton.keysealEnabled = true;

    for (int slot = 0; slot < (int)grainKnobs.size(); ++slot)
        configureModKnob (grainKnobs[(size_t)slot], ORLUNE::UI::kGrainUiTargets[(size_t)knobRows[(size_t)slot]],
                          [slot] (float value) { return formatKnobValue (slot, value); }, slot);

    setAuthoringEnabled (authoringEnabled);
    resized();
    repaint();
}

void GrainControlDeck::configureModKnob (std::unique_ptr<ModulatableKnob>& knob, const ORLUNE::UI::GrainUiTarget& row,
                                         std::function<juce::String (float)> formatter, int slotNumber)
{
    const auto parameterId = id (row.suffix);
    const juce::String label (row.label);
    knob = std::make_unique<ModulatableKnob> (*editor, 0, -1, parameterId, label, grainDestinationCode (row, oscIndex));
    addAndMakeVisible (*knob);
    applyCanonicalRange (*knob, parameterId);
    knob->setName (label.toUpperCase());
    knob->setTooltip ("GRAINFIELD " + label);
    knob->readoutValueFormatter = std::move (formatter);
    grainKnobAttachments[(size_t)slotNumber] =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameterState, parameterId, *knob);
}

void GrainControlDeck::setAuthoringEnabled (bool enabled)
{
    authoringEnabled = enabled;
    for (auto& knob : grainKnobs)
        if (knob != nullptr)
            knob->setEnabled (enabled);
    directionBox.setEnabled (enabled);
    windowBox.setEnabled (enabled);
    freezeButton.setEnabled (enabled);
    seedSlider.setEnabled (enabled);
    repaint();
}

// ---- Layout -------------------------------------------------------------------------------

void GrainControlDeck::resized()
{
    cellLabels.clear();
    const int innerWidth = juce::jmax (getWidth() - 10, 0);
    const int rowsHeight = juce::jmax (getHeight() - 12, 0);
    int top = (rowsHeight - 4) / 2;
    if (top < 2)
        top = 1;
    top = juce::jmin (top, rowsHeight);
    const int gap = juce::jmin (rowsHeight - top, 4);

    static constexpr float topWeights[] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    juce::Component* const topCells[] = {grainKnobs[0].get(), grainKnobs[1].get(), grainKnobs[2].get(),
                                         grainKnobs[3].get(), grainKnobs[4].get()};
    layoutRow (6, top, innerWidth, topWeights, topCells, 5);

    static constexpr float bottomWeights[] = {0.9f, 1.0f, 1.3f, 1.6f, 1.0f, 0.9f, 0.85f, 0.9f};
    juce::Component* const bottomCells[] = {grainKnobs[5].get(), grainKnobs[6].get(), &directionBox,
                                            &windowBox,          grainKnobs[7].get(), grainKnobs[8].get(),
                                            &freezeButton,       &seedSlider};
    layoutRow (6 + top + gap, rowsHeight - top - gap, innerWidth, bottomWeights, bottomCells, 8);
}

void GrainControlDeck::layoutRow (int y, int height, int width, const float* weights, juce::Component* const* components,
                                  int count)
{
    const int gaps = 3 * (count - 1);
    const float span = (float)juce::jmax (width - gaps, 0);
    const float total = count == 5 ? 5.0f : 8.45f;
    int x = 5, left = width;
    float running = 0.0f;
    int boundary = 0;
    for (int k = 0; k < count; ++k)
    {
        running += weights[k];
        const int next = (int)std::nearbyint (span * running / total);
        const int cellWidth = juce::jlimit (0, left, next - boundary);
        boundary = next;
        layoutControlInCell (components[k], {x, y, cellWidth, height});
        left -= cellWidth;
        const int after = juce::jmin (3, left);
        left -= after;
        x += cellWidth + after;
    }
}

void GrainControlDeck::layoutControlInCell (juce::Component* component, juce::Rectangle<int> cell)
{
    if (component == nullptr)
        return;
    const int band = juce::jmin (cell.getHeight(), 12);
    cellLabels.push_back ({component, cell.withHeight (band)});
    const auto area = cell.withTrimmedTop (band);

    if (component == &directionBox || component == &windowBox)
    {
        const int h = juce::jmin (area.getHeight(), 24);
        component->setBounds (area.getX(), area.getY() + (area.getHeight() - h) / 2, area.getWidth(), h);
        auto& box = static_cast<juce::ComboBox&> (*component);
        if (auto* label = closedLabelOf (box); label != nullptr && label->getMinimumHorizontalScale() != 0.58f)
            label->setMinimumHorizontalScale (0.58f);
        if (component == &directionBox)
            updateDirectionClosedText();
        else
            updateWindowClosedText();
    }
    else if (component == &freezeButton)
    {
        const int h = juce::jmin (area.getHeight(), 20);
        component->setBounds (area.getX(), area.getY() + (area.getHeight() - h) / 2, area.getWidth(), h);
    }
    else if (dynamic_cast<juce::Slider*> (component) == nullptr)
        component->setBounds (area.reduced (2));
    else
    {
        const int side = juce::jmin (area.getHeight(), cell.getWidth());
        component->setBounds (cell.getX() + cell.getWidth() / 2 - side / 2, area.getY() + area.getHeight() / 2 - side / 2,
                              side, side);
    }
}

void GrainControlDeck::paint (juce::Graphics& g)
{
    SamplerStyle::syncFromComponent (*this);
    const auto& m = SamplerStyle::material();
    const bool light = SamplerStyle::lightShell();

    const juce::Rectangle<float> panel (0.5f, 0.5f, juce::jmax ((float)getWidth() - 1.0f, 0.0f),
                                        juce::jmax ((float)getHeight() - 1.0f, 0.0f));
    g.setColour (withAlphaByte (m.panelDeep, 0x42));
    g.fillRoundedRectangle (panel, 5.0f);
    g.setColour (withAlphaByte (light ? m.lightGridLine : m.gridLine, 0x47));
    g.drawRoundedRectangle (panel, 5.0f, 0.8f);

    g.setFont (SamplerStyle::font (8.2f, true));
    g.setColour (withAlphaByte (light ? m.lightFaintText : m.faintText, 0xE6));
    for (const auto& cell : cellLabels)
        if (cell.component != nullptr)
            g.drawFittedText (cell.component == &freezeButton ? juce::String ("FREEZE") : cell.component->getName(),
                              cell.area, juce::Justification::centred, 1, 0.7f);
}
