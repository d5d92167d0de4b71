/*
 * Shows the value the selected steps share on five sliders and writes edits back to all of them
 * through the step edit bus. A table of lanes ties each slider to its mixed flag, idle value and
 * write function. Reading runs from a selection tree callback to refreshFromSelection(), which
 * sets the sliders silently so that reading never writes. Writing runs from a slider's drag start
 * or value change through its lane to the bus. The mixed state lives both in a bool member and in
 * a component property, and the two must change together.
 */
#include "ui/arp/FooterInspector.h"

#include "ui/arp/ArpCorePainters.h"
#include "ui/arp/StepEditBus.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include <cmath>

namespace
{
const juce::Identifier mixedProperty{"isMixed"};
constexpr const char* noSelectionTip = "Select a step to edit";
constexpr int dividerX[] = {155, 355, 596, 814};

bool isMixed (const juce::Component& c)
{
    return (bool)c.getProperties().getWithDefault (mixedProperty, false);
}

int nearestWhole (double x) noexcept
{
    return (int)std::round (x); // halves away from zero
}
} // namespace

FooterInspector::FooterInspector (StepEditBus& bus, juce::ValueTree selection)
    : editBus (&bus)
    , selectionTree (std::move (selection))
{
    pitchLabel.setText ("Pitch", juce::dontSendNotification);
    ratchetLabel.setText ("Ratchet", juce::dontSendNotification);
    probabilityLabel.setText ("Probability", juce::dontSendNotification);
    humanizeTimingLabel.setText ("Humanize T", juce::dontSendNotification);
    humanizeVelocityLabel.setText ("Humanize V", juce::dontSendNotification);
    for (auto* knob : {&pitchSlider, &ratchetSlider})
    {
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    }
    for (auto* linear : {&probabilitySlider, &humanizeTimingSlider, &humanizeVelocitySlider})
        linear->setSliderStyle (juce::Slider::LinearHorizontal);

    // The order is fixed: refreshFromSelection() addresses the lanes by index, 0 for pitch to 4
    // for humanised velocity. Each write function turns the shown unit into the stored one, such
    // as a probability of 75 % into 0.75.
    lanes = {Lane{&pitchSlider, &pitchMixed, 0.0, [this] (double x) { editBus->setPitchForAllSelected (nearestWhole (x)); }},
             Lane{&ratchetSlider, &ratchetMixed, 1.0,
                  [this] (double x) { editBus->setRatchetForAllSelected (nearestWhole (x)); }},
             Lane{&probabilitySlider, &probabilityMixed, 100.0,
                  [this] (double x) { editBus->setProbabilityForAllSelected ((float)(x / 100.0)); }},
             Lane{&humanizeTimingSlider, &humanizeTimingMixed, 0.0,
                  [this] (double x)
                  {
                      // Milliseconds become a fraction of one step: with 0.125 s steps, 5 ms gives
                      // 0.04, while 10 ms gives 0.08 and is held at 0.05. With no step length a
                      // step counts as one second, and the slider's ±50 ms range already ends at
                      // 0.05.
                      const auto fraction = x / 1000.0 / secondsPerStep();
                      editBus->setHumanizeTimingForAllSelected (
                          (float)(stepSeconds > 0.0 ? juce::jlimit (-0.05, 0.05, fraction) : fraction));
                  }},
             Lane{&humanizeVelocitySlider, &humanizeVelocityMixed, 0.0,
                  [this] (double x) { editBus->setHumanizeVelocityForAllSelected ((float)(x / 100.0)); }}};

    setOpaque (false);
    selectionTree.addListener (this);
    // The lanes must be filled before setupControls() wires them, and hasSelection worked out
    // before the refresh that reads it.
    recomputeHasSelection();
    setupControls();
    refreshFromSelection();
}

FooterInspector::~FooterInspector()
{
    selectionTree.removeListener (this);
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &pitchSlider, &ratchetSlider, &probabilitySlider, &humanizeTimingSlider, &humanizeVelocitySlider,
             &pitchLabel, &ratchetLabel, &probabilityLabel, &humanizeTimingLabel, &humanizeVelocityLabel})
        c->setLookAndFeel (nullptr);
}

void FooterInspector::setupControls()
{
    using LnF = OrluneUI::ArpCore::LookAndFeel;
    for (auto* label : {&pitchLabel, &ratchetLabel, &probabilityLabel, &humanizeTimingLabel, &humanizeVelocityLabel})
    {
        addAndMakeVisible (*label);
        label->setLookAndFeel (&arpLookAndFeel);
        label->getProperties().set (LnF::smallProperty, true);
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
    }

    struct Settings
    {
        juce::Slider* slider;
        double low, high, interval, reset;
        const char* unit; // empty for the knobs' plain numbers
        int textX, textW;
    };
    for (const auto& s : {Settings{&pitchSlider, -24, 24, 1, 0, "", 0, 0}, Settings{&ratchetSlider, 1, 8, 1, 1, "", 0, 0},
                          Settings{&probabilitySlider, 0, 100, 0.1, 100, "%", 39, 89},
                          Settings{&humanizeTimingSlider, -50, 50, 0.1, 0, "ms", 34, 95},
                          Settings{&humanizeVelocitySlider, -20, 20, 0.1, 0, "%", 34, 89}})
    {
        auto& slider = *s.slider;
        addAndMakeVisible (slider);
        slider.setRange (s.low, s.high, s.interval);
        // Ranges and reset values are in shown units. A double-click, or a single click with Alt
        // held, brings the reset value back.
        slider.setDoubleClickReturnValue (true, s.reset, juce::ModifierKeys::altModifier);
        const juce::String unit (s.unit);
        // `unit` is captured by value because the local string ends with its loop pass; the slider
        // is a member and can be captured by reference. Sliders with a unit show one decimal, such
        // as 12.5%.
        slider.textFromValueFunction = [&slider, unit] (double value)
        {
            if (isMixed (slider))
                return juce::String ("---");
            return unit.isEmpty() ? juce::String (value) : juce::String (value, 1) + unit;
        };
        if (unit.isNotEmpty())
        {
            slider.setLookAndFeel (&arpLookAndFeel);
            slider.getProperties().set (LnF::footerLinearProperty, true);
            slider.getProperties().set (LnF::textXProperty, s.textX);
            slider.getProperties().set (LnF::textWProperty, s.textW);
            // Made after the look is set, so the box takes its colours.
            slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, s.textW, 24);
        }
    }

    // Handlers are wired after the ranges are set, so setup cannot reach the bus. They hold
    // references into `lanes`, whose elements must stay in place as long as the sliders can call
    // back.
    for (auto& lane : lanes)
    {
        wire (
            *lane.slider,
            [this, &lane]
            {
                // The first touch of a mixed control levels the steps: ratchets of 2 and 4 show
                // "---" with the knob resting at 1, and the drag start writes 1 to both. Clearing
                // the flag afterwards lets the value changes of the same drag through.
                if (! *lane.mixed)
                    return;
                lane.write (lane.slider->getValue());
                *lane.mixed = false;
                setMixedProperty (*lane.slider, false);
            },
            [this, &lane]
            {
                // A change arriving while the lane is still mixed is dropped, so it cannot
                // overwrite differing steps.
                if (! *lane.mixed)
                    lane.write (lane.slider->getValue());
            });
    }
}

void FooterInspector::wire (juce::Slider& slider, std::function<void()> dragStart, std::function<void()> valueChange)
{
    slider.onDragStart = std::move (dragStart);
    slider.onValueChange = [this, change = std::move (valueChange)]
    {
        change();
        repaint();
    };
}

void FooterInspector::setMixedProperty (juce::Component& component, bool mixed)
{
    component.getProperties().set (mixedProperty, mixed);
    // Changing a property does not reformat a slider's text, so that is asked for explicitly.
    if (auto* slider = dynamic_cast<juce::Slider*> (&component))
        slider->updateText();
}

void FooterInspector::recomputeHasSelection()
{
    const auto steps = selectionTree.getChildWithName ("SelectedSteps");
    hasSelection = steps.isValid() && steps.getNumChildren() > 0;
}

void FooterInspector::refreshFromSelection()
{
    if (editBus == nullptr)
        return;

    // Starts from unmixed idle values (0, 1, 100, 0, 0), which stay when nothing is selected; a
    // mixed lane keeps its idle value too, and only its text turns into "---".
    std::array<double, 5> shown{};
    for (size_t i = 0; i < lanes.size(); ++i)
    {
        *lanes[i].mixed = false;
        shown[i] = lanes[i].idleValue;
    }
    if (hasSelection)
    {
        // Each lane's shared value in its shown units, or mixed.
        const auto readInt = [&] (size_t lane, const char* prefix)
        {
            int value = 0;
            const auto agreed = editBus->readIntForSelection (prefix, value);
            *lanes[lane].mixed = ! agreed;
            if (agreed)
                shown[lane] = value;
        };
        const auto readFloat = [&] (size_t lane, const char* prefix, double scale)
        {
            float value = 0.0f;
            const auto agreed = editBus->readFloatForSelection (prefix, value);
            *lanes[lane].mixed = ! agreed;
            if (agreed)
                shown[lane] = value * scale;
        };
        readInt (0, "arpStepPitch_");
        readInt (1, "arpStepRatchet_");
        readFloat (2, "arpStepProb_", 100.0);
        readFloat (3, "arpStepHTiming_", secondsPerStep() * 1000.0);
        readFloat (4, "arpStepHVel_", 100.0);
    }

    for (size_t i = 0; i < lanes.size(); ++i)
    {
        auto& slider = *lanes[i].slider;
        // The mixed flag first, so the text the new value brings is already right.
        slider.getProperties().set (mixedProperty, *lanes[i].mixed);
        // Silent, or showing a value would write it back through onValueChange.
        slider.setValue (shown[i], juce::dontSendNotification);
        // Needed again after setValue(), which leaves the text alone when the value is unchanged:
        // a lane going from a shared 0 to mixed stays at 0, yet its text must become "---".
        setMixedProperty (slider, *lanes[i].mixed);
        slider.setEnabled (hasSelection);
        slider.setTooltip (hasSelection ? juce::String() : juce::String (noSelectionTip));
    }
    repaint();
}

void FooterInspector::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    if (tree != selectionTree)
        return;
    recomputeHasSelection();
    refreshFromSelection(); // repaints
}

// Each step added or removed causes one full refresh. The tree has already changed when JUCE
// calls, so removing the last step finds no children and disables the controls.
void FooterInspector::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    if (parent != selectionTree.getChildWithName ("SelectedSteps"))
        return;
    recomputeHasSelection();
    refreshFromSelection(); // repaints
}

void FooterInspector::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    valueTreeChildAdded (parent, child);
}

// Laid out for 1024 × 108, the size the page gives it. The knobs end at y 80, leaving y 82 to 97
// for the numbers paint() draws.
void FooterInspector::resized()
{
    pitchLabel.setBounds (18, 5, 102, 17);
    pitchSlider.setBounds (39, 22, 60, 58);
    ratchetLabel.setBounds (215, 5, 106, 17);
    ratchetSlider.setBounds (238, 22, 60, 58);
    probabilityLabel.setBounds (414, 5, 160, 17);
    probabilitySlider.setBounds (411, 25, 166, 78);
    humanizeTimingLabel.setBounds (632, 5, 162, 17);
    humanizeTimingSlider.setBounds (629, 25, 168, 78);
    humanizeVelocityLabel.setBounds (850, 5, 162, 17);
    humanizeVelocitySlider.setBounds (847, 25, 168, 78);
}

void FooterInspector::paint (juce::Graphics& g)
{
    OrluneUI::ArpCoreMaterial m;
    if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel()))
        m = OrluneUI::ArpCore::resolveMaterial (themed->materials);
    else
    {
        static const auto firstRow = buildMaterialsForDescriptor (registry().front());
        m = OrluneUI::ArpCore::resolveMaterial (firstRow);
    }
    arpLookAndFeel.material = m;
    arpLookAndFeel.setColour (juce::Slider::textBoxTextColourId, m.textPrimary);
    arpLookAndFeel.setColour (juce::Slider::textBoxBackgroundColourId, m.recessFill);
    arpLookAndFeel.setColour (juce::Slider::textBoxOutlineColourId, m.hazeLine);

    const auto w = (float)getWidth(), h = (float)getHeight();
    OrluneUI::ArpCore::drawMachinedPanel (g, {2.5f, 2.0f, juce::jmax (0.0f, w - 5.0f), juce::jmax (0.0f, h - 4.0f)}, m,
                                          10.0f, false, true);
    OrluneUI::ArpCore::drawSilkGrainField (g, {13.0f, 8.0f, juce::jmax (0.0f, w - 26.0f), juce::jmax (0.0f, h - 16.0f)},
                                           m, 13.0f, 0.24f);
    g.setColour (m.frameLine.withMultipliedAlpha (0.86f));
    for (auto x : dividerX)
        g.fillRect (x, 14, 1, 80);

    const auto caption = m.textPrimary.withAlpha ((juce::uint8)0xD6);
    // Setting a label's colour repaints it, so it is set only on a difference; otherwise each
    // paint would ask for another.
    for (auto* label : {&pitchLabel, &ratchetLabel, &probabilityLabel, &humanizeTimingLabel, &humanizeVelocityLabel})
        if (label->findColour (juce::Label::textColourId) != caption)
            label->setColour (juce::Label::textColourId, caption);

    g.setColour (m.textSecondary.withAlpha ((juce::uint8)0xE0));
    g.setFont (OrluneFonts::bold (10.3f, 0.03f));
    // The two knobs have no text box, so their numbers are drawn here and need the same "---" rule
    // as the sliders' text function.
    for (auto [knob, mixed, area] : {std::tuple{&pitchSlider, pitchMixed, juce::Rectangle<int> (39, 82, 60, 15)},
                                     std::tuple{&ratchetSlider, ratchetMixed, juce::Rectangle<int> (238, 82, 60, 15)}})
        g.drawFittedText (mixed ? juce::String ("---") : juce::String (knob->getValue()), area,
                          juce::Justification::centred, 1);
}
