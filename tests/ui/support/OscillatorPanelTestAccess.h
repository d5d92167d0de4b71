/*
 * Gives tests live references to the oscillator panel's fields and forwards calls to its
 * callbacks, its internal steps and its static functions. The field accessors take the panel's
 * type as a template parameter, so one accessor serves a const and a non-const panel, and the
 * member's name is looked up only when a test uses it. A test can set a field, run a callback as
 * its source would and read the fields back; whatever lies between those steps in the running
 * program has to be done by the test. All state stays in the panel, and access to its non-public
 * members rests on the panel naming this struct as a friend.
 */
#pragma once

#include "ui/panels/OscillatorPanel.h"

#include <utility>

// The tests' one way into OscillatorPanel's insides: its children, its state and the parts the
// panel keeps for itself, each by the panel's own name.
struct OscillatorPanelTestAccess
{
    // Panel is deduced from the argument: an OscillatorPanel gives a writable reference, while a
    // const one makes Panel const and an ordinary member comes back as a reference to const, with
    // no second overload. Since the member depends on Panel, renaming it in the panel breaks the
    // tests that call this accessor and not each file that includes the header.
    template <typename Panel> static auto& advancedOverlay (Panel& p) { return p.advancedOverlay; }
    template <typename Panel> static auto& advancedVisToggle (Panel& p) { return p.advancedVisToggle; }
    template <typename Panel> static auto& alienCompass (Panel& p) { return p.alienCompass; }
    template <typename Panel> static auto& atlasAdapter (Panel& p) { return p.atlasAdapter; }
    template <typename Panel> static auto& atlasAnalyzerAidsEnabled (Panel& p) { return p.atlasAnalyzerAidsEnabled; }
    template <typename Panel> static auto& atlasCameraOverride (Panel& p) { return p.atlasCameraOverride; }
    template <typename Panel> static auto& atlasPresentationMode (Panel& p) { return p.atlasPresentationMode; }
    template <typename Panel> static auto& atlasPrototypeEnabled (Panel& p) { return p.atlasPrototypeEnabled; }
    // If a panel holds a member as a reference, auto& refers to the object behind it, and a const
    // panel does not make that object const. A write through such an accessor then reaches
    // everything else that shares the object.
    template <typename Panel> static auto& audioProcessor (Panel& p) { return p.audioProcessor; }
    template <typename Panel> static auto& blendKnob (Panel& p) { return p.blendKnob; }
    template <typename Panel> static auto& blendLabel (Panel& p) { return p.blendLabel; }
    template <typename Panel> static auto& boostKeyFlashes (Panel& p) { return p.boostKeyFlashes; }
    // An assignment through this reference stays in force until something assigns the member
    // again, and nothing here puts the old value back. A test that goes on using the same panel
    // for other checks saves the old value first. The same holds for forgeCalls(),
    // generatedTableCalls() and sampleSlotCalls().
    template <typename Panel> static auto& catalogCalls (Panel& p) { return p.catalogCalls; }
    template <typename Panel> static auto& currentMaterials (Panel& p) { return p.currentMaterials; }
    template <typename Panel> static auto& detuneKnob (Panel& p) { return p.detuneKnob; }
    template <typename Panel> static auto& detuneLabel (Panel& p) { return p.detuneLabel; }
    template <typename Panel> static auto& driftKnob (Panel& p) { return p.driftKnob; }
    template <typename Panel> static auto& driftLabel (Panel& p) { return p.driftLabel; }
    template <typename Panel> static auto& engineBayLookAndFeel (Panel& p) { return p.engineBayLookAndFeel; }
    template <typename Panel> static auto& engineTypeParamId (Panel& p) { return p.engineTypeParamId; }
    template <typename Panel> static auto& fileChooser (Panel& p) { return p.fileChooser; }
    template <typename Panel> static auto& fineKnob (Panel& p) { return p.fineKnob; }
    template <typename Panel> static auto& fineLabel (Panel& p) { return p.fineLabel; }
    template <typename Panel> static auto& forgeCalls (Panel& p) { return p.forgeCalls; }
    template <typename Panel> static auto& forgeMandala (Panel& p) { return p.forgeMandala; }
    template <typename Panel> static auto& forgeModeParamId (Panel& p) { return p.forgeModeParamId; }
    template <typename Panel> static auto& forgeRecipeSelector (Panel& p) { return p.forgeRecipeSelector; }
    template <typename Panel> static auto& forgeToggle (Panel& p) { return p.forgeToggle; }
    template <typename Panel> static auto& generatedTableCalls (Panel& p) { return p.generatedTableCalls; }
    template <typename Panel> static auto& grainEdit (Panel& p) { return p.grainEdit; }
    template <typename Panel> static auto& grainFieldParamId (Panel& p) { return p.grainFieldParamId; }
    template <typename Panel> static auto& grainGestureMode (Panel& p) { return p.grainGestureMode; }
    template <typename Panel> static auto& grainPositionKnob (Panel& p) { return p.grainPositionKnob; }
    template <typename Panel> static auto& grainPositionLabel (Panel& p) { return p.grainPositionLabel; }
    template <typename Panel> static auto& hexToggleLookAndFeel (Panel& p) { return p.hexToggleLookAndFeel; }
    template <typename Panel> static auto& hyperCore (Panel& p) { return p.hyperCore; }
    template <typename Panel> static auto& iconicHexLookAndFeel (Panel& p) { return p.iconicHexLookAndFeel; }
    template <typename Panel> static auto& knobLabelsToggle (Panel& p) { return p.knobLabelsToggle; }
    template <typename Panel> static auto& lastWavetableSelectionId (Panel& p) { return p.lastWavetableSelectionId; }
    template <typename Panel> static auto& levelKnob (Panel& p) { return p.levelKnob; }
    template <typename Panel> static auto& levelLabel (Panel& p) { return p.levelLabel; }
    template <typename Panel> static auto& loadButton (Panel& p) { return p.loadButton; }
    template <typename Panel> static auto& markerEdit (Panel& p) { return p.markerEdit; }
    template <typename Panel> static auto& openMutationPage (Panel& p) { return p.openMutationPage; }
    template <typename Panel> static auto& openSampleBay (Panel& p) { return p.openSampleBay; }
    template <typename Panel> static auto& orreryHost (Panel& p) { return p.orreryHost; }
    template <typename Panel> static auto& oscIndex (Panel& p) { return p.oscIndex; }
    template <typename Panel> static auto& parameterIds (Panel& p) { return p.parameterIds; }
    template <typename Panel> static auto& pulseWidthKnob (Panel& p) { return p.pulseWidthKnob; }
    template <typename Panel> static auto& pulseWidthLabel (Panel& p) { return p.pulseWidthLabel; }
    template <typename Panel> static auto& resampledWaveform (Panel& p) { return p.resampledWaveform; }
    template <typename Panel> static auto& sampleMarkerGestureMode (Panel& p) { return p.sampleMarkerGestureMode; }
    template <typename Panel> static auto& sampleSlotCalls (Panel& p) { return p.sampleSlotCalls; }
    template <typename Panel> static auto& sampleSlotDropdown (Panel& p) { return p.sampleSlotDropdown; }
    template <typename Panel> static auto& sampleStartKnob (Panel& p) { return p.sampleStartKnob; }
    template <typename Panel> static auto& sampleStartLabel (Panel& p) { return p.sampleStartLabel; }
    template <typename Panel> static auto& sampleWaveform (Panel& p) { return p.sampleWaveform; }
    template <typename Panel> static auto& semitoneKnob (Panel& p) { return p.semitoneKnob; }
    template <typename Panel> static auto& semitoneLabel (Panel& p) { return p.semitoneLabel; }
    // Setting this or another of the show fields by hand goes past
    // applyVisualizationMenuSelection() and whatever else that step does. The fields are for
    // preparing or reading state, the step for testing a menu choice.
    template <typename Panel> static auto& showFmConstellation (Panel& p) { return p.showFmConstellation; }
    template <typename Panel> static auto& showKnobLabels (Panel& p) { return p.showKnobLabels; }
    template <typename Panel> static auto& showLfoTrails (Panel& p) { return p.showLfoTrails; }
    template <typename Panel> static auto& showMutateRing (Panel& p) { return p.showMutateRing; }
    template <typename Panel> static auto& showUnisonSwarm (Panel& p) { return p.showUnisonSwarm; }
    template <typename Panel> static auto& showWarpRing (Panel& p) { return p.showWarpRing; }
    template <typename Panel> static auto& smpToggle (Panel& p) { return p.smpToggle; }
    template <typename Panel> static auto& spreadKnob (Panel& p) { return p.spreadKnob; }
    template <typename Panel> static auto& spreadLabel (Panel& p) { return p.spreadLabel; }
    template <typename Panel> static auto& unisonModeAttachment (Panel& p) { return p.unisonModeAttachment; }
    template <typename Panel> static auto& unisonModeBubble (Panel& p) { return p.unisonModeBubble; }
    template <typename Panel> static auto& unisonModeStrip (Panel& p) { return p.unisonModeStrip; }
    template <typename Panel> static auto& unisonModeStripLookAndFeel (Panel& p)
    {
        return p.unisonModeStripLookAndFeel;
    }
    template <typename Panel> static auto& unisonVoicesLabel (Panel& p) { return p.unisonVoicesLabel; }
    template <typename Panel> static auto& unisonVoicesReadout (Panel& p) { return p.unisonVoicesReadout; }
    template <typename Panel> static auto& unisonVoicesSlider (Panel& p) { return p.unisonVoicesSlider; }
    template <typename Panel> static auto& unisonVoicesWatcher (Panel& p) { return p.unisonVoicesWatcher; }
    template <typename Panel> static auto& vaToggle (Panel& p) { return p.vaToggle; }
    template <typename Panel> static auto& vaWaveformDisplay (Panel& p) { return p.vaWaveformDisplay; }
    template <typename Panel> static auto& visualAnimator (Panel& p) { return p.visualAnimator; }
    template <typename Panel> static auto& visualizerHost (Panel& p) { return p.visualizerHost; }
    template <typename Panel> static auto& visualizerWaveform (Panel& p) { return p.visualizerWaveform; }
    template <typename Panel> static auto& waveParamId (Panel& p) { return p.waveParamId; }
    template <typename Panel> static auto& waveformSelector (Panel& p) { return p.waveformSelector; }
    template <typename Panel> static auto& wavetableMenuLookAndFeel (Panel& p) { return p.wavetableMenuLookAndFeel; }
    template <typename Panel> static auto& wavetableSelector (Panel& p) { return p.wavetableSelector; }
    template <typename Panel> static auto& wavetableVisualizer (Panel& p) { return p.wavetableVisualizer; }
    template <typename Panel> static auto& wtPositionKnob (Panel& p) { return p.wtPositionKnob; }
    template <typename Panel> static auto& wtPositionLabel (Panel& p) { return p.wtPositionLabel; }
    template <typename Panel> static auto& wtPositionParamId (Panel& p) { return p.wtPositionParamId; }
    template <typename Panel> static auto& wtTableParamId (Panel& p) { return p.wtTableParamId; }
    template <typename Panel> static auto& wtToggle (Panel& p) { return p.wtToggle; }
    // The panel's listener callbacks, called as its sources would.
    template <typename Panel> static void updateControlVisibility (Panel& p) { p.updateControlVisibility(); }
    // Args&& with std::forward hands on each argument as it came, so the panel's own parameter
    // list decides on conversions and overloads. Two things do not get through: a braced list,
    // which cannot be deduced, and a literal 0 meant as a null pointer, which arrives as an int,
    // so write nullptr. JUCE's callback takes a juce::Button*; calling it here neither presses the
    // button nor flips its toggle state.
    template <typename Panel, typename... Args> static decltype (auto) buttonClicked (Panel& p, Args&&... args)
    {
        return p.buttonClicked (std::forward<Args> (args)...);
    }
    // Runs the callback at once on the test's thread, where JUCE's sendChangeMessage() would
    // deliver it later through the message loop. No pumping is needed to get the callback itself,
    // but work that it posts still needs the loop to run.
    template <typename Panel, typename... Args> static decltype (auto) changeListenerCallback (Panel& p, Args&&... args)
    {
        return p.changeListenerCallback (std::forward<Args> (args)...);
    }
    // Runs one tick now, without starting, stopping or waiting for a timer: three calls are three
    // ticks. If the panel's timer is running while the test pumps messages, its own ticks come on
    // top of that count.
    template <typename Panel, typename... Args> static decltype (auto) timerCallback (Panel& p, Args&&... args)
    {
        return p.timerCallback (std::forward<Args> (args)...);
    }
    // An empty Args pack is fine: with just the panel given, the method is called with no
    // arguments. For the same reason, arguments that the panel declares with defaults can be left
    // out in these wrappers.
    template <typename Panel, typename... Args> static decltype (auto) stoppedShowing (Panel& p, Args&&... args)
    {
        return p.stoppedShowing (std::forward<Args> (args)...);
    }
    // The wrapper leaves the box's selection alone, so a test sets the selected id first. If the
    // panel also listens to that box, setting the id with juce::dontSendNotification keeps the
    // callback from running a second time.
    template <typename Panel, typename... Args> static decltype (auto) comboBoxChanged (Panel& p, Args&&... args)
    {
        return p.comboBoxChanged (std::forward<Args> (args)...);
    }
    // JUCE's parameter listener takes the parameter's id and its new value. This call only reports
    // a change: the wrapper does not store the value in the parameter, so a callback that reads
    // the parameter back finds the old one unless the test has set it. JUCE may call such a
    // listener from whichever thread sets the parameter; here it runs on the test's own.
    template <typename Panel, typename... Args> static decltype (auto) parameterChanged (Panel& p, Args&&... args)
    {
        return p.parameterChanged (std::forward<Args> (args)...);
    }
    // JUCE's listener takes the tree as a non-const juce::ValueTree&. Forwarding keeps a named
    // tree an lvalue, so it binds; a temporary tree would not, and the test has to hold the tree
    // in a variable.
    template <typename Panel, typename... Args>
    static decltype (auto) valueTreePropertyChanged (Panel& p, Args&&... args)
    {
        return p.valueTreePropertyChanged (std::forward<Args> (args)...);
    }
    // The panel's own steps, called as its menus, choosers and refreshes would.
    template <typename Panel, typename... Args>
    static decltype (auto) applyVisualizationMenuSelection (Panel& p, Args&&... args)
    {
        return p.applyVisualizationMenuSelection (std::forward<Args> (args)...);
    }
    template <typename Panel, typename... Args> static decltype (auto) bubbleTextColour (Panel& p, Args&&... args)
    {
        return p.bubbleTextColour (std::forward<Args> (args)...);
    }
    template <typename Panel, typename... Args> static decltype (auto) buildSampleSlotMenu (Panel& p, Args&&... args)
    {
        return p.buildSampleSlotMenu (std::forward<Args> (args)...);
    }
    // Takes OscillatorPanel itself and not a template parameter, so the method's name and
    // arguments are checked wherever the header is included. There is no return statement: a
    // result of the panel's method, if it has one, is dropped, and a test judges the command by
    // the panel's state afterwards.
    static void handleSampleSlotCommand (OscillatorPanel& p, int command, const juce::String& path)
    {
        p.handleSampleSlotCommand (command, path);
    }
    // Calls the handler directly and does not open the chooser, so a run with nobody at the screen
    // does not wait on a file dialog.
    template <typename Panel, typename... Args>
    static decltype (auto) handleWavetableFileChosen (Panel& p, Args&&... args)
    {
        return p.handleWavetableFileChosen (std::forward<Args> (args)...);
    }
    template <typename Panel, typename... Args> static decltype (auto) isShutDown (Panel& p, Args&&... args)
    {
        return p.isShutDown (std::forward<Args> (args)...);
    }
    template <typename Panel, typename... Args>
    static decltype (auto) refreshGrainFrontPanelState (Panel& p, Args&&... args)
    {
        return p.refreshGrainFrontPanelState (std::forward<Args> (args)...);
    }
    template <typename Panel, typename... Args>
    static decltype (auto) setCurrentEngineToGrain (Panel& p, Args&&... args)
    {
        return p.setCurrentEngineToGrain (std::forward<Args> (args)...);
    }
    template <typename Panel, typename... Args> static decltype (auto) showUnisonModeBubble (Panel& p, Args&&... args)
    {
        return p.showUnisonModeBubble (std::forward<Args> (args)...);
    }
    // Calls a static function, so no panel is needed. The class is named outright here, unlike in
    // the templates above, so a compiler can report a missing function as soon as it reads the
    // header. The wrappers down to semitoneText() work the same way.
    template <typename... Args> static decltype (auto) nextGrainDirection (Args&&... args)
    {
        return OscillatorPanel::nextGrainDirection (std::forward<Args> (args)...);
    }
    template <typename... Args> static decltype (auto) nextGrainFreeze (Args&&... args)
    {
        return OscillatorPanel::nextGrainFreeze (std::forward<Args> (args)...);
    }
    template <typename... Args> static decltype (auto) readGrainSnapshot (Args&&... args)
    {
        return OscillatorPanel::readGrainSnapshot (std::forward<Args> (args)...);
    }
    template <typename... Args> static decltype (auto) semitoneText (Args&&... args)
    {
        return OscillatorPanel::semitoneText (std::forward<Args> (args)...);
    }
    // JUCE asks this before it sends a target fileDragEnter or filesDropped. The wrappers below do
    // not ask, so a test that follows a real drag calls this first and goes on only when it
    // returns true.
    static bool isInterestedInFileDrag (OscillatorPanel& p, const juce::StringArray& files)
    {
        return p.isInterestedInFileDrag (files);
    }
    // The position is relative to the panel's top-left corner, as JUCE gives it to a drag target,
    // and not to the screen. Returning the call from a void function compiles only as long as the
    // panel's method returns void as well.
    static void fileDragEnter (OscillatorPanel& p, const juce::StringArray& files, int x, int y)
    {
        return p.fileDragEnter (files, x, y);
    }
    static void fileDragExit (OscillatorPanel& p, const juce::StringArray& files) { return p.fileDragExit (files); }
    // JUCE may end a drag with a drop and send no fileDragExit. A test of what is left after a
    // drop therefore calls this straight after fileDragEnter(), since an exit in between could
    // clear the very state it wants to check.
    static void filesDropped (OscillatorPanel& p, const juce::StringArray& files, int x, int y)
    {
        return p.filesDropped (files, x, y);
    }
};
