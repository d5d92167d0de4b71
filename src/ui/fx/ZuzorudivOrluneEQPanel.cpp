/*
 * Builds the EQ card, binds its controls to one lane's parameters and keeps graph and buttons in
 * step with them. The constructor makes the controls first and then seeds selection, analyzer
 * switch, owner binding and enablement, since those steps work on finished knobs and buttons.
 * Afterwards clicks and attachment callbacks go through setSelectedBand, setAnalyzerEnabled and
 * modeChanged, while the timer polls the lane's module state for a changed EQ instance. The
 * instanceId found there decides whose modulation the knobs author and whose analyzer is released
 * on a change or at destruction.
 */
#include "ui/fx/ZuzorudivOrluneEQPanel.h"

#include "core/OrluneEQSchema.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/ThemeManager.h"
#include "ui/foundation/ThemeRegistry.h"
#include "ui/panels/ModulatableKnob.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
using Visuals = OrluneEQVisuals;
constexpr int kTickIntervalMs = 33;

// The value a raw parameter reads as a whole number, halves to even.
int roundedToEven (float value)
{
    // In the default rounding mode 0.5 gives 0 and 1.5 gives 2.
    return (int)std::nearbyint (value);
}
} // namespace

ZuzorudivOrluneEQPanel::BandControls::BandControls()
{
    enableToggle.setButtonText ("ON");
    dynToggle.setButtonText ("DYN");
}

ZuzorudivOrluneEQPanel::ZuzorudivOrluneEQPanel (MirewhelpAudioProcessorEditor& owner,
                                                MirewhelpAudioProcessor& audioProcessor,
                                                juce::AudioProcessorValueTreeState& parameters, int moduleLane,
                                                PanelBase::SliderAttachments& sliderAttachments,
                                                PanelBase::ComboBoxAttachments& comboBoxAttachments,
                                                PanelBase::ButtonAttachments& buttonAttachments)
    : ZuzorudivFXModuleBase (owner, "ORLUNE EQ", "OrluneEQ", moduleLane)
    , processor (audioProcessor)
    , apvts (parameters)
    , graph (parameters, moduleLane, [this] (int band) { setSelectedBand (band); })
{
    setLookAndFeel (&eqLookAndFeel);

    // The panel paints its own identity.
    titleLabel.setText ("ORLUNE EQ", juce::dontSendNotification);
    titleLabel.setTooltip ("Six-band dynamic ORLUNE EQ");
    titleLabel.setVisible (false);

    configureShellAction (bypassButton, true);
    configureShellAction (focusButton, false);
    configureShellAction (removeButton, false);

    for (int b = 0; b < 6; ++b)
    {
        auto& rail = bandButtons[(size_t)b];
        rail.setButtonText ("B" + juce::String (b + 1));
        // A click must not flip the button by itself: the toggle state means "this band is
        // selected" and is written by setSelectedBand for all six together.
        rail.setClickingTogglesState (false);
        setRole (rail, "rail");
        rail.getProperties().set (Visuals::bandProperty, b);
        rail.onClick = [this, b] { setSelectedBand (b); };
        addAndMakeVisible (rail);
        configureBandControls (b, sliderAttachments, comboBoxAttachments, buttonAttachments);

        auto& raw = switches[(size_t)b];
        raw.type = apvts.getRawParameterValue (bandParam (b, "type"));
        raw.on = apvts.getRawParameterValue (bandParam (b, "on"));
        raw.dynOn = apvts.getRawParameterValue (bandParam (b, "dyn_on"));
    }
    // Hooked up after the loop above, because creating a combo attachment can already change the
    // box and fire onChange, at a time when later bands would still have no knobs for
    // updateControlEnablement to work on.
    for (auto& band : bands)
        band.typeBox.onChange = [this]
        {
            updateControlEnablement();
            repaint();
        };

    for (auto* arrow : {&previousBandButton, &nextBandButton})
    {
        setRole (*arrow, "arrow");
        addAndMakeVisible (*arrow);
    }
    // Stepping past either end is harmless, since setSelectedBand clamps; it also disables the
    // arrow that has nowhere to go.
    previousBandButton.onClick = [this] { setSelectedBand (selectedBand - 1); };
    nextBandButton.onClick = [this] { setSelectedBand (selectedBand + 1); };

    const char* modeTexts[] = {"STEREO", "MID", "SIDE"};
    for (int i = 0; i < 3; ++i)
    {
        auto& segment = modeButtons[(size_t)i];
        segment.setButtonText (modeTexts[i]);
        segment.setClickingTogglesState (false);
        setRole (segment, "segment");
        segment.onClick = [this, i]
        {
            // Writes the parameter as one complete host gesture. The segment is not lit here but
            // in modeChanged, which the attachment calls when the value changes, so clicks and
            // automation take the same path.
            if (modeAttachment != nullptr)
                modeAttachment->setValueAsCompleteGesture ((float)i);
        };
        addAndMakeVisible (segment);
    }
    if (auto* mode = apvts.getParameter (Orlune::OrluneEQSchema::makeLaneParamId (lane, "mode")))
    {
        modeAttachment =
            std::make_unique<juce::ParameterAttachment> (*mode, [this] (float value) { modeChanged (value); }, nullptr);
        // Lights the segment of the current value now; without this none would be lit until the
        // mode first changed.
        modeAttachment->sendInitialUpdate();
    }

    const auto outputId = Orlune::OrluneEQSchema::makeLaneParamId (lane, "output");
    outputKnob = std::make_unique<ModulatableKnob> (editor, 0, lane, outputId, "ORLUNE EQ / OUTPUT", 0);
    styleKnob (*outputKnob);
    outputKnob->modulationEnabled = false; // the output has no EQ target
    outputKnob->onValueChange = [this] { repaint(); };
    addAndMakeVisible (*outputKnob);
    // The attachment refers to the knob but lives in the caller's list, so its entry has to be
    // destroyed before this panel is. The same holds for every attachment pushed by
    // configureBandControls and makeModKnob.
    if (apvts.getParameter (outputId) != nullptr)
        sliderAttachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, outputId, *outputKnob));

    configureAnalyzerButton (analyzerStatusButton, "ON");
    setRole (analyzerStatusButton, "status");
    // The status button is an indicator: mouse clicks pass through it, and the analyzer is
    // switched with the ON and OFF segments.
    analyzerStatusButton.setInterceptsMouseClicks (false, false);
    analyzerStatusButton.setWantsKeyboardFocus (false);
    configureAnalyzerButton (analyzerOnButton, "ON");
    configureAnalyzerButton (analyzerOffButton, "OFF");
    setRole (analyzerOnButton, "segment");
    setRole (analyzerOffButton, "segment");
    analyzerOnButton.onClick = [this] { setAnalyzerEnabled (true); };
    analyzerOffButton.onClick = [this] { setAnalyzerEnabled (false); };
    for (auto* button : {&analyzerStatusButton, &analyzerOnButton, &analyzerOffButton})
        addAndMakeVisible (*button);
    addAndMakeVisible (graph); // on top

    graph.onTintChanged = [this] { repaintFooterStrip(); };

    const auto* theme = ThemeManager::findThemeByKey (editor.currentThemeKey());
    // An unknown theme key falls back to the first registered theme.
    applyThemeDescriptor (theme != nullptr ? *theme : registry()[0]);

    // The panel has no size yet during construction, so this call sets states but skips the
    // layout.
    setSelectedBand (0);
    // Passing the current value looks redundant, but it lights the OFF segment, which otherwise
    // would start out dark like the other two.
    setAnalyzerEnabled (analyzerEnabled);
    // The knobs were made while instanceId was still empty; this gives them the lane's real
    // instance if its module state exists already.
    refreshOwnerBinding();
    updateControlEnablement();
    updateControlVisibility();
    startTimer (kTickIntervalMs);
}

ZuzorudivOrluneEQPanel::~ZuzorudivOrluneEQPanel()
{
    // No tick may run once teardown starts, as it could bind an instance again after its analyzer
    // has been released below.
    stopTimer();
    if (instanceId.isNotEmpty())
    {
        processor.setOrluneEQAnalyzerEnabled (instanceId, false);
        processor.setOrluneEQAnalyzerVisibleCount (instanceId, 0);
    }
    // eqLookAndFeel is a member and is destroyed before the Component base, so the component has
    // to let go of it here.
    setLookAndFeel (nullptr);
}

juce::String ZuzorudivOrluneEQPanel::bandParam (int band, const char* field) const
{
    // Band numbers are 0-based in code and 1-based in IDs: band 0 with field "freq" asks for the
    // lane parameter "b1_freq".
    return Orlune::OrluneEQSchema::makeLaneParamId (lane, "b" + juce::String (band + 1) + "_" + field);
}

void ZuzorudivOrluneEQPanel::configureBandControls (int b, PanelBase::SliderAttachments& sliders,
                                                    PanelBase::ComboBoxAttachments& combos,
                                                    PanelBase::ButtonAttachments& buttons)
{
    using Tree = juce::AudioProcessorValueTreeState;
    auto& band = bands[(size_t)b];
    const auto attachCombo = [&] (juce::ComboBox& box, const char* field)
    {
        // A parameter missing from the tree leaves its control in place but unattached;
        // constructing an attachment for an unknown ID is not allowed.
        if (const auto id = bandParam (b, field); apvts.getParameter (id) != nullptr)
            combos.push_back (std::make_unique<Tree::ComboBoxAttachment> (apvts, id, box));
    };
    const auto attachButton = [&] (juce::Button& button, const char* field)
    {
        if (const auto id = bandParam (b, field); apvts.getParameter (id) != nullptr)
            buttons.push_back (std::make_unique<Tree::ButtonAttachment> (apvts, id, button));
    };
    const auto names = [] (const auto& list)
    {
        juce::StringArray array;
        for (const auto* name : list)
            array.add (name);
        return array;
    };

    // The items go in before the attachment is made, because it picks the item by spreading the
    // parameter's normalised value over the item count. Their order therefore has to be that of
    // the parameter's choices. Item IDs start at 1, as a combo box reserves 0 for "nothing
    // selected".
    band.typeBox.addItemList (displayChoices (names (Orlune::OrluneEQSchema::kBandTypeNames), true), 1);
    setRole (band.typeBox, "type");
    addAndMakeVisible (band.typeBox);
    attachCombo (band.typeBox, "type");

    // The second argument is the knob's slot within the band, 0 to 4, and feeds the modulation
    // target number. refreshOwnerBinding lists the knobs in the same order.
    band.freqKnob = makeModKnob (b, 0, "freq", "FREQ", sliders);
    band.qKnob = makeModKnob (b, 1, "q", "Q", sliders);
    band.gainKnob = makeModKnob (b, 2, "gain", "GAIN", sliders);

    band.enableToggle.setClickingTogglesState (true);
    setRole (band.enableToggle, "switch");
    addAndMakeVisible (band.enableToggle);
    attachButton (band.enableToggle, "on");

    band.slopeBox.addItemList (displayChoices (names (Orlune::OrluneEQSchema::kBandSlopeNames), false), 1);
    setRole (band.slopeBox, "slope");
    band.slopeBox.getProperties().set (Visuals::notApplicableProperty, true);
    addAndMakeVisible (band.slopeBox);
    attachCombo (band.slopeBox, "slope");

    band.dynToggle.setClickingTogglesState (true);
    setRole (band.dynToggle, "switch");
    band.dynToggle.getProperties().set (Visuals::notApplicableProperty, true);
    addAndMakeVisible (band.dynToggle);
    attachButton (band.dynToggle, "dyn_on");

    band.dynThreshKnob = makeModKnob (b, 3, "dyn_thresh", "THRESH", sliders);
    band.dynAmountKnob = makeModKnob (b, 4, "dyn_amt", "AMOUNT", sliders);
    // The sign becomes a word, so -0.35 reads "CUT 0.35" and 0.5 reads "BOOST 0.50". Values that
    // are practically zero get neither word.
    band.dynAmountKnob->readoutValueFormatter = [] (float value)
    {
        if (std::abs (value) < 0.0005f)
            return juce::String ("0.00");
        return juce::String (value < 0.0f ? "CUT " : "BOOST ") + juce::String (std::abs (value), 2);
    };
}

void ZuzorudivOrluneEQPanel::styleKnob (ModulatableKnob& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

std::unique_ptr<ModulatableKnob> ZuzorudivOrluneEQPanel::makeModKnob (int b, int targetSlot, const char* field,
                                                                      const char* caption,
                                                                      PanelBase::SliderAttachments& sliders)
{
    const auto id = bandParam (b, field);
    const auto name = "ORLUNE EQ / B" + juce::String (b + 1) + " / " + caption;
    auto knob = std::make_unique<ModulatableKnob> (editor, 0, lane, id, name, 0);
    styleKnob (*knob);
    // Targets are numbered 1 to 30, five per band: the gain of B3 has b = 2 and slot 2, which
    // gives 5 * 2 + 2 + 1 = 13. Changing the formula here means changing it in refreshOwnerBinding
    // too.
    knob->setOrluneEQModulationTarget (5 * b + targetSlot + 1, instanceId);
    knob->modulationEnabled = false; // the enablement turns it on per knob
    knob->onValueChange = [this] { repaint(); };
    addAndMakeVisible (*knob);
    if (apvts.getParameter (id) != nullptr)
        sliders.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, id, *knob));
    return knob;
}

juce::StringArray ZuzorudivOrluneEQPanel::displayChoices (const juce::StringArray& names, bool typeNames)
{
    juce::StringArray shown;
    // The spaces are inserted before upper-casing because the replacement matches case: "HighPass"
    // becomes "HIGH PASS". A slope name such as "12" becomes "12 dB/oct".
    for (const auto& name : names)
        shown.add (typeNames ? name.replace ("Pass", " Pass").replace ("Shelf", " Shelf").toUpperCase()
                             : name + " dB/oct");
    return shown;
}

void ZuzorudivOrluneEQPanel::configureShellAction (juce::TextButton& button, bool accent)
{
    setRole (button, "shell");
    button.getProperties().set (Visuals::accentProperty, accent);
}

void ZuzorudivOrluneEQPanel::setRole (juce::Component& component, const char* role)
{
    component.getProperties().set (Visuals::roleProperty, juce::String (role != nullptr ? role : ""));
}

void ZuzorudivOrluneEQPanel::configureAnalyzerButton (juce::TextButton& button, const char* text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
    button.setClickingTogglesState (false);
    button.setTooltip ("Analyzer");
}

void ZuzorudivOrluneEQPanel::modeChanged (float value)
{
    // A value that rounds outside 0 to 2 lights no segment, but is still handed to the graph.
    const int mode = roundedToEven (value);
    for (int i = 0; i < 3; ++i)
        modeButtons[(size_t)i].setToggleState (mode == i, juce::dontSendNotification);
    // Bypass is sampled from the button at the moment of the call. The comparison that follows
    // saves a graph repaint when neither value has changed.
    const bool bypassed = bypassButton.getToggleState();
    if (bypassed != graph.bypassed || mode != graph.channelMode)
    {
        graph.bypassed = bypassed;
        graph.channelMode = mode;
        graph.repaint();
    }
}

void ZuzorudivOrluneEQPanel::setAnalyzerEnabled (bool on)
{
    analyzerEnabled = on;
    // The three buttons are set without notification, so lighting them cannot run their click
    // handlers and come back here.
    analyzerStatusButton.setToggleState (on, juce::dontSendNotification);
    analyzerOnButton.setToggleState (on, juce::dontSendNotification);
    analyzerOffButton.setToggleState (!on, juce::dontSendNotification);
    if (graph.analyzerEnabled != on)
    {
        graph.analyzerEnabled = on;
        graph.repaint();
    }
}

void ZuzorudivOrluneEQPanel::setSelectedBand (int band)
{
    // Out-of-range requests are clamped, not rejected, so a stored index or an arrow step can be
    // passed in directly.
    selectedBand = juce::jlimit (0, 5, band);
    graph.selectedBand = selectedBand;
    graph.repaint();
    for (int i = 0; i < 6; ++i)
        bandButtons[(size_t)i].setToggleState (i == selectedBand, juce::dontSendNotification);
    previousBandButton.setEnabled (selectedBand > 0);
    nextBandButton.setEnabled (selectedBand < 5);
    updateControlEnablement();
    updateControlVisibility();
    // Each band has its own set of controls, so the newly shown ones need bounds. Without a size
    // there is nothing to lay out, and layoutControls does it later.
    if (getWidth() > 0 && getHeight() > 0)
    {
        updateCompositionFlags();
        if (expandedView)
            layoutExpanded();
        else
            layoutCompact();
    }
    repaint();
}

void ZuzorudivOrluneEQPanel::refreshOwnerBinding()
{
    const auto node = Orlune::OrluneEQSchema::findMatchingModuleState (apvts.state, lane);
    juce::String newId;
    if (node.isValid())
        newId = node.getProperty ("oeqInstanceId").toString();
    // The usual outcome of a tick: the ID is unchanged and nothing below runs. A lane without
    // matching module state yields an empty ID, which counts as a change if an instance was bound
    // before.
    if (newId == instanceId)
        return;

    // The old instance is released before its ID is overwritten, as the ID is the only handle to
    // it kept here.
    if (instanceId.isNotEmpty())
    {
        processor.setOrluneEQAnalyzerEnabled (instanceId, false);
        processor.setOrluneEQAnalyzerVisibleCount (instanceId, 0);
    }
    instanceId = newId;
    for (int b = 0; b < 6; ++b)
    {
        auto& band = bands[(size_t)b];
        // k runs from 1 to 5 along the list and so repeats the numbers given by makeModKnob; band
        // 5 gets 26 to 30. Reordering the list would point knobs at the wrong targets.
        int k = 1;
        for (auto* knob : {band.freqKnob.get(), band.qKnob.get(), band.gainKnob.get(), band.dynThreshKnob.get(),
                           band.dynAmountKnob.get()})
            knob->setOrluneEQModulationTarget (5 * b + k++, instanceId);
    }
}

void ZuzorudivOrluneEQPanel::timerCallback()
{
    // The binding comes first, so the enablement that follows already works with the lane's
    // current instance.
    refreshOwnerBinding();
    updateControlEnablement();
}

void ZuzorudivOrluneEQPanel::repaintFooterStrip()
{
    if (!expandedView)
        return;
    // The strip covers y 456 to 496 of the expanded view and is clipped to the panel, so a shorter
    // panel repaints less or nothing.
    const auto strip = juce::Rectangle<int> (0, 456, getWidth(), 40).getIntersection (getLocalBounds());
    if (!strip.isEmpty())
        repaint (strip);
}

// The chassis the controls sit on; the identity, rails and captions come with the panel's
// painting.
void ZuzorudivOrluneEQPanel::paint (juce::Graphics& g)
{
    const auto& m = getActiveThemeMaterials().orluneEQ;
    // In the expanded view the chassis follows the panel's width only between 839 and 1040: a 700
    // pixel panel still draws it 833 wide, and one of 1200 pixels draws it 1034 wide. The compact
    // chassis has a fixed rectangle.
    const int w = juce::jlimit (839, 1040, getWidth());
    const auto body = expandedView ? juce::Rectangle<int> (3, 3, w - 6, 489).toFloat()
                                   : OrluneEQVisuals::CompactGeometry::chassis.toFloat();
    g.setGradientFill (
        juce::ColourGradient (m.chassisTop, 0.0f, body.getY(), m.accentInk, 0.0f, body.getBottom(), false));
    g.fillRoundedRectangle (body, expandedView ? 10.0f : 7.0f);
    g.setColour (m.chassisOutline);
    // Moved in by half a pixel, the one-pixel outline stays wholly inside the filled body.
    g.drawRoundedRectangle (body.reduced (0.5f), expandedView ? 10.0f : 7.0f, 1.0f);
}

void ZuzorudivOrluneEQPanel::resized()
{
    ZuzorudivFXModuleBase::resized();
    // Comes after the base's layout, so that the panel's own placement of these buttons is the one
    // that stands.
    layoutShellActions();
}

void ZuzorudivOrluneEQPanel::layoutControls()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    updateCompositionFlags();
    if (expandedView)
        layoutExpanded();
    else
        layoutCompact();
}

void ZuzorudivOrluneEQPanel::setExpandedView (bool expanded)
{
    // The base hears only of a real change, but the steps below run on every call, so repeating
    // the current view reapplies flags, visibility and layout.
    if (expanded != expandedView)
        ZuzorudivFXModuleBase::setExpandedView (expanded);
    removeButton.setVisible (true); // the EQ keeps its remove button in both views
    updateCompositionFlags();
    updateControlVisibility();
    // Called directly because switching the view need not change the bounds, in which case no
    // resize would follow by itself.
    ZuzorudivFXModuleBase::resized();
    layoutShellActions();
    repaint();
}
} // namespace Zuzorudiv
