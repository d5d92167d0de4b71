/*
 * Draws and edits one modulation route as a row: source and destination boxes, a graph band with
 * the source's curve, and a depth strip. The constructor looks up the parameters once and keeps
 * the pointers; the destination and depth follow theirs through attachments, while the source is
 * written by sourceChanged and polled by the timer. Depth changes, source changes and resizes only
 * mark the curve as dirty, and the next timer tick fetches the samples and rebuilds the path that
 * paint strokes. A route's lane, parameter id and display name are properties of the tree's state
 * beside the parameters, so naming a destination reads both. A shared registry lists the live
 * rows, and two static switches act on all of them.
 */
#include "ui/modulation/SynapseComponent.h"

#include "core/OrluneModRouting.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"
#include "ui/modulation/SynapseThemeMaterials.h"
#include "ui/panels/OrluneModAmount.h"

#include <cmath>

namespace
{
constexpr int kSynapseFirstDepthDestination = 191; // "Route 1 Depth"; 191 + k targets slot k
// Inclusive, so 191..222 covers 32 destinations, and 222 is the depth of slot index 31.
constexpr int kSynapseLastDepthDestination = 222;

// The destinations whose readout shows the reached value around the knob's own value.
struct SynapseReadoutBase
{
    // The destination id as the destination parameter's choice index gives it; the key of the
    // search below.
    int destination;
    const char* parameterId;
    // What a juce::NormalisableRange is built from. An interval of 0 means no snapping, and a skew
    // below 1 gives the low values more of the travel: with 20..20000 and skew 0.45, position 0.5
    // is 20 + 19980 * 0.5^(1 / 0.45), about 4302.
    float start, end, interval, skew;
};

// formatAmountReadout takes the range from this table and not from the parameter, so a row has to
// agree with the range its parameter is declared with. A destination without a row gets a readout
// of the depth alone.
constexpr SynapseReadoutBase kSynapseReadoutBases[] = {
    {2, "OSC1_SEMITONE", -48.0f, 48.0f, 1.0f, 1.0f},       {3, "OSC2_SEMITONE", -48.0f, 48.0f, 1.0f, 1.0f},
    {8, "FILTER1_CUTOFF", 20.0f, 20000.0f, 0.01f, 0.45f}, {9, "FILTER1_RESONANCE", 0.0f, 1.0f, 0.0f, 1.0f},
    {11, "FILTER2_CUTOFF", 20.0f, 20000.0f, 0.01f, 0.45f}, {12, "FILTER2_RESONANCE", 0.0f, 1.0f, 0.0f, 1.0f},
    {15, "MIX", 0.0f, 1.0f, 0.0f, 1.0f},                  {16, "OSC1_PW", 0.05f, 0.95f, 0.0f, 1.0f},
    {17, "OSC2_PW", 0.05f, 0.95f, 0.0f, 1.0f},            {88, "SUSTAIN", 0.0f, 1.0f, 0.0f, 1.0f},
    {95, "FILTER_SUSTAIN", 0.0f, 1.0f, 0.0f, 1.0f},       {102, "MOD1_SUSTAIN", 0.0f, 1.0f, 0.0f, 1.0f},
    {109, "MOD2_SUSTAIN", 0.0f, 1.0f, 0.0f, 1.0f},        {120, "DELTA_RATIO", 0.25f, 32.0f, 0.01f, 0.3f},
    {124, "FM_DEPTH_A_B", 0.0f, 4.0f, 0.0f, 1.0f},        {125, "FM_DEPTH_D_A", 0.0f, 4.0f, 0.0f, 1.0f},
    {126, "FM_DEPTH_D_B", 0.0f, 4.0f, 0.0f, 1.0f},        {127, "FM_DEPTH_B_A", 0.0f, 4.0f, 0.0f, 1.0f},
};

// Returns a pointer into the static table, so it stays valid, or null for a destination without a
// row.
const SynapseReadoutBase* findSynapseReadoutBase (int destination) noexcept
{
    for (const auto& base : kSynapseReadoutBases)
        if (base.destination == destination)
            return &base;
    return nullptr;
}

// The number between the first "MOD" and the next "_", minus 1; -1 without one.
int parseSynapseSlotIndex (const juce::String& sourceId)
{
    // "MOD12_SRC" is cut to "12_SRC", then to "12", and gives 11.
    const int start = sourceId.indexOf ("MOD");
    if (start < 0)
        return -1;
    auto rest = sourceId.substring (start + 3);
    if (const int end = rest.indexOfChar ('_'); end >= 0)
        rest = rest.substring (0, end);
    // The empty test is needed on its own: containsOnly holds for an empty string, so "MOD_SRC"
    // would otherwise pass and be read as the number 0.
    if (rest.isEmpty() || !rest.containsOnly ("0123456789"))
        return -1;
    return rest.getIntValue() - 1;
}

// Null both when the id is missing and when the parameter is not a choice, so callers need one
// null test only.
juce::AudioParameterChoice* findSynapseChoice (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id));
}

// getValue is the normalised 0..1 position; this turns it into the parameter's own units. A
// missing parameter reads as 0, so a route without a depth adds nothing to the sum in paint.
float synapsePlainValue (const juce::RangedAudioParameter* parameter) noexcept
{
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

// A missing property is a void var and comes back as an empty string; callers treat the two alike.
juce::String synapseSlotProperty (const juce::ValueTree& state, const juce::String& key)
{
    return state.getProperty (key).toString();
}

// -1 stands for no lane, which keeps it apart from lane 0.
int synapseSlotLane (const juce::ValueTree& state, int slot)
{
    return (int)state.getProperty (OrluneModRouting::makeRouteLanePropertyId (slot), -1);
}

// The row's colours: the built-in dark look, or the light theme's roles.
struct SynapsePalette
{
    // make fills the fields by position in two separate lists. A new field has to go into both
    // lists at the same place, or the colours after it shift by one without a compile error.
    juce::Colour card, rimOuter, rimInner, headerTop, headerBottom, grip, slotNumber, graphBackground, zeroLine,
        labelText, depthTrack, modExtent, centreTick, handleTop, handleMiddle, handleBottom, handleOutline, valueText;
    // Alpha bytes of the hover outline and of the depth fill: 0x66 is 102 / 255, or 0.4.
    juce::uint8 hoverAlpha, fillAlpha;
    float handleLineDarkening;

    static SynapsePalette make (const OrluneUI::ThemeMaterials& materials)
    {
        // The light theme's colours come from the materials, the dark look's from the constants
        // below, so changing the materials' synapse colours has no effect on the dark row.
        const auto& m = materials.livingMatrix;
        if (isSynapseLightTheme (materials))
            return {m.synapseBackground,
                    m.synapseRimOuter,
                    m.synapseRimInner,
                    m.synapseHeaderTop,
                    m.synapseHeaderBottom,
                    m.synapseGrip,
                    m.synapseSlotNumber,
                    m.synapseGraphBackground,
                    m.synapseZeroLine,
                    m.synapseLabelText,
                    m.synapseDepthTrack,
                    m.synapseModExtent,
                    m.synapseCentreTick,
                    m.synapseHandleTop,
                    m.synapseHandleMiddle,
                    m.synapseHandleBottom,
                    m.synapseHandleOutline,
                    m.synapseValueText,
                    0x6b,
                    0x80,
                    0.12f};

        const juce::Colour card (0xff131416u);
        // The uint8 parameter picks the withAlpha overload that takes 0..255; a plain float would
        // be taken as 0..1.
        const auto white = [] (juce::uint8 alpha) { return juce::Colours::white.withAlpha (alpha); };
        const auto black = [] (juce::uint8 alpha) { return juce::Colours::black.withAlpha (alpha); };
        return {card,
                white (0x12),
                black (0x99),
                card.brighter (0.05f),
                card.darker (0.1f),
                white (0x0a),
                white (0x40),
                black (0x80),
                white (0x0d),
                white (0xd1),
                black (0xe6),
                white (0x21),
                white (0x26),
                juce::Colours::grey.darker (0.7f),
                juce::Colours::grey.darker (0.5f),
                juce::Colours::black,
                juce::Colours::black,
                white (0xcc),
                0x4c,
                0x66,
                0.4f};
    }
};
} // namespace

void SynapseNameBox::lookAndFeelChanged()
{
    // The base call makes a new text label for the new look, and that label starts out visible.
    // Hiding has to come after it, or the box's own text would show over the name the row paints.
    juce::ComboBox::lookAndFeelChanged();
    hideSynapseComboBoxNativeLabel (*this);
}

// Gates the moving dot and the repaint on each tick that animates it. The curve is drawn either
// way.
bool SynapseComponent::globalTracersEnabled = true;
// The number on the depth strip needs this switch and the row's own showValues.
bool SynapseComponent::globalSynapseValuesEnabled = false;

// A local static is built at the first call, so the list does not depend on the order in which
// globals are set up. It doesn't own the rows: the constructor adds a row and the destructor takes
// it out.
std::vector<SynapseComponent*>& synapseRegistry()
{
    static std::vector<SynapseComponent*> rows;
    return rows;
}

// slotIndex comes from the source id alone, and the grain and EQ ids are built from it, so the ids
// passed in have to belong to the same slot. processor is null when the tree belongs to another
// kind of processor; the row then works without live values.
SynapseComponent::SynapseComponent (juce::AudioProcessorValueTreeState& tree, const juce::String& sourceId,
                                    const juce::String& destinationId, const juce::String& depthId)
    : parameters (tree)
    , sourceParamId (sourceId)
    , destinationParamId (destinationId)
    , depthParamId (depthId)
    , slotIndex (parseSynapseSlotIndex (sourceId))
    , processor (dynamic_cast<MirewhelpAudioProcessor*> (&tree.processor))
    , slotNumberFont (OrluneFonts::bold (9.0f))
    , nameFont (OrluneFonts::regular (12.0f))
    , modTagFont (OrluneFonts::bold (8.0f))
    , readoutFont (OrluneFonts::bold (10.0f))
{
    // The row keeps the parameters of every slot and not only its own, because paint looks for
    // other routes that modulate this row's depth. Entry 0 holds MOD1, and a missing parameter
    // leaves a null.
    for (int j = 0; j < numRouteSlots; ++j)
    {
        const auto prefix = "MOD" + juce::String (j + 1);
        slots[(size_t)j] = {findSynapseChoice (tree, prefix + "_SRC"), findSynapseChoice (tree, prefix + "_DST"),
                            findSynapseChoice (tree, prefix + "_GRAIN_DST"), tree.getParameter (prefix + "_DEPTH")};
    }
    sourceParameter = findSynapseChoice (tree, sourceParamId);
    destinationParameter = findSynapseChoice (tree, destinationParamId);
    // Both id getters read slotIndex, which the initialiser list has already set.
    grainParameter = findSynapseChoice (tree, getGrainDestinationParamId());
    eqParameter = findSynapseChoice (tree, getOrluneEQDestinationParamId());
    for (int osc = 0; osc < 2; ++osc)
    {
        const auto prefix = "OSC" + juce::String (osc + 1);
        engineTypeParameters[(size_t)osc] = findSynapseChoice (tree, prefix + "_ENGINE_TYPE");
        grainFieldParameters[(size_t)osc] = tree.getParameter (prefix + "_GRAINFIELD_ENABLE");
    }

    forgeLookAndFeel.applyForgeMaterial (OrluneUI::makeLegacyDarkForgeMaterial());
    // Only a reference to the look is kept, and the look is a member of this row, so the
    // destructor has to detach it before the members go.
    setLookAndFeel (&forgeLookAndFeel);

    auto& registry = synapseRegistry();
    if (std::find (registry.begin(), registry.end(), this) == registry.end())
        registry.push_back (this);

    // The boxes are transparent because paint draws the card and the names; they supply the
    // bounds, the selection and the source's popup.
    for (auto* box : {&sourceBox, &destinationBox})
    {
        addAndMakeVisible (*box);
        for (const auto colourId :
             {juce::ComboBox::backgroundColourId, juce::ComboBox::textColourId, juce::ComboBox::outlineColourId})
            box->setColour (colourId, juce::Colours::transparentBlack);
    }
    sourceBox.setJustificationType (juce::Justification::centredLeft);
    // Set on the box itself, as it would otherwise inherit the row's forge look for its menu.
    sourceBox.setLookAndFeel (&OrluneUI::canonicalMenuLnF());
    sourceBox.onChange = [this] { sourceChanged(); };
    destinationBox.setJustificationType (juce::Justification::centredRight);
    // The destination box takes no clicks. Its selection moves through the attachment, and the
    // mouse reaches the row underneath.
    destinationBox.setInterceptsMouseClicks (false, false);
    // Set before the attachment is made, whose first update can already call it.
    // destinationChanged therefore relies on the parameter pointers looked up above.
    destinationBox.onChange = [this] { destinationChanged(); };

    // This range counts only while the depth parameter is missing: the slider attachment replaces
    // it with the parameter's range.
    depthSlider.setRange (-1.0, 1.0, 0.001);
    depthSlider.onValueChange = [this]
    {
        // Runs for a change by the host as well as by the user, since the attachment moves the
        // slider. The path is not rebuilt here, so many changes between two ticks cost one
        // rebuild.
        currentDepth = (float)depthSlider.getValue();
        tracerPathDirty = true;
        repaint();
    };
    currentDepth = (float)depthSlider.getValue();

    if (sourceParameter != nullptr)
    {
        // Item ids start at 1 because a ComboBox uses 0 for nothing selected. The first selection
        // is silent, or sourceChanged would take it for a user's choice and write an edit.
        sourceBox.addItemList (sourceParameter->choices, 1);
        sourceBox.setSelectedItemIndex (sourceParameter->getIndex(), juce::dontSendNotification);
    }
    if (destinationParameter != nullptr)
    {
        // The box's item index is the destination id: ids without a name (54..56) still take
        // an item, which the box would otherwise leave out and shift every later id by one.
        const auto& choices = destinationParameter->choices;
        for (int i = 0; i < choices.size(); ++i)
            destinationBox.addItem (choices[i].isNotEmpty() ? choices[i] : juce::String (" "), i + 1);
        // The attachment selects the parameter's current item as it is made, so the items have to
        // be in the box first.
        destinationAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            parameters, destinationParamId, destinationBox);
        destinationBox.setTooltip (getRouteDisplayName (parameters, slotIndex, destinationParameter->getIndex()));
    }
    if (parameters.getParameter (depthParamId) != nullptr)
        depthAttachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, depthParamId, depthSlider);

    // Comes after the looks are set, as setting one gives a box a fresh label.
    hideSynapseComboBoxNativeLabel (sourceBox);
    hideSynapseComboBoxNativeLabel (destinationBox);

    addAndMakeVisible (optionsButton);
    optionsButton.setTooltip ("Options (Click) / Remove (Double Click)");
    optionsButton.onClick = [this] { showOptionsMenu(); };
    // The row does not remove itself: it passes its pointer to the handler, and nothing happens
    // without one.
    optionsButton.onDoubleClick = [this]
    {
        if (onRemoveRequested)
            onRemoveRequested (this);
    };

    tracerHistory.setSize (1, tracerHistorySize);
    // setSize leaves the samples undefined, so they are cleared in case something reads them
    // before the provider has filled them.
    tracerHistory.clear();
    startTimer (timerIntervalMs);
}

SynapseComponent::~SynapseComponent()
{
    // The adapter remembers which component owns the gesture. A gesture this row still owns is
    // cancelled, so the adapter isn't left with a pointer to a deleted row; one owned by another
    // component goes on.
    if (processor != nullptr)
        if (auto* service = KeysealInteractionService::findFor (*processor))
            if (auto& adapter = *service->gestureAdapter; adapter.isGestureActive() && adapter.getGestureOwner() == this)
                adapter.cancelUserGesture();

    auto& registry = synapseRegistry();
    registry.erase (std::remove (registry.begin(), registry.end(), this), registry.end());
    // JUCE expects a look to be detached before it is destroyed, and forgeLookAndFeel goes with
    // the members right after this body.
    sourceBox.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
    stopTimer();
}

//==============================================================================
juce::String SynapseComponent::getGrainDestinationParamId() const
{
    // Ids count from 1 and slots from 0: slot 0 gives "MOD1_GRAIN_DST".
    return "MOD" + juce::String (slotIndex + 1) + "_GRAIN_DST";
}

juce::String SynapseComponent::getOrluneEQDestinationParamId() const
{
    return "MOD" + juce::String (slotIndex + 1) + "_OEQ_DST";
}

int SynapseComponent::getGrainDestinationIndex() const
{
    // 0 means no grain destination, whether none is chosen or the parameter is missing.
    return grainParameter != nullptr ? grainParameter->getIndex() : 0;
}

int SynapseComponent::getOrluneEQDestinationIndex() const
{
    return eqParameter != nullptr ? eqParameter->getIndex() : 0;
}

// The instance id of the EQ this slot points at. Empty when the row has no slot or the property
// isn't set.
juce::String SynapseComponent::getOrluneEQDestinationOwnerId() const
{
    if (slotIndex < 0)
        return {};
    return synapseSlotProperty (parameters.state, OrluneModRouting::makeRouteOrluneEQInstanceIdPropertyId (slotIndex));
}

// True when the oscillator a grain destination belongs to is set up for it: engine type index 2
// and the grain field switched on. It reads the parameters' stored values, not modulated ones.
bool SynapseComponent::isGrainDestinationStoredApplicable (int grainIndex) const
{
    if (grainIndex < 1 || grainIndex > 18)
        return false;
    // Two groups of nine: 1..9 belong to OSC1 and 10..18 to OSC2, so index 12 reads
    // OSC2_ENGINE_TYPE and OSC2_GRAINFIELD_ENABLE.
    const auto osc = (size_t)(grainIndex <= 9 ? 0 : 1);
    const auto* engine = engineTypeParameters[osc];
    return engine != nullptr && engine->getIndex() == 2 && synapsePlainValue (grainFieldParameters[osc]) > 0.5f;
}

juce::String SynapseComponent::getGrainDestinationDisplayText() const
{
    const int index = getGrainDestinationIndex();
    // An index above 0 implies that grainParameter is not null, as the getter returns 0 without
    // it. The order of the two tests therefore matters.
    if (index <= 0 || index >= grainParameter->choices.size())
        return {};
    auto text = grainParameter->choices[index];
    // The route stays selected while its oscillator can't use it; the suffix tells the user so.
    if (!isGrainDestinationStoredApplicable (index))
        text << " / DORMANT";
    return text;
}

juce::String SynapseComponent::getOrluneEQDestinationDisplayText() const
{
    // Without an EQ selector or instance id the slot cannot be an EQ-lane route.
    if (slotIndex < 0 || (getOrluneEQDestinationIndex() == 0 && getOrluneEQDestinationOwnerId().isEmpty()))
        return {};

    namespace Routing = ORLUNE::UI::OrluneEQLivingMatrixRouting;
    const auto slot = Routing::classifySlot (parameters, slotIndex);
    // A lane that does not resolve returns an empty text, which lets describeDestination go on to
    // the plain route name. An unresolved slot gets a fixed text instead and stops the search
    // there.
    if (slot.kind == ORLUNE::UI::SlotKind::OrluneEQLane)
    {
        Routing::SelectionDescriptor selection;
        if (Routing::resolveSelection (parameters.state, slot.instanceId, slot.eqSelector, selection))
            return selection.displayName;
        return {};
    }
    if (slot.kind == ORLUNE::UI::SlotKind::OrluneEQUnresolved)
        return "Orlune EQ / Unresolved";
    return {};
}

// Tells whether other routes may modulate this row's depth: the route needs a source and a
// destination, and must not itself aim at a route's depth.
bool SynapseComponent::canModulateCurrentRouteDepth() const
{
    if (sourceParameter == nullptr || destinationParameter == nullptr || grainParameter == nullptr)
        return false;
    if (sourceParameter->getIndex() == 0)
        return false;
    const int grain = grainParameter->getIndex();
    const int destination = destinationParameter->getIndex();
    if (grain == 0 && destination == 0)
        return false;
    // A grain destination takes precedence over the main one, so the depth range is not tested
    // then. Main destination 195 gives false with grain 0 but true with grain 3.
    if (grain != 0)
        return true;
    return destination < kSynapseFirstDepthDestination || destination > kSynapseLastDepthDestination;
}

juce::Colour SynapseComponent::getCurrentSourceColor() const
{
    if (sourceParameter == nullptr)
        return juce::Colour (OrluneModRouting::kModSources[0].colour);
    const int index = sourceParameter->getIndex();
    if (const auto* row = OrluneModRouting::findSource (index))
        return juce::Colour (row->colour);
    // An index the source table doesn't know shows in magenta, which stands out from an ordinary
    // row.
    return juce::Colours::magenta;
}

juce::AudioParameterFloat* SynapseComponent::readoutBaseParameter (int destinationIndex) const
{
    // The search and the lookup by name run only when the destination changes. A null result is
    // cached too, so a destination without a base costs nothing on later paints.
    if (destinationIndex != readoutBaseDestination)
    {
        readoutBaseDestination = destinationIndex;
        const auto* base = findSynapseReadoutBase (destinationIndex);
        readoutBase = base != nullptr ? dynamic_cast<juce::AudioParameterFloat*> (parameters.getParameter (base->parameterId))
                                      : nullptr;
    }
    return readoutBase;
}

juce::String SynapseComponent::formatAmountReadout (float depth) const
{
    const int destination = destinationParameter != nullptr ? destinationParameter->getIndex() : 0;
    const int lane = slotIndex >= 0 ? synapseSlotLane (parameters.state, slotIndex) : -1;
    const auto paramId =
        slotIndex >= 0 ? synapseSlotProperty (parameters.state, OrluneModRouting::makeRouteParamIdPropertyId (slotIndex))
                       : juce::String();
    // The lane counts only for the destinations that use one. Otherwise -1 goes in, so a lane
    // still stored in the state can't change the readout of a plain route.
    const auto contract = OrluneModAmount::resolve (
        destination, OrluneModRouting::isZuzorudivDestination (destination) ? lane : -1, paramId);

    if (auto* base = readoutBaseParameter (destination))
    {
        // Can't be null here: readoutBaseParameter returns a parameter only when the table has a
        // row for the same destination.
        const auto& row = *findSynapseReadoutBase (destination);
        return contract.formatDepthWithBase (depth, base->get(),
                                             juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew));
    }
    return contract.formatDepth (depth);
}

//==============================================================================
void SynapseComponent::sourceChanged()
{
    int index = sourceBox.getSelectedItemIndex();
    const int numChoices = sourceParameter != nullptr ? sourceParameter->choices.size() : 0;
    // A box without a selection reports -1, which becomes 0, and an index past the last choice
    // becomes the last one.
    if (sourceParameter != nullptr)
        index = juce::jlimit (0, juce::jmax (0, numChoices - 1), index);

    auto* adapter = KeysealGestureStart::adapterOf (processor);
    const auto keyseal =
        KeysealGestureStart::begin (adapter, *this, juce::StringArray (sourceParamId), "Key Seal Mod Source Write");
    if (keyseal == KeysealGestureStart::Locking)
    {
        adapter->updateDiscreteIndex (sourceParamId, index);
        // Checked again after the update, so that the row ends a gesture only while it is active
        // and its own.
        if (adapter->isGestureActive() && adapter->getGestureOwner() == this)
            adapter->endGesture();
    }

    // The box is put back without a notification; otherwise this method would run again for a
    // choice nobody made.
    if (keyseal != KeysealGestureStart::Plain)
    {
        // The note's lock took the choice; the box shows the slot's own source again.
        if (sourceParameter != nullptr)
            sourceBox.setSelectedItemIndex (sourceParameter->getIndex(), juce::dontSendNotification);
    }
    else if (sourceParameter != nullptr)
    {
        // One edit spans the depth and the source, so a route started in an empty slot is undone
        // as a whole.
        orlune::ui::SoundEdit edit (parameters, "Mod Source");
        // Comes before the source is written, while the parameter still holds the old one.
        // Choosing index 0 clears the source and skips this.
        if (index > 0)
            startEmptySlotAtDepthZero (edit);
        edit.holdGesture (sourceParameter);
        edit.setChoiceIndex (sourceParameter, index);
        edit.releaseGesture (sourceParameter);
    }

    tracerPathDirty = true;
    // Read at once so that the repaint below shows the new source's dot without waiting for the
    // next tick.
    updateTelemetry();
    repaint();
}

void SynapseComponent::destinationChanged()
{
    const int selected = destinationBox.getSelectedItemIndex();
    // A restore (an undo, a preset) writes the slot's parameters one by one after its
    // properties: the route it installs is left as it comes.
    const bool restoring = processor != nullptr && processor->isStateLoadInProgress();
    // Grain routes, EQ routes and the destinations that use a lane keep their properties; just a
    // slot with none of these is cleaned up.
    if (slotIndex >= 0 && !restoring && getGrainDestinationIndex() < 1 && getOrluneEQDestinationIndex() < 1 &&
        !OrluneModRouting::isZuzorudivDestination (selected))
    {
        // A plain route carries no lane metadata.
        auto state = parameters.state;
        // A ValueTree is a handle to shared data, so the removals through this copy reach
        // parameters.state. Without them getRouteDisplayName would go on finding the old lane or
        // display name and label the new route with it. The null undo manager means no undo
        // manager records them.
        for (const auto& key : {OrluneModRouting::makeRouteLanePropertyId (slotIndex),
                                OrluneModRouting::makeRouteParamIdPropertyId (slotIndex),
                                OrluneModRouting::makeRouteDisplayPropertyId (slotIndex)})
            if (state.hasProperty (key))
                state.removeProperty (key, nullptr);
    }
    destinationBox.setTooltip (describeDestination (selected));
    repaint();
}

// The first name that isn't empty wins: grain, then EQ lane, then the plain route. This matches
// the precedence of the grain destination in canModulateCurrentRouteDepth.
juce::String SynapseComponent::describeDestination (int destinationIndex) const
{
    auto text = getGrainDestinationDisplayText();
    if (text.isEmpty())
        text = getOrluneEQDestinationDisplayText();
    if (text.isEmpty())
        text = getRouteDisplayName (parameters, slotIndex, destinationIndex);
    return text;
}

//==============================================================================
float SynapseComponent::liveSourceValue (int source) const
{
    if (processor == nullptr)
        return 0.0f;
    const auto& live = processor->getGlobalModulation();
    if (source >= 1 && source <= 4)
        return live.getLfoValue (source - 1);
    // The envelopes sit at 5..8 between the two LFO groups, so the second group subtracts 5:
    // source 9 is LFO index 4 and source 12 is index 7.
    if (source >= 9 && source <= 12)
        return live.getLfoValue (source - 5);
    if (source >= 5 && source <= 8)
    {
        const auto envelopes = live.getDisplayEnvelopes (0);
        const float values[] = {envelopes.amp, envelopes.filter, envelopes.mod1, envelopes.mod2};
        return values[source - 5];
    }
    // The sum of value and offset is not limited here and may leave the macro's range; paint
    // limits what it makes of it.
    if (source >= 16 && source <= 23)
        return live.getMacroValue (source - 16) + live.getMacroModulationOffset (source - 16);
    if (source == 25)
        return live.getModWheel();
    return 0.0f;
}

void SynapseComponent::updateTelemetry()
{
    if (processor == nullptr)
        return;
    // Cleared first, so that a change from an LFO to an envelope leaves no old phase behind.
    tracerHasPhase = false;
    tracerPhase = tracerLevel = 0.0f;
    if (sourceParameter == nullptr)
    {
        tracerActive = false;
        return;
    }
    const int source = sourceParameter->getIndex();
    tracerActive = source > 0;
    if (source < 1)
        return;

    const auto& live = processor->getGlobalModulation();
    // A source with a phase moves the dot along the curve; one with a level moves it up and down
    // in the middle. Any other source stays active at level 0, which puts the dot at the bottom of
    // the band.
    if ((source >= 1 && source <= 4) || (source >= 9 && source <= 12))
    {
        tracerHasPhase = true;
        tracerPhase = live.getLfoPhase (source <= 4 ? source - 1 : source - 5);
    }
    else if ((source >= 5 && source <= 8) || (source >= 16 && source <= 23) || source == 25)
    {
        tracerLevel = liveSourceValue (source);
    }
}

void SynapseComponent::timerCallback()
{
    bool changed = false;
    // The source box has no attachment, so a change from outside is picked up here. While its
    // popup is open the box is left alone, so the selection doesn't move under the user.
    if (!sourceBox.isPopupActive() && sourceParameter != nullptr &&
        sourceBox.getSelectedItemIndex() != sourceParameter->getIndex())
    {
        sourceBox.setSelectedItemIndex (sourceParameter->getIndex(), juce::dontSendNotification);
        // Another source's signal: its curve is fetched again.
        tracerPathDirty = true;
        changed = true;
    }

    const int grain = getGrainDestinationIndex();
    const int eq = getOrluneEQDestinationIndex();
    const auto owner = getOrluneEQDestinationOwnerId();
    // The grain and EQ selectors and the owner id change without the destination box noticing, yet
    // they decide the name shown. Comparing with the last values keeps the tooltip and the repaint
    // to real changes.
    if (grain != cachedGrainIndex || eq != cachedOrluneEQIndex || owner != cachedOrluneEQOwnerId)
    {
        cachedGrainIndex = grain;
        cachedOrluneEQIndex = eq;
        cachedOrluneEQOwnerId = owner;
        destinationBox.setTooltip (describeDestination (destinationBox.getSelectedItemIndex()));
        changed = true;
    }

    updateTelemetry();
    // An active source without a curve asks again on each tick until the provider has samples and
    // the row has room for them.
    if (tracerActive && tracerPath.isEmpty())
        tracerPathDirty = true;

    // Reads and clears the flag in one step before the work, so a request that arrives during the
    // rebuild stays for the next tick.
    if (tracerPathDirty.exchange (false))
    {
        if (tracerHistoryProvider)
        {
            // The provider fills the buffer first, because the path is made from what it holds.
            tracerHistoryProvider (tracerHistory);
            rebuildTracerPath();
        }
        repaint();
    }
    else if (changed || (tracerActive && globalTracersEnabled))
    {
        // With tracers on, an active row repaints on each tick to move the dot and its pulse.
        repaint();
    }
}

void SynapseComponent::rebuildTracerPath()
{
    tracerPath.clear();
    // Raised before the early return as well, so paint drops its cached picture of the old curve
    // even when no new one can be made.
    ++curveGeneration;
    const int numSamples = tracerHistory.getNumChannels() > 0 ? tracerHistory.getNumSamples() : 0;
    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin (h, 32);
    const float gw = (float)juce::jmax (w - 4, 0);
    const float ty = (float)top + 2.0f;
    // The height left after 32 px for header and controls, 14 px for the depth strip and a 2 px
    // margin above and below. A row 100 px high gives 100 - 32 - 14 - 4 = 50, starting at y = 34.
    // It is kept from going below 0 in a low row.
    const float gh = (float)juce::jmax (h - top - juce::jmin (h - top, 14) - 4, 0);
    if (numSamples < 1 || gw <= 0.0f || gh <= 0.0f)
        return;

    const float depth = OrluneModAmount::snapDepth (currentDepth);
    const auto* samples = tracerHistory.getReadPointer (0);
    for (int i = 0; i < numSamples; ++i)
    {
        // One infinite or NaN sample would spoil the whole path, so it counts as 0.
        const float sample = std::isfinite (samples[i]) ? samples[i] : 0.0f;
        // The first sample lies at the left margin and the last at the right one. A single sample
        // has no span to divide by and stays at the left.
        const float x = 2.0f + (numSamples > 1 ? (float)i / (float)(numSamples - 1) : 0.0f) * gw;
        // The curve shows the signal scaled by the depth, so a negative depth turns it upside
        // down. In the 50 px band above, depth 1 and sample 1 give 34 + 25 - 22.5 = 36.5; larger
        // values stop at the band's edge.
        const float y = juce::jlimit (ty, ty + gh, ty + gh / 2.0f - 0.45f * gh * depth * sample);
        if (i == 0)
            tracerPath.startNewSubPath (x, y);
        else
            tracerPath.lineTo (x, y);
    }
}

//==============================================================================
void SynapseComponent::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    if (onHoverStart)
        onHoverStart (this);
    repaint();
}

void SynapseComponent::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    if (onHoverEnd)
        onHoverEnd (this);
    repaint();
}

void SynapseComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int header = juce::jmin (h, 12);
    const int controls = juce::jmin (h - header, 20);
    // The last 20 px belong to the options button. In a row 200 px wide d is 180, so each box gets
    // 90 px; with an odd d the destination takes the spare pixel.
    const int d = w - juce::jmin (w, 20);
    sourceBox.setBounds (0, header, d / 2, controls);
    destinationBox.setBounds (d / 2, header, d - d / 2, controls);
    optionsButton.setBounds (d + 2, header + 2, juce::jmax (juce::jmin (w, 20) - 4, 0), juce::jmax (controls - 4, 0));
    hideSynapseComboBoxNativeLabel (sourceBox);
    hideSynapseComboBoxNativeLabel (destinationBox);
    // The curve is laid out in the graph band.
    tracerPathDirty = true;
}

void SynapseComponent::paint (juce::Graphics& g)
{
    const auto& materials = getSynapseThemeMaterials (*this);
    const auto palette = SynapsePalette::make (materials);
    const auto source = getCurrentSourceColor();

    // The bands are worked out as in resized and rebuildTracerPath, so a change to the 12, 20 or
    // 14 px heights has to be made in all three. Each jmin takes from what is left, so no height
    // goes negative.
    const int wi = getWidth(), hi = getHeight();
    const float w = (float)wi, h = (float)hi;
    const float hh = (float)juce::jmin (hi, 12);
    const int ti = juce::jmin (hi, 32);
    const int gi = hi - ti - juce::jmin (hi - ti, 14);
    const float t = (float)ti, gb = (float)gi;
    const float s = (float)juce::jmin (hi, 14);
    const float y0 = h - s;
    const float ty = y0 + 0.35f * s;
    const float tw = juce::jmax (w - 16.0f, 0.0f);
    const float th = 0.3f * s;
    const float cx = w / 2.0f;
    const float hw = tw / 2.0f;
    const float d = OrluneModAmount::snapDepth (currentDepth);
    // The x position of the depth. In a row 216 px wide the track runs from 8 to 208 with its
    // centre at 108, so a depth of 0.5 lies at 108 + 0.5 * 100 = 158.
    const float e = cx + d * hw;

    // Card, rims, header, grip and slot number.
    OrluneUI::LayerKey card;
    // The key has to hold everything the card's drawing depends on; a value left out would keep an
    // outdated picture. The slot number and the hover outline are drawn outside the layer and need
    // no place in it.
    card.add (w).add (h).add (palette.card).add (palette.rimOuter).add (palette.rimInner).add (palette.headerTop);
    card.add (palette.headerBottom).add (palette.grip);
    if (!(card == cardKey))
    {
        cardLayer.clear();
        cardKey = card;
    }
    cardLayer.draw (g, cardKey, getLocalBounds().toFloat(),
                    [&] (juce::Graphics& layer)
                    {
                        layer.setColour (palette.card);
                        layer.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
                        layer.setColour (palette.rimOuter);
                        layer.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 6.0f, 1.0f);
                        layer.setColour (palette.rimInner);
                        layer.drawRoundedRectangle (1.5f, 1.5f, w - 3.0f, h - 3.0f, 5.0f, 1.0f);
                        layer.setGradientFill (
                            juce::ColourGradient::vertical (palette.headerTop, 0.0f, palette.headerBottom, hh));
                        layer.fillRoundedRectangle (0.0f, 0.0f, w, hh + 2.0f, 6.0f);
                        layer.setColour (palette.grip);
                        for (const float dy : {-2.0f, 0.0f, 2.0f})
                            layer.drawLine (4.0f, hh / 2.0f + dy, w - 4.0f, hh / 2.0f + dy, 1.0f);
                    });
    g.setColour (palette.slotNumber);
    g.setFont (slotNumberFont);
    g.drawText ("0" + juce::String (slotIndex + 1), juce::Rectangle<float> (6.0f, 0.0f, w - 12.0f, hh),
                juce::Justification::centredLeft, false);

    if (isHovered || dragHover)
    {
        g.setColour (source.withAlpha (palette.hoverAlpha));
        g.drawRoundedRectangle (0.0f, 0.0f, w, h, 6.0f, 1.5f);
    }

    // The graph band: background, tracer curve, tracer dot, zero line.
    {
        // Restores the clip at the end of the block; without it the names and the depth strip,
        // which lie outside the band, would not be drawn.
        const juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (0, ti, wi, gi);
        g.setColour (palette.graphBackground);
        g.fillRect (0.0f, t, w, gb);

        if (!tracerPath.isEmpty())
        {
            OrluneUI::LayerKey curve;
            // The path itself is not compared: curveGeneration stands for it, so anything that
            // alters the path has to raise that number.
            curve.add (curveGeneration).add (source).add (w).add (h);
            if (!(curve == curveKey))
            {
                curveLayer.clear();
                curveKey = curve;
            }
            curveLayer.draw (g, curveKey, {0.0f, t, w, gb},
                             [&] (juce::Graphics& layer)
                             {
                                 const juce::PathStrokeType wide (3.0f, juce::PathStrokeType::curved,
                                                                  juce::PathStrokeType::rounded);
                                 const juce::PathStrokeType thin (1.2f, juce::PathStrokeType::curved,
                                                                  juce::PathStrokeType::rounded);
                                 layer.setColour (source.withAlpha ((juce::uint8)0x33));
                                 layer.strokePath (tracerPath, wide);
                                 layer.setColour (source.brighter (0.3f).withAlpha ((juce::uint8)0xb2));
                                 layer.strokePath (tracerPath, thin);
                             });
        }

        if (tracerActive && globalTracersEnabled)
        {
            bool draw = true;
            // For a source with a level: 0 lies at the bottom and 1 at the top. With t = 32 and gb
            // = 54, a level of 0.25 gives 86 - 13.5 = 72.5.
            float x = w / 2.0f, y = t + gb - tracerLevel * gb;
            if (tracerHasPhase)
            {
                const int numSamples = tracerHistory.getNumChannels() > 0 ? tracerHistory.getNumSamples() : 0;
                draw = numSamples > 0;
                if (draw)
                {
                    // Phase 0.5 reads sample floor(63.5) = 63. The limits keep the index valid in
                    // a shorter history and for a phase outside 0..1.
                    const int index = juce::jlimit (0, numSamples - 1, (int)std::floor (127.0f * tracerPhase));
                    x = tracerPhase * w;
                    y = t + gb / 2.0f - 0.45f * gb * d * tracerHistory.getSample (0, index);
                }
            }
            if (draw && std::isfinite (x) && std::isfinite (y))
            {
                // A macro with its offset can exceed 1, which would put the dot outside the band.
                y = juce::jlimit (t, t + gb, y);
                // The sine is brought to 0..1 and then to 0..0.3, the alpha of the vertical line.
                // One pulse takes 2 * pi / 0.006, about 1047 units of the clock.
                const auto pulse = 0.3 * (0.5 + 0.5 * std::sin (0.006 * millisecondClock()));
                g.setColour (source.withAlpha ((float)pulse));
                g.drawLine (x, t, x, t + gb, 1.0f);
                g.setColour (source.brighter (0.5f).withAlpha ((juce::uint8)0xe6));
                g.fillEllipse (x - 3.5f, y - 3.5f, 7.0f, 7.0f);
                const auto glowColour = source.withAlpha ((juce::uint8)0x80);
                // Two halves, as the glow is strongest at the dot and fades out over 15 px to each
                // side.
                g.setGradientFill (juce::ColourGradient::horizontal (glowColour.withAlpha ((juce::uint8)0), x - 15.0f,
                                                                     glowColour, x));
                g.fillRect (x - 15.0f, y - 1.0f, 15.0f, 2.0f);
                g.setGradientFill (
                    juce::ColourGradient::horizontal (glowColour, x, glowColour.withAlpha ((juce::uint8)0), x + 15.0f));
                g.fillRect (x, y - 1.0f, 15.0f, 2.0f);
            }
        }

        if (wi > 0)
        {
            g.setColour (palette.zeroLine);
            // Rounded so that the 1 px line fills one row of pixels instead of being spread over
            // two.
            g.fillRect (0.0f, std::round (t + gb / 2.0f), w, 1.0f);
        }
    }

    // Source and destination names.
    g.setColour (palette.labelText);
    g.setFont (nameFont);
    const auto nameArea = [] (juce::Rectangle<int> box)
    { return box.withTrimmedLeft (8).withTrimmedTop (1).withTrimmedBottom (1).withTrimmedRight (32); };
    // The boxes' own labels are hidden, so this is where their text gets drawn.
    g.drawText (sourceBox.getText(), nameArea (sourceBox.getBounds()), juce::Justification::centredLeft, true);
    auto destinationText = describeDestination (destinationBox.getSelectedItemIndex());
    if (destinationText.isEmpty())
        destinationText = destinationBox.getText();
    g.drawText (destinationText, nameArea (destinationBox.getBounds()), juce::Justification::centredRight, true);

    // The depth strip: track, fill, depth modulation, drop highlight, centre tick, handle.
    g.setColour (palette.depthTrack);
    g.fillRoundedRectangle (8.0f, ty, tw, th, 2.0f);
    // The fill runs from the centre to either side, so a negative depth starts at e. Within 1 px
    // of the centre it is left out.
    if (std::abs (e - cx) > 1.0f)
    {
        g.setColour (source.withAlpha (palette.fillAlpha));
        g.fillRect (juce::jmin (cx, e), ty, std::abs (e - cx), th);
    }

    auto readout = juce::String();
    const bool showReadout = globalSynapseValuesEnabled && showValues;
    bool modulated = false;
    if (canModulateCurrentRouteDepth())
    {
        float sum = 0.0f;
        // The row with slotIndex 2 is modulated by routes whose destination is 193.
        const int target = kSynapseFirstDepthDestination + slotIndex;
        for (int j = 0; j < numRouteSlots; ++j)
        {
            const auto& other = slots[(size_t)j];
            if (j == slotIndex || other.source == nullptr || other.destination == nullptr)
                continue;
            const int m = other.source->getIndex();
            // A route with a grain destination goes there and not to its main one, so it doesn't
            // count even when its main destination is this depth.
            if (m > 0 && other.destination->getIndex() == target &&
                (other.grain == nullptr || other.grain->getIndex() == 0))
            {
                // Set by the route's presence and not by its amount, so the MOD tag stays while
                // the modulating signal passes through 0.
                modulated = true;
                sum += liveSourceValue (m) * OrluneModAmount::snapDepth (synapsePlainValue (other.depth));
            }
        }
        if (modulated)
        {
            // With d = 0.5 and one macro at 0.4 routed here at depth 0.5, the sum is 0.2 and d2 is
            // 0.7; at 216 px width the marker moves from 158 to 178.
            sum = juce::jlimit (-1.0f, 1.0f, std::isfinite (sum) ? sum : 0.0f);
            const float d2 = OrluneModAmount::snapDepth (d + sum);
            const float e2 = cx + d2 * hw;
            if (std::abs (e2 - e) > 1.0f)
            {
                g.setColour (palette.modExtent);
                g.fillRect (juce::jmin (e, e2), ty - 1.0f, std::abs (e2 - e), th + 2.0f);
            }
            g.setColour (source.brighter (0.6f).withAlpha ((juce::uint8)0xbf));
            // Centres the 5 px marker on e2 and keeps it inside the row. The left limit is applied
            // last and wins in a very narrow row.
            const float markerX = juce::jmax (5.5f, juce::jmin (w - 10.5f, e2 - 2.5f));
            g.drawRoundedRectangle (markerX, y0 + s / 2.0f - 5.0f, 5.0f, 10.0f, 1.5f, 1.0f);
            const float tagWidth = juce::jmin (w - 8.0f, 24.0f);
            g.setColour (source.brighter (0.7f).withAlpha ((juce::uint8)0xcc));
            g.setFont (modTagFont);
            g.drawText ("MOD", juce::Rectangle<float> (4.0f + (w - 8.0f) - tagWidth, y0, tagWidth, s),
                        juce::Justification::centredRight, false);
            if (showReadout)
                readout = formatAmountReadout (d) + " -> " + formatAmountReadout (d2);
        }
    }

    if (depthDropArmed && canModulateCurrentRouteDepth())
    {
        g.setColour (source.brighter (0.7f).withAlpha ((juce::uint8)0xa6));
        g.drawRoundedRectangle (5.0f, ty - 4.0f, tw + 6.0f, th + 8.0f, 4.0f, 1.5f);
    }

    g.setColour (palette.centreTick);
    g.fillRect (cx - 0.5f, ty - 2.0f, 1.0f, th + 4.0f);

    const float handleHeight = s - 1.0f;
    // The 8 px handle is centred on the depth: e = 158 gives 154. At the ends of the track it
    // stays 4 px from the row's edge.
    const float handleX = juce::jmax (4.0f, juce::jmin (w - 12.0f, e - 4.0f));
    const float handleY = y0 + (s - handleHeight) / 2.0f;
    juce::ColourGradient handleFill (palette.handleTop, 0.0f, handleY, palette.handleBottom, 0.0f,
                                     handleY + handleHeight, false);
    handleFill.addColour (0.3, palette.handleMiddle);
    g.setGradientFill (handleFill);
    g.fillRoundedRectangle (handleX, handleY, 8.0f, handleHeight, 1.5f);
    g.setColour (palette.handleOutline);
    g.drawRoundedRectangle (handleX, handleY, 8.0f, handleHeight, 1.5f, 1.0f);
    g.setColour (source.darker (palette.handleLineDarkening));
    g.fillRect (handleX + 3.5f, handleY + 3.0f, 1.0f, s - 7.0f);

    if (showReadout)
    {
        // A modulated row has already built its "from -> to" text above, which must not be
        // replaced by the depth alone.
        if (!modulated)
            readout = formatAmountReadout (d);
        g.setColour (palette.valueText);
        g.setFont (readoutFont);
        g.drawText (readout, juce::Rectangle<float> (4.0f, y0, w - 8.0f, s), juce::Justification::centred, false);
    }
}

//==============================================================================
juce::String getRouteDisplayName (juce::AudioProcessorValueTreeState& tree, int slot, int destinationIndex)
{
    const auto& state = tree.state;
    const auto display = synapseSlotProperty (state, OrluneModRouting::makeRouteDisplayPropertyId (slot));
    const int lane = synapseSlotLane (state, slot);
    if (lane >= 0)
        if (auto* processor = dynamic_cast<MirewhelpAudioProcessor*> (&tree.processor))
        {
            const auto paramId = synapseSlotProperty (state, OrluneModRouting::makeRouteParamIdPropertyId (slot));
            MirewhelpAudioProcessor::RuntimeModDestinationDescriptor resolved;
            // resolved is read only when the call succeeds; otherwise the fixed name takes its
            // place. With a lane set, either one comes before the stored display name, which is
            // used when the candidate is empty.
            const auto candidate = processor->resolveRuntimeModDestination (destinationIndex, lane, paramId, resolved)
                                       ? resolved.displayName
                                       : OrluneModRouting::getDestinationName (destinationIndex);
            if (candidate.isNotEmpty())
                return candidate;
        }
    if (display.isNotEmpty())
        return display;
    return OrluneModRouting::getDestinationName (destinationIndex);
}

// Makes the box's text label invisible instead of removing it, as the box still owns and uses it.
// It has to run again whenever the box may have made a new label, which is why several places call
// it.
void hideSynapseComboBoxNativeLabel (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    for (auto* child : box.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            label->setAlpha (0.0f);
            // Lets a click on the text area reach the box, which opens its menu.
            label->setInterceptsMouseClicks (false, false);
            for (const auto colourId :
                 {juce::Label::textColourId, juce::Label::backgroundColourId, juce::Label::outlineColourId})
                label->setColour (colourId, juce::Colours::transparentBlack);
        }
    }
}
