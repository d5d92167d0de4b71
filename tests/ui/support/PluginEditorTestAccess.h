#pragma once

#include "ui/editor/PluginEditor.h"

#include <utility>

// The tests' one way into the editor's insides: the steps its header, menus, dialogs and tours
// run, each by the editor's own name.
struct PluginEditorTestAccess
{
    template <typename Editor, typename... Args> static decltype (auto) applyThemeByLegacyId (Editor& e, Args&&... args)
    {
        return e.applyThemeByLegacyId (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args> static decltype (auto) closeAdvancedFilter (Editor& e, Args&&... args)
    {
        return e.closeAdvancedFilter (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args> static decltype (auto) closePerformancePage (Editor& e, Args&&... args)
    {
        return e.closePerformancePage (std::forward<Args> (args)...);
    }
    template <typename Editor, typename... Args>
    static decltype (auto) finishPresetSaveDialog (Editor& e, Args&&... args)
    {
        return e.finishPresetSaveDialog (std::forward<Args> (args)...);
    }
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
    template <typename... Args> static decltype (auto) nextOnboardingGeneration (Args&&... args)
    {
        return MirewhelpAudioProcessorEditor::nextOnboardingGeneration (std::forward<Args> (args)...);
    }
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
    template <typename Editor, typename... Args>
    static decltype (auto) scheduleInitialOnboardingAttempt (Editor& e, Args&&... args)
    {
        return e.scheduleInitialOnboardingAttempt (std::forward<Args> (args)...);
    }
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
