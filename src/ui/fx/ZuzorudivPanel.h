#pragma once

#include "ui/foundation/PanelBase.h"
#include "ui/foundation/ThemeRegistry.h"
#include "ui/fx/FXBayCard.h"
#include "ui/fx/FXModuleComponent.h"
#include "ui/fx/RackColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MirewhelpAudioProcessorEditor;
class ModularFXEngine;
class SourceBar;
class FeatureHelpHotspot;

namespace Zuzorudiv
{
// The FX rack editor: one module card per module of the rack engine's chain, in processing
// order, the module bay with one card per module type, the source bar (whose button opens
// the modulation matrix) and the help hotspot. A bay card's click appends its module when
// nothing is focused, and leaves focus when the focused module has its type.
//
// The engine owns the modules; the cards mirror its list (card i shows entry i, types it
// does not know get no card) and are rebuilt from it whenever a change message of the
// processor finds them different. The rack keeps two trees in the sound state, written
// whole after every sync and edit: "ZuzorudivChain" (per card: type, id, bypass, lane and a
// dynamic EQ's instance id) and "ZuzorudivUI" (the focused card and each card's layout).
// Message thread.
class ZuzorudivPanel : public juce::Component, public juce::ChangeListener, public juce::DragAndDropContainer
{
public:
    ZuzorudivPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& parameters,
                    ModularFXEngine& engine, PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                    PanelBase::ButtonAttachments&);
    ~ZuzorudivPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // The processor's change messages: rebuilds the cards when they no longer match the
    // engine's list (a restore, undo or redo); other sources are ignored.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // A stored type name as a type: the ten classic names ignoring case, "OrluneEQ" exactly;
    // anything else is Unknown.
    static ModuleType stringToModuleType (const juce::String& name);
    // Whether card i shows engine entry i (type and id) for every entry; true without an engine.
    bool doesUIMatchEngineState() const;
    // Rebuilds every card from the engine's list, with bypass and layout from the stored
    // trees, then writes the trees back.
    void syncUIFromEngineState();
    // Writes "ZuzorudivChain" and "ZuzorudivUI" from the cards as the state's last children
    // (a dynamic EQ whose stored lane differs from its card's moves to the card's lane),
    // then the module states.
    void saveChainState();
    // saveChainState as one undo step named `undoName`; no step of its own while syncing.
    void saveChainStateWithUndo (const juce::String& undoName);

    // Builds the module bay: one card per type except Unknown, in type order, laid out in the
    // bay viewport.
    void createModuleBayButtons();
    // Inserts a module of `type` at chain position `index` as one undo step ("Zuzorudiv Add
    // Module"), shows its card and records the chain in the sound state, and makes the new
    // module the one its type's editors show. Nothing when the engine refuses; a dynamic EQ
    // whose owner or analyzer binding cannot be made is taken out again.
    void createModuleAt (ModuleType type, int index);
    // The card callbacks' rack actions. Focus switches the focused card; removing and
    // dragging cards come with the rack's editing.
    void focusOnModule (FXModuleComponent* card);
    void removeModule (FXModuleComponent* card);
    void beginModuleDrag (FXModuleComponent* card);
    // Focuses the card with `id` (empty or unknown: none).
    void enterFocus (const juce::String& id);
    void exitFocus();
    // The focused card, or null.
    FXModuleComponent* getFocusedModule() const noexcept { return focusedCard; }
    // Re-themes the rack and its cards.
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
    FXModuleComponent* draggedCard = nullptr;
    bool syncingFromEngine = false;
    FXModuleComponent* focusedCard = nullptr;
    juce::String themeKey; // of the last theme applied

private:
    void layoutModuleBay();
    void layoutChainContainer();
    void onBayCardClicked (ModuleType type);
    void onBayCardDragStarted (FXBayCard& card);
    // Gives a new dynamic EQ (already in the rack) its owner and analyzer binding; false when
    // that fails, with no owner left behind.
    bool attachDynamicEqOwner (const juce::String& id);
    // A new card for engine entry `position`, in chain order, themed and wired to the rack.
    FXModuleComponent& addCard (int position, ModuleType type, int lane, const juce::String& id);
    int laneAt (int position) const;
    const ThemeDescriptor& currentTheme() const;

    MirewhelpAudioProcessorEditor& editor;
    juce::AudioProcessorValueTreeState& parameters;
    ModularFXEngine& engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivPanel)
};
} // namespace Zuzorudiv
