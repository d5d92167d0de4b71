/*
 * Builds the dual filter page and turns clicks on its painted areas into parameter changes. The
 * constructor ties knobs and sliders to their parameters through one table, and the parameter
 * attachments repaint the section concerned, so a change from outside shows up as well. Mouse
 * events go through hitTestTarget, and an action runs only when press and release meet the same
 * target. Clicks write through small setters that skip missing parameters and hand the change to
 * the shared edit helpers. Readers fall back to a default when a parameter does not exist.
 */
#include "ui/filter/AdvancedFilterPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PluginEditor.h"
#include "ui/filter/AdvancedFilterLabelsToggleLookAndFeel.h"
#include "ui/filter/FilterCoreColours.h"
#include "ui/filter/FilterUiSemantics.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/modulation/OrluneSourceOrbs.h"
#include "ui/modulation/SourceOrb.h"
#include "ui/panels/ModulatableKnob.h"

namespace
{
// The seven knobs, then the three plain sliders: parameter, readout title, modulation
// destination (knobs) or readout accent (sliders).
struct ControlRow
{
    // Also the key for the slider attachment, so it has to match a parameter in the value tree
    // state.
    const char* parameterId;
    const char* title;
    int destination;
    juce::uint32 accent;
};
// The order is a contract: rows 0 to 6 belong to the knobs array in the constructor, rows 7 to 9
// to the sliders array, and all ten to controls and sections there. A row moved here alone would
// bind a control to the wrong parameter.
constexpr ControlRow controlTable[10] = {
    {"FILTER1_CUTOFF", "Filter A Cutoff", 8, 0},
    {"FILTER1_RESONANCE", "Filter A Resonance", 9, 0},
    {"FILTER1_DRIVE", "Filter A Drive", 10, 0},
    {"FILTER2_CUTOFF", "Filter B Cutoff", 11, 0},
    {"FILTER2_RESONANCE", "Filter B Resonance", 12, 0},
    {"FILTER2_DRIVE", "Filter B Drive", 13, 0},
    {"FILTER_BALANCE", "Filter Routing Balance", 14, 0},
    {"FILTER1_ENV_AMOUNT", "Filter A Env", 0, 0xff20dff2},
    {"FILTER2_ENV_AMOUNT", "Filter B Env", 0, 0xffa45cff},
    {"KEYTRACK", "Filter Keytrack", 0, 0xffff9a2e},
};

// The semantics of a filter's current type and character, both clamped.
FilterUiSemantics semanticsOf (const AdvancedFilterPanel& page, bool filterA)
{
    // A missing parameter reads as 0 and so gives the semantics of the first type and character.
    const int type = juce::jlimit (0, 12, page.getChoiceIndex (filterA ? "FILTER1_TYPE" : "FILTER2_TYPE"));
    const int character =
        juce::jlimit (0, 3, page.getChoiceIndex (filterA ? "FILTER1_CHARACTER" : "FILTER2_CHARACTER"));
    return filterUiSemanticsFor (type, character);
}

// The segment of a character area under x: quarters of its width (the last takes the rest).
int characterSegmentAt (juce::Rectangle<int> area, int x)
{
    // An area 203 wide has segments of 50, and offset 202 gives 4, limited to 3. The minimum of 1
    // prevents a division by zero in an area under four pixels.
    return juce::jlimit (0, 3, (x - area.getX()) / juce::jmax (area.getWidth() / 4, 1));
}
} // namespace

AdvancedFilterPanel::AdvancedFilterPanel (MirewhelpAudioProcessorEditor& owner,
                                          juce::AudioProcessorValueTreeState& state)
    : editor (owner)
    , apvts (state)
    , graph (owner.getProcessor(), state)
{
    auto& processor = editor.getProcessor();
    setWantsKeyboardFocus (true);
    // JUCE calls resized() from here, before the knobs below are made, so resized() has to cope
    // with null knobs. The call at the end of the constructor lays the page out once everything
    // exists.
    setSize (1060, 670);
    addAndMakeVisible (graph);

    labelsToggleLookAndFeel = std::make_unique<AdvancedFilterLabelsToggleLookAndFeel>();
    labelsToggle.setLookAndFeel (labelsToggleLookAndFeel.get());
    // JUCE flips the toggle before onClick runs, so applyLabelsToggle can read the new state from
    // the button.
    labelsToggle.setClickingTogglesState (true);
    labelsToggle.setToggleState (showControlLabels, juce::dontSendNotification);
    labelsToggle.setTooltip ("Show/Hide Filter Labels");
    labelsToggle.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    labelsToggle.onClick = [this] { applyLabelsToggle(); };
    addAndMakeVisible (labelsToggle);
    labelsToggle.setBounds (kControlLabelsToggle);

    OrluneSourceOrbs::populateProductionSourceOrbs (sourceOrbs, apvts, OrluneSourceOrbs::AdvancedFilter, &processor);
    for (auto* orb : sourceOrbs)
        addAndMakeVisible (orb);

    // Pointers to the owning members, so the loop can create each knob in place. They follow the
    // first seven rows of controlTable.
    std::unique_ptr<ModulatableKnob>* knobs[] = {&filterACutoffKnob, &filterAResonanceKnob, &filterADriveKnob,
                                                 &filterBCutoffKnob, &filterBResonanceKnob, &filterBDriveKnob,
                                                 &balanceKnob};
    for (size_t i = 0; i < std::size (knobs); ++i)
    {
        const auto& row = controlTable[i];
        *knobs[i] = std::make_unique<ModulatableKnob> (editor, row.destination, -1, juce::String(), juce::String(), 0);
        initialiseModulatableKnob (**knobs[i], row.parameterId, row.title);
    }
    balanceKnob->getProperties().set ("drawBipolar", true);
    // The routing mode is read anew at each call, because the same value reads differently per
    // mode: 0.3 is "A ONLY 70%  A->B 30%" in serial and "A 70%  B 30%" in parallel.
    balanceKnob->readoutValueFormatter = [this] (float value) { return balanceReadoutText (value, getRoutingMode()); };

    OrluneKeysealPlainSlider* sliders[] = {&filterAEnvSlider, &filterBEnvSlider, &keytrackSlider};
    for (auto* slider : sliders)
    {
        slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        addAndMakeVisible (*slider);
    }

    // All ten controls in table order; collected only now because get() would return null before
    // the knobs are made.
    juce::Slider* controls[] = {filterACutoffKnob.get(), filterAResonanceKnob.get(), filterADriveKnob.get(),
                                filterBCutoffKnob.get(), filterBResonanceKnob.get(), filterBDriveKnob.get(),
                                balanceKnob.get(), &filterAEnvSlider, &filterBEnvSlider, &keytrackSlider};
    // Each attachment gives its control the parameter's range and current value. The onValueChange
    // handlers are set further down, so this first update does not trigger them.
    for (size_t i = 0; i < sliderAttachments.size(); ++i)
        sliderAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            apvts, controlTable[i].parameterId, *controls[i]);

    for (size_t i = 0; i < readoutAdapters.size(); ++i)
    {
        // Skips the seven knob rows: adapter 0 takes row 7, the envelope amount of filter A.
        const auto& row = controlTable[7 + i];
        auto& adapter = readoutAdapters[i];
        adapter = std::make_unique<OrlunePlainSliderReadoutAdapter>();
        // Attached before the slider is filled in, since the slider takes its tree state and
        // parameter id from the adapter.
        adapter->attach (*sliders[i], editor, apvts, row.parameterId, row.title, juce::Colour (row.accent));
        adapter->processor = &processor;
        sliders[i]->processor = &processor;
        sliders[i]->parameters = adapter->getValueTreeState();
        sliders[i]->parameterId = adapter->getParameterId();
    }

    for (auto* button : {&serialButton, &parallelButton})
    {
        // A click does not toggle the button by itself. Which one is lit follows the parameter
        // through syncRoutingButtons, so the two cannot end up both on.
        button->setClickingTogglesState (false);
        button->setWantsKeyboardFocus (false);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // The outline too: the themed look draws one in the combo-box outline colour.
        for (int id : {(int)juce::TextButton::buttonColourId, (int)juce::TextButton::buttonOnColourId,
                       (int)juce::TextButton::textColourOffId, (int)juce::TextButton::textColourOnId,
                       (int)juce::ComboBox::outlineColourId})
            button->setColour (id, juce::Colours::transparentBlack);
        addAndMakeVisible (*button);
    }
    serialButton.setTooltip ("Route Filter A into Filter B (Serial)");
    parallelButton.setTooltip ("Process Filter A and Filter B in parallel");
    serialButton.onClick = [this] { setRoutingMode (0); };
    parallelButton.onClick = [this] { setRoutingMode (1); };

    // Grows the area by 2 pixels for outlines that reach past it, then cuts it to the page. The
    // other lambdas hold it by value, because it is local to the constructor.
    const auto repaintArea = [this] (juce::Rectangle<int> area)
    { repaint (area.expanded (2).getIntersection (getLocalBounds())); };
    // Also catches routing changes that did not come from the two buttons, such as host
    // automation.
    if (auto* routing = apvts.getParameter ("FILTER_ROUTING"))
        routingAttachment = std::make_unique<juce::ParameterAttachment> (
            *routing, [this, repaintArea] (float)
            {
                syncRoutingButtons();
                repaintArea (kRouting);
            });
    const std::pair<const char*, juce::Rectangle<int>> selectors[] = {
        {"FILTER1_TYPE", kFilterA}, {"FILTER2_TYPE", kFilterB}, {"FILTER1_CHARACTER", kFilterA},
        {"FILTER2_CHARACTER", kFilterB}, {"FILTER_LINK", kLinkSelector}};
    // A selector whose parameter is missing gets no attachment. The area is copied into the
    // callback, which outlives the local array.
    for (size_t i = 0; i < selectorAttachments.size(); ++i)
        if (auto* parameter = apvts.getParameter (selectors[i].first))
            selectorAttachments[i] = std::make_unique<juce::ParameterAttachment> (
                *parameter, [repaintArea, area = selectors[i].second] (float) { repaintArea (area); });

    // A value change repaints the readouts of the control's section.
    const juce::Rectangle<int> sections[] = {kFilterA, kFilterA, kFilterA, kFilterB, kFilterB,
                                             kFilterB, kRouting, kFilterA, kFilterB, kRouting};
    for (size_t i = 0; i < std::size (controls); ++i)
        controls[i]->onValueChange = [repaintArea, area = sections[i]] { repaintArea (area); };

    // The parameter attachments report only later changes, so the buttons need this first sync.
    syncRoutingButtons();
    refreshSemanticControlColours();

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.filter_core", juce::String());
    // Added without being made visible; it stays hidden until something shows it.
    addChildComponent (*helpHotspot);
    helpHotspot->setBounds (helpHotspotBounds());
    resized();
}

AdvancedFilterPanel::~AdvancedFilterPanel()
{
    // The toggle holds only a plain pointer to its look. Letting go here, before any member is
    // destroyed, keeps it from pointing at a deleted object whatever the order of the members.
    labelsToggle.setLookAndFeel (nullptr);
}

juce::Rectangle<int> AdvancedFilterPanel::helpHotspotBounds()
{
    // A 24 pixel square, moved up by half its size to centre it on the header.
    return {378, kHeader.getY() + kHeader.getHeight() / 2 - 12, 24, 24};
}

void AdvancedFilterPanel::initialiseModulatableKnob (ModulatableKnob& knob, const juce::String& parameterId,
                                                     const juce::String& title)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The readout is given the same parameter id that the constructor uses for the slider
    // attachment.
    knob.setReadoutTarget (parameterId, title);
    addAndMakeVisible (knob);
}

void AdvancedFilterPanel::syncRoutingButtons()
{
    const int mode = getRoutingMode();
    // Without notification, so that showing the state does not count as a click and write the
    // parameter again.
    serialButton.setToggleState (mode == 0, juce::dontSendNotification);
    parallelButton.setToggleState (mode != 0, juce::dontSendNotification);
}

// ---- Readers --------------------------------------------------------------------------

juce::AudioParameterChoice* AdvancedFilterPanel::findChoice (const char* parameterId) const
{
    // Null both for an unknown id and for a parameter that is not a choice; callers have to check.
    return dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (parameterId));
}

// Reads a parameter as an index. One that is not a choice is converted from its 0..1 value to its
// own range and rounded; a missing one gives 0.
int AdvancedFilterPanel::getChoiceIndex (const char* parameterId) const
{
    auto* parameter = apvts.getParameter (parameterId);
    if (parameter == nullptr)
        return 0;
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        return choice->getIndex();
    return juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));
}

juce::String AdvancedFilterPanel::getChoiceText (const char* parameterId, const juce::String& fallback) const
{
    auto* choice = findChoice (parameterId);
    if (choice == nullptr || choice->choices.isEmpty())
        return fallback;
    // Keeps the lookup inside the list, which is known not to be empty at this point.
    const int index = juce::jlimit (0, choice->choices.size() - 1, choice->getIndex());
    return choice->choices[index].toUpperCase();
}

int AdvancedFilterPanel::getRoutingMode() const
{
    // Reduces the parameter to two modes, 0 for serial and 1 for parallel; a missing parameter
    // counts as serial.
    return getChoiceIndex ("FILTER_ROUTING") > 0 ? 1 : 0;
}

juce::String AdvancedFilterPanel::formatSliderValue (const juce::String& parameterId, juce::Slider& slider) const
{
    const auto* parameter = apvts.getParameter (parameterId);
    const float value = (float)slider.getValue();
    auto [formatted, text] = OrluneParameterReadouts::formatParameterValue (parameterId, value, parameter, &slider);
    // When the shared formatter has no text for this parameter, the slider's own text is used.
    return formatted ? text : slider.getTextFromValue (slider.getValue());
}

juce::String AdvancedFilterPanel::balanceReadoutText (float balance, int routingMode)
{
    // Rounded to whole percent before the cases are chosen, so the text follows what would be
    // shown: 0.004 becomes 0 and reads "A ONLY", while 0.996 becomes 100 and reads "B ONLY" in
    // parallel or "A->B" in serial.
    const int towardsB = juce::roundToInt (juce::jlimit (0.0f, 1.0f, balance) * 100.0f);
    const juce::String a (100 - towardsB), b (towardsB);
    if (towardsB < 1)
        return "A ONLY";
    if (routingMode != 0)
        return towardsB >= 100 ? "B ONLY" : "A " + a + "%  B " + b + "%";
    return towardsB >= 100 ? "A->B" : "A ONLY " + a + "%  A->B " + b + "%";
}

std::pair<juce::String, juce::String> AdvancedFilterPanel::balanceLines (double balance, int routingMode)
{
    // The comparison is false for NaN as well, so NaN and negative values both give 0, and values
    // above 1 give 100. Unlike balanceReadoutText, both lines are filled even at the ends: 0 in
    // parallel gives "A 100%" and "B 0%".
    const int towardsB = balance >= 0.0 ? juce::roundToInt (100.0 * juce::jmin (balance, 1.0)) : 0;
    const juce::String a (100 - towardsB), b (towardsB);
    if (routingMode == 0)
        return {"A ONLY " + a + "%", "A->B " + b + "%"};
    return {"A " + a + "%", "B " + b + "%"};
}

void AdvancedFilterPanel::refreshSemanticControlColours()
{
    const auto colours = filterCoreColours (filterViewMaterials (*this).filterCore);
    // Needs the knobs to exist, as their pointers are used without a null check.
    const std::pair<juce::Slider*, juce::Colour> tints[] = {
        {filterACutoffKnob.get(), colours.filterAAccent},    {filterAResonanceKnob.get(), colours.filterAAccent},
        {filterADriveKnob.get(), colours.filterAAccent},     {&filterAEnvSlider, colours.filterAAccent},
        {filterBCutoffKnob.get(), colours.filterBAccent},    {filterBResonanceKnob.get(), colours.filterBAccent},
        {filterBDriveKnob.get(), colours.filterBAccent},     {&filterBEnvSlider, colours.filterBAccent},
        {&keytrackSlider, colours.combinedAccent},           {balanceKnob.get(), colours.combinedAccent}};
    for (auto [slider, colour] : tints)
        if (!slider->isColourSpecified (juce::Slider::thumbColourId) ||
            slider->findColour (juce::Slider::thumbColourId) != colour)
            slider->setColour (juce::Slider::thumbColourId, colour);
}

// ---- Hit targets and clicks -----------------------------------------------------------

AdvancedFilterPanel::HitTarget AdvancedFilterPanel::hitTestTarget (juce::Point<int> p) const
{
    // The first match wins. The close area is tested first and reaches 4 pixels past its drawn
    // edge, so it takes precedence where it touches another area.
    if (kCloseRect.expanded (4).contains (p))
        return close;
    if (kOpenMatrix.contains (p))
        return openMatrix;
    if (kATypeSelector.contains (p))
        return filterAType;
    if (kBTypeSelector.contains (p))
        return filterBType;
    if (kLinkSelector.contains (p))
        return link;
    // Character segments count as targets only while the current type lets the character be
    // chosen. The segment is added to the first enum value, so the third quarter gives
    // filterACharacter + 2; the enum must keep four consecutive values for each filter.
    if (kACharacterSegments.contains (p) && semanticsOf (*this, true).characterSelectable)
        return (HitTarget)(filterACharacter + characterSegmentAt (kACharacterSegments, p.x));
    if (kBCharacterSegments.contains (p) && semanticsOf (*this, false).characterSelectable)
        return (HitTarget)(filterBCharacter + characterSegmentAt (kBCharacterSegments, p.x));
    return none;
}

void AdvancedFilterPanel::mouseMove (const juce::MouseEvent& e)
{
    const int target = hitTestTarget (e.getPosition());
    setMouseCursor (target != none ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    // Repaints only when the target changes, not on every move within it.
    if (target != hoveredTarget)
    {
        hoveredTarget = target;
        repaint();
    }
}

void AdvancedFilterPanel::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (hoveredTarget != none || pressedTarget != none)
    {
        // Dropping the pressed target as well means that a later release matches nothing and
        // starts no action.
        hoveredTarget = pressedTarget = none;
        repaint();
    }
}

void AdvancedFilterPanel::mouseDown (const juce::MouseEvent& e)
{
    pressedTarget = hitTestTarget (e.getPosition());
    if (pressedTarget != none)
        repaint();
}

void AdvancedFilterPanel::mouseUp (const juce::MouseEvent& e)
{
    // Moving off the target before letting go cancels the click.
    int target = hitTestTarget (e.getPosition());
    if (target != pressedTarget)
        target = none;
    // Cleared before the action, so the page is already back in its unpressed state when a
    // callback or menu takes over.
    pressedTarget = none;
    repaint();

    if (target == close)
    {
        if (onClose)
            onClose();
    }
    else if (target == openMatrix)
    {
        if (onOpenMatrix)
            onOpenMatrix();
    }
    else if (target == filterAType || target == filterBType)
        showFilterTypeMenu (target == filterAType);
    else if (target == link)
        flipLink();
    else if (target >= filterACharacter && target < filterBCharacter + 4)
    {
        // The range test covers both blocks of four, with filter B's following filter A's.
        // filterBCharacter + 1 is therefore filter B, index 1.
        const bool filterA = target < filterBCharacter;
        if (semanticsOf (*this, filterA).characterSelectable)
            setChoiceParameter (filterA ? "FILTER1_CHARACTER" : "FILTER2_CHARACTER",
                                target - (filterA ? filterACharacter : filterBCharacter));
    }
}

void AdvancedFilterPanel::flipLink()
{
    auto* linkParameter = apvts.getParameter ("FILTER_LINK");
    if (linkParameter == nullptr)
        return;
    // Reads the switch in the parameter's own range, where 0.5 and above counts as on, and then
    // writes the opposite.
    const bool on = linkParameter->convertFrom0to1 (linkParameter->getValue()) >= 0.5f;
    orlune::ui::writeValue (apvts, "Filter Link", linkParameter, on ? 0.0f : 1.0f);
}

void AdvancedFilterPanel::applyLabelsToggle()
{
    showControlLabels = labelsToggle.getToggleState();
    if (labelsToggle.getToggleState() != showControlLabels)
        labelsToggle.setToggleState (showControlLabels, juce::dontSendNotification);
    // The captions lie in these three sections, so the graph and the header need no repaint.
    for (auto area : {kFilterA, kRouting, kFilterB})
        repaint (area.expanded (2));
}

void AdvancedFilterPanel::showFilterTypeMenu (bool filterA)
{
    const char* parameterId = filterA ? "FILTER1_TYPE" : "FILTER2_TYPE";
    auto* type = findChoice (parameterId);
    if (type == nullptr)
        return;

    juce::PopupMenu menu;
    const int current = type->getIndex();
    // Item ids start at 1 because JUCE reports 0 for a menu closed without a choice; result 3
    // therefore means index 2.
    for (int i = 0; i < type->choices.size(); ++i)
        menu.addItem (i + 1, type->choices[i], true, i == current);

    const auto screenArea = localAreaToGlobal (filterA ? kATypeSelector : kBTypeSelector);
    orlune::ui::showMenu (
        std::move (menu), juce::PopupMenu::Options().withTargetScreenArea (screenArea),
        [page = juce::Component::SafePointer<AdvancedFilterPanel> (this), filterA, parameterId] (int result)
        {
            if (result == 0 || page == nullptr)
                return;
            auto* choice = page->findChoice (parameterId);
            if (choice == nullptr || result - 1 >= choice->choices.size())
                return;
            page->selectFilterType (filterA, result - 1);
        });
}

void AdvancedFilterPanel::selectFilterType (bool filterA, int index)
{
    setChoiceParameter (filterA ? "FILTER1_TYPE" : "FILTER2_TYPE", index);
}

void AdvancedFilterPanel::setChoiceParameter (const char* parameterId, int index)
{
    // An index outside the list or equal to the current one writes nothing, so choosing the active
    // entry again causes no edit.
    auto* choice = findChoice (parameterId);
    if (choice == nullptr || index < 0 || index >= choice->choices.size() || index == choice->getIndex())
        return;
    orlune::ui::writeValue (apvts, parameterId, choice, (float)index);
}

void AdvancedFilterPanel::setRoutingMode (int mode)
{
    auto* routing = apvts.getParameter ("FILTER_ROUTING");
    if (routing == nullptr)
        return;
    const float target = routing->convertTo0to1 (mode > 0 ? 1.0f : 0.0f);
    // Compared in normalised form with a small tolerance, so clicking the active mode does not
    // write.
    if (std::abs (routing->getValue() - target) > 1.0e-6f)
        orlune::ui::writeNormalised (apvts, "Filter Routing", routing, target);
    // Done even when nothing was written, so the lit button matches the parameter after each
    // click.
    syncRoutingButtons();
    repaint (kRouting.expanded (2).getIntersection (getLocalBounds()));
}
