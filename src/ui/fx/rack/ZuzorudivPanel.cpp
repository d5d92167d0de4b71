/*
 * Runs the FX rack page: a bay of module types on the left, a scrolling chain of module cards
 * beside it and the modulation source bar below. The rack engine's mirror list decides which
 * modules exist, in which order and on which lane, and the cards are rebuilt from it when a change
 * message shows a difference. User edits go the other way: engine first, or together with the card
 * list, then layout, then saveChainState, which writes the chain and the card layout into the
 * parameter state. While focusedCard is set, one card fills the chain area and adding, dragging
 * and reordering are refused. Opening and closing the EQ card is shown by a temporary picture,
 * whose pending cleanup is guarded by transitionGeneration.
 */
#include "ui/fx/rack/ZuzorudivPanel.h"

#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivParams.h"
#include "core/ZuzorudivStateIds.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/fx/bay/ModuleBayStyle.h"
#include "ui/fx/orluneeq/ZuzorudivOrluneEQPanel.h"
#include "ui/modulation/SourceBar.h"

namespace Zuzorudiv
{
namespace
{
using namespace orlune::state::rack;

constexpr int kMargin = 10;
constexpr int kSourceBarMaximumHeight = 80;
constexpr int kNarrowPanelWidth = 840;
constexpr int kBayMinimumWidth = 120;
constexpr int kBayMaximumWidth = 200;
// The pitch is the card height of 64 plus a gap of 8.
constexpr int kBayCardPitch = 72;
constexpr int kBayCardHeight = 64;
constexpr int kRackCardLeft = 10;
constexpr int kRackCardTop = 10;
constexpr int kRackCardWidth = 220;
// Card width of 220 plus a gap of 10; slotBounds multiplies it by the position.
constexpr int kRackCardStep = 230;
constexpr int kRackCardMaximumHeight = 320;
constexpr int kDynamicEqCardHeight = 320;
// The EQ card's 320 plus 10 above and 10 below.
constexpr int kDynamicEqContainerHeight = 340;
constexpr int kCardMoveMs = 300;
constexpr int kFocusInset = 40;
// The six-band EQ's focus geometry.
constexpr int kDynamicEqFocusHeight = 520;
constexpr int kDynamicEqFocusMinimumWidth = 839;
constexpr int kDynamicEqFocusMaximumWidth = 1040;
// The focus height of 520 plus kMargin above and below.
constexpr int kDynamicEqFocusContainerHeight = 540;
constexpr int kTransitionMs = 260;
// Later than the animation's own 260 ms, so the cleanup finds the picture already at its end
// position.
constexpr int kTransitionEndMs = 290;
constexpr float kSnapshotScale = 2.0f;

const juce::Identifier uiTreeType{"ZuzorudivUI"};
const juce::Identifier cardType{"Card"};
const juce::Identifier focusedIndexProperty{"focusedIndex"};
const juce::Identifier expandedProperty{"expanded"};
const juce::Identifier selectedBandProperty{"selectedBand"};
const juce::Identifier analyzerEnabledProperty{"analyzerEnabled"};
const juce::String dynamicEqName{"OrluneEQ"};
// The text after this prefix is the module type's name, which itemDropped turns back into a type.
// The reorder prefix below carries nothing more, because draggedCard remembers the card.
const juce::String moduleDragPrefix{"ZUZORUDIV_MODULE:"};
const juce::String reorderDragPrefix{"ZUZORUDIV_REORDER:"};
const juce::String sourceDragPrefix{"ORLUNE_MOD_SOURCE:"};

// Modulation source orbs drag their source number as a bare int.
bool isModulationSourceDrag (const juce::var& description)
{
    return description.isInt() || description.toString().startsWith (sourceDragPrefix);
}
} // namespace

// The attachment lists are left unnamed because each card keeps its own. The bay is built before
// the first sync, which updates its counts and tooltips, and the theme comes last so that it
// reaches the bay and all cards. Until then rackColours holds colours of default materials.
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
    // False means the viewport does not delete the container, which is a member of this panel. The
    // same holds for the bay below.
    chainViewport.setViewedComponent (&chainContainer, false);
    // Only the horizontal bar is shown, but vertical scrolling stays possible without a bar, for
    // content taller than the view.
    chainViewport.setScrollBarsShown (false, true, true, false);
    addAndMakeVisible (bayViewport);
    bayViewport.setViewedComponent (&bayContainer, false);
    bayViewport.setScrollBarsShown (true, false);
    // Presses on the chain around a focused card reach mouseDown.
    chainContainer.addMouseListener (this, false);

    sourceBar = std::make_unique<SourceBar> (
        editor.getProcessor(), parameters, [] (const SourceDetailRequest&) {}, [] {});
    addAndMakeVisible (*sourceBar);

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.zuzorudiv", juce::String());
    addChildComponent (*helpHotspot);

    // On the FX page the source bar's button leads to the modulation matrix instead.
    auto& openMatrix = sourceBar->addRouteButton;
    if (openMatrix.getButtonText() != "OPEN MATRIX")
        openMatrix.setButtonText ("OPEN MATRIX");
    openMatrix.setTooltip ("Open Zadezo Dudodo");
    openMatrix.onClick = [this] { editor.showPanel ("Zadezo Dudodo"); };

    // The hooks below capture this reference, which binds them to the processor object itself and
    // not to the local name, so they stay valid after the constructor returns.
    auto& processor = editor.getProcessor();
    dynamicEq.createOwner = [&processor] (int chainIndex, int lane)
    { return processor.createOrluneEQLogicalOwner (chainIndex, lane); };
    dynamicEq.deleteOwner = [&processor] (const juce::String& id) { return processor.deleteOrluneEQLogicalOwner (id); };
    dynamicEq.attachTelemetry = [&processor] (ORLUNE::DSP::OrluneEQ& eq, const juce::String& id)
    { return processor.attachOrluneEQTelemetry (eq, id); };

    createModuleBayButtons();

    // The processor's change messages arrive after a restore; the rack's own, at once when a
    // restore has rebuilt the chain, so no card outlives the module it shows.
    if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (&engine))
        broadcaster->addChangeListener (this);
    if (auto* rack = processor.getZuzorudivEngine())
        rack->addChangeListener (this);
    syncUIFromEngineState();
    updateRackInteractivity();
    applyThemeDescriptor (currentTheme());
}

// Listeners go first so that no change message arrives during teardown. Animations are cancelled
// without moving components to their targets, as the layout no longer matters.
ZuzorudivPanel::~ZuzorudivPanel()
{
    if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (&engine))
        broadcaster->removeChangeListener (this);
    if (auto* rack = editor.getProcessor().getZuzorudivEngine())
        rack->removeChangeListener (this);
    transitionCard = nullptr;
    transitionOverlay.reset();
    cardAnimator.cancelAllAnimations (false);
    chainContainer.removeMouseListener (this);
}

// Leaves focus on a press outside the focused card. Presses in the bay are excluded because
// onBayCardClicked decides about them itself, and exiting here first would make its focus test
// fail and add a module.
void ZuzorudivPanel::mouseDown (const juce::MouseEvent& event)
{
    if (focusedCard == nullptr)
        return;
    const auto at = event.getEventRelativeTo (this).getPosition();
    // Card bounds are relative to the scrolled container, so they are converted to panel
    // coordinates, in which the press and the bay's bounds are expressed.
    const auto focusedBounds = getLocalArea (&chainContainer, focusedCard->getBounds());
    if (!bayViewport.getBounds().contains (at) && !focusedBounds.contains (at))
        exitFocus();
}

void ZuzorudivPanel::paint (juce::Graphics& g)
{
    g.fillAll (lightRack ? rackColours[0] : getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));

    const auto chainArea = chainViewport.getBounds().toFloat();
    // Drawn beneath the child components, so the tint shows only around the focused card and
    // leaves the card itself untouched.
    if (focusedCard != nullptr)
    {
        g.setColour (lightRack ? rackColours[3].withAlpha ((juce::uint8)0xC7)
                               : juce::Colours::black.withAlpha ((juce::uint8)0x8F));
        g.fillRoundedRectangle (chainArea, 8.0f);
        g.setColour (lightRack ? rackColours[1].withAlpha ((juce::uint8)0x6B)
                               : juce::Colours::white.withAlpha ((juce::uint8)0x0D));
        g.drawRoundedRectangle (chainArea.reduced (0.5f), 8.0f, 1.0f);
    }
    // A drag may hover over any part of this panel. The highlight appears only while the pointer
    // is over the chain, which is why itemDragMove repaints on each move.
    if (dragHover && chainViewport.getBounds().contains (getMouseXYRelative()))
    {
        g.setColour (lightRack ? rackColours[4].withAlpha ((juce::uint8)0x14)
                               : juce::Colours::white.withAlpha ((juce::uint8)0x0F));
        g.fillRoundedRectangle (chainArea, 8.0f);
    }
}

// At 1000 x 700 the inner area is 980 x 680. The source bar takes 80 at y 610 and leaves views 590
// high. The bay is 1000 / 7 = 142 wide, and the chain starts at 162 and is 828 wide, which ends it
// 10 from the right edge.
void ZuzorudivPanel::resized()
{
    // Running moves aim at positions of the old size and would overwrite the bounds set below.
    cardAnimator.cancelAllAnimations (false);

    const int innerWidth = juce::jmax (getWidth() - 2 * kMargin, 0);
    const int innerHeight = juce::jmax (getHeight() - 2 * kMargin, 0);
    const int barHeight = juce::jmin (innerHeight, kSourceBarMaximumHeight);
    sourceBar->setBounds (kMargin, kMargin + innerHeight - barHeight, innerWidth, barHeight);
    const int viewHeight = juce::jmax (innerHeight - barHeight - kMargin, 0);

    // Fixed at 120 below a panel width of 840, then a seventh of the width, reaching the limit of
    // 200 at 1400. The last jmin keeps the bay inside a very small panel.
    const int bayWidth = juce::jmin (
        getWidth() < kNarrowPanelWidth ? kBayMinimumWidth : juce::jmin (getWidth() / 7, kBayMaximumWidth), innerWidth);
    bayViewport.setBounds (kMargin, kMargin, bayWidth, viewHeight);
    chainViewport.setBounds (bayWidth + 2 * kMargin, kMargin, juce::jmax (innerWidth - bayWidth - kMargin, 0),
                             viewHeight);

    layoutModuleBay();
    // This puts every card in its rack slot, the focused one too. The focus block further down
    // must therefore run afterwards to enlarge that card again.
    layoutChainContainer (ChainLayoutMode::immediate);

    const int viewWidth = chainViewport.getWidth();
    for (auto* card : cards)
    {
        if (focusedCard == nullptr)
            card->setVisible (true);
        else if (card != focusedCard)
            card->setVisible (false);
    }
    if (focusedCard != nullptr)
    {
        if (focusedCard->moduleType == OrluneEQ)
        {
            // The container has to grow before the card is placed: 839 plus both margins needs
            // 859, which may be wider than the view, and the rest is then reached by scrolling.
            chainContainer.setSize (juce::jmax (chainContainer.getWidth(), kDynamicEqFocusMinimumWidth + 2 * kMargin),
                                    juce::jmax (chainContainer.getHeight(), kDynamicEqFocusContainerHeight));
            chainViewport.setViewPosition (0, 0);
            focusedCard->setBounds (kMargin, kMargin, kDynamicEqFocusMinimumWidth, kDynamicEqFocusHeight);
        }
        else
        {
            // Placed at the current scroll position so that it covers the visible part of the
            // chain. A view of 828 x 590 gives a card of 788 x 550.
            focusedCard->setBounds (
                juce::Rectangle<int> (juce::jmax (viewWidth - kFocusInset, 0), juce::jmax (viewHeight - kFocusInset, 0))
                    .withPosition (chainViewport.getViewPosition()));
        }
    }

    updateRackInteractivity();
    helpHotspot->setBounds (getWidth() - 24, 0, 20, 20);
    if (helpModeActive)
        helpHotspot->toFront (false);
}

// Container coordinates of a slot; position 2 starts at x 470. The height follows the view: below
// 260 it stays at 220, a view of 300 gives 260, and from 360 on it is capped at 320. EQ cards keep
// 320 regardless of the view.
juce::Rectangle<int> ZuzorudivPanel::slotBounds (int position, ModuleType type) const
{
    const int viewHeight = chainViewport.getHeight();
    const int cardHeight = viewHeight < 260 ? 220 : juce::jmin (viewHeight - 40, kRackCardMaximumHeight);
    return {kRackCardLeft + kRackCardStep * position, kRackCardTop, kRackCardWidth,
            type == OrluneEQ ? kDynamicEqCardHeight : cardHeight};
}

// Uses the slot and not the card's bounds, because the card may still be moving. It must follow
// layoutChainContainer, since the viewport limits scrolling to the container's current size. For
// slot 3 the padded range is 690 to 930, so an unscrolled view 828 wide moves to 102.
void ZuzorudivPanel::scrollSlotIntoView (int position, ModuleType type)
{
    const auto slot = slotBounds (position, type).expanded (kRackCardLeft, 0);
    const auto shown = chainViewport.getViewArea();
    if (slot.getX() < shown.getX())
        chainViewport.setViewPosition (slot.getX(), shown.getY());
    else if (slot.getRight() > shown.getRight())
        chainViewport.setViewPosition (slot.getRight() - shown.getWidth(), shown.getY());
}

// Immediate mode stops a card's animation and places it. Animated mode leaves cards that are
// already moving alone and starts a move only where the bounds differ. Both modes end by resizing
// the container to hold all slots.
void ZuzorudivPanel::layoutChainContainer (ChainLayoutMode mode)
{
    bool anyDynamicEq = false;
    int position = 0;
    for (auto* card : cards)
    {
        if (card == nullptr)
            continue;
        anyDynamicEq = anyDynamicEq || card->moduleType == OrluneEQ;
        const auto target = slotBounds (position++, card->moduleType);
        if (mode == ChainLayoutMode::immediate)
        {
            cardAnimator.cancelAnimation (card, false);
            card->setBounds (target);
        }
        else if (!cardAnimator.isAnimating (card))
        {
            // The other cards are hidden during focus, so animating them would show nothing.
            if (focusedCard != nullptr)
                card->setBounds (target);
            else if (card->getBounds() != target)
                cardAnimator.animateComponent (card, target, 1.0f, kCardMoveMs, false, 1.0, 1.0);
        }
    }
    // Three cards need 10 + 3 * 230 = 700. The container is at least as wide as the view, so
    // presses on empty space beside the cards still land on it and reach mouseDown.
    const int viewHeight = chainViewport.getHeight();
    chainContainer.setSize (juce::jmax (chainViewport.getWidth(), kRackCardLeft + kRackCardStep * position),
                            anyDynamicEq ? juce::jmax (viewHeight, kDynamicEqContainerHeight) : viewHeight);
}

void ZuzorudivPanel::createModuleBayButtons()
{
    // The container only refers to the cards and bayCards owns them, so they are detached before
    // they are deleted.
    bayContainer.removeAllChildren();
    bayCards.clear();

    for (int index = 0; index < kNumModuleTypeNames; ++index)
    {
        const auto type = (ModuleType)index;
        if (type == Unknown)
            continue;
        const juce::String name (getModuleTypeName (type));
        auto card = std::make_unique<FXBayCard> (type, name, moduleBayDescription (type), moduleBayColour (type),
                                                 rackColours, lightRack);
        card->setInterceptsMouseClicks (true, false);
        card->setEnabled (true);
        card->setAlpha (1.0f);
        card->setTooltip ("Add " + name);
        card->onClick = [this, type] (const juce::MouseEvent&) { onBayCardClicked (type); };
        // The unique_ptr is moved into bayCards below, but the card object stays where it is on
        // the heap, so this plain pointer remains valid for as long as the card lives.
        auto* cardPointer = card.get();
        card->onDragStart = [this, cardPointer] (const juce::MouseEvent& event)
        { onBayCardDragStarted (*cardPointer, event); };
        bayContainer.addAndMakeVisible (*card);
        bayCards.push_back (std::move (card));
    }
    layoutModuleBay();
}

void ZuzorudivPanel::layoutModuleBay()
{
    const int width = juce::jmax (bayViewport.getWidth(), kBayMinimumWidth);
    for (size_t i = 0; i < bayCards.size(); ++i)
        bayCards[i]->setBounds (10, 10 + kBayCardPitch * (int)i, width - 28, kBayCardHeight);
    // With n cards the last one ends at 72 * n + 2, so adding 12 leaves a margin of 10 below it,
    // equal to the one above the first.
    bayContainer.setSize (width, juce::jmax (kBayCardPitch * (int)bayCards.size() + 12, bayViewport.getHeight()));
}

// Counts are not kept up to date by themselves; call this after each change to the card list.
void ZuzorudivPanel::refreshBayCounts()
{
    for (auto& bayCard : bayCards)
    {
        int count = 0;
        for (const auto* card : cards)
            count += card->moduleType == bayCard->type ? 1 : 0;
        bayCard->instanceCount = count;
        bayCard->repaint();
    }
}

// The bay stays enabled and fully opaque during focus, because a click on the focused card's type
// is a way back to the overview. The other types only get a different tooltip and state, and
// onBayCardClicked ignores them. Call it whenever focusedCard changes.
void ZuzorudivPanel::updateRackInteractivity()
{
    const bool focused = focusedCard != nullptr;
    for (auto* component : {(juce::Component*)&bayViewport, (juce::Component*)&bayContainer})
    {
        component->setEnabled (true);
        component->setAlpha (1.0f);
        component->setInterceptsMouseClicks (true, true);
    }
    for (auto& bayCard : bayCards)
    {
        bayCard->setEnabled (true);
        bayCard->setAlpha (1.0f);
        bayCard->setInterceptsMouseClicks (true, false);
        bayCard->rackFocused = focused;
        bayCard->isFocusedType = focused && bayCard->type == focusedCard->moduleType;
        bayCard->repaint();
        if (!focused)
            bayCard->setTooltip ("Add " + bayCard->name);
        else if (bayCard->isFocusedType)
            bayCard->setTooltip ("Return to overview");
        else
            bayCard->setTooltip (bayCard->name + " unavailable while focused");
    }
}

// A click appends at the end of the chain; choosing a position takes a drag.
void ZuzorudivPanel::onBayCardClicked (ModuleType type)
{
    if (focusedCard != nullptr)
    {
        if (focusedCard->moduleType == type)
            exitFocus();
        return;
    }
    createModuleAt (type, cards.size());
}

void ZuzorudivPanel::onBayCardDragStarted (FXBayCard& card, const juce::MouseEvent& event)
{
    if (focusedCard != nullptr)
        return;
    // With an empty image JUCE drags a snapshot of the source component. The input source is
    // passed on so that the drag follows the pointer that started it when there are several.
    startDragging (moduleDragPrefix + card.name, &card, juce::ScaledImage(), true, nullptr, &event.source);
}

// Relies on the enum values from Distortion to Dynamics being contiguous and indexing
// moduleTypeNames. Those names match in any letter case, the dynamic EQ's name only exactly, and
// everything else gives Unknown.
ModuleType ZuzorudivPanel::stringToModuleType (const juce::String& name)
{
    for (int type = Distortion; type <= Dynamics; ++type)
        if (name.equalsIgnoreCase (moduleTypeNames[(size_t)type]))
            return (ModuleType)type;
    return name == dynamicEqName ? OrluneEQ : Unknown;
}

// Compares type, id and lane by position, but not bypass, which changeListenerCallback refreshes
// separately. Without a rack it reports a match, so no rebuild is attempted.
bool ZuzorudivPanel::doesUIMatchEngineState() const
{
    const auto* rack = editor.getProcessor().getZuzorudivEngine();
    if (rack == nullptr)
        return true;
    // Checked first, because the loop uses the card index to read mirror entries.
    if (rack->getMirrorCount() != cards.size())
        return false;
    for (int i = 0; i < cards.size(); ++i)
    {
        const auto& entry = rack->getMirrorEntry (i);
        if (stringToModuleType (entry.type) != cards[i]->moduleType || entry.id != cards[i]->moduleId ||
            (int)entry.lane != cards[i]->lane)
            return false;
    }
    return true;
}

// Reads the lane from the rack's mirror, so it must be asked after the engine has been changed and
// with a position in the new order. It returns -1 without a rack or for a position out of range.
int ZuzorudivPanel::laneAt (int position) const
{
    const auto* rack = editor.getProcessor().getZuzorudivEngine();
    return rack != nullptr && position >= 0 && position < rack->getMirrorCount()
               ? (int)rack->getMirrorEntry (position).lane
               : -1;
}

const ThemeDescriptor& ZuzorudivPanel::currentTheme() const
{
    // An unknown key falls back to the first registered theme, so the registry must hold at least
    // one entry.
    if (const auto* theme = ThemeManager::findThemeByKey (editor.currentThemeKey()))
        return *theme;
    return registry()[0];
}

// The cards array takes ownership of the new card. Position, bounds and bay counts are left to the
// caller, which has to lay out the chain afterwards.
FXModuleComponent& ZuzorudivPanel::addCard (int position, ModuleType type, int lane, const juce::String& id)
{
    auto* card = cards.insert (
        position, new FXModuleComponent (*this, editor, editor.getProcessor(), parameters, &engine, lane, type));
    chainContainer.addAndMakeVisible (*card);
    card->moduleId = id;
    if (card->modulePanel != nullptr)
        card->modulePanel->applyThemeDescriptor (currentTheme());
    card->onFocusRequested = [this] (FXModuleComponent* c) { focusOnModule (c); };
    card->onRemoveRequested = [this] (FXModuleComponent* c) { removeModule (c); };
    card->onDragStarted = [this] (FXModuleComponent* c) { beginModuleDrag (c); };
    // Runs while the card's own bypass handler still holds its SoundEdit of the same name, after
    // the engine has been switched.
    card->onBypassChanged = [this] (FXModuleComponent*) { saveChainStateWithUndo ("Zuzorudiv Bypass Module"); };
    return *card;
}

// Discards all cards and builds new ones from the mirror, so focus and any drag in progress are
// lost. Bypass buttons, EQ bands and analyzer switches are then filled in from the stored trees.
void ZuzorudivPanel::syncUIFromEngineState()
{
    const auto* rack = editor.getProcessor().getZuzorudivEngine();
    if (rack == nullptr)
        return;
    // Makes saveChainStateWithUndo save without recording a step while the rack is being mirrored,
    // and is reset when the function returns.
    const juce::ScopedValueSetter<bool> syncing (syncingFromEngine, true);

    cardAnimator.cancelAllAnimations (false);
    // Both pointers refer to cards deleted just below, so they are cleared first.
    focusedCard = nullptr;
    draggedCard = nullptr;
    cards.clear();
    chainContainer.removeAllChildren();

    const auto state = parameters.state;
    const auto chain = state.getChildWithName (orlune::state::zuzorudivChainType);
    const auto layout = state.getChildWithName (uiTreeType);
    for (int i = 0; i < rack->getMirrorCount(); ++i)
    {
        const auto& entry = rack->getMirrorEntry (i);
        const auto type = stringToModuleType (entry.type);
        // A skipped entry makes card positions differ from engine positions. That is why the card
        // is added at cards.size() while the stored trees are read at i.
        if (type == Unknown)
            continue;
        auto& card = addCard (cards.size(), type, (int)entry.lane, entry.id);
        if (card.modulePanel == nullptr)
            continue;

        // The stored trees are addressed by the engine's position.
        const auto slot = chain.getChild (i);
        // A missing slot means not bypassed, while a child of another type leaves the button as
        // built. No notification is sent, because it would run the bypass handler and record an
        // edit for a mere restore.
        if (!slot.isValid())
            card.modulePanel->bypassButton.setToggleState (false, juce::dontSendNotification);
        else if (slot.hasType (slotType))
            card.modulePanel->bypassButton.setToggleState ((int)slot.getProperty (bypassProperty, 0) != 0,
                                                           juce::dontSendNotification);

        // A dynamic EQ's band and analyzer switch come back from its stored card.
        auto* eqPanel = dynamic_cast<ZuzorudivOrluneEQPanel*> (card.modulePanel.get());
        if (const auto cardLayout = layout.getChild (i); eqPanel != nullptr && cardLayout.hasType (cardType))
        {
            // Limits a stored band to the six that exist, numbered 0 to 5; a stored 9 selects band
            // 5.
            eqPanel->setSelectedBand (juce::jlimit (0, 5, (int)cardLayout.getProperty (selectedBandProperty, 0)));
            eqPanel->setAnalyzerEnabled ((int)cardLayout.getProperty (analyzerEnabledProperty, 0) != 0);
        }
    }

    layoutChainContainer (ChainLayoutMode::immediate);
    refreshBayCounts();
    updateRackInteractivity();
    // A chain restored as stored (an undo, a reopened sound) keeps its trees as they came, so
    // the sound is the one restored; trees that differ from the cards are written anew.
    if (!storedTreesMatchCards())
        saveChainState();
}

// Any difference in the number, type, id, lane or order of the modules counts as a mismatch. So
// does a stored focus or an expanded card, since a rebuild always starts in the overview. Bypass,
// band and analyzer values are not compared.
bool ZuzorudivPanel::storedTreesMatchCards() const
{
    const auto state = parameters.state;
    const auto chain = state.getChildWithName (orlune::state::zuzorudivChainType);
    const auto layout = state.getChildWithName (uiTreeType);
    if (!chain.isValid() || !layout.isValid() || chain.getNumChildren() != cards.size() ||
        layout.getNumChildren() != cards.size() || (int)layout.getProperty (focusedIndexProperty, -1) >= 0)
        return false;
    for (int i = 0; i < cards.size(); ++i)
    {
        const auto slot = chain.getChild (i);
        const auto* card = cards[i];
        if (!slot.hasType (slotType) || slot.getProperty (typeProperty).toString() != getModuleTypeName (card->moduleType) ||
            slot.getProperty (idProperty).toString() != card->moduleId || (int)slot.getProperty (laneProperty, -1) != laneAt (i) ||
            (int)layout.getChild (i).getProperty (expandedProperty, 0) != 0)
            return false;
    }
    return true;
}

// Builds both trees anew from the cards and swaps them in at the end. Every write passes no undo
// manager; callers that want an undo step open a SoundEdit around this call. The engine must
// already be in the new order, because lanes are read by card position.
void ZuzorudivPanel::saveChainState()
{
    auto& processor = editor.getProcessor();
    auto state = parameters.state;
    // The old chain is only removed at the end. Until then it supplies the instance ids and
    // previous lanes of the EQs.
    const auto previousChain = state.getChildWithName (orlune::state::zuzorudivChainType);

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
            // Matched by module id and not by position, so a reordered EQ finds its own former
            // slot.
            for (const auto& previous : previousChain)
                if (previous.hasType (slotType) && previous.getProperty (typeProperty).toString() == dynamicEqName &&
                    previous.getProperty (idProperty).toString() == card->moduleId)
                {
                    instanceId = previous.getProperty (instanceIdProperty).toString();
                    previousLane = previous.getProperty (laneProperty, -1);
                    break;
                }
            if (instanceId.isEmpty())
                if (const auto node = Orlune::OrluneEQSchema::findMatchingModuleState (state, lane); node.isValid())
                {
                    instanceId = node.getProperty (instanceIdProperty).toString();
                    previousLane = lane;
                }
            // Only an EQ found in the old chain can differ here: if it was stored on lane 2 and
            // now runs on lane 5, its instance moves to 5. An id taken from the lane's module
            // state has previousLane equal to lane and needs no move.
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
    // Stays -1 in the overview, which is the value storedTreesMatchCards expects.
    ui.setProperty (focusedIndexProperty, focusedIndex, nullptr);

    // The module states follow the rack first, so the two trees stay the state's last children.
    processor.syncZuzorudivModuleStateTreeToEngine();
    // Runs backwards because each removal shifts the children behind it.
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
    // The step stays open until the function ends, so the whole save falls inside it.
    const orlune::ui::SoundEdit step (editor.getProcessor().getValueTreeState(), undoName);
    saveChainState();
}

// Adds a module to the engine first and makes a card only once the engine has accepted it. Each
// failure path cancels the step, and a refused EQ is also taken out of the engine again, so no
// module is left without a card.
void ZuzorudivPanel::createModuleAt (ModuleType type, int index)
{
    if (focusedCard != nullptr)
        return;
    auto& processor = editor.getProcessor();
    // With three cards an index of 7 becomes 3, which appends.
    const int position = juce::jlimit (0, cards.size(), index);
    const juce::String typeName (getModuleTypeName (type));
    orlune::ui::SoundEdit step (processor.getValueTreeState(), "Zuzorudiv Add Module");

    // The sound state's chain first catches up with the rack (edits made elsewhere), so a new
    // dynamic EQ's owner is checked against the lanes the rack really uses.
    processor.syncZuzorudivChainTreeToEngine();
    const auto id = engine.insertModuleAt (position, typeName);
    // A refused add records no step, also when the refusal left the state reordered.
    if (id.isEmpty())
    {
        step.cancel();
        return;
    }
    // The lane is assigned by the engine, so it can be read only after the insertion.
    const int lane = laneAt (position);
    if (type == OrluneEQ && !attachDynamicEqOwner (position, lane))
    {
        engine.removeModule (id);
        step.cancel();
        return;
    }

    // The new card shows at once in its slot, scrolled into view; the cards right of it move aside.
    auto& card = addCard (position, type, lane, id);
    // Placed before the animated layout, which then finds the card already at its target and moves
    // only its neighbours. Without this the card would grow out of empty bounds.
    card.setBounds (slotBounds (position, type));
    layoutChainContainer (ChainLayoutMode::animated);
    scrollSlotIntoView (position, type);
    refreshBayCounts();
    updateRackInteractivity();
    // The chain tree is written while the step is still open, so the new module and its stored
    // slot belong to one edit.
    saveChainState();
    processor.focusZuzorudivModule (id, typeName);
}

// Succeeds only if the owner was created, the engine's EQ was found on the lane and telemetry was
// attached. If a later stage fails, the owner is deleted again, and the caller removes the module.
bool ZuzorudivPanel::attachDynamicEqOwner (int position, int lane)
{
    if (editor.getProcessor().getZuzorudivEngine() == nullptr || lane < 0)
        return false;
    const auto instanceId = dynamicEq.createOwner (position, lane);
    auto* eq = dynamicEqModuleOnLane (lane);
    if (instanceId.isNotEmpty() && eq != nullptr && dynamicEq.attachTelemetry (*eq, instanceId))
    {
        // A new EQ's analyzer sleeps until its panel shows it.
        auto& processor = editor.getProcessor();
        processor.setOrluneEQAnalyzerEnabled (instanceId, false);
        processor.setOrluneEQAnalyzerVisibleCount (instanceId, 0);
        processor.setOrluneEQAnalyzerRackBypassed (instanceId, false);
        return true;
    }
    if (instanceId.isNotEmpty())
        dynamicEq.deleteOwner (instanceId);
    return false;
}

// Finds the EQ by lane, because a position changes with each reorder. The returned pointer belongs
// to the rack, so fetch it when needed and do not keep it. It is null if the lane holds no such
// module.
ORLUNE::DSP::OrluneEQ* ZuzorudivPanel::dynamicEqModuleOnLane (int lane) const
{
    const auto* rack = editor.getProcessor().getZuzorudivEngine();
    if (rack == nullptr)
        return nullptr;
    for (int p = 0; p < rack->getMirrorCount(); ++p)
    {
        const auto& entry = rack->getMirrorEntry (p);
        if (entry.type == dynamicEqName && entry.lane == lane && entry.module != nullptr)
            return dynamic_cast<ORLUNE::DSP::OrluneEQ*> (entry.module);
    }
    return nullptr;
}

// Takes the module out of the engine, deletes its card and closes the gap. The card pointer is
// invalid after cards.removeObject.
void ZuzorudivPanel::removeModule (FXModuleComponent* card)
{
    if (card == nullptr)
        return;
    auto& processor = editor.getProcessor();
    const orlune::ui::SoundEdit step (processor.getValueTreeState(), "Zuzorudiv Remove Module");
    if (processor.getZuzorudivEngine() != nullptr)
        processor.syncZuzorudivModuleStateTreeToEngine();

    // The EQ goes only with its owner (and the routes bound to it); one that stays leaves the
    // rack as it was, focus included.
    if (card->moduleType == OrluneEQ)
    {
        const auto node = Orlune::OrluneEQSchema::findMatchingModuleState (parameters.state, card->lane);
        const auto instanceId = node.isValid() ? node.getProperty (instanceIdProperty).toString() : juce::String();
        if (instanceId.isEmpty() || !dynamicEq.deleteOwner (instanceId))
            return;
        if (auto* eq = dynamicEqModuleOnLane (card->lane))
            eq->clearTelemetryBinding();
    }

    // Remembered because focusedCard is cleared here, while the scroll position can be restored
    // only after the new layout.
    const bool wasFocused = card == focusedCard;
    if (wasFocused)
    {
        cardAnimator.cancelAllAnimations (false);
        focusedCard = nullptr;
        for (auto* other : cards)
            if (other != card)
                other->setVisible (true);
        updateRackInteractivity();
    }
    if (card == draggedCard)
        draggedCard = nullptr;

    // Copied out of the card, since both are needed and the type is still used after the card has
    // been deleted.
    const auto id = card->moduleId;
    const auto type = card->moduleType;
    if (id.isNotEmpty())
        engine.removeModule (id);
    // Stops any move of this card before it is deleted, without bothering to place it.
    cardAnimator.cancelAnimation (card, false);
    cards.removeObject (card);
    layoutChainContainer (ChainLayoutMode::animated);
    // The layout above has set the container back to its overview size, so the saved position is
    // limited against the right width.
    if (wasFocused && hasSavedViewPosition)
    {
        chainViewport.setViewPosition (savedViewPosition);
        hasSavedViewPosition = false;
    }
    refreshBayCounts();
    saveChainState();

    // Hands the processor's focus to the first remaining module of the same type, if there is one.
    // The card itself is not enlarged.
    for (const auto* remaining : cards)
        if (remaining->moduleType == type)
        {
            processor.focusZuzorudivModule (remaining->moduleId, getModuleTypeName (type));
            break;
        }
}

void ZuzorudivPanel::beginModuleDrag (FXModuleComponent* card)
{
    if (focusedCard != nullptr || card == nullptr)
        return;
    draggedCard = card;
    startDragging (reorderDragPrefix, card, juce::ScaledImage(), true);
}

// Turns a panel x into an insertion index by comparing it with each card's centre. With the chain
// view at 162 and scrolled by 100, x 500 becomes 438, which lies past the centres 120 and 350 but
// before 580, so the index is 2. Past the last centre it returns the number of cards.
int ZuzorudivPanel::dropIndexAt (int x) const
{
    const int inChain = x - chainViewport.getX() + chainViewport.getViewPositionX();
    for (int i = 0; i < cards.size(); ++i)
        if (inChain < cards[i]->getX() + cards[i]->getWidth() / 2)
            return i;
    return cards.size();
}

// Modulation source drags are accepted as well and show the hover highlight, but itemDropped does
// nothing with them.
bool ZuzorudivPanel::isInterestedInDragSource (const SourceDetails& details)
{
    const auto text = details.description.toString();
    return text.startsWith (moduleDragPrefix) || text.startsWith (reorderDragPrefix) ||
           isModulationSourceDrag (details.description);
}

void ZuzorudivPanel::itemDragEnter (const SourceDetails&)
{
    dragHover = true;
    repaint();
}

void ZuzorudivPanel::itemDragMove (const SourceDetails&)
{
    repaint();
}

void ZuzorudivPanel::itemDragExit (const SourceDetails&)
{
    dragHover = false;
    repaint();
}

// The description tells the cases apart: a module prefix adds a module, the reorder prefix moves
// draggedCard, and a modulation source changes nothing. Module and reorder drops are ignored
// during focus.
void ZuzorudivPanel::itemDropped (const SourceDetails& details)
{
    dragHover = false;
    repaint();
    if (details.description.isInt())
        return;
    const auto text = details.description.toString();
    const bool moduleDrop = text.startsWith (moduleDragPrefix);
    const bool reorderDrop = text.startsWith (reorderDragPrefix);
    if (focusedCard != nullptr && (moduleDrop || reorderDrop))
        return;

    if (moduleDrop)
    {
        createModuleAt (stringToModuleType (text.substring (moduleDragPrefix.length())),
                        dropIndexAt (details.localPosition.x));
        return;
    }
    if (!reorderDrop || draggedCard == nullptr)
        return;

    const int source = cards.indexOf (draggedCard);
    // Cleared before anything else can return, so a later drop cannot move this card again. An
    // index of -1 above means the card is no longer in the chain.
    draggedCard = nullptr;
    if (source < 0)
        return;
    int target = dropIndexAt (details.localPosition.x);
    // dropIndexAt counts the dragged card itself, so a gap to its right is one too high once the
    // card is lifted out. Dragging card 0 to gap 2 gives target 1; gaps 0 and 1 both give 0 and
    // leave the order as it is.
    if (target > source)
        --target;
    if (target == source)
        return;

    auto& processor = editor.getProcessor();
    // Opened only after the no-change test, so dropping a card where it was records no step.
    const orlune::ui::SoundEdit step (processor.getValueTreeState(), "Zuzorudiv Reorder Module");
    cards.move (source, juce::jmin (target, cards.size() - 1));
    // The cards and the engine make the same move, which keeps positions equal in both. It has to
    // come before saveChainState, which reads lanes from the engine by card position.
    engine.moveModule (source, target);
    layoutChainContainer (ChainLayoutMode::animated);
    saveChainState();
    processor.syncZuzorudivModuleStateTreeToEngine();
}

// Enlarges a card, or returns to the overview if it is already the focused one. Ordinary cards
// animate themselves to the view's size; the EQ takes its final bounds at once and a picture
// covers the change.
void ZuzorudivPanel::focusOnModule (FXModuleComponent* card)
{
    if (card == nullptr)
        return;
    // Ends a transition still running, so that its card is opaque again and its picture gone
    // before new bounds are measured.
    finishOrluneEQFocusTransition();
    if (card == focusedCard)
    {
        exitFocus();
        return;
    }
    // Saved only when coming from the overview. A direct change from one focused card to another
    // keeps the position the user originally scrolled to.
    if (focusedCard == nullptr)
    {
        savedViewPosition = chainViewport.getViewPosition();
        hasSavedViewPosition = true;
    }

    // Measured before the scrolling and resizing below, because the picture must start where the
    // card was last seen.
    const auto startBounds = getLocalArea (&chainContainer, card->getBounds());
    editor.getProcessor().focusZuzorudivModule (card->moduleId, getModuleTypeName (card->moduleType));

    focusedCard = card;
    chainContainer.toFront (false);
    card->toFront (true);
    for (auto* other : cards)
        if (other != card)
            other->setVisible (false);
    if (card->modulePanel != nullptr)
        card->modulePanel->setExpandedView (true);
    updateRackInteractivity();

    const int viewWidth = chainViewport.getWidth();
    const int viewHeight = chainViewport.getHeight();
    if (card->moduleType != OrluneEQ)
    {
        const auto target =
            juce::Rectangle<int> (juce::jmax (viewWidth - kFocusInset, 0), juce::jmax (viewHeight - kFocusInset, 0))
                .withPosition (chainViewport.getViewPosition());
        cardAnimator.animateComponent (card, target, 1.0f, kCardMoveMs, true, 1.0, 1.0);
    }
    else
    {
        // The EQ opens to its full editor at the chain's top left; a picture of it zooms there.
        const int width = viewWidth < kDynamicEqFocusMinimumWidth + 2 * kMargin
                              ? kDynamicEqFocusMinimumWidth
                              : juce::jmin (viewWidth - 2 * kMargin, kDynamicEqFocusMaximumWidth);
        chainContainer.setSize (juce::jmax (width + 3 * kMargin, viewWidth),
                                juce::jmax (viewHeight, kDynamicEqFocusContainerHeight));
        chainViewport.setViewPosition (0, 0);
        cardAnimator.cancelAnimation (card, false);
        card->setBounds (kMargin, kMargin, width, kDynamicEqFocusHeight);
        // Taken after the card has its expanded view and final size, so the picture shows the
        // editor the user ends up with.
        const auto snapshot = card->createComponentSnapshot (card->getLocalBounds(), true, kSnapshotScale);
        beginOrluneEQFocusTransition (card, snapshot, startBounds, getLocalArea (&chainContainer, card->getBounds()),
                                      true);
    }
    repaint();
    saveChainState();
}

// Undoes focusOnModule: the card leaves its expanded view, the others reappear and the old scroll
// position returns. Does nothing when no card is focused.
void ZuzorudivPanel::exitFocus()
{
    if (focusedCard == nullptr)
        return;
    finishOrluneEQFocusTransition();
    auto& processor = editor.getProcessor();
    if (processor.getZuzorudivEngine() != nullptr)
        processor.syncZuzorudivModuleStateTreeToEngine();

    auto* card = focusedCard;
    const bool dynamicEqCard = card->moduleType == OrluneEQ;
    juce::Image snapshot;
    juce::Rectangle<int> startBounds;
    if (dynamicEqCard)
    {
        // Both are captured while the card is still expanded, because the steps below shrink it to
        // its slot.
        snapshot = card->createComponentSnapshot (card->getLocalBounds(), true, kSnapshotScale);
        startBounds = getLocalArea (&chainContainer, card->getBounds());
    }

    // A focus move still running would otherwise leave the card enlarged in the overview.
    if (!dynamicEqCard)
        cardAnimator.cancelAnimation (card, false);
    if (card->modulePanel != nullptr)
        card->modulePanel->setExpandedView (false);
    // Must be cleared before layoutChainContainer, which places cards without animation as long as
    // a focus is set.
    focusedCard = nullptr;
    for (auto* each : cards)
        each->setVisible (true);
    updateRackInteractivity();
    layoutChainContainer (ChainLayoutMode::animated);
    if (hasSavedViewPosition)
    {
        chainViewport.setViewPosition (savedViewPosition);
        hasSavedViewPosition = false;
    }

    if (dynamicEqCard)
    {
        // The layout has just started moving the card to its slot. Finishing that move at once
        // makes the bounds read below those of the slot, and leaves the visible motion to the
        // picture.
        if (cardAnimator.isAnimating (card))
            cardAnimator.cancelAnimation (card, true);
        beginOrluneEQFocusTransition (card, snapshot, startBounds, getLocalArea (&chainContainer, card->getBounds()),
                                      false);
    }
    repaint();
    saveChainState();
}

// Animates a picture between slot and editor while the real card is transparent. Bounds are in
// panel coordinates, since the picture is a child of this panel and not of the scrolled container.
// If the picture or either rectangle is empty there is no transition, and the card simply stands
// at its final place.
void ZuzorudivPanel::beginOrluneEQFocusTransition (FXModuleComponent* card, const juce::Image& snapshot,
                                                   juce::Rectangle<int> startBounds, juce::Rectangle<int> endBounds,
                                                   bool entering)
{
    if (card == nullptr || !snapshot.isValid() || startBounds.isEmpty() || endBounds.isEmpty())
        return;

    // The rack slot keeps its width and takes the picture's proportions.
    const auto large = entering ? endBounds : startBounds;
    auto small = entering ? startBounds : endBounds;
    const float aspect = juce::jmax (0.01f, (float)snapshot.getWidth() / (float)juce::jmax (1, snapshot.getHeight()));
    // A picture of 1678 x 1040 has an aspect of about 1.61, so a slot 220 wide gets a height of
    // 136 in place of 320 and the picture is not distorted.
    small.setHeight (juce::jmin (small.getHeight(), juce::roundToInt ((float)small.getWidth() / aspect)));

    transitionOverlay = std::make_unique<juce::ImageComponent> ("OrluneEQFocusTransition");
    transitionOverlay->setImage (snapshot, juce::RectanglePlacement::stretchToFit);
    // Clicks pass through the picture to whatever lies beneath it.
    transitionOverlay->setInterceptsMouseClicks (false, false);
    transitionOverlay->setBounds (entering ? small : large);
    transitionOverlay->setAlpha (entering ? 38.0f / 255.0f : 1.0f);
    addAndMakeVisible (*transitionOverlay);
    transitionOverlay->toFront (false);

    transitionCard = card;
    card->setAlpha (0.0f);
    cardAnimator.animateComponent (transitionOverlay.get(), entering ? large : small, entering ? 1.0f : 0.0f,
                                   kTransitionMs, false, 1.0, 0.6);
    // On leaving, the real card fades in while the picture fades out. On entering it stays
    // transparent until finishOrluneEQFocusTransition makes it opaque.
    if (!entering)
        cardAnimator.animateComponent (card, card->getBounds(), 1.0f, kTransitionMs, false, 0.4, 1.0);

    // The delayed call acts only if its number is still current, so a call left over from an
    // interrupted transition cannot end a newer one.
    const int generation = ++transitionGeneration;
    transitionCalls.callAfterDelay (kTransitionEndMs,
                                    [this, generation]
                                    {
                                        if (transitionGeneration == generation)
                                            finishOrluneEQFocusTransition();
                                    });
}

// May be called at any time, also with no transition running. It ends one early when focus changes
// and regularly from the delayed call; raising the generation makes a call that is still pending
// do nothing.
void ZuzorudivPanel::finishOrluneEQFocusTransition()
{
    ++transitionGeneration;
    if (transitionOverlay != nullptr)
    {
        cardAnimator.cancelAnimation (transitionOverlay.get(), false);
        transitionOverlay.reset();
    }
    // Yields null if the card was deleted during the transition, for example by a removal or a
    // rebuild.
    if (auto* card = transitionCard.getComponent())
    {
        cardAnimator.cancelAnimation (card, true);
        card->setAlpha (1.0f);
    }
    transitionCard = nullptr;
}

// Bay cards hold their own copies of the colours and the light flag, so these are pushed to each
// one. Cards created later receive the theme in addCard.
void ZuzorudivPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    const auto materials = buildMaterialsForDescriptor (descriptor);
    rackColours = rackColoursFor (materials);
    lightRack = isLightRack (materials);
    for (auto& bayCard : bayCards)
    {
        bayCard->rackColours = rackColours;
        bayCard->lightRack = lightRack;
        bayCard->repaint();
    }
    for (auto* card : cards)
        if (card->modulePanel != nullptr)
            card->modulePanel->applyThemeDescriptor (descriptor);
    repaint();
}

void ZuzorudivPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Accepts messages only from the two broadcasters registered in the constructor.
    if (source != dynamic_cast<juce::ChangeBroadcaster*> (&engine) &&
        source != editor.getProcessor().getZuzorudivEngine())
        return;
    // Edits made in this panel have already updated both sides by the time their message arrives,
    // so they normally match and the cards survive, along with focus.
    if (!doesUIMatchEngineState())
    {
        syncUIFromEngineState();
    }
    else if (const auto* rack = editor.getProcessor().getZuzorudivEngine())
    {
        // The same modules: an undo or a restore may still have switched their bypass.
        for (int i = 0; i < cards.size(); ++i)
            if (auto* panel = cards[i]->modulePanel.get())
                panel->bypassButton.setToggleState (rack->getMirrorEntry (i).bypass, juce::dontSendNotification);
    }
    repaint();
}
} // namespace Zuzorudiv
