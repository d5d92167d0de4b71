/*
 * Lays out one filter's response display, type menu and six knobs, and keeps the menu and captions
 * in step with the type parameter. A choice in the menu goes to the parameter, and a parameter
 * change comes back through a listener that posts the update to the message thread. A change
 * message from the processor refills the menu in the same posted way. While a refresh sets the
 * menu, the refreshingMenu flag stops the selection from being written back.
 */
#include "ui/filter/FilterPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/filter/FilterDisplay.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/panels/ModulatableKnob.h"

namespace
{
std::unique_ptr<ModulatableKnob> makeFilterKnob (MirewhelpAudioProcessorEditor& editor, const char* id,
                                                 const char* filter1Id, int filter1Destination)
{
    // Compares the id texts: a match means filter 1, anything else takes the destination three
    // higher. The cutoff knob therefore gets 8 for filter 1 and 11 for filter 2.
    const int destination = juce::String (id) == filter1Id ? filter1Destination : filter1Destination + 3;
    return std::make_unique<ModulatableKnob> (editor, destination, -1, juce::String(), juce::String(), 0);
}

// Sizes the knob, centres it on the point and gives its caption the Rajdhani face.
void placeFilterKnob (juce::Slider& knob, juce::Label& caption, int size, juce::Point<int> centre,
                      juce::Rectangle<int> captionBounds, float fontHeight)
{
    knob.setSize (size, size);
    knob.setCentrePosition (centre);
    caption.setFont (OrluneFonts::make (fontHeight, false));
    caption.setBorderSize ({});
    caption.setJustificationType (juce::Justification::centredTop);
    caption.setBounds (captionBounds);
}
} // namespace

FilterPanel::FilterPanel (MirewhelpAudioProcessor& owner, MirewhelpAudioProcessorEditor& editor,
                          juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                          ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, const char* typeId,
                          const char* cutoffId, const char* resonanceId, const char* envAmountId,
                          const char* keytrackId, const char* driveId, const char* characterId)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , processor (owner)
    , cutoffKnob (makeFilterKnob (editor, cutoffId, "FILTER1_CUTOFF", 8))
    , resonanceKnob (makeFilterKnob (editor, resonanceId, "FILTER1_RESONANCE", 9))
    , driveKnob (makeFilterKnob (editor, driveId, "FILTER1_DRIVE", 10))
    , typeParameterId (typeId)
{
    // Only the text FILTER1_TYPE selects display index 0; a panel built with another type id shows
    // index 1.
    filterDisplay = std::make_unique<FilterDisplay> (processor, typeParameterId == "FILTER1_TYPE" ? 0 : 1);
    filterDisplay->onDoubleClick = [this]
    {
        if (onDisplayDoubleClick)
            onDisplayDoubleClick();
    };
    addAndMakeVisible (*filterDisplay);

    setupRotarySlider (*cutoffKnob, cutoffLabel, "Cutoff", false, cutoffId);
    setupRotarySlider (*resonanceKnob, resonanceLabel, "Resonance", false, resonanceId);
    setupRotarySlider (*driveKnob, driveLabel, "Drive", false, driveId);
    setupRotarySlider (envAmountSlider, envAmountLabel, "Env", false, envAmountId);
    setupRotarySlider (keytrackSlider, keytrackLabel, "Key", false, keytrackId);
    setupRotarySlider (characterSlider, characterLabel, "Char", false, characterId);
    cutoffKnob->setReadoutTarget (cutoffId, "Cutoff");
    resonanceKnob->setReadoutTarget (resonanceId, "Resonance");
    driveKnob->setReadoutTarget (driveId, "Drive");

    struct Readout
    {
        OrluneKeysealPlainSlider& slider;
        const char* id;
        const char* title;
        juce::uint32 accent;
        bool midiLearn;
    };
    const Readout readouts[] = {{envAmountSlider, envAmountId, "Filter Env", 0xffff9a2e, true},
                                {keytrackSlider, keytrackId, "Keytrack", 0xff70e8ff, true},
                                {characterSlider, characterId, "Character", 0xff70e8ff, false}};
    // The loop runs to the size of readoutAdapters, so that array must not be longer than the
    // table above. Only the rows with midiLearn set hand the processor to the adapter; the slider
    // gets it in each case.
    for (size_t i = 0; i < readoutAdapters.size(); ++i)
    {
        const auto& r = readouts[i];
        auto& adapter = readoutAdapters[i];
        adapter = std::make_unique<OrlunePlainSliderReadoutAdapter>();
        adapter->attach (r.slider, editor, parameters, r.id, r.title, juce::Colour (r.accent));
        if (r.midiLearn)
            adapter->processor = &processor;
        r.slider.processor = &processor;
        r.slider.parameters = &parameters;
        r.slider.parameterId = r.id;
    }

    typeMenu.setJustificationType (juce::Justification::centred);
    typeMenu.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8)0x4c));
    typeMenu.setColour (juce::ComboBox::outlineColourId, juce::Colours::white.withAlpha ((juce::uint8)0x33));
    addAndMakeVisible (typeMenu);
    refreshFilterMenu();
    if (auto* type = typeParameter())
    {
        currentTypeIndex = type->getIndex();
        // Menu ids are the choice index plus one, because a ComboBox uses 0 to mean that nothing
        // is selected.
        typeMenu.setSelectedId (currentTypeIndex + 1, juce::dontSendNotification);
    }
    typeMenu.onChange = [this] { typeMenuChanged(); };
    // The listeners are added once the controls exist, since their callbacks refill the menu and
    // rewrite the captions.
    valueTreeState.addParameterListener (typeParameterId, this);
    updateControlsForType();
    processor.addChangeListener (this);
}

FilterPanel::~FilterPanel()
{
    // The adapters go first, while the sliders they are attached to still exist, and the listeners
    // are removed before the panel is gone.
    for (auto& adapter : readoutAdapters)
        adapter.reset();
    processor.removeChangeListener (this);
    valueTreeState.removeParameterListener (typeParameterId, this);
}

std::array<juce::Label*, 6> FilterPanel::captionLabels() noexcept
{
    return {&cutoffLabel, &resonanceLabel, &driveLabel, &envAmountLabel, &keytrackLabel, &characterLabel};
}

juce::AudioParameterChoice* FilterPanel::typeParameter() const
{
    return dynamic_cast<juce::AudioParameterChoice*> (valueTreeState.getParameter (typeParameterId));
}

void FilterPanel::typeMenuChanged()
{
    if (refreshingMenu)
        return;
    const int index = typeMenu.getSelectedId() - 1;
    currentTypeIndex = index;
    orlune::ui::writeValue (valueTreeState, "Filter Type", typeParameter(), (float)index);
}

void FilterPanel::refreshFilterMenu()
{
    // While this is set typeMenuChanged ignores the menu, so emptying and refilling it cannot
    // overwrite the parameter.
    refreshingMenu = true;
    typeMenu.clear (juce::dontSendNotification);
    if (auto* type = typeParameter())
    {
        for (int i = 0; i < type->choices.size(); ++i)
            typeMenu.addItem (type->choices[i], i + 1);
        const int current = type->getIndex();
        typeMenu.setSelectedId (current + 1, juce::dontSendNotification);
        currentTypeIndex = current;
    }
    refreshingMenu = false;
}

// Each caption is first put back to its default, so that leaving a comb or phase type restores the
// normal words. The type is recognised by part of its name, ignoring case, so renaming a choice
// can change its captions; a name holding both Comb and Phase counts as a comb.
void FilterPanel::updateControlsForType()
{
    auto* type = typeParameter();
    if (type == nullptr)
        return;
    const auto name = type->choices[type->getIndex()]; // empty out of range

    // The caption keeps the visibility the owner's labels switch gave it.
    driveKnob->setVisible (true);
    driveLabel.setText ("Drive", juce::dontSendNotification);
    envAmountLabel.setText ("Env", juce::dontSendNotification);
    characterLabel.setText ("Char", juce::dontSendNotification);
    keytrackLabel.setText ("Key", juce::dontSendNotification);
    if (name.containsIgnoreCase ("Comb") || name.containsIgnoreCase ("Resonator"))
    {
        driveLabel.setText ("Fdbk", juce::dontSendNotification);
        characterLabel.setText ("Damp", juce::dontSendNotification);
    }
    else if (name.containsIgnoreCase ("Phase"))
        characterLabel.setText ("Stages", juce::dontSendNotification);
}

void FilterPanel::parameterChanged (const juce::String& parameterId, float)
{
    if (parameterId != typeParameterId)
        return;
    // Parameter listeners can be called on the audio thread, where components must not be touched,
    // so the work is posted. The index is read when the message runs, so several queued changes
    // settle on the latest value. The SafePointer is null if the panel was deleted in the
    // meantime.
    juce::MessageManager::callAsync (
        [panel = juce::Component::SafePointer<FilterPanel> (this)]
        {
            if (panel == nullptr)
                return;
            panel->updateControlsForType();
            if (auto* type = panel->typeParameter())
            {
                const bool wasRefreshing = panel->refreshingMenu;
                panel->refreshingMenu = true;
                const int index = type->getIndex();
                panel->typeMenu.setSelectedId (index + 1, juce::dontSendNotification);
                panel->currentTypeIndex = index;
                panel->refreshingMenu = wasRefreshing;
            }
        });
}

void FilterPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &processor)
        return;
    juce::MessageManager::callAsync (
        [panel = juce::Component::SafePointer<FilterPanel> (this)]
        {
            if (panel != nullptr)
                panel->refreshFilterMenu();
        });
}

void FilterPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int cx = w / 2;
    const int menuWidth = juce::jmin (juce::jmax (w, 148) - 48, 122);
    typeMenu.setBounds (cx - menuWidth / 2, 28, menuWidth, 20);
    filterDisplay->setBounds (2, 54, juce::jmax (w - 4, 0), 186);

    const int s = juce::jmin (juce::jmax (w - 4, 0), 186);
    // 143 is the y of the display's centre: 54 + 186 / 2 - 4. Adding the radius of the halo, 0.82
    // x 1.1 of half the size, gives the y that the knobs must clear. For a 200 px wide panel s is
    // 186 and a is 227.
    const int a = juce::roundToInt ((float)s * 0.5f * 0.82f * 1.1f + 143.0f);
    // Puts the big knobs' centres 51 px below that, unless the panel is too low. With h = 400 the
    // row is min (289, 278) = 278; with h = 300 it is 189. The lowest captions end at row + 97, so
    // subtracting 111 leaves 14 px under them.
    const int row = juce::jmin (juce::jmax (h, 192) - 111, a + 51);
    const int dx = juce::jmin (juce::jmax (w / 5, 34), 42);
    placeFilterKnob (*cutoffKnob, cutoffLabel, 54, {cx - dx, row}, {cx - dx - 37, row + 29, 74, 14}, 10.0f);
    placeFilterKnob (*resonanceKnob, resonanceLabel, 54, {cx + dx, row}, {cx + dx - 37, row + 29, 74, 14}, 10.0f);

    const int avail = juce::jmin (w, 184) - 16;
    int x = cx - avail / 2;
    // Each width is taken from what is left after the ones before, so rounding losses move right
    // and the four add up to avail exactly: 165 gives 41, 41, 41 and 42.
    const int c1 = avail / 4, c2 = (avail - c1) / 3, c3 = (avail - c1 - c2) / 2, c4 = avail - c1 - c2 - c3;
    const std::tuple<juce::Slider*, juce::Label*, int> cells[] = {{driveKnob.get(), &driveLabel, c1},
                                                                  {&envAmountSlider, &envAmountLabel, c2},
                                                                  {&characterSlider, &characterLabel, c3},
                                                                  {&keytrackSlider, &keytrackLabel, c4}};
    for (auto [knob, caption, cellWidth] : cells)
    {
        placeFilterKnob (*knob, *caption, 32, {x + cellWidth / 2, row + 65}, {x - 4, row + 83, cellWidth + 8, 14}, 9.5f);
        x += cellWidth;
    }
}
