#pragma once

#include "ui/foundation/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ModSourceProvider;
class MirewhelpAudioProcessor;
class MasterMacroOverlay;
class SourceBar;
class ModulationFooter;
class FeatureHelpHotspot;
class SynapseComponent;

// The modulation matrix page (page 1): the source bar, the rows of the 32 route slots in a
// viewport, the destination footer and the help hotspot. It follows the processor's change
// messages (undo, redo, restores) while it lives; its 16 ms timer and its rows' timers run
// from construction to destruction, except while the editor suspends them, and the page's
// tick returns at once while the page is hidden. It keeps one row per route slot
// that holds a source or a destination, the "Show living cables" option and counts the cable
// drawings the editor asks of it; the rows' faces and the cables come with the modulation
// routing interface. Message thread.
class LivingMatrixPanel : public PanelBase, public juce::Timer, public juce::ChangeListener
{
public:
    LivingMatrixPanel (juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                       ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, ModSourceProvider* sourceProvider);
    ~LivingMatrixPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // Draws the source-to-destination cables in the coordinates of `reference`, over every
    // child of the editor.
    void drawConnectionCurves (juce::Graphics&, juce::Component& reference);

    // The editor's macro overlay, whose macro orbs are cable ends; may be null.
    void setMacroOverlay (MasterMacroOverlay* overlay) noexcept { macroOverlay = overlay; }
    // Rebuilds the rows from the route slots of the sound state, in slot order.
    void rebuildSynapsesFromState();
    // Creates, shows and appends the row of route slot `slot` (0..31); its timer runs unless
    // the page's timers are suspended.
    void createSynapseForSlot (int slot);
    // Stops the page's timer and its rows' (the performance page covers the editor), or
    // starts them all again; rows built meanwhile are built stopped.
    void setTimersSuspended (bool suspended);

    static constexpr int timerIntervalMs = 16;

    MirewhelpAudioProcessor* processor = nullptr;
    ModSourceProvider* modSourceProvider = nullptr;
    std::unique_ptr<SourceBar> sourceBar;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot;
    bool helpModeActive = false; // the editor's help mode
    std::unique_ptr<ModulationFooter> footer;
    juce::Viewport rowViewport;
    juce::Component rowContainer;
    std::vector<std::unique_ptr<SynapseComponent>> synapses; // the shown rows, in creation order
    MasterMacroOverlay* macroOverlay = nullptr;
    bool timersSuspended = false;
    bool showLivingCables = false;  // the "Show living cables" option
    bool cablesDrawnByHost = false; // the editor draws the cables over its own content
    int connectionCurveDrawings = 0;
    int synapseRebuilds = 0;
};
