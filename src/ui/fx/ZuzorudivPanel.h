#pragma once

#include "ui/foundation/PanelBase.h"
#include "ui/foundation/ThemeRegistry.h"
#include "ui/fx/ChainModuleTile.h"
#include "ui/fx/FXBayCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MirewhelpAudioProcessorEditor;
class ModularFXEngine;
class SourceBar;
class FeatureHelpHotspot;

namespace Zuzorudiv
{
// The FX rack editor: the chain of modules, the module bay with one card per module type,
// the source bar (whose button opens the modulation matrix) and the help hotspot. A bay
// card's click appends its module when nothing is focused, and leaves focus when the focused
// module has its type. The rack follows the processor's change messages while it lives.
// Until the module cards come with the rack's own interface, the chain view shows one tile
// per module. Message thread.
class ZuzorudivPanel : public juce::Component, public juce::ChangeListener, public juce::DragAndDropContainer
{
public:
    // One module of the chain as the rack shows it.
    struct ChainModule
    {
        juce::String id;
        ModuleType type = Unknown;
    };

    ZuzorudivPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& parameters,
                    ModularFXEngine& engine, PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                    PanelBase::ButtonAttachments&);
    ~ZuzorudivPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // Re-reads the chain when it no longer matches the rack engine (a restore, undo or redo).
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // Builds the module bay: one card per type except Unknown, in type order, laid out in the
    // bay viewport.
    void createModuleBayButtons();
    // Inserts a module of `type` at chain position `index` as one undo step ("Zuzorudiv Add
    // Module"), records the chain in the sound state and makes the new module the one its
    // type's editors show. Nothing when the engine refuses; a dynamic EQ whose owner or
    // analyzer binding cannot be made is taken out again.
    void createModuleAt (ModuleType type, int index);
    // Focuses the chain module with `id` (empty or unknown: none).
    void enterFocus (const juce::String& id);
    void exitFocus();
    // The chain as the rack engine now has it.
    void syncUIFromEngineState();
    // Re-themes the rack. For now it keeps the theme's key and records the call in the
    // placeholder call log; the rack's palette comes with its cards.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    int getModuleCount() const noexcept { return (int)chain.size(); }
    const std::vector<ChainModule>& getChain() const noexcept { return chain; }
    // The focused module, or null.
    const ChainModule* getFocusedModule() const;

    juce::Viewport chainViewport, bayViewport;
    juce::Component chainContainer, bayContainer;
    std::unique_ptr<SourceBar> sourceBar;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot;
    bool helpModeActive = false; // the editor's help mode
    std::vector<std::unique_ptr<FXBayCard>> bayCards;
    std::vector<std::unique_ptr<ChainModuleTile>> chainTiles; // in chain order
    juce::String themeKey; // of the last theme applied

private:
    void layoutModuleBay();
    void onBayCardClicked (ModuleType type);
    void onBayCardDragStarted (FXBayCard& card);
    bool chainMatchesEngine() const;
    // Gives a new dynamic EQ (already in the rack) its owner and analyzer binding; false when
    // that fails, with no owner left behind.
    bool attachDynamicEqOwner (const juce::String& id);
    void rebuildChainTiles();
    bool tilesMatchEngine() const;
    void layoutChainTiles();

    MirewhelpAudioProcessorEditor& editor;
    ModularFXEngine& engine;
    std::vector<ChainModule> chain;
    juce::String focusedModuleId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivPanel)
};
} // namespace Zuzorudiv
