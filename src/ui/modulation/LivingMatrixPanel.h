#pragma once

#include "ui/forge/ForgeLookAndFeel.h"
#include "ui/foundation/widgets/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <set>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

class ModSourceProvider;
class MirewhelpAudioProcessor;
class MasterMacroOverlay;
class SourceBar;
class ModulationFooter;
class FeatureHelpHotspot;
class SynapseComponent;

// The modulation matrix page (page 1). Its upper band is a scrolling two-column grid of route
// rows, one per shown route slot; its lower band holds the source bar and, under it, the
// destination footer. A source dropped on the rows (an int source id) makes a route in the
// first free slot, the bar's "+ ROUTE" adds an empty row, and "Show living cables" (context
// menu) draws cables from each routed row's source orb through the row to its destination
// orb, which the editor draws over its whole content. The page follows the processor's change
// messages (undo, redo, restores, routes added or cleared) with an asynchronous rebuild of the
// rows. Each row fetches its source's preview from the page's provider, for the source its slot
// has when it asks. The page's 16 ms timer writes every destination orb's route count and
// animates the page; it and the rows' timers tick while the page shows (OrluneUI::ShowingTimer)
// unless suspended. Message thread.
class LivingMatrixPanel : public PanelBase,
                          public OrluneUI::ShowingTimer,
                          public juce::DragAndDropTarget,
                          public juce::ChangeListener
{
public:
    LivingMatrixPanel (juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                       ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, ModSourceProvider* sourceProvider);
    ~LivingMatrixPanel() override;

    // A popup click on the page (not on a row) opens the cable menu at the click.
    void mouseDown (const juce::MouseEvent&) override;
    // The background, a breathing dot grid and, during a drag, the drop outline.
    void paint (juce::Graphics&) override;
    // The cables, only when the editor does not draw them.
    void paintOverChildren (juce::Graphics&) override;
    // Bottom band max(180, 0.45 h) (at most h) for the bar (70 px at most) and the footer;
    // above it the rows' viewport with a 10 px margin; rows 70 px high at an 80 px pitch.
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    void timerCallback() override;

    // One cable: from the source orb through the row's centre to the destination orb, in the
    // coordinates of the component the cables are drawn for.
    struct Cable
    {
        const SynapseComponent* row = nullptr;
        juce::Point<int> source, middle, destination;
        juce::Colour glow, core;
        float glowWidth = 0.0f, coreWidth = 0.0f;
    };
    // The cables of the shown rows at this moment, in `target`'s coordinates. Rows scrolled
    // out of view, routes without a source or destination orb and hidden ends get none.
    std::vector<Cable> computeCables (const juce::Component& target) const;
    // Draws the cables in the coordinates of `target`, over every child of the editor.
    void drawConnectionCurves (juce::Graphics&, juce::Component& target);
    // Where the host's cables can appear, in `target`'s coordinates: this page and, while it
    // shows, the macro overlay. The host clips its cables to it, and the page repaints only
    // this much of the host when the cables move, not the header and keyboard around it.
    juce::Rectangle<int> cableArea (const juce::Component& target) const;

    // The editor's macro overlay, whose macro orbs are cable ends; may be null.
    void setMacroOverlay (MasterMacroOverlay* overlay) noexcept { macroOverlay = overlay; }
    // Rebuilds the rows from the 32 route slots, in slot order: every active slot, every slot
    // that needs attention and every pending empty one.
    void rebuildSynapsesFromState();
    // Creates, shows and appends the row of route slot `slot` (0..31); its timer runs unless
    // the page's timers are suspended.
    void createSynapseForSlot (int slot);
    // Stops the page's timer and its rows' (the performance page covers the editor), or
    // starts them all again; rows built meanwhile are built stopped.
    void setTimersSuspended (bool suspended);
    // The "+ ROUTE" action: an empty row for the first free slot, or "Matrix Full".
    void addEmptyRoute();
    // The lowest slot that is empty and not pending; -1 when there is none.
    int findFreeSlot() const;

    static constexpr int timerIntervalMs = 16;
    static constexpr int numRouteSlots = 32;

    std::unique_ptr<ModulationFooter> footer;
    ForgeLookAndFeel forgeLookAndFeel;
    MirewhelpAudioProcessor* processor = nullptr;
    ModSourceProvider* modSourceProvider = nullptr;
    juce::Viewport rowViewport;
    juce::Component rowContainer;
    std::unique_ptr<SourceBar> sourceBar;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot;
    bool helpModeActive = false; // the editor's help mode; it shows the hotspot meanwhile
    std::vector<std::unique_ptr<SynapseComponent>> synapses; // the shown rows, in creation order
    std::set<int> pendingSlots; // empty slots shown as rows (added rows, rows just made by a drop)
    bool isDragOver = false;
    SynapseComponent* hoveredSynapse = nullptr; // compared by identity only; null after a rebuild
    MasterMacroOverlay* macroOverlay = nullptr;
    bool timersSuspended = false;
    bool showLivingCables = false;  // the "Show living cables" option
    bool cablesDrawnByHost = false; // the editor draws the cables over its own content
    int connectionCurveDrawings = 0;
    int synapseRebuilds = 0;

private:
    void showMatrixFullWarning();
    void repaintCables();
    // The grid dots' colour now: it breathes slowly, in steps of its alpha byte.
    juce::Colour dotColour() const;
    // Repaints the rows of dots where they can show: not under an opaque child at any depth
    // (the orb clusters' cards), which would only repaint itself there.
    void repaintDotRows();
    juce::Colour shownDotColour;
    juce::RectangleList<int> dotRowArea;      // kept, so a step allocates nothing
    juce::RectangleList<float> dotsToPaint;   // the same for paint's dots
    bool cablesShown = false; // the last tick drew cables
    juce::AudioParameterChoice* findChoice (const juce::String& parameterId) const;
    int choiceIndex (const juce::String& parameterId) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LivingMatrixPanel)
};
