/*
 * Reaches into an editor through static templates of two kinds: accessors that return a reference
 * to one member, and forwards that call one editor method with the caller's arguments. Nothing is
 * stored here, so what a test reads or changes is the editor's own state. Because the editor's
 * type is deduced, the names used on an editor argument are looked up only when a test
 * instantiates that template. Access is checked as for this struct, so non-public members are
 * reachable only if the editor makes it a friend.
 */
#pragma once

#include "ui/editor/PluginEditor.h"

#include <utility>

// The tests' one way into the editor's insides: its panels, state and the steps its header, menus,
// dialogs and tours run, each by the editor's own name.
struct PluginEditorTestAccess
{
    // Returns the member itself, not a copy, as do the accessors below. Bind the result with
    // auto&, since plain auto copies it, or fails to compile where the member cannot be copied. If
    // a member is an owning pointer, the pointer comes back rather than its target, so a test can
    // see it empty and must check it before following it. The reference must not be used after the
    // editor is destroyed.
    template <typename Editor> static auto& activeHelpCallout (Editor& e) { return e.activeHelpCallout; }
    template <typename Editor> static auto& activeOnboardingCard (Editor& e) { return e.activeOnboardingCard; }
    template <typename Editor> static auto& activeThemeKey (Editor& e) { return e.activeThemeKey; }
    template <typename Editor> static auto& advancedFilterPanel (Editor& e) { return e.advancedFilterPanel; }
    // Assigning through this reference changes the one member and runs none of the editor's code.
    // To go through the editor's own steps, call openAdvancedFilter or closeAdvancedFilter below.
    template <typename Editor> static auto& advancedFilterViewOpen (Editor& e) { return e.advancedFilterViewOpen; }
    template <typename Editor> static auto& arpPanel (Editor& e) { return e.arpPanel; }
    // Where a member is itself a reference, the accessor yields the object referred to, and a
    // const editor does not make that object const. A member held by value does become const when
    // reached through a const editor.
    template <typename Editor> static auto& audioProcessor (Editor& e) { return e.audioProcessor; }
    template <typename Editor> static auto& browserOpenedFromPerformance (Editor& e)
    {
        return e.browserOpenedFromPerformance;
    }
    template <typename Editor> static auto& buttonAttachments (Editor& e) { return e.buttonAttachments; }
    template <typename Editor> static auto& comboBoxAttachments (Editor& e) { return e.comboBoxAttachments; }
    template <typename Editor> static auto& contentRoot (Editor& e) { return e.contentRoot; }
    template <typename Editor> static auto& currentPage (Editor& e) { return e.currentPage; }
    template <typename Editor> static auto& envelopePage (Editor& e) { return e.envelopePage; }
    template <typename Editor> static auto& floatingRailKeys (Editor& e) { return e.floatingRailKeys; }
    template <typename Editor> static auto& forgeManualUrl (Editor& e) { return e.forgeManualUrl; }
    template <typename Editor> static auto& forgePanel (Editor& e) { return e.forgePanel; }
    template <typename Editor> static auto& globalPanel (Editor& e) { return e.globalPanel; }
    template <typename Editor> static auto& headerPanel (Editor& e) { return e.headerPanel; }
    template <typename Editor> static auto& heliosMiniPanel (Editor& e) { return e.heliosMiniPanel; }
    template <typename Editor> static auto& helpModeActive (Editor& e) { return e.helpModeActive; }
    template <typename Editor> static auto& initialOnboardingAttempts (Editor& e)
    {
        return e.initialOnboardingAttempts;
    }
    template <typename Editor> static auto& initialOnboardingPending (Editor& e) { return e.initialOnboardingPending; }
    template <typename Editor> static auto& initialOnboardingResolved (Editor& e)
    {
        return e.initialOnboardingResolved;
    }
    template <typename Editor> static auto& intentMediumPanel (Editor& e) { return e.intentMediumPanel; }
    template <typename Editor> static auto& intentOpenedFromPerformance (Editor& e)
    {
        return e.intentOpenedFromPerformance;
    }
    template <typename Editor> static auto& intentPanel (Editor& e) { return e.intentPanel; }
    template <typename Editor> static auto& intentRailUserMoved (Editor& e) { return e.intentRailUserMoved; }
    template <typename Editor> static auto& keyboard (Editor& e) { return e.keyboard; }
    template <typename Editor> static auto& keysealPanel (Editor& e) { return e.keysealPanel; }
    template <typename Editor> static auto& keysealService (Editor& e) { return e.keysealService; }
    template <typename Editor> static auto& livingMatrixPanel (Editor& e) { return e.livingMatrixPanel; }
    template <typename Editor> static auto& lookAndFeel (Editor& e) { return e.lookAndFeel; }
    template <typename Editor> static auto& macroDockOpen (Editor& e) { return e.macroDockOpen; }
    template <typename Editor> static auto& macroDockPhase (Editor& e) { return e.macroDockPhase; }
    template <typename Editor> static auto& macroDockProgress (Editor& e) { return e.macroDockProgress; }
    template <typename Editor> static auto& masterMacroOverlay (Editor& e) { return e.masterMacroOverlay; }
    template <typename Editor> static auto& masterReactorPanel (Editor& e) { return e.masterReactorPanel; }
    template <typename Editor> static auto& modSourceProvider (Editor& e) { return e.modSourceProvider; }
    template <typename Editor> static auto& modulationManager (Editor& e) { return e.modulationManager; }
    template <typename Editor> static auto& onboardingDelayedCalls (Editor& e) { return e.onboardingDelayedCalls; }
    template <typename Editor> static auto& onboardingGeneration (Editor& e) { return e.onboardingGeneration; }
    template <typename Editor> static auto& onboardingLayer (Editor& e) { return e.onboardingLayer; }
    template <typename Editor> static auto& pageFocusKeeper (Editor& e) { return e.pageFocusKeeper; }
    template <typename Editor> static auto& pages (Editor& e) { return e.pages; }
    template <typename Editor> static auto& performanceGuardActive (Editor& e) { return e.performanceGuardActive; }
    template <typename Editor> static auto& performancePage (Editor& e) { return e.performancePage; }
    template <typename Editor> static auto& performancePageOpen (Editor& e) { return e.performancePageOpen; }
    template <typename Editor> static auto& presetBrowserOverlay (Editor& e) { return e.presetBrowserOverlay; }
    template <typename Editor> static auto& rdPanel (Editor& e) { return e.rdPanel; }
    template <typename Editor> static auto& rdPanel2 (Editor& e) { return e.rdPanel2; }
    template <typename Editor> static auto& requestedThemeKey (Editor& e) { return e.requestedThemeKey; }
    template <typename Editor> static auto& sampleEditorPanel (Editor& e) { return e.sampleEditorPanel; }
    template <typename Editor> static auto& scaleToMonitorMode (Editor& e) { return e.scaleToMonitorMode; }
    // Hands back the member without calling it, unlike the forwards below whose names also begin
    // with show. A test that replaces what it holds should put the old value back if the same
    // editor is used again.
    template <typename Editor> static auto& showWarning (Editor& e) { return e.showWarning; }
    template <typename Editor> static auto& sliderAttachments (Editor& e) { return e.sliderAttachments; }
    template <typename Editor> static auto& suppressNextForgeTour (Editor& e) { return e.suppressNextForgeTour; }
    template <typename Editor> static auto& suppressNextSynthFirstRunCard (Editor& e)
    {
        return e.suppressNextSynthFirstRunCard;
    }
    template <typename Editor> static auto& synthManualUrl (Editor& e) { return e.synthManualUrl; }
    template <typename Editor> static auto& synthPanel (Editor& e) { return e.synthPanel; }
    template <typename Editor> static auto& uiScale (Editor& e) { return e.uiScale; }
    template <typename Editor> static auto& updaterPresenter (Editor& e) { return e.updaterPresenter; }
    template <typename Editor> static auto& velmiraMediumPanelPreferred (Editor& e)
    {
        return e.velmiraMediumPanelPreferred;
    }
    // The pattern for the forwards below: each argument keeps its value category, so an lvalue
    // reaches the editor as the caller's own object and a temporary can be moved from. Passing an
    // int variable deduces Args as int& and forwards an lvalue, while passing 3 deduces int and
    // forwards an rvalue. decltype (auto) repeats the method's exact return type, so a returned
    // reference stays a reference and void stays void, where plain auto would return a copy.
    template <typename Editor, typename... Args> static decltype (auto) applyThemeByLegacyId (Editor& e, Args&&... args)
    {
        return e.applyThemeByLegacyId (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args> static decltype (auto) closeAdvancedFilter (Editor& e, Args&&... args)
    {
        return e.closeAdvancedFilter (std::forward<Args> (args)...);
    }
    // The one forward with a fixed signature: it takes no further arguments, and its void return
    // drops whatever the editor's method might return.
    template <typename Editor> static void sizeWindowToDock (Editor& e) { e.sizeWindowToDock(); }
    template <typename Editor, typename... Args> static decltype (auto) closePerformancePage (Editor& e, Args&&... args)
    {
        return e.closePerformancePage (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args>
    static decltype (auto) finishPresetSaveDialog (Editor& e, Args&&... args)
    {
        return e.finishPresetSaveDialog (std::forward<Args> (args)...);
    }
    // Editor can be deduced as a const type, and the call then compiles only if the editor's
    // method is const. This holds for each forward that takes an editor.
    template <typename Editor, typename... Args>
    static decltype (auto) getActiveVelmiraPreferredHeight (Editor& e, Args&&... args)
    {
        return e.getActiveVelmiraPreferredHeight (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args>
    static decltype (auto) getIntentRailDefaultLocalBounds (Editor& e, Args&&... args)
    {
        return e.getIntentRailDefaultLocalBounds (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args> static decltype (auto) hideIntentPanel (Editor& e, Args&&... args)
    {
        return e.hideIntentPanel (std::forward<Args> (args)...);
    }
    // Needs no editor object, because the method is called on the class itself and so must be
    // static. With no Editor parameter to deduce, the class is named outright: it must be complete
    // and declare this method as soon as this header is parsed, even if no test calls the forward.
    // Renaming the class or the method therefore breaks every file that includes this header.
    template <typename... Args> static decltype (auto) nextOnboardingGeneration (Args&&... args)
    {
        return MirewhelpAudioProcessorEditor::nextOnboardingGeneration (std::forward<Args> (args)...);
    }
    // An empty pack makes this a plain call with no arguments, so default arguments of the
    // editor's method still apply. A new defaulted parameter there needs no change here.
    template <typename Editor, typename... Args> static decltype (auto) openAdvancedFilter (Editor& e, Args&&... args)
    {
        return e.openAdvancedFilter (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args>
    static decltype (auto) openNormalPresetSaveDialogFromVelmira (Editor& e, Args&&... args)
    {
        return e.openNormalPresetSaveDialogFromVelmira (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args> static decltype (auto) openPerformancePage (Editor& e, Args&&... args)
    {
        return e.openPerformancePage (std::forward<Args> (args)...);
    }
    // A braced list such as {} cannot be passed through the pack, because no type can be deduced
    // from it; name the type at the call instead.
    template <typename Editor, typename... Args>
    static decltype (auto) scheduleInitialOnboardingAttempt (Editor& e, Args&&... args)
    {
        return e.scheduleInitialOnboardingAttempt (std::forward<Args> (args)...);
    }
    // Runs the editor's method, whereas assigning through the scaleToMonitorMode accessor changes
    // only the member.
    template <typename Editor, typename... Args>
    static decltype (auto) setScaleToMonitorMode (Editor& e, Args&&... args)
    {
        return e.setScaleToMonitorMode (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args>
    static decltype (auto) setVelmiraMediumPanelPreference (Editor& e, Args&&... args)
    {
        return e.setVelmiraMediumPanelPreference (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args> static decltype (auto) showForgeTour (Editor& e, Args&&... args)
    {
        return e.showForgeTour (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args> static decltype (auto) showIntentPanel (Editor& e, Args&&... args)
    {
        return e.showIntentPanel (std::forward<Args> (args)...);
    }
    // If the editor overloads a forwarded method, the forwarded types choose the overload. A
    // literal 0 arrives as an int and no longer converts to a null pointer, so pass nullptr for
    // one.
    template <typename Editor, typename... Args> static decltype (auto) showSynthOnboarding (Editor& e, Args&&... args)
    {
        return e.showSynthOnboarding (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args> static decltype (auto) toggleMacroDock (Editor& e, Args&&... args)
    {
        return e.toggleMacroDock (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args> static decltype (auto) togglePresetBrowser (Editor& e, Args&&... args)
    {
        return e.togglePresetBrowser (std::forward<Args> (args)...);
    }
};
