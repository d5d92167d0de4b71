// The performance page's pointer and keys: the control under the pointer, clicks acted on at
// release, macro drags and wheel steps, map scrubbing, camera drags and zoom, the rung press
// and its release, and the key bindings.

#include "ui/performance/PerformancePagePanel.h"

#include "presets/PresetManager.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/performance/GenomeStartupCamera.h"

#include <cmath>

namespace
{
using PageStage = orlune::performance::GenomeCameraStage;
using PageRole = PerformancePagePanel::ButtonRole;

// A step whose size is at or below this counts as no movement. It decides which axis wheelStep
// reads and stops near-zero events from moving the focus or the camera stage.
constexpr float wheelDeadZone = 0.0001f;

// A range test on the enum's order: every role from QualityLow to SettingsAutoOrbitToggle must
// stay together, or presses on the panel's controls would close the panel. The panel's background
// is not counted here; mouseDown tests it by itself.
bool isSettingsControl (PageRole role) noexcept
{
    return (int)role >= (int)PageRole::QualityLow && (int)role <= (int)PageRole::SettingsAutoOrbitToggle;
}

bool anyModifierHeld (const juce::ModifierKeys& mods) noexcept
{
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown();
}

// Free is left out on purpose: a drag in one of these stages goes through applyGuidedCameraDrag,
// while a drag in Free turns the camera directly.
bool guidedStage (PageStage stage) noexcept
{
    return stage == PageStage::Overview || stage == PageStage::Region || stage == PageStage::Detail
           || stage == PageStage::Inspection;
}

// The wheel's step: the vertical one, or the horizontal one when there is no vertical.
float wheelStep (const juce::MouseWheelDetails& wheel) noexcept
{
    return std::abs (wheel.deltaY) > wheelDeadZone ? wheel.deltaY : wheel.deltaX;
}

// Limits a stored value to 0..1, so 1.7 gives 1 and -0.2 gives 0. NaN and both infinities give 0,
// which keeps a bad value from reaching the drag arithmetic.
float unitOrZero (float value) noexcept
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

} // namespace

//==============================================================================
juce::Rectangle<float> PerformancePagePanel::buttonArea (ButtonRole role) const
{
    // Hit tests and repaints both read these rectangles, so a control is redrawn where it can be
    // pressed. The right-hand group hangs from the page's right edge: on a page 1000 px wide,
    // Close spans 888 to 960.
    const auto w = (float)getWidth();
    const auto chrome = ChromeLayout::forWidth (w);
    const auto stageLeft = w - 224.0f;
    switch (role)
    {
        case ButtonRole::PreviousPreset: return {chrome.previousX, 82.0f, 42.0f, 42.0f};
        case ButtonRole::NextPreset: return {chrome.nextX, 82.0f, 42.0f, 42.0f};
        case ButtonRole::PresetStar: return {w / 2.0f - 7.0f, 59.0f, 14.0f, 14.0f};
        case ButtonRole::PresetBrowser: return {chrome.browseX, 142.0f, 164.0f, 28.0f};
        case ButtonRole::PromptPanel: return {w - 306.0f, 31.0f, 88.0f, 34.0f};
        case ButtonRole::Settings: return {w - 204.0f, 31.0f, 78.0f, 34.0f};
        case ButtonRole::Close: return {w - 112.0f, 31.0f, 72.0f, 34.0f};
        case ButtonRole::SemanticSurfaceToggle: return {w - 104.0f, 97.0f, 22.0f, 18.0f};
        case ButtonRole::AutoOrbitToggle: return {w - 78.0f, 97.0f, 22.0f, 18.0f};
        case ButtonRole::StageOverview:
        case ButtonRole::StageRegion:
        case ButtonRole::StageDetail:
        case ButtonRole::StageInspection:
        case ButtonRole::StageFree:
            // The stage buttons form a row in enum order, 34.8 px apart and 30.8 px wide, so 4 px
            // lie between neighbours. At a width of 1000 the row starts at 776, and a role two
            // places after StageOverview starts at 845.6.
            return {stageLeft + 34.8f * (float)((int)role - (int)ButtonRole::StageOverview), 158.0f, 30.8f, 22.0f};
        case ButtonRole::RegionLabel: return getSemanticRegionLabelBounds();
        case ButtonRole::SettingsPanelBackground: return settingsPanelBounds (w);
        case ButtonRole::QualityLow:
        case ButtonRole::QualityStandard:
        case ButtonRole::QualityHigh:
        case ButtonRole::QualityUltra:
        case ButtonRole::BrightnessDim:
        case ButtonRole::BrightnessNormal:
        case ButtonRole::BrightnessBright:
        case ButtonRole::BloomToggle:
        case ButtonRole::BloomLess:
        case ButtonRole::BloomNormal:
        case ButtonRole::BloomMore:
        case ButtonRole::FunctionInspectorToggle:
        case ButtonRole::DebugOverlayToggle:
        case ButtonRole::RegenerateSeed:
        case ButtonRole::StartupCameraOverview:
        case ButtonRole::StartupCameraFree:
        case ButtonRole::SettingsAutoOrbitToggle:
            // The table is indexed by the role's distance from QualityLow, so its entries must
            // keep the enum's order. The hit test takes the role from the entry itself, so with a
            // different order a press would repaint another control's area.
            return settingsControls()[(size_t)((int)role - (int)ButtonRole::QualityLow)].area;
        case ButtonRole::None: break;
    }
    return {};
}

// The order of the tests is the order of priority. An open settings panel comes first and claims
// its whole area, then the controls that work in either mode, then those of performance mode. The
// first area that holds the point wins.
PerformancePagePanel::ButtonRole PerformancePagePanel::hitTestButton (juce::Point<int> point) const
{
    const auto p = point.toFloat();
    if (settingsPanelOpen && settingsPanelBounds ((float)getWidth()).contains (p))
    {
        for (const auto& control : settingsControls())
            if (control.area.contains (p))
                return control.role;
        // A gap between the panel's controls still returns a role. Without it the press would
        // reach whatever lies under the panel, and mouseDown would take it for a press outside and
        // close the panel.
        return ButtonRole::SettingsPanelBackground;
    }
    for (const auto role : {ButtonRole::PreviousPreset, ButtonRole::NextPreset, ButtonRole::PresetStar,
                            ButtonRole::PresetBrowser, ButtonRole::PromptPanel, ButtonRole::Settings, ButtonRole::Close})
        if (buttonArea (role).contains (p))
            return role;

    // Outside performance mode the controls below claim no pointer, so a press on their areas goes
    // on to the macros or the camera.
    if (! renderEngine.performanceModeActive.load())
        return ButtonRole::None;
    // The label can be pressed only while a rung is in focus. It is tested before the toggles and
    // stage buttons, so it wins where they overlap.
    if (viewSettings.semanticSurfaceVisible && genomeModel.ready && focus.index >= 0
        && getSemanticRegionLabelBounds().contains (p))
        return ButtonRole::RegionLabel;
    for (const auto role : {ButtonRole::SemanticSurfaceToggle, ButtonRole::AutoOrbitToggle, ButtonRole::StageOverview,
                            ButtonRole::StageRegion, ButtonRole::StageDetail, ButtonRole::StageInspection,
                            ButtonRole::StageFree})
        if (buttonArea (role).contains (p))
            return role;
    return ButtonRole::None;
}

void PerformancePagePanel::repaintButton (ButtonRole role)
{
    // The area is rounded outwards to whole pixels and grown by 2 px on each side, so edges drawn
    // slightly outside the control are redrawn too.
    if (role != ButtonRole::None)
        repaint (buttonArea (role).getSmallestIntegerContainer().expanded (2));
}

// The gate for the map and the picker. The test for a strand with at least one entry also protects
// callers that limit an index to 0..n - 1, a range that would be reversed for n = 0.
bool PerformancePagePanel::genomeReadyForInput() const
{
    return renderEngine.performanceModeActive.load() && viewSettings.semanticSurfaceVisible && genomeModel.ready
           && ! genomeModel.snapshot.strandOrder.empty();
}

juce::Rectangle<float> PerformancePagePanel::genomePickerListBounds() const
{
    const auto label = getSemanticRegionLabelBounds();
    if (label.isEmpty() || genomePickerEntries.empty())
        return {};
    // Each row takes 26 px, with 6 px of padding above and below: five entries give 142 px.
    // mouseDown rebuilds the rows from the same numbers, so the two must change together.
    const float h = 26.0f * (float)genomePickerEntries.size() + 12.0f;
    float y = label.getBottom() + 6.0f;
    // The list opens below the label unless it would come within 10 px of the page's bottom. On a
    // page 600 px high, with a label from 500 to 520 and five entries, it would end at 668, so it
    // opens above at 352. It never starts higher than 10.
    if (y + h > (float)getHeight() - 10.0f)
        y = std::max (label.getY() - 6.0f - h, 10.0f);
    return {label.getX(), y, std::max (224.0f, label.getWidth()), h};
}

// Carries out a control's action once mouseUp has found that press and release were on the same
// control. The whole page is repainted at the end, since an action can change more than its own
// button.
void PerformancePagePanel::activateButton (ButtonRole role)
{
    using Stage = orlune::performance::GenomeCameraStage;
    // The page's owner may leave a callback unset, and calling an empty std::function throws.
    const auto callIfSet = [] (const std::function<void()>& callback)
    {
        if (callback)
            callback();
    };
    switch (role)
    {
        case ButtonRole::PreviousPreset:
        case ButtonRole::NextPreset:
            if (role == ButtonRole::NextPreset)
                presetManager.loadNextPreset();
            else
                presetManager.loadPreviousPreset();
            resetPerformanceVisualStateAfterPresetLoad();
            break;
        case ButtonRole::PresetBrowser: callIfSet (onBrowsePresets); break;
        case ButtonRole::PromptPanel: callIfSet (onOpenPromptRail); break;
        case ButtonRole::Settings:
            settingsPanelOpen = ! settingsPanelOpen;
            requestFrame();
            break;
        case ButtonRole::Close: callIfSet (onClose); break;
        case ButtonRole::SemanticSurfaceToggle: toggleSemanticSurfaceVisible(); break;
        case ButtonRole::AutoOrbitToggle:
        case ButtonRole::SettingsAutoOrbitToggle: toggleAutoOrbitPreference(); break;
        case ButtonRole::QualityLow:
        case ButtonRole::QualityStandard:
        case ButtonRole::QualityHigh:
        case ButtonRole::QualityUltra:
            // The tier is the distance from QualityLow, so Low gives 0. Outside performance mode
            // the keys 1 to 4 pass the same numbers.
            applyQualityTierPreference ((int)role - (int)ButtonRole::QualityLow);
            break;
        case ButtonRole::BrightnessDim:
        case ButtonRole::BrightnessNormal:
        case ButtonRole::BrightnessBright:
            // Counted from the middle choice, so that Normal gives 0 and its neighbours in the
            // enum give -1 and 1. The bloom amount is counted from BloomNormal in the same way.
            applyBrightnessModePreference ((int)role - (int)ButtonRole::BrightnessNormal);
            break;
        case ButtonRole::BloomToggle: applyBloomEnabledPreference (! viewSettings.bloomEnabled); break;
        case ButtonRole::BloomLess:
        case ButtonRole::BloomNormal:
        case ButtonRole::BloomMore:
            applyBloomAmountModePreference ((int)role - (int)ButtonRole::BloomNormal);
            break;
        case ButtonRole::FunctionInspectorToggle: functionInspectorVisible = ! functionInspectorVisible; break;
        case ButtonRole::DebugOverlayToggle:
            debugOverlayVisible = ! debugOverlayVisible;
            // The renderer keeps its own copy of the switch, so both are set together. keyPressed
            // copies the other way after the renderer has handled a key.
            renderEngine.debugOverlayVisible = debugOverlayVisible;
            break;
        case ButtonRole::RegenerateSeed: renderEngine.resetRequested = true; break;
        case ButtonRole::StartupCameraOverview:
        case ButtonRole::StartupCameraFree:
        {
            const bool free = role == ButtonRole::StartupCameraFree;
            startupCameraMode = free ? 1 : 0;
            orlune::ui::setGenomeStartupCamera (free ? "free" : "overview");
            break;
        }
        case ButtonRole::StageOverview:
        case ButtonRole::StageRegion:
        case ButtonRole::StageDetail:
        case ButtonRole::StageInspection:
            // The cast needs these four roles in the same order as the guided stages. Free has its
            // own case and does not depend on the distance.
            requestGenomeCameraStage ((Stage)((int)role - (int)ButtonRole::StageOverview), false);
            break;
        case ButtonRole::StageFree: requestGenomeCameraStage (Stage::Free, false); break;
        case ButtonRole::RegionLabel:
            if (genomeReadyForInput())
            {
                // The layout is brought up to date before the entries are looked at. The picker
                // then opens only if there is something to list, and a second click closes it.
                rebuildGenomeMapLayoutIfNeeded();
                genomePickerOpen = ! genomePickerOpen && ! genomePickerEntries.empty();
                requestFrame();
            }
            else
            {
                genomePickerOpen = false;
            }
            break;
        case ButtonRole::None:
        case ButtonRole::PresetStar:
        case ButtonRole::SettingsPanelBackground: break;
    }
    repaint();
}

//==============================================================================
void PerformancePagePanel::mouseMove (const juce::MouseEvent& event)
{
    // The open list lies over the page, so rungs, controls and orbs beneath it get no hover. The
    // list is repainted on each move because the pointer may have changed rows.
    if (genomePickerOpen && genomePickerListBounds().contains (event.position))
    {
        clearSemanticHover();
        repaint (genomePickerListBounds().getSmallestIntegerContainer());
        return;
    }
    const auto point = event.getPosition();
    const auto role = hitTestButton (point);
    // A control over an orb (the settings panel lies over the right bank on a narrow page)
    // takes the pointer.
    const int macro = role == ButtonRole::None ? hitTestMacro (point) : -1;
    // Repaints happen only when the control or orb under the pointer changes, and they cover both
    // the one left and the one entered. A macro of -1 means none and has no area to redraw.
    if (role != hoveredButton || macro != hoveredMacro)
    {
        repaintButton (hoveredButton);
        repaintButton (role);
        for (const int m : {hoveredMacro, macro})
            if (m >= 0)
                repaint (macroArea (m));
        hoveredButton = role;
        hoveredMacro = macro;
    }
    // A rung can be hovered only where no control or orb takes the pointer. When
    // updateSemanticHover finds nothing, the earlier hover is cleared below.
    if (role == ButtonRole::None && macro < 0 && updateSemanticHover (event.position))
        return;
    clearSemanticHover();
}

void PerformancePagePanel::mouseExit (const juce::MouseEvent&)
{
    // A rung press or edit can carry the pointer off the page, so its hover stays until the
    // release.
    if (! rungPressed && ! semanticEditActive)
        clearSemanticHover();
    if (hoveredButton != ButtonRole::None || hoveredMacro >= 0)
    {
        repaintButton (hoveredButton);
        if (hoveredMacro >= 0)
            repaint (macroArea (hoveredMacro));
        hoveredButton = ButtonRole::None;
        hoveredMacro = -1;
    }
}

// Offers the press to one taker at a time: picker, control, snipe, map, macro, rung edit and last
// the camera. A taker returns at once and leaves its own state behind, by which mouseDrag and
// mouseUp know what is in progress.
void PerformancePagePanel::mouseDown (const juce::MouseEvent& event)
{
    using Stage = orlune::performance::GenomeCameraStage;
    // Without the keyboard focus, keyPressed would not receive the page's key bindings.
    grabKeyboardFocus();
    const auto point = event.getPosition();

    if (genomePickerOpen)
    {
        const auto list = genomePickerListBounds();
        for (size_t i = 0; i < genomePickerEntries.size(); ++i)
        {
            // Row i starts 6 px inside the list and 26 px further down for each row before it, so
            // row 2 starts 58 px below the list's top. The 6 px border belongs to no row.
            const juce::Rectangle<float> row (list.getX() + 6.0f, list.getY() + 6.0f + 26.0f * (float)i,
                                              list.getWidth() - 12.0f, 26.0f);
            if (row.contains (event.position))
            {
                genomePickerOpen = false;
                jumpFocusToStrandIndex (genomePickerEntries[i].firstStart, GenomeFocusState::Cause::PickerChoice);
                repaint();
                requestFrame();
                return;
            }
        }
        // A press elsewhere closes the picker and then goes on to act on what it hit. The label is
        // left out because its release toggles the picker: closed here, it would open again at
        // once.
        if (! getSemanticRegionLabelBounds().contains (event.position))
        {
            genomePickerOpen = false;
            repaint();
            requestFrame();
        }
    }

    pressedButton = hitTestButton (point);
    // A press outside the panel closes it and still acts on what it hit. The Settings button is
    // left out for the same reason as the label above: its release would reopen the panel.
    if (settingsPanelOpen && pressedButton != ButtonRole::Settings && ! isSettingsControl (pressedButton)
        && pressedButton != ButtonRole::SettingsPanelBackground)
    {
        settingsPanelOpen = false;
        repaint();
        requestFrame();
    }
    // The press only marks the control. The action waits for mouseUp, so the user can still slide
    // off the control and let go without effect.
    if (pressedButton != ButtonRole::None)
    {
        clearSemanticHover();
        repaintButton (pressedButton);
        return;
    }
    if (event.mods.isRightButtonDown())
    {
        clearSemanticHover();
        return;
    }
    // While the snipe is active, a left press away from the orbs may start a rung edit. All other
    // presses stop here, so the map, the macros and the camera stay as they are.
    if (snipeActive)
    {
        if (event.mods.isLeftButtonDown() && hitTestMacro (point) < 0 && beginSemanticEdit (event))
            repaint();
        return;
    }

    if (genomeReadyForInput())
    {
        rebuildGenomeMapLayoutIfNeeded();
        const auto strip = genomeMapBounds;
        if (strip.contains (event.position))
        {
            // The box that collapses the map is 20 by 16 px in the strip's upper right corner.
            // Once the map is collapsed, a press anywhere on the strip opens it again.
            const juce::Rectangle<float> collapseBox (strip.getRight() - 22.0f, strip.getY() + 2.0f, 20.0f, 16.0f);
            if (collapseBox.contains (event.position) || genomeMapCollapsed)
            {
                genomeMapCollapsed = ! genomeMapCollapsed;
                requestFrame();
            }
            else if (! semanticEditActive)
            {
                int index = -1;
                // A press on a segment jumps to the segment's first strand index, not to the exact
                // spot. The right edge is left out, so where two segments touch the press belongs
                // to the right-hand one. Outside the segments, the position along the strip
                // decides.
                for (const auto& segment : genomeMapSegments)
                    if (event.position.x >= segment.bounds.getX() && event.position.x < segment.bounds.getRight())
                    {
                        index = segment.start;
                        break;
                    }
                if (index < 0)
                    index = mapStrandIndexForX (event.position.x);
                // A negative index means there is no rung at that spot. Scrubbing does not start
                // then, and the drag that follows moves nothing on the map.
                if (index >= 0)
                {
                    genomeMapScrubActive = true;
                    jumpFocusToStrandIndex (index, GenomeFocusState::Cause::MapScrub);
                }
            }
            // The strip takes each press that lands on it, even one that changes nothing, so that
            // it never starts a macro or camera drag behind the map.
            repaint();
            return;
        }
    }

    if (const int macro = hitTestMacro (point); macro >= 0)
    {
        clearSemanticHover();
        // The drag is measured from this start position and start value rather than added up event
        // by event, so rounding does not build up. A macro with no value attached starts at 0.
        macroDragStartY = event.position.y;
        const auto* raw = macroValues[(size_t)macro];
        macroDragStartValue = raw != nullptr ? unitOrZero (raw->load()) : 0.0f;
        // The gesture first: it closes another macro's gesture by the macro still pressed.
        beginMacroGesture (macro);
        pressedMacro = macro;
        // The drag may run past the screen's edges: the pointer is hidden and wrapped.
        event.source.enableUnboundedMouseMovement (true);
        setMacroValueFromControl (macro, macroDragStartValue);
        return;
    }

    if (beginSemanticEdit (event))
    {
        repaint();
        return;
    }

    clearSemanticHover();
    // Outside performance mode the drag is a free orbit whatever the stage says. In performance
    // mode the stage chooses between the guided drag and the free one.
    const bool active = renderEngine.performanceModeActive.load();
    if (active && guidedStage (cameraStage))
    {
        guidedDragActive = true;
        guidedDragLastPosition = event.position;
        interactionFlags |= 8;
    }
    else if (! active || cameraStage == Stage::Free)
    {
        freeOrbitDragActive = true;
        lastDragPosition = event.position;
    }
}

void PerformancePagePanel::mouseDrag (const juce::MouseEvent& event)
{
    // The snipe comes first here as it does in mouseDown: while it is active, a drag can move a
    // rung edit but not a macro, the map or the camera.
    if (snipeActive)
    {
        if (rungPressed || semanticEditActive)
            applySemanticEdit (event);
        return;
    }
    if (pressedMacro >= 0)
    {
        // The whole range takes 620 px, or 2200 px for fine moves.
        const float span = event.mods.isShiftDown() || event.mods.isAltDown() ? 2200.0f : 620.0f;
        // Screen y grows downwards, so moving up raises the value. From 0.5, a move of 62 px up
        // gives 0.6, or about 0.528 with Shift or Alt held.
        setMacroValueFromControl (pressedMacro,
                                  juce::jlimit (0.0f, 1.0f, macroDragStartValue + (macroDragStartY - event.position.y) / span));
        return;
    }
    if (rungPressed || semanticEditActive)
    {
        applySemanticEdit (event);
        return;
    }
    if (genomeMapScrubActive)
    {
        // A gap between segments shows no rung; the rung in focus is left alone.
        if (const int index = mapStrandIndexForX (event.position.x); index >= 0 && index != focus.index)
            jumpFocusToStrandIndex (index, GenomeFocusState::Cause::MapScrub);
        return;
    }
    if (freeOrbitDragActive)
    {
        // The distance is taken from the previous event, so the saved position must be updated
        // each time or earlier movement would be applied again.
        const auto delta = event.position - lastDragPosition;
        lastDragPosition = event.position;
        auto& camera = renderEngine.camera;
        camera.manual = true;
        // With Shift the drag slides the view: 100 px move it by 0.16, up to 1.5 either way.
        // Without Shift it turns the camera: 100 px make 30 degrees. Yaw has no limit, while pitch
        // stops at 80 degrees, short of looking straight up or down.
        if (event.mods.isShiftDown())
        {
            camera.viewOffsetX = juce::jlimit (-1.5f, 1.5f, camera.viewOffsetX.load() - 0.0016f * delta.x);
            camera.viewOffsetY = juce::jlimit (-1.5f, 1.5f, camera.viewOffsetY.load() + 0.0016f * delta.y);
        }
        else
        {
            camera.yawDegrees = camera.yawDegrees.load() - 0.3f * delta.x;
            camera.pitchDegrees = juce::jlimit (-80.0f, 80.0f, camera.pitchDegrees.load() - 0.3f * delta.y);
        }
        // Only the scene moves: the overlay shows nothing of the pose.
        requestFrame();
        return;
    }
    if (guidedDragActive)
    {
        applyGuidedCameraDrag (event);
        return;
    }
    // What remains is a drag that began on a control or on nothing that moves. The hover follows
    // the pointer, while pressedButton keeps the control first pressed for the comparison in
    // mouseUp.
    if (const auto role = hitTestButton (event.getPosition()); role != hoveredButton)
    {
        repaintButton (hoveredButton);
        repaintButton (role);
        hoveredButton = role;
    }
}

// Ends whichever drag mouseDown began, with the rung edit tested first. If none is in progress and
// no macro is held, the release is treated as a click on a control.
void PerformancePagePanel::mouseUp (const juce::MouseEvent& event)
{
    if (semanticEditActive || rungPressed)
    {
        endSemanticEdit();
    }
    else if (genomeMapScrubActive)
    {
        genomeMapScrubActive = false;
    }
    else if (freeOrbitDragActive)
    {
        freeOrbitDragActive = false;
        // No repaint is needed here, since the overlay does not show the camera's pose.
        return;
    }
    else if (guidedDragActive)
    {
        guidedDragActive = false;
        // The flags are rebuilt from the current settings instead of being restored, which also
        // drops the bit that the guided drag had set. With auto orbit on and no snipe the result
        // is 1.
        interactionFlags = (viewSettings.autoOrbitEnabled ? 1 : 0) | (snipeActive ? 2 : 0);
    }
    else if (pressedMacro < 0)
    {
        // The role is copied and pressedButton cleared before the action runs, so the control is
        // no longer marked as pressed while its action or callback does its work.
        const auto role = pressedButton;
        pressedButton = ButtonRole::None;
        repaintButton (role);
        // A click counts where it was pressed and let go over the same control.
        if (role != ButtonRole::None && hitTestButton (event.getPosition()) == role)
            activateButton (role);
        return;
    }
    else
    {
        // The index is kept in a local because the final repaint needs it after pressedMacro has
        // been reset. Unbounded movement must be switched off here, or the pointer would stay free
        // of the screen's edges after the drag.
        const int macro = pressedMacro;
        endMacroGesture (macro);
        macroGestureActive[(size_t)macro] = 0;
        event.source.enableUnboundedMouseMovement (false);
        pressedMacro = -1;
        repaint (macroArea (macro));
        return;
    }
    repaint();
}

void PerformancePagePanel::mouseDoubleClick (const juce::MouseEvent& event)
{
    using Stage = orlune::performance::GenomeCameraStage;
    const auto point = event.getPosition();
    if (const int macro = hitTestButton (point) == ButtonRole::None ? hitTestMacro (point) : -1; macro >= 0)
    {
        const auto* parameter = macroParameters[(size_t)macro];
        // If this macro is still held when the double click arrives, its drag is ended here too,
        // so the pointer is released and later moves cannot overwrite the default.
        const bool dragging = pressedMacro == macro;
        beginMacroGesture (macro);
        setMacroValueFromControl (macro, parameter != nullptr ? unitOrZero (parameter->getDefaultValue()) : 0.0f);
        endMacroGesture (macro);
        macroGestureActive[(size_t)macro] = 0;
        if (dragging)
        {
            event.source.enableUnboundedMouseMovement (false);
            pressedMacro = -1;
        }
        repaint (macroArea (macro));
        return;
    }

    auto& camera = renderEngine.camera;
    if (! renderEngine.performanceModeActive.load())
    {
        // A default-built target supplies the home pose. The pivot goes back to the origin with no
        // weight and the manual flag, set by drags and zooms, is cleared, so nothing remains of
        // the user's view.
        const GenomeCameraTarget home;
        camera.yawDegrees = home.yawDegrees;
        camera.pitchDegrees = home.pitchDegrees;
        camera.rollDegrees = home.rollDegrees;
        camera.distance = home.distance;
        camera.viewOffsetX = home.panX;
        camera.viewOffsetY = home.panY;
        camera.pivotX = camera.pivotY = camera.pivotZ = 0.0f;
        camera.pivotWeight = 0.0f;
        camera.stage = 0.0f;
        camera.manual = false;
        repaint();
        requestFrame();
        return;
    }
    if (genomeReadyForInput())
    {
        // mouseDown has already handled the presses on the map, so a double click there must not
        // also pick a rung behind the strip.
        rebuildGenomeMapLayoutIfNeeded();
        if (genomeMapBounds.contains (event.position))
            return;
    }

    orlune::performance::GenomePickEntry entry;
    if (! semanticEditActive && hitTestSemanticPickFrame (event.position, pickFrameScratch, entry))
    {
        const auto rung = entry.handle();
        // Focus moves only to a rung the current model can find, as a picked entry may name one it
        // does not hold. The selection and the anchor are set from the entry either way.
        if (rung.isValid() && genomeModel.strandIndexOf (rung) >= 0)
            setGenomeFocusFromHandle (rung, GenomeFocusMode::Picked, GenomeFocusState::Cause::Pick, true);
        setGenomeSelectionFromHandle (rung);
        focusAnchor = entry.centre;
        focusAnchorValid = true;
        // In a guided stage the stage itself brings the camera to the rung. The lines below are
        // for Free, where the pivot and distance have to be set by hand.
        if (cameraStage != Stage::Free)
        {
            enterDetailOnFocusedRung();
            return;
        }
        camera.pivotX = entry.centre[0];
        camera.pivotY = entry.centre[1];
        camera.pivotZ = entry.centre[2];
        camera.pivotWeight = 1.0f;
        // Comes closer but never backs away: from 5 the distance becomes 2, while 1.6 stays as it
        // is. The lower limit matches that of zoomFreeCamera.
        camera.distance = juce::jlimit (1.25f, 8.0f, std::min (camera.distance.load(), 2.0f));
        camera.manual = true;
        updateGenomeCameraController();
    }
    else if (cameraStage == Stage::Free)
    {
        // A double click on empty space in Free lets go of the rung the camera was turning about.
        // In a guided stage, the branch below asks for the current stage again.
        camera.pivotX = camera.pivotY = camera.pivotZ = 0.0f;
        camera.pivotWeight = 0.0f;
        updateGenomeCameraController();
    }
    else
    {
        requestGenomeCameraStage (cameraStage, true);
    }
    repaint();
    requestFrame();
}

//==============================================================================
void PerformancePagePanel::zoomFreeCamera (float steps)
{
    auto& camera = renderEngine.camera;
    // A positive step comes closer: one step from 4 gives 3.1. The distance stays within 1.25 to 8
    // however large the step is.
    camera.distance = juce::jlimit (1.25f, 8.0f, camera.distance.load() - 0.9f * steps);
    camera.manual = true;
    requestFrame();
}

// The wheel is offered in turn to the map, the macros, the guided stages, the free zoom and the
// strand. The map must come before the strand scroll, which would otherwise act on the same step.
void PerformancePagePanel::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    using Stage = orlune::performance::GenomeCameraStage;
    const float step = wheelStep (wheel);
    const bool modifier = anyModifierHeld (event.mods);
    const auto point = event.getPosition();

    // Over the genome map the wheel walks the strand one rung at a time.
    if (! modifier && cameraStage != Stage::Free && genomeReadyForInput())
    {
        rebuildGenomeMapLayoutIfNeeded();
        if (genomeMapBounds.contains (event.position))
        {
            // Over the map the wheel is used up even when it does nothing, so a collapsed map does
            // not let it through to the controls below.
            if (genomeMapCollapsed || semanticEditActive || std::abs (step) <= wheelDeadZone)
                return;
            const auto& snapshot = genomeModel.snapshot;
            const int n = (int)snapshot.strandOrder.size();
            // With no rung in focus the walk starts from the middle of the shown window: a start
            // of 40 and a size of 16 give 48, held within the strand.
            const int from = focus.index >= 0 ? focus.index
                                              : juce::jlimit (0, n - 1, snapshot.windowStart + snapshot.windowSize / 2);
            // Only the sign of the step counts, so a fast turn still moves one rung per event. At
            // either end the limit gives back the same index and no jump is made.
            const int to = juce::jlimit (0, n - 1, step < 0.0f ? from + 1 : from - 1);
            if (to != from)
                jumpFocusToStrandIndex (to, GenomeFocusState::Cause::WheelStep);
            return;
        }
    }

    // The macros come before the modifier test below, so over an orb a modifier sets the step size
    // instead of changing the stage.
    if (const int macro = hitTestButton (point) == ButtonRole::None ? hitTestMacro (point) : -1; macro >= 0)
    {
        clearSemanticHover();
        const auto& mods = event.mods;
        // Shift or Alt gives the fine step and wins over Ctrl or Command, which gives the coarse
        // one. With no modifier, a deltaY of 0.5 moves a value of 0.4 to 0.4425.
        const float size = mods.isShiftDown() || mods.isAltDown() ? 0.045f
                           : mods.isCtrlDown() || mods.isCommandDown() ? 0.16f
                                                                       : 0.085f;
        const auto* raw = macroValues[(size_t)macro];
        const float current = raw != nullptr ? unitOrZero (raw->load()) : 0.0f;
        // Each wheel event is a complete gesture of its own, since a wheel has no release that
        // could end one later.
        beginMacroGesture (macro);
        setMacroValueFromControl (macro, current + size * wheel.deltaY);
        endMacroGesture (macro);
        macroGestureActive[(size_t)macro] = 0;
        pressedMacro = -1;
        return;
    }
    if (snipeActive)
        return;

    const bool active = renderEngine.performanceModeActive.load();
    if (active && modifier && std::abs (step) > wheelDeadZone)
    {
        // A modifier walks the guided stages one step in or out.
        const auto base = cameraStage == Stage::Free ? lastGuidedStage : cameraStage;
        // The stages are counted as 0 for Overview, 1 for Region and 2 for Detail, and a result
        // above 2 means Inspection. A step out from Overview gives -1 and is held at 0; a step in
        // from Inspection stays there. From Free the walk resumes at the last guided stage.
        const int from = base == Stage::Detail || base == Stage::Inspection ? (int)base : (base == Stage::Region ? 1 : 0);
        const int to = step > 0.0f ? from + 1 : from - 1;
        const auto next = to < 2 ? (Stage)std::max (to, 0) : (to == 2 ? Stage::Detail : Stage::Inspection);
        requestGenomeCameraStage (next, false);
        return;
    }
    if (active && cameraStage == Stage::Free && ! modifier)
    {
        clearSemanticHover();
        zoomFreeCamera (step);
        return;
    }
    if (! modifier && scrollSemanticWindow (event, wheel))
        return;
    clearSemanticHover();
    // The strand scroll refuses the wheel outside performance mode, so it ends up here as a plain
    // zoom, with or without a modifier.
    if (! active)
        zoomFreeCamera (wheel.deltaY);
}

// Moves the focus one rung along the strand and brings the shown window with it. True means the
// wheel is used up, even if nothing moved; false leaves it to the caller, as when the surface is
// hidden or a rung is being edited.
bool PerformancePagePanel::scrollSemanticWindow (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! renderEngine.performanceModeActive.load() || ! viewSettings.semanticSurfaceVisible || rungPressed
        || semanticEditActive || anyModifierHeld (event.mods))
        return false;
    const float step = wheelStep (wheel);
    if (std::abs (step) <= wheelDeadZone)
        return true;
    if (! genomeModel.ready)
    {
        // The model may not have been captured yet, so one attempt is made here. If it is still
        // not ready, the step is dropped.
        captureSemanticSpikeIfEnabled();
        if (! genomeModel.ready)
            return true;
    }
    // The focus is brought up to date with the model before its index is used as the starting
    // point.
    resolveGenomeFocus (GenomeFocusState::Cause::Refresh, true);
    const auto& snapshot = genomeModel.snapshot;
    const int n = (int)snapshot.strandOrder.size();
    if (n == 0)
        return true;
    const int from = focus.index >= 0 ? focus.index
                                      : juce::jlimit (0, n - 1, snapshot.windowStart + snapshot.windowSize / 2);
    const int to = juce::jlimit (0, n - 1, step < 0.0f ? from + 1 : from - 1);
    if (to == from)
        return true;
    clearSemanticHover();
    // The focus is set before the window is centred and again afterwards, so that it is last
    // resolved against the window as it then stands. The renderer is given the window only if it
    // moved.
    setGenomeFocusFromIndex (to, GenomeFocusMode::Tracked, GenomeFocusState::Cause::WheelStep, false);
    const bool moved = genomeModel.centerWindowOnIndex (to);
    setGenomeFocusFromIndex (to, GenomeFocusMode::Tracked, GenomeFocusState::Cause::WheelStep, false);
    if (moved)
        handGenomeWindowToRenderer();
    showFocusedSemanticReadout();
    updateGenomeCameraController();
    repaint();
    requestFrame();
    return true;
}

//==============================================================================
bool PerformancePagePanel::keyPressed (const juce::KeyPress& key)
{
    using Stage = orlune::performance::GenomeCameraStage;
    const int code = key.getKeyCode();
    // Only the arrows, Escape and Return require that no modifier is held. The letters, the digits
    // and Space are matched by the typed character, whatever modifiers go with it.
    const bool plain = ! anyModifierHeld (key.getModifiers());
    const bool active = renderEngine.performanceModeActive.load();
    const auto refresh = [this]
    {
        repaint();
        requestFrame();
    };

    // Arrows, Escape and Return by their codes; with a modifier they are left to the renderer.
    if (plain && (code == juce::KeyPress::rightKey || code == juce::KeyPress::leftKey))
    {
        if (code == juce::KeyPress::rightKey)
            presetManager.loadNextPreset();
        else
            presetManager.loadPreviousPreset();
        resetPerformanceVisualStateAfterPresetLoad();
        return true;
    }
    if (plain && code == juce::KeyPress::escapeKey)
    {
        // One layer at a time: the settings, then the picker, then the page.
        if (settingsPanelOpen)
        {
            settingsPanelOpen = false;
            refresh();
        }
        else if (genomePickerOpen)
        {
            genomePickerOpen = false;
            refresh();
        }
        else if (onClose)
        {
            onClose();
        }
        // Escape is used up even when there is nothing to close and no callback is set, so it goes
        // no further.
        return true;
    }
    // Upper case lets one test serve both forms of a letter, so b and B do the same.
    const auto typed = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());
    if (typed == ' ' && active)
    {
        beginSnipeZoom();
        return true;
    }
    if (plain && active && code == juce::KeyPress::returnKey)
    {
        enterDetailOnFocusedRung();
        return true;
    }
    if (typed >= '1' && typed <= '4')
    {
        // The digit less one is the stage in performance mode and the quality tier outside it: 3
        // gives 2, which is Detail or the third tier.
        const int n = (int)(typed - '1');
        if (active)
            requestGenomeCameraStage ((Stage)n, false);
        else
        {
            applyQualityTierPreference (n);
            refresh();
        }
        return true;
    }
    switch (typed)
    {
        case 'B':
            applyBloomEnabledPreference (! viewSettings.bloomEnabled);
            refresh();
            return true;
        case 'I':
            functionInspectorVisible = ! functionInspectorVisible;
            refresh();
            return true;
        case 'L': toggleSemanticSurfaceVisible(); return true;
        case 'O': toggleAutoOrbitPreference(); return true;
        case 'R':
            renderEngine.resetRequested = true;
            refresh();
            return true;
        default: break;
    }

    // Keys the page does not use go to the renderer. If it refuses one too, false lets JUCE offer
    // the key to the parent component.
    if (! renderEngine.keyPressed (key))
        return false;
    // D switches the renderer's diagnostics; the page's own switch follows it.
    debugOverlayVisible = renderEngine.debugOverlayVisible.load();
    captureSemanticSpikeIfEnabled();
    refresh();
    return true;
}

bool PerformancePagePanel::keyStateChanged (bool)
{
    // While a key holds the snipe, changes of key state are claimed, so JUCE does not pass them on
    // to the parent.
    return snipeHeldByKey;
}
