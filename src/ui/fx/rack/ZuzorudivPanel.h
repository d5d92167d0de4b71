#pragma once

#include "ui/foundation/timing/DelayedCalls.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/bay/FXBayCard.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/shared/RackColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MirewhelpAudioProcessorEditor;
class ModularFXEngine;
class SourceBar;
class FeatureHelpHotspot;

namespace ORLUNE::DSP
{
class OrluneEQ;
}

namespace Zuzorudiv
{
// The FX rack editor: one module card per module of the rack engine's chain, in processing
// order, the module bay on the left with one card per module type, the source bar along the
// bottom (its button opens the modulation matrix) and the help hotspot.
//
// Editing: a bay card's click appends its module, a bay card dragged into the chain inserts
// it where it is dropped, a card dragged by its grip moves there, X removes a card and F
// focuses it (the card enlarged over the chain, the others hidden; a six-band EQ zooms open
// to its full editor). Each chain edit is one named undo step through the processor, and the
// engine is edited through the rack interface. Focus is layout state and records no step.
//
// The engine owns the modules; the cards mirror its list (card i shows entry i, types it
// does not know get no card) and are rebuilt from it whenever a change message of the
// processor finds them different. The rack keeps two trees in the sound state, written
// whole after every sync and edit: "ZuzorudivChain" (per card: type, id, bypass, lane and a
// dynamic EQ's instance id) and "ZuzorudivUI" (the focused card and each card's layout).
// Message thread.
class ZuzorudivPanel : public juce::Component,
                       public juce::ChangeListener,
                       public juce::DragAndDropContainer,
                       public juce::DragAndDropTarget
{
public:
    enum class ChainLayoutMode
    {
        animated,
        immediate
    };

    // The steps of adding a six-band EQ that go to the processor's owner and analyzer
    // services; they call the processor unless replaced (tests make single steps fail).
    struct DynamicEqServices
    {
        std::function<juce::String (int chainIndex, int lane)> createOwner;
        std::function<bool (const juce::String& instanceId)> deleteOwner;
        std::function<bool (ORLUNE::DSP::OrluneEQ&, const juce::String& instanceId)> attachTelemetry;
    };

    ZuzorudivPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& parameters,
                    ModularFXEngine& engine, PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                    PanelBase::ButtonAttachments&);
    ~ZuzorudivPanel() override;

    // In focus mode a press on the rack around the focused card (not on it, not in the bay)
    // returns to the overview.
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Bay modules and reordered cards are dropped here; a modulation source dragged over the
    // rack only lights the chain.
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    // The rack's change messages: rebuilds the cards when they no longer match the engine's
    // list (a restore, undo or redo rebuilt the chain; the rack tells at once when it did),
    // else takes the modules' bypass; other sources are ignored.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // A stored type name as a type: the ten classic names ignoring case, "OrluneEQ" exactly;
    // anything else is Unknown.
    static ModuleType stringToModuleType (const juce::String& name);
    // Whether card i shows engine entry i (type, id and lane) for every entry; true without an engine.
    bool doesUIMatchEngineState() const;
    // Rebuilds every card from the engine's list, with bypass and layout from the stored
    // trees, then writes the trees back unless they already describe the new cards (types,
    // ids, lanes, no card expanded or focused). Drops focus.
    void syncUIFromEngineState();
    bool storedTreesMatchCards() const;
    // Writes "ZuzorudivChain" and "ZuzorudivUI" from the cards as the state's last children
    // (a dynamic EQ whose stored lane differs from its card's moves to the card's lane),
    // then the module states.
    void saveChainState();
    // saveChainState as one undo step named `undoName`; no step of its own while syncing.
    void saveChainStateWithUndo (const juce::String& undoName);

    // Builds the module bay: one card per type except Unknown, in type order, laid out in the
    // bay viewport.
    void createModuleBayButtons();
    // Inserts a module of `type` at chain position `index` (clamped) as one undo step
    // ("Zuzorudiv Add Module"), shows its card scrolled into view and records the chain in the sound state, and
    // makes the new module the one its type's editors show. Nothing in focus mode. When the
    // engine refuses, or a six-band EQ's owner or analyzer binding cannot be made (the module
    // is taken out again), no card and no step.
    void createModuleAt (ModuleType type, int index);
    // The card callbacks' rack actions (null cards are ignored). Removing is one undo step
    // ("Zuzorudiv Remove Module"); a six-band EQ without an owner, or whose owner cannot be
    // deleted, stays, and the rack keeps its focus.
    void removeModule (FXModuleComponent* card);
    // Starts the reorder drag of a card (not in focus mode).
    void beginModuleDrag (FXModuleComponent* card);
    // Focuses the card, or returns to the overview when it is the focused one.
    void focusOnModule (FXModuleComponent* card);
    void exitFocus();

    // The zoom of a six-band EQ card between its rack slot and its focus rectangle: a
    // picture of the card (the snapshot) moves while the card itself is hidden, for 290 ms
    // at most. Rectangles in panel coordinates.
    void beginOrluneEQFocusTransition (FXModuleComponent* card, const juce::Image& snapshot,
                                       juce::Rectangle<int> startBounds, juce::Rectangle<int> endBounds, bool entering);
    void finishOrluneEQFocusTransition();

    // Cards at their rack slots (moved in 300 ms, or at once), the chain container around them.
    void layoutChainContainer (ChainLayoutMode mode);
    // The bay cards' flags and tooltips for the overview or focus mode.
    void updateRackInteractivity();
    // Re-themes the rack, its bay and its cards.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    std::unique_ptr<SourceBar> sourceBar;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot;
    RackColourSet rackColours;
    bool lightRack = false;
    bool helpModeActive = false; // the editor's help mode
    juce::Viewport chainViewport, bayViewport;
    juce::Component chainContainer, bayContainer;
    juce::OwnedArray<FXModuleComponent> cards; // in chain order
    std::vector<std::unique_ptr<FXBayCard>> bayCards;
    bool dragHover = false;
    FXModuleComponent* draggedCard = nullptr;
    bool syncingFromEngine = false;
    FXModuleComponent* focusedCard = nullptr;
    juce::Point<int> savedViewPosition;
    bool hasSavedViewPosition = false;
    juce::ComponentAnimator cardAnimator;
    std::unique_ptr<juce::ImageComponent> transitionOverlay;
    juce::Component::SafePointer<juce::Component> transitionCard;
    int transitionGeneration = 0;
    DynamicEqServices dynamicEq;

private:
    void layoutModuleBay();
    void onBayCardClicked (ModuleType type);
    void onBayCardDragStarted (FXBayCard& card, const juce::MouseEvent& event);
    // Gives a new six-band EQ (already in the rack at `position`) its owner and analyzer
    // binding; false when that fails, with no owner left behind.
    bool attachDynamicEqOwner (int position, int lane);
    // A new card for engine entry `position`, in chain order, themed and wired to the rack.
    FXModuleComponent& addCard (int position, ModuleType type, int lane, const juce::String& id);
    juce::Rectangle<int> slotBounds (int position, ModuleType type) const;
    // Scrolls the chain the least that shows the whole slot at `position`.
    void scrollSlotIntoView (int position, ModuleType type);
    // Where a drop at panel x lands: before the first card whose middle lies right of it.
    int dropIndexAt (int x) const;
    void refreshBayCounts();
    int laneAt (int position) const;
    ORLUNE::DSP::OrluneEQ* dynamicEqModuleOnLane (int lane) const;
    const ThemeDescriptor& currentTheme() const;

    MirewhelpAudioProcessorEditor& editor;
    juce::AudioProcessorValueTreeState& parameters;
    ModularFXEngine& engine;
    orlune::ui::DelayedCalls transitionCalls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivPanel)
};
} // namespace Zuzorudiv
