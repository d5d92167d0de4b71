/*
 * Shows the engine's rack as a row of cards beside a bay of module types that can be added. The
 * engine's mirror is the authority: a change message leads to a comparison by position, type and
 * id, and a mismatch rebuilds all cards through syncUIFromEngineState. Each rebuild ends by
 * writing the chain and UI trees back into the parameter state, the source from which the next
 * rebuild restores bypass, band and analyzer settings. Adding a module follows the same path:
 * insert into the engine, give a dynamic EQ its owner, then rebuild.
 */
#include "ui/fx/ZuzorudivPanel.h"

#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivParams.h"
#include "core/ZuzorudivStateIds.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "processor/state/ScopedNonParameterUndoTransaction.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PlaceholderCallLog.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/ThemeManager.h"
#include "ui/foundation/ThemeMaterialBuilder.h"
#include "ui/fx/ModuleBayStyle.h"
#include "ui/fx/ZuzorudivOrluneEQPanel.h"
#include "ui/modulation/SourceBar.h"

namespace Zuzorudiv
{
namespace
{
using namespace orlune::state::rack;

constexpr int kBayMinimumWidth = 120;
// One 64 pixel card plus a gap of 8.
constexpr int kCardPitch = 72;
constexpr int kCardHeight = 64;
constexpr int kBayWidth = 150;
constexpr int kSourceBarHeight = 44;
constexpr int kRackCardLeft = 10;
constexpr int kRackCardTop = 10;
constexpr int kRackCardWidth = 220;
// One 220 pixel card plus a gap of 10.
constexpr int kRackCardStep = 230;
constexpr int kRackCardMaximumHeight = 320;
constexpr int kDynamicEqCardHeight = 320;
// The 320 pixel EQ card with a margin of 10 above and below.
constexpr int kDynamicEqContainerHeight = 340;

// These names are written into the stored state; renaming one means that layouts saved under the
// old name are no longer found.
const juce::Identifier uiTreeType{"ZuzorudivUI"};
const juce::Identifier cardType{"Card"};
const juce::Identifier focusedIndexProperty{"focusedIndex"};
const juce::Identifier expandedProperty{"expanded"};
const juce::Identifier selectedBandProperty{"selectedBand"};
const juce::Identifier analyzerEnabledProperty{"analyzerEnabled"};
const juce::String dynamicEqName{"OrluneEQ"};
} // namespace

ZuzorudivPanel::ZuzorudivPanel (MirewhelpAudioProcessorEditor& owner, juce::AudioProcessorValueTreeState& state,
                                ModularFXEngine& rackEngine, PanelBase::SliderAttachments&,
                                PanelBase::ComboBoxAttachments&, PanelBase::ButtonAttachments&)
    : rackColours (rackColoursFor (OrluneUI::ThemeMaterials{}))
    , editor (owner)
    , parameters (state)
    , engine (rackEngine)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);

    addAndMakeVisible (chainViewport);
    // The false keeps ownership here: the container is a member, so the viewport must not delete
    // it. The bay container is handled the same way.
    chainViewport.setViewedComponent (&chainContainer, false);
    chainViewport.setScrollBarsShown (false, true);
    addAndMakeVisible (bayViewport);
    bayViewport.setViewedComponent (&bayContainer, false);
    bayViewport.setScrollBarsShown (true, false);

    sourceBar = std::make_unique<SourceBar> (
        editor.audioProcessor, parameters, [] (const SourceDetailRequest&) {}, [] {});
    addAndMakeVisible (*sourceBar);

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.zuzorudiv", juce::String());
    // Added without being made visible, so it stays hidden until something shows it.
    addChildComponent (*helpHotspot);

    // On the FX page the source bar's button leads to the modulation matrix instead.
    auto& openMatrix = sourceBar->addRouteButton;
    openMatrix.setButtonText ("OPEN MATRIX");
    openMatrix.setTooltip ("Open Zadezo Dudodo");
    openMatrix.onClick = [this] { editor.showPanel ("Zadezo Dudodo"); };

    createModuleBayButtons();

    // The engine is reached through its interface, so whether it can broadcast is found out at run
    // time. If it can't, the panel simply gets no change messages. The destructor repeats the cast
    // to unregister, as the engine would otherwise keep a pointer to a destroyed listener.
    if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (&engine))
        broadcaster->addChangeListener (this);
    // The cards are built before the theme is applied, so the theme also reaches their panels.
    syncUIFromEngineState();
    applyThemeDescriptor (currentTheme());
}

ZuzorudivPanel::~ZuzorudivPanel()
{
    if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (&engine))
        broadcaster->removeChangeListener (this);
}

void ZuzorudivPanel::paint (juce::Graphics& g)
{
    g.fillAll (lightRack ? rackColours[0] : getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void ZuzorudivPanel::resized()
{
    auto area = getLocalBounds();
    // The order of the cuts matters: the source bar takes the full width first, then the bay takes
    // its column from what is left, and the chain gets the rest.
    sourceBar->setBounds (area.removeFromTop (kSourceBarHeight));
    bayViewport.setBounds (area.removeFromRight (kBayWidth));
    chainViewport.setBounds (area);
    helpHotspot->setBounds (getWidth() - 34, 10, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);
    // Both layouts read the viewport sizes, so they have to follow the setBounds calls above.
    layoutModuleBay();
    layoutChainContainer();
}

void ZuzorudivPanel::layoutChainContainer()
{
    const int viewWidth = chainViewport.getWidth();
    const int viewHeight = chainViewport.getHeight();
    // Leaves 40 pixels around the card within limits: a view of 250 gives 220, 300 gives 260 and
    // 500 gives 320. The two branches meet at 260, so the height doesn't jump there.
    const int cardHeight = viewHeight < 260 ? 220 : juce::jmin (viewHeight - 40, kRackCardMaximumHeight);
    bool anyDynamicEq = false;
    int x = kRackCardLeft;
    for (auto* card : cards)
    {
        if (card == nullptr)
            continue;
        const bool dynamicEq = card->moduleType == OrluneEQ;
        anyDynamicEq = anyDynamicEq || dynamicEq;
        // The dynamic EQ has a fixed height because its compact layout does not scale with the
        // view.
        card->setBounds (x, kRackCardTop, kRackCardWidth, dynamicEq ? kDynamicEqCardHeight : cardHeight);
        x += kRackCardStep;
    }
    // After the loop x already includes the gap behind the last card: three cards give 10 + 3 *
    // 230 = 700. The container never gets narrower than the view.
    chainContainer.setSize (juce::jmax (viewWidth, x),
                            anyDynamicEq ? juce::jmax (viewHeight, kDynamicEqContainerHeight) : viewHeight);
}

void ZuzorudivPanel::createModuleBayButtons()
{
    // The buttons are detached from the container before the next line drops them.
    bayContainer.removeAllChildren();
    bayCards.clear();

    for (int index = 0; index < kNumModuleTypeNames; ++index)
    {
        const auto type = (ModuleType)index;
        // Unknown stands for an unrecognised type and can't be added, so it gets no button.
        if (type == Unknown)
            continue;
        const juce::String name (getModuleTypeName (type));
        auto card = std::make_unique<FXBayCard> (type, name, moduleBayDescription (type), moduleBayColour (type));
        card->setEnabled (true);
        card->setAlpha (1.0f);
        card->setTooltip (juce::String ("Add ") + name);
        card->onClick = [this, type] { onBayCardClicked (type); };
        // The raw pointer stays valid after the move below, as moving a unique_ptr does not move
        // the card. The callback lives inside the card and so can't outlast it.
        auto* cardPointer = card.get();
        card->onDragStart = [this, cardPointer] { onBayCardDragStarted (*cardPointer); };
        bayContainer.addAndMakeVisible (*card);
        bayCards.push_back (std::move (card));
    }
    layoutModuleBay();
}

void ZuzorudivPanel::layoutModuleBay()
{
    const int width = juce::jmax (bayViewport.getWidth(), kBayMinimumWidth);
    int lastY = 10;
    for (size_t i = 0; i < bayCards.size(); ++i)
    {
        // Card 2 lies at 10 + 72 * 2 = 154.
        lastY = 10 + kCardPitch * (int)i;
        // The width leaves 10 pixels on the left and 18 on the right.
        bayCards[i]->setBounds (10, lastY, width - 28, kCardHeight);
    }
    // 74 is the last card's height plus a bottom margin of 10. With no cards lastY keeps its
    // starting value and the view's height usually decides.
    bayContainer.setSize (width, juce::jmax (lastY + 74, bayViewport.getHeight()));
}

void ZuzorudivPanel::onBayCardClicked (ModuleType type)
{
    // While a module is focused the bay adds nothing: clicking the focused module's own type
    // leaves the focus, and any other type is ignored.
    if (const auto* focused = getFocusedModule())
    {
        if (focused->moduleType == type)
            exitFocus();
        return;
    }
    createModuleAt (type, cards.size());
}

void ZuzorudivPanel::onBayCardDragStarted (FXBayCard& card)
{
    if (getFocusedModule() != nullptr)
        return;
    // The text after the colon is the module name, which lets a drop target tell which type is
    // being dragged.
    startDragging ("ZUZORUDIV_MODULE:" + card.name, &card);
}

ModuleType ZuzorudivPanel::stringToModuleType (const juce::String& name)
{
    // Relies on Distortion to Dynamics being consecutive enum values that also index
    // moduleTypeNames. These names match in any case, while the dynamic EQ's must match exactly.
    // Anything else, including an empty name, gives Unknown.
    for (int type = Distortion; type <= Dynamics; ++type)
        if (name.equalsIgnoreCase (moduleTypeNames[(size_t)type]))
            return (ModuleType)type;
    return name == dynamicEqName ? OrluneEQ : Unknown;
}

bool ZuzorudivPanel::doesUIMatchEngineState() const
{
    const auto* rack = editor.audioProcessor.getZuzorudivEngine();
    // Without a rack there is nothing to compare with, so reporting a match avoids a pointless
    // rebuild.
    if (rack == nullptr)
        return true;
    if (rack->getMirrorCount() != cards.size())
        return false;
    for (int i = 0; i < cards.size(); ++i)
    {
        const auto& entry = rack->getMirrorEntry (i);
        // The order counts, since cards and entries are compared position by position: two swapped
        // modules are a mismatch. The lane is not part of the comparison.
        if (stringToModuleType (entry.type) != cards[i]->moduleType || entry.id != cards[i]->moduleId)
            return false;
    }
    return true;
}

int ZuzorudivPanel::laneAt (int position) const
{
    const auto* rack = editor.audioProcessor.getZuzorudivEngine();
    // Gives -1 for a missing rack or a position outside it, which callers treat as "no lane".
    return rack != nullptr && position >= 0 && position < rack->getMirrorCount()
               ? (int)rack->getMirrorEntry (position).lane
               : -1;
}

const ThemeDescriptor& ZuzorudivPanel::currentTheme() const
{
    if (const auto* theme = ThemeManager::findThemeByKey (editor.currentThemeKey()))
        return *theme;
    return registry()[0];
}

FXModuleComponent& ZuzorudivPanel::addCard (int position, ModuleType type, int lane, const juce::String& id)
{
    // The array takes ownership of the new card, so clearing it later deletes the cards.
    auto* card = cards.insert (
        position, new FXModuleComponent (*this, editor, editor.audioProcessor, parameters, &engine, lane, type));
    chainContainer.addAndMakeVisible (*card);
    card->moduleId = id;
    // Not every card has a panel, hence the null checks on modulePanel throughout.
    if (card->modulePanel != nullptr)
        card->modulePanel->applyThemeDescriptor (currentTheme());
    // The callbacks capture only this panel and receive the card as an argument, so they hold no
    // pointer to a card that a rebuild may have deleted.
    card->onFocusRequested = [this] (FXModuleComponent* c) { focusOnModule (c); };
    card->onRemoveRequested = [this] (FXModuleComponent* c) { removeModule (c); };
    card->onDragStarted = [this] (FXModuleComponent* c) { beginModuleDrag (c); };
    card->onBypassChanged = [this] (FXModuleComponent*) { saveChainStateWithUndo ("Zuzorudiv Bypass Module"); };
    return *card;
}

void ZuzorudivPanel::syncUIFromEngineState()
{
    const auto* rack = editor.audioProcessor.getZuzorudivEngine();
    if (rack == nullptr)
        return;
    // While this is set, saveChainStateWithUndo writes the state without opening an undo step,
    // because following the engine is not a user edit. The setter restores the old value on every
    // way out.
    const juce::ScopedValueSetter<bool> syncing (syncingFromEngine, true);

    // Both pointers refer to cards that the next step deletes, so they are cleared first. A
    // rebuild therefore always drops the focus.
    focusedCard = nullptr;
    draggedCard = nullptr;
    cards.clear();
    chainContainer.removeAllChildren();

    const auto state = parameters.state;
    // Chain and layout are read before the save at the end replaces them in the state. The handles
    // share the stored data by reference, so no copy is made.
    const auto chain = state.getChildWithName (orlune::state::zuzorudivChainType);
    const auto layout = state.getChildWithName (uiTreeType);
    for (int i = 0; i < rack->getMirrorCount(); ++i)
    {
        const auto& entry = rack->getMirrorEntry (i);
        const auto type = stringToModuleType (entry.type);
        if (type == Unknown)
            continue;
        auto& card = addCard (cards.size(), type, (int)entry.lane, entry.id);
        if (card.modulePanel == nullptr)
            continue;

        // The stored trees are addressed by the engine's position.
        const auto slot = chain.getChild (i);
        // A module without a stored slot starts unbypassed. The toggles are set without
        // notification, so restoring them doesn't report a bypass change and trigger a save.
        if (!slot.isValid())
            card.modulePanel->bypassButton.setToggleState (false, juce::dontSendNotification);
        else if (slot.hasType (slotType))
            card.modulePanel->bypassButton.setToggleState ((int)slot.getProperty (bypassProperty, 0) != 0,
                                                           juce::dontSendNotification);

        // A dynamic EQ's band and analyzer switch come back from its stored card.
        auto* eqPanel = dynamic_cast<ZuzorudivOrluneEQPanel*> (card.modulePanel.get());
        // getChild returns an invalid tree for an index that is out of range; its type doesn't
        // match, and the panel then keeps its defaults.
        if (const auto cardLayout = layout.getChild (i); eqPanel != nullptr && cardLayout.hasType (cardType))
        {
            eqPanel->setSelectedBand (juce::jlimit (0, 5, (int)cardLayout.getProperty (selectedBandProperty, 0)));
            eqPanel->setAnalyzerEnabled ((int)cardLayout.getProperty (analyzerEnabledProperty, 0) != 0);
        }
    }

    layoutChainContainer();
    // Writes back what is now shown, so that the stored trees line up with the engine's positions
    // again.
    saveChainState();
}

void ZuzorudivPanel::saveChainState()
{
    auto& processor = editor.audioProcessor;
    auto state = parameters.state;
    // The old chain is needed until the end of the loop, since it is where known EQ modules find
    // their instance ids.
    const auto previousChain = state.getChildWithName (orlune::state::zuzorudivChainType);

    // Both trees are built detached from the state and swapped in at the end, so listeners never
    // see a half-written chain. The null undo manager means these writes record no undo actions of
    // their own.
    juce::ValueTree chain (orlune::state::zuzorudivChainType);
    chain.setProperty (versionProperty, 1, nullptr);
    juce::ValueTree ui (uiTreeType);
    ui.setProperty (versionProperty, 1, nullptr);
    int focusedIndex = -1;

    for (int i = 0; i < cards.size(); ++i)
    {
        const auto* card = cards[i];
        if (card == nullptr)
            continue;
        const auto* panel = card->modulePanel.get();
        // Assumes that card i and the engine's entry i are the same module, which holds after a
        // rebuild.
        const int lane = laneAt (i);

        juce::ValueTree slot (slotType);
        slot.setProperty (typeProperty, getModuleTypeName (card->moduleType), nullptr);
        slot.setProperty (idProperty, card->moduleId, nullptr);
        slot.setProperty (bypassProperty, panel != nullptr && panel->bypassButton.getToggleState() ? 1 : 0, nullptr);
        slot.setProperty (laneProperty, lane, nullptr);
        if (card->moduleType == OrluneEQ && lane >= 0 && lane < Orlune::ZuzorudivParams::kNumLanes)
        {
            // The instance keeps its id: from its slot when the chain knew the module, else
            // from the module state of its lane.
            juce::String instanceId;
            int previousLane = -1;
            // The match is by module id, not by position, so a module that has moved within the
            // chain still finds its instance.
            for (const auto& previous : previousChain)
                if (previous.hasType (slotType) && previous.getProperty (typeProperty).toString() == dynamicEqName &&
                    previous.getProperty (idProperty).toString() == card->moduleId)
                {
                    instanceId = previous.getProperty (instanceIdProperty).toString();
                    previousLane = previous.getProperty (laneProperty, -1);
                    break;
                }
            // Used for a module the old chain did not hold, such as one just added. The instance
            // was looked up by the current lane, so previousLane equals lane and no move follows.
            if (instanceId.isEmpty())
                if (const auto node = Orlune::OrluneEQSchema::findMatchingModuleState (state, lane); node.isValid())
                {
                    instanceId = node.getProperty (instanceIdProperty).toString();
                    previousLane = lane;
                }
            // An instance stored with lane 1 whose module now runs in lane 3 is moved to lane 3
            // along with it. A slot without a stored lane gives -1 and moves nothing.
            if (instanceId.isNotEmpty() && previousLane >= 0 && previousLane != lane)
                processor.moveOrluneEQInstanceToLane (instanceId, lane, i);
            if (instanceId.isNotEmpty())
                slot.setProperty (instanceIdProperty, instanceId, nullptr);
        }
        chain.appendChild (slot, nullptr);

        juce::ValueTree cardLayout (cardType);
        cardLayout.setProperty (expandedProperty, panel != nullptr && panel->expandedView ? 1 : 0, nullptr);
        if (card->moduleType == OrluneEQ)
        {
            const auto* eqPanel = dynamic_cast<const ZuzorudivOrluneEQPanel*> (panel);
            cardLayout.setProperty (selectedBandProperty, eqPanel != nullptr ? eqPanel->getSelectedBand() : 0, nullptr);
            cardLayout.setProperty (analyzerEnabledProperty, eqPanel != nullptr && eqPanel->isAnalyzerEnabled() ? 1 : 0,
                                    nullptr);
        }
        ui.appendChild (cardLayout, nullptr);
        if (card == focusedCard)
            focusedIndex = i;
    }
    ui.setProperty (focusedIndexProperty, focusedIndex, nullptr);

    // The module states follow the rack first, so the two trees stay the state's last children.
    processor.syncZuzorudivModuleStateTreeToEngine();
    // Runs backwards because removing a child shifts those after it, which have already been
    // visited. It also clears duplicates, leaving exactly one tree of each type after the appends.
    for (int i = state.getNumChildren(); --i >= 0;)
        if (const auto child = state.getChild (i);
            child.hasType (orlune::state::zuzorudivChainType) || child.hasType (uiTreeType))
            state.removeChild (i, nullptr);
    state.appendChild (chain, nullptr);
    state.appendChild (ui, nullptr);
}

void ZuzorudivPanel::saveChainStateWithUndo (const juce::String& undoName)
{
    if (syncingFromEngine)
    {
        saveChainState();
        return;
    }
    // The step is open for as long as this object lives, so it has to be named and precede the
    // save.
    const MirewhelpAudioProcessor::ScopedNonParameterUndoTransaction step (editor.audioProcessor, undoName);
    saveChainState();
}

void ZuzorudivPanel::createModuleAt (ModuleType type, int index)
{
    auto& processor = editor.audioProcessor;
    // Clamped so that any index, such as the card count passed by a bay click, is a valid insert
    // position; the count itself means "at the end".
    const int position = juce::jlimit (0, cards.size(), index);
    const juce::String typeName (getModuleTypeName (type));
    // Opened before the engine is touched, so the insertion and the save made by the rebuild fall
    // into one undo step.
    const MirewhelpAudioProcessor::ScopedNonParameterUndoTransaction step (processor, "Zuzorudiv Add Module");

    // The sound state's chain first catches up with the rack (edits made elsewhere), so a new
    // dynamic EQ's owner is checked against the lanes the rack really uses.
    processor.syncZuzorudivChainTreeToEngine();
    const auto id = engine.insertModuleAt (position, typeName);
    // An empty id means the engine did not insert the module, so there is nothing to undo or show.
    if (id.isEmpty())
        return;
    // A dynamic EQ can't stay in the rack without an owner for its state, so a failed attachment
    // takes the module out again.
    if (type == OrluneEQ && !attachDynamicEqOwner (id))
    {
        engine.removeModule (id);
        return;
    }

    // The new card shows at once and the chain is saved with it.
    syncUIFromEngineState();
    // Comes after the rebuild, because only then does a card with this id exist.
    processor.focusZuzorudivModule (id, typeName);
}

bool ZuzorudivPanel::attachDynamicEqOwner (const juce::String& id)
{
    auto& processor = editor.audioProcessor;
    const auto* rack = processor.getZuzorudivEngine();
    if (rack == nullptr)
        return false;
    int position = -1;
    // The loop ends at the first match. If the id is not found, position stays -1, laneAt turns
    // that into -1 and the method returns false.
    for (int p = 0; p < rack->getMirrorCount() && position < 0; ++p)
        if (rack->getMirrorEntry (p).id == id)
            position = p;
    const int lane = laneAt (position);
    if (lane < 0)
        return false;

    const auto instanceId = processor.createOrluneEQLogicalOwner (position, lane);
    auto* eq = dynamic_cast<ORLUNE::DSP::OrluneEQ*> (rack->getMirrorEntry (position).module);
    // The owner has to exist before telemetry can be attached under its id. If the entry holds no
    // EQ or the attachment fails, the owner just created is deleted below, so that no state is
    // left behind for a module about to be removed.
    if (instanceId.isNotEmpty() && eq != nullptr && processor.attachOrluneEQTelemetry (*eq, instanceId))
    {
        // A new EQ's analyzer sleeps until its panel shows it.
        processor.setOrluneEQAnalyzerEnabled (instanceId, false);
        processor.setOrluneEQAnalyzerVisibleCount (instanceId, 0);
        processor.setOrluneEQAnalyzerRackBypassed (instanceId, false);
        return true;
    }
    if (instanceId.isNotEmpty())
        processor.deleteOrluneEQLogicalOwner (instanceId);
    return false;
}

void ZuzorudivPanel::focusOnModule (FXModuleComponent* card)
{
    if (card == nullptr)
        return;
    // A request from the card that already has the focus works as a toggle and gives it up.
    if (card == focusedCard)
        exitFocus();
    else
        enterFocus (card->moduleId);
}

void ZuzorudivPanel::removeModule (FXModuleComponent* card)
{
    orlune::ui::PlaceholderCallLog::record ("rdPanel2.rackPanel.removeModule " +
                                            (card != nullptr ? card->moduleId : ""));
}

void ZuzorudivPanel::beginModuleDrag (FXModuleComponent* card)
{
    orlune::ui::PlaceholderCallLog::record ("rdPanel2.rackPanel.beginModuleDrag " +
                                            (card != nullptr ? card->moduleId : ""));
}

void ZuzorudivPanel::enterFocus (const juce::String& id)
{
    focusedCard = nullptr;
    // An empty id must not match a card that has no id yet. An id no card carries leaves nothing
    // focused, because the pointer was cleared first.
    if (id.isNotEmpty())
        for (auto* card : cards)
            if (card->moduleId == id)
                focusedCard = card;
}

void ZuzorudivPanel::exitFocus()
{
    focusedCard = nullptr;
}

void ZuzorudivPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    themeKey = descriptor.key;
    const auto materials = buildMaterialsForDescriptor (descriptor);
    // The colours are replaced before the repaint, since paint reads rackColours and lightRack
    // directly.
    rackColours = rackColoursFor (materials);
    lightRack = isLightRack (materials);
    for (auto* card : cards)
        if (card->modulePanel != nullptr)
            card->modulePanel->applyThemeDescriptor (descriptor);
    orlune::ui::PlaceholderCallLog::record ("rdPanel2.rackPanel.applyThemeDescriptor " + descriptor.key);
    repaint();
}

void ZuzorudivPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Messages from other broadcasters are ignored; the cast gives the engine's address as a
    // broadcaster, which is what source holds.
    if (source != dynamic_cast<juce::ChangeBroadcaster*> (&engine))
        return;
    // A rebuild deletes every card and drops the focus, so it happens only on a real mismatch.
    // Other changes need just the repaint.
    if (!doesUIMatchEngineState())
        syncUIFromEngineState();
    repaint();
}
} // namespace Zuzorudiv
