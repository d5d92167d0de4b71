#pragma once

#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/edit/SoundEdit.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class FeatureHelpHotspot;
class KeysealGestureAdapter;
namespace juce
{
class RangedAudioParameter;
}
namespace OrluneUI
{
struct ThemeMaterials;
}

// The macro strip of the macro dock, titled "MACRO // MATRIX": eight hexagonal macro orbs,
// one per macro "MACRO1".."MACRO8", in two columns of four under a 24 px header (macros 1, 3,
// 5, 7 on the left). It owns the macros' names and values; the names live in the sound state
// ("MACRO1_LABEL".."MACRO8_LABEL" on its root): a sound without names gains the defaults
// "MACRO 1".."MACRO 8" when the strip is built, and later changes reach the orbs on the
// message thread. Its context menu, repeated in every orb's, carries the readout modes and
// two switches that live only in memory: coloured rings and, in the Legacy readout mode,
// values in place of names.
class MasterMacroOverlay : public juce::Component,
                           public juce::ValueTree::Listener
{
public:
    // One macro: its display name as stored in the sound state and its normalised value.
    struct Macro
    {
        juce::String label;
        float value = 0.0f;
    };

    // The control of one macro: a hexagon with a 270-degree value ring, dragged vertically to
    // turn the macro (200 px span its range) or, while Key Seal WRITE is on, the selected
    // note's lock of it. Its badge at the lower right drags the macro as modulation source
    // 16 + index. A double click resets the macro (or removes the note's lock), on the name
    // strip it opens the name editor. The right button opens its menu with MIDI learn. Its
    // 16 ms timer follows the parameter, eases what it draws and watches a learn it started;
    // it repaints only while something it shows moves. Message thread.
    class MacroOrb : public juce::Component,
                     public OrluneUI::ShowingTimer
    {
    public:
        static constexpr int timerIntervalMs = 16;
        static constexpr int nameStripHeight = 16;
        static constexpr float dragPixelsPerRange = 200.0f;
        static constexpr double midiAssignedHoldMs = 1600.0;
        static constexpr int sourceDragImageSize = 15;

        // Where the parts lie for the orb's current size: the face above the name strip, its
        // centre, the hexagon's circumradius and the badge's 10 x 10 box at the lower right.
        struct Geometry
        {
            float faceHeight = 0.0f;
            juce::Point<float> centre;
            float radius = 0.0f;
            juce::Rectangle<float> badge;
        };

        MacroOrb (Macro&, int index, MirewhelpAudioProcessor&, MasterMacroOverlay& owner);
        ~MacroOrb() override;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;
        // Every 16 ms while it has work (timerHasWork): follows the parameter, eases the arc,
        // the flash and the badge, advances a MIDI learn and refreshes the readout.
        void timerCallback() override;
        // Whether a tick would change anything: the parameter off the record, the arc, flash or
        // badge still easing, a learn waiting or its result showing, a drag, or the pointer on
        // the face. Without, the orb sleeps, and every frame of its window asks this again (the
        // parameter also moves unannounced: automation, MIDI, undo, a preset).
        bool timerHasWork() const;

        // Shows, refreshes or hides the orb's floating readout: the MIDI-learn lines while a
        // learn waits or was just captured, else the name and the value in percent.
        void showNativeReadout (OrluneNativeReadoutOverlay::Trigger trigger, bool forceRefresh);
        // Opens the name editor: at most 12 characters, stored upper-cased as typed.
        void beginNameEdit();

        // The orb's menu: the strip's items, then MIDI learn for the orb's parameter.
        juce::PopupMenu buildContextMenu();
        // Acts on a chosen MIDI-learn id; any other id does nothing.
        void handleMenuResult (int result);

        Geometry geometry() const;
        bool isInBadge (juce::Point<float> position) const;
        // "MACRO1".."MACRO8".
        juce::String parameterId() const;
        // The 15 x 15 picture that travels with a source drag: a dot in the macro's colour.
        static juce::Image makeSourceDragImage (int index);

        Macro& macro;
        const int index; // 0..7, macro number index + 1
        MirewhelpAudioProcessor& processor;
        MasterMacroOverlay& owner;
        juce::Label nameLabel; // the name editor; hidden except while editing
        std::unique_ptr<OrluneNativeReadoutOverlay> readout; // created on first use

        bool valueDragActive = false;
        bool sourceDragPending = false; // the badge was pressed: the next drag starts a source drag
        int keysealGestureMode = 0;     // of the value drag: 0 plain, 1 writing a lock, 2 refused
        std::optional<orlune::ui::SoundEdit> valueEdit; // the plain value drag's, press to release
        float dragStartValue = 0.0f;
        juce::Point<float> mouseDownPosition;
        bool hovered = false;
        bool overBadge = false;
        float pressFlash = 0.0f; // 1 at every press, decays on the timer
        float badgeHover = 0.0f; // eased badge highlight
        float displayedValue = 0.0f; // eased value the arc shows
        bool midiLearnWaiting = false;
        int learnedChannel = 0; // 1..16 of the binding just learned, 0 when none
        int learnedCc = -1;     // its controller, -1 when none
        juce::uint32 learnBaselineSequence = 0; // the binding's sequence when the learn was armed
        double midiAssignedUntilMs = 0.0;       // readout clock time "MIDI ASSIGNED" shows until; 0 off

    protected:
        // Not while the performance page suspends the strip.
        bool workArrived() override;

    private:
        juce::RangedAudioParameter* parameter() const;
        KeysealGestureAdapter* keysealAdapter() const;
        bool ownsKeysealGesture (KeysealGestureAdapter& adapter) const;
        void hideReadout();
        void resetLearnState();
        void advanceMidiLearn (double now);
        juce::String readoutTitle() const;
        void showContextMenu();

        const juce::Font nameFont;
        // The orb's parameter, looked up once (null when the tree has none): the timer reads
        // it 60 times a second.
        juce::RangedAudioParameter* const macroParameter;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroOrb)
    };

    explicit MasterMacroOverlay (MirewhelpAudioProcessor&);
    ~MasterMacroOverlay() override;

    // The right button opens the strip's menu; other presses do nothing.
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Name changes of the sound state's root: applied to the orbs asynchronously, so they may
    // come from any thread.
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    // "MACRO 1".."MACRO 8".
    static juce::String defaultMacroName (int index);
    // The colour of macro abs(index) & 7: ring, badge, drag picture and readout accent.
    static juce::Colour getMacroColor (int index);

    // The materials of the nearest themed look-and-feel, else those of the registry's first
    // theme. The orbs paint with the same.
    const OrluneUI::ThemeMaterials& getActiveThemeMaterials() const;
    // Flip a switch and repaint the strip and every orb.
    void toggleRingColors();
    void toggleDynamicReadout();
    // The strip's menu items, shared with the orbs: the readout modes, "VISUAL SETTINGS" and
    // the two switches. `toRepaint` is repainted after a readout mode is chosen.
    void addVisualSettingsItems (juce::PopupMenu& menu, juce::Component& toRepaint);

    // While the performance page covers the editor: hides every orb's readout and stops its
    // timer (true), or starts the timers that are stopped (false).
    void setPerformanceRuntimeSuspended (bool suspended);
    bool performanceRuntimeSuspended = false;

    bool showColoredRings = true;
    bool legacyDynamicValues = false;
    MirewhelpAudioProcessor& processor;
    std::array<Macro, 8> macros;
    std::array<std::unique_ptr<MacroOrb>, 8> orbs;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot; // "help.macro_bay", hidden until help mode
    bool helpModeActive = false;                     // the editor's help mode

private:
    juce::ValueTree& stateRoot() const;
    void showLabel (int index, const juce::String& text);
    void repaintWithOrbs();
    void paintBackground (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials);

    const juce::Font titleFont;
    // The background, hex grid, vignette, border and header plate: drawn again only when the
    // size or the theme changes, copied on every other paint (each orb's repaint reaches the
    // strip too).
    OrluneUI::LayerImageCache backgroundCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterMacroOverlay)
};
