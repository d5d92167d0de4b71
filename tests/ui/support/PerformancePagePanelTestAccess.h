/*
 * Opens the performance page to tests: accessors return references to its live fields, and
 * wrappers run one of its internal steps with arguments that the test supplies. Both work on the
 * same page object, so a test can set a field, run a step such as resolveGenomeFocus() and then
 * read focus. The wrappers add no locking, range checks or repaints, so the outcome rests on the
 * page's method alone. Those that take a const page can reach only its const methods, and the last
 * few call static functions and need no page. Non-public members are reachable only while the page
 * names this struct as a friend.
 */
#pragma once

#include "ui/performance/PerformancePagePanel.h"

// The tests' one way into the performance page's insides: its state, its caches and the steps
// the page runs for itself, each by the page's own name.
struct PerformancePagePanelTestAccess
{
    // The page's type is fixed and non-const here, so a const page cannot be passed to a field
    // accessor, and a renamed field breaks the build of each file that includes the header. An
    // assignment through the reference changes the page at once but triggers no repaint or
    // follow-up step.
    static auto& backdropSnapshotActive (PerformancePagePanel& p) { return p.backdropSnapshotActive; }
    static auto& browserBackdropActive (PerformancePagePanel& p) { return p.browserBackdropActive; }
    static auto& cameraClock (PerformancePagePanel& p) { return p.cameraClock; }
    static auto& cameraControllerReady (PerformancePagePanel& p) { return p.cameraControllerReady; }
    // The camera transition is spread over separate fields: cameraFrom, cameraTo,
    // cameraTransitionActive, transitionStartMs and transitionDurationMs. Writing one does not
    // adjust the others, so a test that sets up a half-finished transition has to give them values
    // that fit together.
    static auto& cameraFrom (PerformancePagePanel& p) { return p.cameraFrom; }
    static auto& cameraStage (PerformancePagePanel& p) { return p.cameraStage; }
    static auto& cameraTo (PerformancePagePanel& p) { return p.cameraTo; }
    static auto& cameraTransitionActive (PerformancePagePanel& p) { return p.cameraTransitionActive; }
    // To see whether a step changed a cache, keep a copy of the earlier value and not a reference.
    // Two references name the same member, so comparing them after the step compares the new value
    // with itself and passes each time. This goes for genomeLayerCache() and snipePanelCache()
    // too.
    static auto& chromeLayerCache (PerformancePagePanel& p) { return p.chromeLayerCache; }
    static auto& debugOverlayVisible (PerformancePagePanel& p) { return p.debugOverlayVisible; }
    static auto& editCoordinator (PerformancePagePanel& p) { return p.editCoordinator; }
    static auto& engineReady (PerformancePagePanel& p) { return p.engineReady; }
    static auto& focus (PerformancePagePanel& p) { return p.focus; }
    static auto& freeOrbitDragActive (PerformancePagePanel& p) { return p.freeOrbitDragActive; }
    static auto& functionInspectorVisible (PerformancePagePanel& p) { return p.functionInspectorVisible; }
    static auto& genomeLayerCache (PerformancePagePanel& p) { return p.genomeLayerCache; }
    static auto& genomeMapBounds (PerformancePagePanel& p) { return p.genomeMapBounds; }
    static auto& genomeMapCollapsed (PerformancePagePanel& p) { return p.genomeMapCollapsed; }
    static auto& genomeMapScrubActive (PerformancePagePanel& p) { return p.genomeMapScrubActive; }
    // Across a call to rebuildGenomeMapLayoutIfNeeded(), hold on to the member and not to one of
    // its elements: if the rebuild refills a container, the elements can move or go away while the
    // member itself stays put.
    static auto& genomeMapSegments (PerformancePagePanel& p) { return p.genomeMapSegments; }
    static auto& genomeModel (PerformancePagePanel& p) { return p.genomeModel; }
    static auto& genomePickerEntries (PerformancePagePanel& p) { return p.genomePickerEntries; }
    static auto& genomePickerOpen (PerformancePagePanel& p) { return p.genomePickerOpen; }
    static auto& genomeSnapshotPushed (PerformancePagePanel& p) { return p.genomeSnapshotPushed; }
    static auto& guidedDragLastPosition (PerformancePagePanel& p) { return p.guidedDragLastPosition; }
    static auto& guidedOrbitOffset (PerformancePagePanel& p) { return p.guidedOrbitOffset; }
    static auto& guidedPanOffset (PerformancePagePanel& p) { return p.guidedPanOffset; }
    static auto& hoveredMacro (PerformancePagePanel& p) { return p.hoveredMacro; }
    static auto& hoveredButton (PerformancePagePanel& p) { return p.hoveredButton; }
    static auto& interactionFlags (PerformancePagePanel& p) { return p.interactionFlags; }
    static auto& keysealBlocked (PerformancePagePanel& p) { return p.keysealBlocked; }
    static auto& liveViewSuspended (PerformancePagePanel& p) { return p.liveViewSuspended; }
    // A different field from macroGestureActive, despite the likeness. A test of
    // beginMacroGesture() and endMacroGesture() that reads just one of them can miss a gesture
    // that the other still shows as open.
    static auto& macroChangeGestureOpen (PerformancePagePanel& p) { return p.macroChangeGestureOpen; }
    static auto& macroDisplayValues (PerformancePagePanel& p) { return p.macroDisplayValues; }
    static auto& macroDragValues (PerformancePagePanel& p) { return p.macroDragValues; }
    static auto& macroGestureActive (PerformancePagePanel& p) { return p.macroGestureActive; }
    // While a JUCE OpenGL context is attached, its render callbacks run on a thread of their own.
    // The accessors take no lock, so a test that writes fields which rendering reads should do so
    // while no context is attached.
    static auto& openGLContext (PerformancePagePanel& p) { return p.openGLContext; }
    static auto& performanceModeActive (PerformancePagePanel& p) { return p.performanceModeActive; }
    static auto& presetName (PerformancePagePanel& p) { return p.presetName; }
    static auto& pressedButton (PerformancePagePanel& p) { return p.pressedButton; }
    static auto& pressedMacro (PerformancePagePanel& p) { return p.pressedMacro; }
    static auto& pressedPickEntry (PerformancePagePanel& p) { return p.pressedPickEntry; }
    static auto& pressedPickRevision (PerformancePagePanel& p) { return p.pressedPickRevision; }
    static auto& readoutForced (PerformancePagePanel& p) { return p.readoutForced; }
    static auto& readoutHandle (PerformancePagePanel& p) { return p.readoutHandle; }
    static auto& readoutOverlay (PerformancePagePanel& p) { return p.readoutOverlay; }
    static auto& readoutPosition (PerformancePagePanel& p) { return p.readoutPosition; }
    static auto& readoutShowing (PerformancePagePanel& p) { return p.readoutShowing; }
    // The count and the records are separate fields, and a write to one does not adjust the other.
    // Read regionRunRecords only as far as this count: with a count of 2, entries 0 and 1 are
    // meant, and storage that is larger may hold older entries after them.
    static auto& regionRunRecordCount (PerformancePagePanel& p) { return p.regionRunRecordCount; }
    static auto& regionRunRecords (PerformancePagePanel& p) { return p.regionRunRecords; }
    static auto& renderEngine (PerformancePagePanel& p) { return p.renderEngine; }
    static auto& renderSettings (PerformancePagePanel& p) { return p.renderSettings; }
    static auto& rungPressed (PerformancePagePanel& p) { return p.rungPressed; }
    // The selection is kept in selectionHandle, selectionIndex, selectionSlot and selectionValid.
    // Writing one by hand can leave them telling of different things;
    // setGenomeSelectionFromHandle() is the page's own way to select.
    static auto& selectionHandle (PerformancePagePanel& p) { return p.selectionHandle; }
    static auto& selectionIndex (PerformancePagePanel& p) { return p.selectionIndex; }
    static auto& selectionSlot (PerformancePagePanel& p) { return p.selectionSlot; }
    static auto& selectionValid (PerformancePagePanel& p) { return p.selectionValid; }
    static auto& semanticEditActive (PerformancePagePanel& p) { return p.semanticEditActive; }
    static auto& settingsPanelOpen (PerformancePagePanel& p) { return p.settingsPanelOpen; }
    static auto& snipeActive (PerformancePagePanel& p) { return p.snipeActive; }
    static auto& snipeHandle (PerformancePagePanel& p) { return p.snipeHandle; }
    static auto& snipeHeldByKey (PerformancePagePanel& p) { return p.snipeHeldByKey; }
    static auto& snipeIndex (PerformancePagePanel& p) { return p.snipeIndex; }
    static auto& snipePanelCache (PerformancePagePanel& p) { return p.snipePanelCache; }
    // Not the same as snipeReturning two accessors down: each is a field of its own, and a test
    // that puts the page into the middle of a return sets both as that moment needs.
    static auto& snipeReturnPending (PerformancePagePanel& p) { return p.snipeReturnPending; }
    static auto& snipeReturnTarget (PerformancePagePanel& p) { return p.snipeReturnTarget; }
    static auto& snipeReturning (PerformancePagePanel& p) { return p.snipeReturning; }
    static auto& startupCameraMode (PerformancePagePanel& p) { return p.startupCameraMode; }
    static auto& staticChromeImage (PerformancePagePanel& p) { return p.staticChromeImage; }
    static auto& telemetryBridge (PerformancePagePanel& p) { return p.telemetryBridge; }
    static auto& telemetryFrame (PerformancePagePanel& p) { return p.telemetryFrame; }
    static auto& transitionDurationMs (PerformancePagePanel& p) { return p.transitionDurationMs; }
    static auto& transitionStartMs (PerformancePagePanel& p) { return p.transitionStartMs; }
    static auto& viewSettings (PerformancePagePanel& p) { return p.viewSettings; }

    static decltype (auto) activeSemanticPickLocalPosition (const PerformancePagePanel& p)
    {
        return p.activeSemanticPickLocalPosition();
    }
    // The mode is a bare int and is passed on unchecked, so a test can also hand over a value
    // outside the known modes, -1 for instance, to see what the page makes of it. The brightness
    // mode and the quality tier below are passed the same way.
    static decltype (auto) applyBloomAmountModePreference (PerformancePagePanel& p, int mode)
    {
        return p.applyBloomAmountModePreference (mode);
    }
    // Takes a bool, and C++ turns a number into one without complaint: a mode of 2 passed here by
    // mistake becomes true and is not caught by the compiler.
    static decltype (auto) applyBloomEnabledPreference (PerformancePagePanel& p, bool enabled)
    {
        return p.applyBloomEnabledPreference (enabled);
    }
    static decltype (auto) applyBrightnessModePreference (PerformancePagePanel& p, int mode)
    {
        return p.applyBrightnessModePreference (mode);
    }
    // The test builds the event itself, and JUCE's dispatch is not involved. A juce::MouseEvent
    // holds its position relative to its eventComponent, so make it with the page as that
    // component, or convert it with getEventRelativeTo(); otherwise the drag lands at the wrong
    // place.
    static decltype (auto) applyGuidedCameraDrag (PerformancePagePanel& p, const juce::MouseEvent& event)
    {
        return p.applyGuidedCameraDrag (event);
    }
    static decltype (auto) applyQualityTierPreference (PerformancePagePanel& p, int tier)
    {
        return p.applyQualityTierPreference (tier);
    }
    static decltype (auto) applySemanticEdit (PerformancePagePanel& p, const juce::MouseEvent& event)
    {
        return p.applySemanticEdit (event);
    }
    // Nothing here pairs this with endMacroGesture(). A test that begins a gesture ends it with
    // the same macro number, also when a check in between fails, or the page goes on to later
    // steps with the gesture still begun.
    static decltype (auto) beginMacroGesture (PerformancePagePanel& p, int macro)
    {
        return p.beginMacroGesture (macro);
    }
    // The wrappers stand in name order and not in calling order: a whole edit is this call, then
    // applySemanticEdit() for each drag event, then endSemanticEdit(). semanticEditActive can be
    // read between the steps to follow it.
    static decltype (auto) beginSemanticEdit (PerformancePagePanel& p, const juce::MouseEvent& event)
    {
        return p.beginSemanticEdit (event);
    }
    static decltype (auto) beginSnipeZoom (PerformancePagePanel& p) { return p.beginSnipeZoom(); }
    static decltype (auto) captureSemanticSpikeIfEnabled (PerformancePagePanel& p)
    {
        return p.captureSemanticSpikeIfEnabled();
    }
    static decltype (auto) clearSemanticHover (PerformancePagePanel& p) { return p.clearSemanticHover(); }
    // The test supplies the juce::Graphics, made on a juce::Image for example, so the picker can
    // be drawn and its pixels checked without a window or a full paint of the page.
    static decltype (auto) drawGenomePicker (PerformancePagePanel& p, juce::Graphics& graphics)
    {
        return p.drawGenomePicker (graphics);
    }
    static decltype (auto) endMacroGesture (PerformancePagePanel& p, int macro) { return p.endMacroGesture (macro); }
    static decltype (auto) endSemanticEdit (PerformancePagePanel& p) { return p.endSemanticEdit(); }
    static decltype (auto) enterDetailOnFocusedRung (PerformancePagePanel& p) { return p.enterDetailOnFocusedRung(); }
    static decltype (auto) finishSnipeReturn (PerformancePagePanel& p) { return p.finishSnipeReturn(); }
    static decltype (auto) functionInspectorRows (const PerformancePagePanel& p) { return p.functionInspectorRows(); }
    static decltype (auto) genomeMapXForIndex (const PerformancePagePanel& p, int index)
    {
        return p.genomeMapXForIndex (index);
    }
    static decltype (auto) genomePickerListBounds (const PerformancePagePanel& p) { return p.genomePickerListBounds(); }
    static decltype (auto) getSemanticRegionLabelBounds (const PerformancePagePanel& p)
    {
        return p.getSemanticRegionLabelBounds();
    }
    // Buttons and macros are hit-tested with whole-number points, the semantic pick below with
    // float points. The two juce::Point types do not convert into each other by themselves, so a
    // test that uses one position for both calls toFloat() or toInt().
    static decltype (auto) hitTestButton (const PerformancePagePanel& p, juce::Point<int> point)
    {
        return p.hitTestButton (point);
    }
    static decltype (auto) hitTestMacro (const PerformancePagePanel& p, juce::Point<int> point)
    {
        return p.hitTestMacro (point);
    }
    // frame and entry are non-const references that the page can fill in, so a test passes named
    // objects and not temporaries. Look at the returned result before using them: the wrapper does
    // not clear them, and after a miss they may still hold what the test put there.
    static decltype (auto) hitTestSemanticPickFrame (const PerformancePagePanel& p, juce::Point<float> point,
                                                     orlune::performance::GenomePickFrame& frame,
                                                     orlune::performance::GenomePickEntry& entry)
    {
        return p.hitTestSemanticPickFrame (point, frame, entry);
    }
    static decltype (auto) isRenderingWithOpenGL (const PerformancePagePanel& p) { return p.isRenderingWithOpenGL(); }
    // The cause is a type nested in the page class, so the full class definition from the include
    // is needed here; a forward declaration of the page would not do.
    static decltype (auto) jumpFocusToStrandIndex (PerformancePagePanel& p, int index,
                                                   PerformancePagePanel::GenomeFocusState::Cause cause)
    {
        return p.jumpFocusToStrandIndex (index, cause);
    }
    static decltype (auto) macroLabel (const PerformancePagePanel& p, int macro) { return p.macroLabel (macro); }
    // The counterpart of genomeMapXForIndex(). There are far more float positions than strands, so
    // many x values share one index: a test can expect index to x to index to come back to its
    // start, but not x to index to x.
    static decltype (auto) mapStrandIndexForX (const PerformancePagePanel& p, float x)
    {
        return p.mapStrandIndexForX (x);
    }
    static decltype (auto) readyForPacedFrame (const PerformancePagePanel& p) { return p.readyForPacedFrame(); }
    static decltype (auto) rebuildGenomeMapLayoutIfNeeded (PerformancePagePanel& p)
    {
        return p.rebuildGenomeMapLayoutIfNeeded();
    }
    // force has no default value here, so each test states whether the request is a forced one.
    static decltype (auto) requestGenomeCameraStage (PerformancePagePanel& p,
                                                     orlune::performance::GenomeCameraStage stage, bool force)
    {
        return p.requestGenomeCameraStage (stage, force);
    }
    static decltype (auto) resetGenomeFocus (PerformancePagePanel& p) { return p.resetGenomeFocus(); }
    static decltype (auto) resolveGenomeFocus (PerformancePagePanel& p,
                                               PerformancePagePanel::GenomeFocusState::Cause cause,
                                               bool preferScreenCentre)
    {
        return p.resolveGenomeFocus (cause, preferScreenCentre);
    }
    // The descriptor and the value cell come from the test and not from the page, so the text for
    // a particular value can be checked without first getting that value into the page.
    // snipeHudText() takes the same pair in the same order.
    static decltype (auto) semanticPrimaryText (const PerformancePagePanel& p,
                                                const orlune::performance::GenomeParameterDescriptor& descriptor,
                                                const orlune::performance::ParameterValueCell& cell)
    {
        return p.semanticPrimaryText (descriptor, cell);
    }
    static decltype (auto) semanticRegionLabelText (const PerformancePagePanel& p)
    {
        return p.semanticRegionLabelText();
    }
    // Plain text converts to juce::Identifier at the call, but empty text trips a JUCE assertion
    // in debug builds. For the case of no handle, pass a default-constructed juce::Identifier.
    static decltype (auto) setGenomeFocusFromHandle (PerformancePagePanel& p, const juce::Identifier& handle,
                                                     PerformancePagePanel::GenomeFocusMode mode,
                                                     PerformancePagePanel::GenomeFocusState::Cause cause, bool locked)
    {
        return p.setGenomeFocusFromHandle (handle, mode, cause, locked);
    }
    static decltype (auto) setGenomeFocusFromIndex (PerformancePagePanel& p, int index,
                                                    PerformancePagePanel::GenomeFocusMode mode,
                                                    PerformancePagePanel::GenomeFocusState::Cause cause, bool locked)
    {
        return p.setGenomeFocusFromIndex (index, mode, cause, locked);
    }
    static decltype (auto) setGenomeSelectionFromHandle (PerformancePagePanel& p, const juce::Identifier& handle)
    {
        return p.setGenomeSelectionFromHandle (handle);
    }
    // The value is not clamped on the way: 1.5f reaches the page as 1.5f, so any limiting that a
    // test sees was done by the page's own method.
    static decltype (auto) setMacroValueFromControl (PerformancePagePanel& p, int macro, float value)
    {
        return p.setMacroValueFromControl (macro, value);
    }
    static decltype (auto) settingsControls (const PerformancePagePanel& p) { return p.settingsControls(); }
    static decltype (auto) showFocusedSemanticReadout (PerformancePagePanel& p)
    {
        return p.showFocusedSemanticReadout();
    }
    // The entry is given by the test and no hit test is run by the wrapper, so a readout can be
    // asked for with an entry that does not lie under the point. To test the two together, take
    // the entry from hitTestSemanticPickFrame() first.
    static decltype (auto) showSemanticReadout (PerformancePagePanel& p,
                                                const orlune::performance::GenomePickEntry& entry,
                                                juce::Point<float> point,
                                                PerformancePagePanel::SemanticReadoutMode mode, bool pinned)
    {
        return p.showSemanticReadout (entry, point, mode, pinned);
    }
    // Takes a non-const page, unlike snipeHudText() below, so a helper that holds only a const
    // page cannot ask for the geometry.
    static decltype (auto) snipeHudGeometry (PerformancePagePanel& p) { return p.snipeHudGeometry(); }
    static decltype (auto) snipeHudText (const PerformancePagePanel& p,
                                         const orlune::performance::GenomeParameterDescriptor& descriptor,
                                         const orlune::performance::ParameterValueCell& cell)
    {
        return p.snipeHudText (descriptor, cell);
    }
    // Runs one tick without a timer. Ticks called in a loop follow each other with hardly any real
    // time between them, so whatever the page measures by a clock and not by ticks barely moves on
    // unless the test sets the times itself.
    static decltype (auto) timerCallback (PerformancePagePanel& p) { return p.timerCallback(); }
    static void drawSettingsPanel (PerformancePagePanel& p, juce::Graphics& g) { p.drawSettingsPanel (g); }
    static void drawFunctionInspector (PerformancePagePanel& p, juce::Graphics& g) { p.drawFunctionInspector (g); }
    static decltype (auto) toggleAutoOrbitPreference (PerformancePagePanel& p) { return p.toggleAutoOrbitPreference(); }
    static decltype (auto) toggleSemanticSurfaceVisible (PerformancePagePanel& p)
    {
        return p.toggleSemanticSurfaceVisible();
    }
    static decltype (auto) updateGenomeCameraController (PerformancePagePanel& p)
    {
        return p.updateGenomeCameraController();
    }
    static decltype (auto) updateSemanticHover (PerformancePagePanel& p, juce::Point<float> point)
    {
        return p.updateSemanticHover (point);
    }

    // This and the wrappers after it call static functions, so they can be checked without
    // building a page. The bounds functions take only a width, which lets a test try narrow and
    // wide pages without resizing a component.
    static decltype (auto) displayGroupFor (const juce::String& region)
    {
        return PerformancePagePanel::displayGroupFor (region);
    }
    static decltype (auto) functionInspectorBounds (float width)
    {
        return PerformancePagePanel::functionInspectorBounds (width);
    }
    static decltype (auto) macroPercentText (float value) { return PerformancePagePanel::macroPercentText (value); }
    static decltype (auto) settingsPanelBounds (float width)
    {
        return PerformancePagePanel::settingsPanelBounds (width);
    }
};
