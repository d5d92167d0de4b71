/*
 * Builds the synth page from child panels, ties its own controls to parameters and lays everything
 * out. The constructor creates the children once, and the layout methods rely on them being there.
 * On a resize the group frames are set first, the row methods place the panels from them, and the
 * help hotspots and kept looks come last because they read the children's final bounds. A change
 * of the sync mode or the labels switch runs a small rule method that updates a parameter or the
 * captions. Painting fills the background and can leave out what the oscillators' pictures cover.
 */
#include "ui/synth/SynthPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PluginEditor.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/filter/FilterPanel.h"
#include "ui/foundation/lookandfeel/HexagonalToggleLookAndFeel.h"
#include "ui/foundation/pixels/LooksUnderPictures.h"
#include "ui/foundation/pixels/RendererPixels.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/modulation/LfoHubPanel.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/PrismCoreComponent.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/synth/DeltaCoreComponent.h"
#include "ui/synth/DeltaRoutingComponent.h"

#include <cmath>

namespace
{
// The fields are filled by position, so the order must match OscillatorPanel::ParameterIds. For
// number 1 the ids read OSC1_WAVE, OSC1_LEVEL and so on, while the forge mode alone has a
// lower-case prefix, osc1_forge_mode.
OscillatorPanel::ParameterIds synthPageOscillatorIds (int number)
{
    const juce::String prefix = "OSC" + juce::String (number) + "_";
    return {prefix + "ENGINE_TYPE",   "osc" + juce::String (number) + "_forge_mode",
            prefix + "WT_TABLE",      prefix + "WT_POSITION",
            prefix + "WAVE",          prefix + "SEMITONE",
            prefix + "FINE",          prefix + "LEVEL",
            prefix + "UNISON_VOICES", prefix + "PW",
            prefix + "UNISON_DETUNE", prefix + "UNISON_SPREAD",
            prefix + "UNISON_BLEND"};
}

// A caption of the centre column and the sync switch: centred white Rajdhani, deaf to the
// mouse.
void styleSynthPageCaption (juce::Label& label, const juce::String& text, float height)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setFont (juce::Font (OrluneFonts::typefaceName, height, juce::Font::plain));
    label.setInterceptsMouseClicks (false, false);
}

// The integer nearest to x, a tie going to the even one.
int nearestTiesToEven (float x)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4, where a plain cast would cut off
    // the fraction.
    return (int)std::nearbyint (x);
}
} // namespace

SynthPanel::SynthPanel (MirewhelpAudioProcessorEditor& owner, juce::AudioProcessorValueTreeState& parameters,
                        SliderAttachments& sliders, ButtonAttachments& buttons, ComboBoxAttachments& comboBoxes)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , editor (owner)
{
    auto& processor = owner.getProcessor();

    oscillatorGroup.setText ("Oscillators");
    mixerGroup.setText ("Mixer");
    filterGroup.setText ("Filter");
    // The groups are added first and so lie behind the panels added later. The mixer group is
    // hidden right after and gets empty bounds in resized().
    for (auto* group : {&oscillatorGroup, &mixerGroup, &filterGroup, &lfoGroup, &prismGroup})
        addAndMakeVisible (*group);
    mixerGroup.setVisible (false);

    for (int i = 0; i < 2; ++i)
    {
        // The array index starts at 0, the parameter names at 1: panel 0 takes the OSC1 ids.
        oscillatorPanels[(size_t)i] = std::make_unique<OscillatorPanel> (owner, parameters, sliders, comboBoxes,
                                                                         buttons, synthPageOscillatorIds (i + 1));
        addAndMakeVisible (*oscillatorPanels[(size_t)i]);
    }

    deltaCore = std::make_unique<DeltaCoreComponent> (processor, owner, parameters, sliders, comboBoxes);
    addAndMakeVisible (*deltaCore);
    deltaRouting = std::make_unique<DeltaRoutingComponent> (owner, parameters, sliders);
    addAndMakeVisible (*deltaRouting);

    hexToggleLookAndFeel = std::make_unique<HexagonalToggleLookAndFeel>();
    syncToggle.setButtonText ({});
    syncToggle.setClickingTogglesState (true);
    // JUCE needs a look to outlive the components that use it, so the destructor detaches this one
    // from both toggles.
    syncToggle.setLookAndFeel (hexToggleLookAndFeel.get());
    syncToggle.setTooltip ("Legacy sync compatibility state");
    addAndMakeVisible (syncToggle);
    styleSynthPageCaption (syncLabel, "SYNC", 10.0f);
    addAndMakeVisible (syncLabel);
    // layOutOscillatorRow() keeps this toggle hidden, but the attachment holds it in step with
    // OSC_SYNC, which applySyncRule() sets from the mode.
    buttonAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "OSC_SYNC", syncToggle));

    addAndMakeVisible (syncModeSelector);
    // A missing parameter or one of another type gives a null cast and leaves the list empty. The
    // ids start at 1 because JUCE uses 0 for no selection.
    if (auto* syncMode = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter ("SYNC_MODE")))
        syncModeSelector.addItemList (syncMode->choices, 1);
    syncModeSelector.setTooltip (
        "Select the sync algorithm. Off disables sync; any other mode engages sync automatically.");
    // Comes after the items are added, since the attachment turns the parameter's value into an
    // item index with the help of the number of items.
    attachKeysealComboBox (syncModeSelector, "SYNC_MODE");
    // Set after the attachment, so the selection made at its creation does not run the rule. The
    // attachment works through a listener, which leaves onChange free.
    syncModeSelector.onChange = [this] { applySyncRule(); };

    // Each number is the destination handed to the ModulatableKnob, so it has to belong to the
    // same control as the parameter id beside it.
    addKnob (syncAmountKnob, syncAmountLabel, "Amount", "SYNC_AMOUNT", 128, "Sync Frequency Amount");
    addKnob (deltaLevelKnob, deltaLevelLabel, "Delta", "DELTA_LEVEL", 122, "Delta Core Level");
    addKnob (mixKnob, mixLabel, "Mix", "MIX", 15, "Oscillator Mix (1 <> 2)");
    addKnob (panKnob, panLabel, "Pan", "PAN", 18, "Master Pan");
    mixKnob->getProperties().set ("drawBipolar", true);

    // Attached labels sit above their component and follow its moves, which is why
    // layOutOscillatorRow() sets no bounds for them. The knobs must exist by now; addKnob()
    // creates them.
    syncLabel.attachToComponent (&syncToggle, false);
    syncAmountLabel.attachToComponent (syncAmountKnob.get(), false);
    deltaLevelLabel.attachToComponent (deltaLevelKnob.get(), false);
    mixLabel.attachToComponent (mixKnob.get(), false);
    panLabel.attachToComponent (panKnob.get(), false);

    // Both filter panels get the same KEYTRACK id, so one parameter serves both; the other ids are
    // separate for each filter.
    filter1Panel = std::make_unique<FilterPanel> (processor, owner, parameters, sliders, comboBoxes, buttons,
                                                  "FILTER1_TYPE", "FILTER1_CUTOFF", "FILTER1_RESONANCE",
                                                  "FILTER1_ENV_AMOUNT", "KEYTRACK", "FILTER1_DRIVE", "FILTER1_CHARACTER");
    addAndMakeVisible (*filter1Panel);
    filter2Panel = std::make_unique<FilterPanel> (processor, owner, parameters, sliders, comboBoxes, buttons,
                                                  "FILTER2_TYPE", "FILTER2_CUTOFF", "FILTER2_RESONANCE",
                                                  "FILTER2_ENV_AMOUNT", "KEYTRACK", "FILTER2_DRIVE", "FILTER2_CHARACTER");
    addAndMakeVisible (*filter2Panel);
    for (auto* filter : {filter1Panel.get(), filter2Panel.get()})
        filter->onDisplayDoubleClick = [this]
        {
            // The callback is looked up at the moment of the double-click, so it may be set or
            // cleared after construction, and an empty one is skipped.
            if (onOpenAdvancedFilter)
                onOpenAdvancedFilter();
        };

    addAndMakeVisible (filterRoutingSelector);
    // The order gives index 0 to serial and 1 to parallel, and the attachment maps these indices
    // to FILTER_ROUTING; swapping the items would swap the meaning of stored values.
    filterRoutingSelector.addItem ("Ser", 1);
    filterRoutingSelector.addItem ("Par", 2);
    filterRoutingSelector.setTooltip ("Filter routing: Ser = Serial, Par = Parallel");
    attachKeysealComboBox (filterRoutingSelector, "FILTER_ROUTING");

    // Built without addKnob(): this caption is not attached to its knob, so layOutFilterRow()
    // places it and applyLabelsRule() shows or hides it while the knob stays.
    filterBalanceKnob = std::make_unique<ModulatableKnob> (owner, 14, -1, juce::String(), juce::String(), 0);
    addAndMakeVisible (*filterBalanceKnob);
    addAndMakeVisible (balanceLabel);
    filterBalanceKnob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    filterBalanceKnob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    filterBalanceKnob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    filterBalanceKnob->setTooltip ("Filter 1/2 Balance");
    filterBalanceKnob->setReadoutTarget ("FILTER_BALANCE", "Filter Balance");
    filterBalanceKnob->getProperties().set ("drawBipolar", true);
    sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameters, "FILTER_BALANCE", *filterBalanceKnob));

    balanceLabel.setText ("Balance", juce::dontSendNotification);
    balanceLabel.setJustificationType (juce::Justification::centred);
    balanceLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    balanceLabel.setFont (juce::Font (12.0f, juce::Font::plain));

    addAndMakeVisible (filterLinkToggle);
    buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameters, "FILTER_LINK", filterLinkToggle));
    // The attachment carries the value, the bridge carries the Key Seal link; both must name the
    // same parameter.
    bindKeysealBridge (filterLinkToggle.bridge, "FILTER_LINK");
    filterLinkToggle.keysealEnabled = true;

    addAndMakeVisible (labelsToggle);
    labelsToggle.setLookAndFeel (hexToggleLookAndFeel.get());
    labelsToggle.setClickingTogglesState (true);
    // Set without a notification and before onClick exists; the first state reaches the captions
    // through applyLabelsRule() at the end of the constructor.
    labelsToggle.setToggleState (showFilterLabels, juce::dontSendNotification);
    labelsToggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xffff8c00).withAlpha ((juce::uint8)0xb2));
    labelsToggle.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xff808080));
    labelsToggle.onClick = [this] { applyLabelsRule(); };

    // The numbers are envelope indices: this panel pairs 0 (Amp) with 2 (Mod 1), the next one 1
    // (Filter) with 3 (Mod 2). The onMsegChanged handlers below test for the same pairs.
    envelopePanels[0] = std::make_unique<AdvancedEnvelopePanel> (
        processor, owner, parameters, sliders, comboBoxes, buttons, "Amp Env", "Mod Env 1", 0, 2,
        AdvancedEnvelopePanel::Compact, AdvancedEnvelopePanel::parameterIdsFor ("AMP"),
        AdvancedEnvelopePanel::parameterIdsFor ("MOD1"));
    envelopePanels[1] = std::make_unique<AdvancedEnvelopePanel> (
        processor, owner, parameters, sliders, comboBoxes, buttons, "Filter Env", "Mod Env 2", 1, 3,
        AdvancedEnvelopePanel::Compact, AdvancedEnvelopePanel::parameterIdsFor ("FILTER"),
        AdvancedEnvelopePanel::parameterIdsFor ("MOD2"));
    for (size_t i = 0; i < envelopePanels.size(); ++i)
    {
        auto& envelope = *envelopePanels[i];
        envelope.setName ("synthPanel.envelopePanel" + juce::String ((int)i + 1));
        addAndMakeVisible (envelope);
        envelope.onOpenFullEditor = [this] { editor.showPanel ("WavetableTestPanel"); };
    }
    // Each panel reports only its own two envelopes.
    envelopePanels[0]->onMsegChanged = [this] (int index, const juce::String& json)
    {
        // This line picks a callback for any index, and the test after it drops those the panel
        // does not own: index 1 would pick onMod1MsegChanged but goes no further.
        auto& callback = index == 0 ? onAmpMsegChanged : onMod1MsegChanged;
        if ((index == 0 || index == 2) && callback)
            callback (json);
    };
    envelopePanels[1]->onMsegChanged = [this] (int index, const juce::String& json)
    {
        auto& callback = index == 1 ? onFilterMsegChanged : onMod2MsegChanged;
        if ((index == 1 || index == 3) && callback)
            callback (json);
    };

    lfoHub = std::make_unique<LfoHubPanel> (processor, owner, parameters, sliders, comboBoxes, buttons,
                                            LfoHubPanel::LayoutMode::Compact);
    addAndMakeVisible (*lfoHub);

    for (int i = 0; i < 2; ++i)
    {
        const juce::String prefix = "OSC" + juce::String (i + 1) + "_";
        auto& core = prismCores[(size_t)i];
        core = std::make_unique<PrismCoreComponent> (processor, owner, i + 1);
        // Core i works on the parameters of oscillator i + 1, as the oscillator panels do, so the
        // prefix and the number given to the core must agree.
        core->setWarpParameters (prefix + "WARP_AMOUNT", prefix + "WARP_MODE");
        core->setMutateParameters (prefix + "MUTATE_AMOUNT", prefix + "MUTATE_MODE", prefix + "MUTATE_SMF_DENSITY",
                                   prefix + "MUTATE_SMF_DECAY", prefix + "MUTATE_SMF_GAIN");
        addAndMakeVisible (*core);
    }

    synthHotspot = std::make_unique<FeatureHelpHotspot> ("help.synth", "engines");
    prismHotspot = std::make_unique<FeatureHelpHotspot> ("help.prism_core", juce::String());
    filterHotspot = std::make_unique<FeatureHelpHotspot> ("help.filter_core", juce::String());
    envelopeHotspot = std::make_unique<FeatureHelpHotspot> ("help.envelopes", juce::String());
    // addChildComponent() leaves the hotspots hidden until setHelpModeActive (true). JUCE puts
    // later children in front, so they lie above the panels.
    for (auto* hotspot : {synthHotspot.get(), prismHotspot.get(), filterHotspot.get(), envelopeHotspot.get()})
        addChildComponent (*hotspot);

    // Needs the filter panels and the balance caption, so it runs once everything is built.
    applyLabelsRule();
}

SynthPanel::~SynthPanel()
{
    // The oscillator panels leave the processor first and go before anything else; the two
    // toggles must no longer point at the hexagon look when it goes.
    for (auto& oscillator : oscillatorPanels)
        if (oscillator != nullptr)
            oscillator->shutdown();
    // A loop of its own, so both panels are shut down before either is destroyed.
    for (auto& oscillator : oscillatorPanels)
        oscillator.reset();
    labelsToggle.setLookAndFeel (nullptr);
    syncToggle.setLookAndFeel (nullptr);
}

// Creates the knob, so code that touches it has to come after this call. The caption also names
// the value in the readout, except that Mix becomes Osc Mix there.
void SynthPanel::addKnob (std::unique_ptr<ModulatableKnob>& knob, juce::Label& label, const juce::String& caption,
                          const juce::String& parameterId, int destinationId, const juce::String& tooltip)
{
    knob = std::make_unique<ModulatableKnob> (editor, destinationId, -1, juce::String(), juce::String(), 0);
    knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob->setTooltip (tooltip);
    knob->setReadoutTarget (parameterId, caption == "Mix" ? juce::String ("Osc Mix") : caption);
    addAndMakeVisible (*knob);
    // This later style is the one that stays; it lets the knob follow horizontal and vertical
    // drags.
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    styleSynthPageCaption (label, caption, caption == "Delta" || caption == "Amount" ? 9.0f : 10.0f);
    // JUCE labels have a border of their own; without it the text gets the full width above the
    // small knob.
    label.setBorderSize (juce::BorderSize<int> (0));
    addAndMakeVisible (label);

    // The attachment comes last: on creation it gives the slider the parameter's range and current
    // value.
    sliderAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (valueTreeState, parameterId, *knob));
}

void SynthPanel::bindKeysealBridge (OrluneKeysealDiscreteControlBridge& bridge, const juce::String& parameterId)
{
    // The bridge is given addresses of objects the page does not own, so the processor and the
    // parameter tree must outlive its use.
    bridge.processor = &editor.getProcessor();
    bridge.parameters = &valueTreeState;
    bridge.parameterId = parameterId;
}

void SynthPanel::attachKeysealComboBox (OrluneKeysealDiscreteComboBox& box, const juce::String& parameterId)
{
    // The box's items must be in place before this call. Attachment, box and bridge all get the
    // same id; a mismatch would let them act on different parameters.
    comboBoxAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (valueTreeState, parameterId, box));
    box.parameters = &valueTreeState;
    box.parameterId = parameterId;
    bindKeysealBridge (box.bridge, parameterId);
}

void SynthPanel::applySyncRule()
{
    auto* sync = valueTreeState.getParameter ("OSC_SYNC");
    if (sync == nullptr)
        return;
    // No selection counts as off, like the first mode. The switch follows the mode: it is
    // part of the step of the mode's change.
    const float target = sync->convertTo0to1 (syncModeSelector.getSelectedItemIndex() > 0 ? 1.0f : 0.0f);
    // The tolerance skips the edit when the switch already agrees. Going from mode index 2 to 3
    // keeps the target at 1, so no edit follows; going to index 0 sets it to 0.
    if (std::abs (sync->getValue() - target) > 1.0e-6f)
        orlune::ui::SoundEdit (valueTreeState, "Oscillator Sync", orlune::ui::SoundEdit::Part{}).setNormalised (sync, target);
}

void SynthPanel::applyLabelsRule()
{
    // The toggle is the source and showFilterLabels its copy. The captions of both filters and of
    // the balance knob change together, while the controls themselves stay visible.
    showFilterLabels = labelsToggle.getToggleState();
    for (auto* filter : {filter1Panel.get(), filter2Panel.get()})
        if (filter != nullptr)
            for (auto* caption : filter->captionLabels())
                caption->setVisible (showFilterLabels);
    balanceLabel.setVisible (showFilterLabels);
}

namespace
{
// Asks for the colour only if the look has set it, and falls back to black. paint() and
// followBackgroundColour() both use this, so the fill and the opaque flag agree.
juce::Colour pageBackground (juce::LookAndFeel& look)
{
    return look.isColourSpecified (juce::ResizableWindow::backgroundColourId)
               ? look.findColour (juce::ResizableWindow::backgroundColourId)
               : juce::Colours::black;
}
} // namespace

void SynthPanel::paint (juce::Graphics& g)
{
    // The oscillators' picture frames hide what lies under their opaque middles: the fill
    // leaves those out where the page is drawn one to one (a repaint of a picture is mostly
    // that middle).
    const juce::Graphics::ScopedSaveState saved (g);
    // Under a scale or rotation the whole-pixel areas might not match the drawn pixels, so they
    // are left out for a pure translation only. covered is in the panel's coordinates and is
    // converted to the page's.
    if (const auto transform = orlune::ui::softwareRendererTransformOf (g); transform && transform->isOnlyTranslation())
        for (const auto& oscillator : oscillatorPanels)
            if (oscillator != nullptr && oscillator->isVisible())
                if (const auto covered = oscillator->opaqueVisualizerArea(); !covered.isEmpty())
                    g.excludeClipRegion (getLocalArea (oscillator.get(), covered));
    // The clip is empty when the whole repaint lay under the pictures; then there is nothing to
    // fill.
    if (!g.isClipEmpty())
        g.fillAll (pageBackground (getLookAndFeel()));
}

void SynthPanel::followBackgroundColour()
{
    // JUCE does not draw what lies behind an opaque component, so a translucent background must
    // clear the flag, or whatever was there before would show through.
    setOpaque (pageBackground (getLookAndFeel()).isOpaque());
    // A theme's colours change in place: the kept looks are drawn again in them.
    OrluneUI::repaintKeptLooks (keptLooks);
}

void SynthPanel::lookAndFeelChanged()
{
    PanelBase::lookAndFeelChanged();
    followBackgroundColour();
}

void SynthPanel::resized()
{
    // A 60/40 grid inside a 5 px margin: the oscillators and the filters share the top 60 %
    // of the height (60 % of the width to the oscillators); below them the envelopes, the
    // Prism cores and the LFO hub.
    const int contentWidth = juce::jmax (0, getWidth() - 10);
    const int contentHeight = juce::jmax (0, getHeight() - 10);
    // The casts cut off the fraction. A page of 1010 x 710 gives 1000 x 700 of content, a top of
    // 420 and a left part of 600: the oscillator frame is 590 x 410 at 10, 10, and the filter
    // frame starts at 610 and is 395 wide, ending 5 px from the right edge.
    const int topHeight = (int)(0.6f * (float)contentHeight);
    const int leftWidth = (int)(0.6f * (float)contentWidth);

    oscillatorGroup.setBounds (10, 10, juce::jmax (0, leftWidth - 10), juce::jmax (0, topHeight - 10));
    mixerGroup.setBounds (0, 0, 0, 0);
    // The limit keeps the filter frame's width from going negative on a narrow page.
    const int filterX = juce::jmin (leftWidth + 10, contentWidth + 5);
    filterGroup.setBounds (filterX, 10, contentWidth + 5 - filterX, juce::jmax (0, topHeight - 10));

    // The rows read the group frames set above, and the hotspots and kept looks read the children
    // placed by the rows, so this order matters.
    layOutOscillatorRow();
    layOutFilterRow();
    layOutBottomRow (contentWidth, contentHeight, topHeight);
    placeHotspots();
    keepLooksUnderPictures();
}

void SynthPanel::keepLooksUnderPictures()
{
    for (const auto& oscillator : oscillatorPanels)
        if (oscillator != nullptr)
        {
            // In the panel's own coordinates. It stays empty when no picture is visible, and the
            // call below is made all the same, as for a hidden delta core.
            juce::Rectangle<int> picture;
            for (auto* child : oscillator->getChildren())
                if (dynamic_cast<PrismOrreryHybrid*> (child) != nullptr && child->isVisible())
                    picture = child->getBounds();
            OrluneUI::keepLooksUnderPicture (*oscillator, picture, keptLooks);
        }
    if (deltaCore != nullptr)
        OrluneUI::keepLooksUnderPicture (*deltaCore, deltaCore->isVisible() ? deltaCore->glowBox : juce::Rectangle<int>(),
                                         keptLooks);
}

void SynthPanel::layOutOscillatorRow()
{
    const auto frame = oscillatorGroup.getBounds();
    const int gx = frame.getX(), gy = frame.getY(), gw = frame.getWidth(), gh = frame.getHeight();

    // The centre column opens once the frame is wider than 454 and grows to 140.
    const int centreWidth = juce::jmin (140, juce::jmax (0, gw - 454));
    // A frame of 590 gives a column of 136 and 590 - 4 - 136 = 450 for the panels, 225 each. The 4
    // are two gaps of 2 px; an odd rest gives its extra pixel to the second panel.
    const int rest = juce::jmax (0, gw - 4 - centreWidth);
    const int half = rest / 2;

    const int firstWidth = juce::jmin (half, gw);
    oscillatorPanels[0]->setBounds (gx, gy, firstWidth, gh);
    // left is the width still free. Each later piece is cut to it, so a narrow frame squeezes
    // pieces down to 0 instead of pushing them past its edge.
    int left = gw - firstWidth;
    const int firstGap = juce::jmin (2, left);
    left -= firstGap;
    const int columnX = gx + firstWidth + firstGap;
    const int columnWidth = juce::jmin (centreWidth, left);
    left -= columnWidth;
    const int secondGap = juce::jmin (2, left);
    left -= secondGap;
    oscillatorPanels[1]->setBounds (columnX + columnWidth + secondGap, gy, juce::jmin (left, rest - half), gh);

    // The column appears from 51 px, that is from a frame width of 505; below that its controls
    // are hidden and keep their last bounds.
    const bool shown = centreWidth >= 51;
    juce::Component* const column[] = {
        deltaCore.get(),      deltaRouting.get(), &syncModeSelector, syncAmountKnob.get(),
        deltaLevelKnob.get(), mixKnob.get(),      panKnob.get(),     &syncAmountLabel,
        &deltaLevelLabel,     &mixLabel,          &panLabel};
    for (auto* component : column)
        component->setVisible (shown);
    syncToggle.setVisible (false);
    syncLabel.setVisible (false);
    if (!shown)
        return;

    const int cx = columnX + columnWidth / 2;
    const int size = gh < 400 ? 120 : 140;
    deltaCore->setBounds (cx - size / 2, gy + 44, size, size);
    deltaRouting->setBounds (cx - size / 2, gy + gh - size - 8, size, size);

    // The small controls sit around the middle of the room between the two sections.
    const int coreBottom = gy + 44 + size;
    // In a frame 410 high the core ends at 184 and the routing starts at 262, both from the
    // frame's top, which puts mid at 223. Where the two overlap in a low frame, top falls back to
    // routingTop and so does mid.
    const int routingTop = gy + gh - size - 8;
    const int top = juce::jmin (coreBottom, routingTop);
    const int mid = top + (routingTop - top) / 2;
    // With mid at 223 the selector starts at 46, 2 px below the core's upper edge; it shows in
    // front because it was added after the core.
    syncModeSelector.setBounds (cx - 34, mid - 177, 68, 18);
    // The two rows of knobs leave 22 px between them, from mid - 3 to mid + 19, for the captions
    // above the lower row.
    syncAmountKnob->setBounds (cx - 47, mid - 37, 34, 34);
    deltaLevelKnob->setBounds (cx + 13, mid - 37, 34, 34);
    mixKnob->setBounds (cx - 35, mid + 19, 34, 34);
    panKnob->setBounds (cx + 1, mid + 19, 34, 34);
}

void SynthPanel::layOutFilterRow()
{
    const auto frame = filterGroup.getBounds();
    const int fx = frame.getX(), fy = frame.getY(), fw = frame.getWidth(), fh = frame.getHeight();

    const int title = juce::jmin (15, fh);
    const int y0 = fy + title;
    const int ch = fh - title;
    // Of 395 px the first filter gets (395 - 82) / 2 = 156, the middle column 82 and the second
    // filter the remaining 157.
    const int firstWidth = juce::jmin ((fw - 82) / 2, fw);
    filter1Panel->setBounds (fx, y0, firstWidth, ch);
    const int x0 = fx + firstWidth;
    const int mw = juce::jmin (82, fw - firstWidth);
    filter2Panel->setBounds (x0 + mw, y0, fw - firstWidth - mw, ch);

    // The middle column: labels switch, routing, link and balance, spread over the lower
    // two thirds.
    const int a = y0 + ch / 3;
    // With ch = 395, b is 132, q 66, e 20 and d 23: the labels switch starts 28 px below a and the
    // link toggle 97 px below it.
    const int b = (ch - ch / 3) / 2;
    const int q = b / 2;
    const int e = (q - 25) / 2;
    const int d = (b - q - 20) / 2;
    labelsToggle.setBounds (x0 + (mw - 25) / 2, a + e + 8, 25, 25);

    // routingY is the selector's centre and takes the upper of two places. With the numbers above,
    // highest is a - 27 and wish a + 16, so highest wins. It stays at least 16 px below the title,
    // so the 20 px selector does not touch it.
    const int highest = a + 2 * e - q - d + 22;
    const int wish = a + e - 4;
    const int routingY = highest < y0 + 16 ? y0 + 16 : juce::jmin (wish, highest);
    filterRoutingSelector.setBounds (x0 + mw / 2 - 35, routingY - 10, 70, 20);
    filterLinkToggle.setBounds (x0 + (mw - 50) / 2, a + q + d + 8, 50, 20);

    if (filterBalanceKnob != nullptr)
    {
        // The centre is wished at y0 + 301. If a + b + 24 lies lower, that is used instead;
        // otherwise the limit is 24 px above the frame's lower edge, which keeps the 45 px knob
        // inside.
        const int cy = y0 + 301 < a + b + 24 ? a + b + 24 : juce::jmin (fy + fh - 24, y0 + 301);
        filterBalanceKnob->setBounds (x0 + mw / 2 - 22, cy - 22, 45, 45);
        balanceLabel.setText ("Balance", juce::dontSendNotification);
        balanceLabel.setJustificationType (juce::Justification::centred);
        balanceLabel.setBounds (x0, juce::jmin (fy + fh - 16, cy + 21), mw, 16);
    }
}

void SynthPanel::layOutBottomRow (int contentWidth, int contentHeight, int topHeight)
{
    // Rounded to the nearest, while resized() cuts the fraction off, so the two left widths can
    // differ by 1 px: a content width of 1001 gives 601 here and 600 there.
    const int roundedLeftWidth = nearestTiesToEven (0.6f * (float)contentWidth);
    const int gap = juce::jmin (5, contentHeight - topHeight);
    const int rowY = 5 + topHeight + gap;
    const int rowHeight = juce::jmax (0, contentHeight - topHeight - gap - 10);

    const int envelopeWidth = juce::jmin (280, contentWidth);
    // With 1000 x 700 of content and a top of 420 the row starts at 430 and is 265 high. The
    // envelopes take 280, the Prism cores 600 - 280 = 320, and the LFO frame starts at 610, in
    // line with the filter frame above.
    const int prismWidth = juce::jmin (juce::jmax (0, roundedLeftWidth - 280), contentWidth - envelopeWidth);

    prismGroup.setBounds (envelopeWidth + 10, rowY + 5, juce::jmax (0, prismWidth - 10), rowHeight);
    const auto prism = prismGroup.getBounds();
    const int coresWidth = juce::jmax (0, prism.getWidth() - 12);
    const int coresHeight = juce::jmax (0, prism.getHeight() - 12);
    prismCores[0]->setBounds (prism.getX() + 6, prism.getY() + 6, coresWidth / 2, coresHeight);
    // The second core takes what the halving leaves, so no pixel is lost: 299 splits into 149 and
    // 150.
    prismCores[1]->setBounds (prism.getX() + 6 + coresWidth / 2, prism.getY() + 6, coresWidth - coresWidth / 2,
                              coresHeight);

    const int lfoX = juce::jmin (envelopeWidth + prismWidth + 10, contentWidth + 5);
    lfoGroup.setBounds (lfoX, rowY + 5, contentWidth + 5 - lfoX, rowHeight);
    if (lfoHub != nullptr)
    {
        const auto lfo = lfoGroup.getBounds();
        lfoHub->setBounds (lfo.getX() + 6, lfo.getY() + 6, juce::jmax (0, lfo.getWidth() - 12),
                           juce::jmax (0, lfo.getHeight() - 12));
    }

    const int halfRow = rowHeight / 2;
    // A row of 265 splits into 132 and 133, and each panel is 2 px shorter than its half, which
    // leaves a gap between them.
    envelopePanels[0]->setBounds (10, rowY + 6, juce::jmax (0, envelopeWidth - 10), juce::jmax (0, halfRow - 2));
    envelopePanels[1]->setBounds (10, rowY + halfRow + 6, juce::jmax (0, envelopeWidth - 10),
                                  juce::jmax (0, rowHeight - halfRow - 2));
}

// The result is in the core's own coordinates. It is empty for a core 8 px wide or less, or under
// 98 px high.
juce::Rectangle<int> SynthPanel::prismHotspotArea (const PrismCoreComponent& core)
{
    const int pw = core.getWidth();
    const int ph = core.getHeight();
    if (pw - 8 <= 0 || ph - 24 < 74)
        return {};

    // Right of the core hexagon, near its mid-height, inside the editor's right edge and above
    // the ZOZ-flux toggle.
    const auto hexagon = core.getCoreHexagonBounds();
    const int hexWidth = nearestTiesToEven (hexagon.getWidth());
    const int hexHeight = nearestTiesToEven (hexagon.getHeight());
    const bool hexagonCounts = hexWidth >= 1 && hexHeight >= 1;

    // x and y are the wished centre at first. For a 200 x 300 core without a hexagon or toggle x
    // is 182 and y 217, then 205 as the upper edge, and the result is 24 x 24 at 170, 205.
    int x = juce::jmax (0, pw - 12) - 6;
    if (hexagonCounts)
        x = juce::jmax (x, nearestTiesToEven (hexagon.getX()) + hexWidth + 11);

    int y = juce::jmax (0, ph - 101) + 18;
    const auto toggle = core.zozFluxToggle.getBounds();
    // A centre 16 px above the toggle puts the spot's lower edge 4 px above it. The hexagon's
    // limit is applied afterwards, so it wins where the two conflict.
    if (toggle.getWidth() > 0 && toggle.getHeight() > 0)
        y = juce::jmin (y, toggle.getY() - 16);
    if (hexagonCounts)
        y = juce::jmax (y, nearestTiesToEven (hexagon.getY()) + hexHeight / 2 + 12);
    y -= 12;

    // x still means the centre here, y already the upper edge. The left edge stays at 6 or more
    // and the top at 30 or more; the size shrinks below 24 in small cores, down to no height at ph
    // = 101.
    const int left = x >= 18 ? juce::jmin (juce::jmax (pw, 24) - 18, x - 12) : 6;
    const int topEdge = y >= 30 ? juce::jmin (juce::jmax (ph - 101, 24) + 6, y) : 30;
    return {left, topEdge, juce::jmin (24, juce::jmax (0, pw - 12)), juce::jmin (24, juce::jmax (0, ph - 101))};
}

juce::Rectangle<int> SynthPanel::envelopeHotspotArea (const AdvancedEnvelopePanel& envelope)
{
    if (envelope.displayMode != AdvancedEnvelopePanel::Compact || !envelope.isPaired)
        return {};
    // Just left of the two mode buttons, centred on the 20 px header.
    const auto modes = envelope.dahdsrModeButton.getBounds().getUnion (envelope.msegModeButton.getBounds());
    // Before the buttons have been laid out their union is empty and gives no anchor, so the
    // hotspot gets no area.
    if (envelope.getWidth() <= 0 || envelope.getHeight() <= 0 || modes.isEmpty())
        return {};
    // The middle of a 20 px header is 10, so the 24 px spot starts at -2 and reaches 2 px past the
    // header above and below.
    return {modes.getX() - 24, juce::jmin (20, envelope.getHeight()) / 2 - 12, 24, 24};
}

void SynthPanel::placeHotspots()
{
    const auto atTopRight = [] (FeatureHelpHotspot* hotspot, juce::Rectangle<int> frame)
    {
        // In a frame at least 32 px wide this leaves 4 px to the right and above; in a narrower
        // one the spot starts 4 px from the left.
        if (hotspot != nullptr)
            hotspot->setBounds (frame.getX() + juce::jmax (0, frame.getWidth() - 32) + 4, frame.getY() + 4, 24, 24);
    };
    atTopRight (synthHotspot.get(), oscillatorGroup.getBounds());
    atTopRight (filterHotspot.get(), filterGroup.getBounds());

    // The area comes in the child's coordinates, and getLocalArea() turns it into the page's. An
    // empty area leaves the hotspot without a size, so it is not seen even in help mode.
    if (prismHotspot != nullptr && prismCores[1] != nullptr)
        prismHotspot->setBounds (getLocalArea (prismCores[1].get(), prismHotspotArea (*prismCores[1])));
    if (envelopeHotspot != nullptr && envelopePanels[0] != nullptr)
        envelopeHotspot->setBounds (getLocalArea (envelopePanels[0].get(), envelopeHotspotArea (*envelopePanels[0])));

    // Raises the hotspots over their siblings again after a layout; the false leaves the keyboard
    // focus where it is.
    if (helpModeActive)
        for (auto* hotspot : {synthHotspot.get(), prismHotspot.get(), filterHotspot.get(), envelopeHotspot.get()})
            if (hotspot != nullptr)
                hotspot->toFront (false);
}

void SynthPanel::setHelpModeActive (bool active)
{
    // Remembered so that a later placeHotspots() knows whether to raise the hotspots again.
    helpModeActive = active;
    for (auto* hotspot : {synthHotspot.get(), prismHotspot.get(), filterHotspot.get(), envelopeHotspot.get()})
    {
        if (hotspot == nullptr)
            continue;
        hotspot->setVisible (active);
        if (active)
            hotspot->toFront (false);
    }
    if (lfoHub != nullptr)
        lfoHub->setHelpModeActive (active);
}
