// The editor's layout: the pages, the overlays and the macro dock placed in the logical area.

#include "ui/editor/PluginEditor.h"

#include "ui/arp/HeliosMiniPanel.h"
#include "ui/editor/InterfaceScale.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"
#include "ui/header/HeaderPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"
#include "ui/updater/UpdaterPresenter.h"

namespace
{
constexpr int kLogicalHeight = orlune::ui::kEditorLogicalHeight;
constexpr int kClosedDockWidth = orlune::ui::kEditorClosedDockWidth;
// Width the macro dock adds when fully open; at a macroDockProgress of 0.5 it adds 85.
constexpr int kDockExtra = 170;
} // namespace

// The window in logical pixels, the coordinates of contentRoot's children: 1770 pixels at scale
// 1.5 are 1180. A scale of zero or less counts as 1, which avoids the division by zero.
juce::Rectangle<int> MirewhelpAudioProcessorEditor::fullArea() const
{
    const float scale = uiScale > 0.0f ? uiScale : 1.0f;
    const auto local = getLocalBounds().toFloat();
    return {juce::roundToInt (local.getX() / scale), juce::roundToInt (local.getY() / scale),
            juce::roundToInt (local.getWidth() / scale), juce::roundToInt (local.getHeight() / scale)};
}

// The caller has checked that the overlay exists. With a keyboard the content runs from y 40 to
// 705, ten pixels above the keys at 715, and is at least one pixel high; without one it keeps 40
// pixels free on each side.
void MirewhelpAudioProcessorEditor::layoutPresetBrowser (juce::Rectangle<int> full)
{
    presetBrowserOverlay->setBounds (full);

    const int width = full.getWidth() - 80;
    const int height = keyboard != nullptr ? juce::jmax (705, full.getY() + 41) - (full.getY() + 40)
                                           : juce::jmax (full.getHeight() - 80, 0);
    juce::Rectangle<int> area;
    if (width > 0 && height != 0)
        area = {full.getX() + 40, full.getY() + 40, width, height};

    presetBrowserOverlay->setContentArea (area);
    if (presetBrowserOverlay->isVisible())
        presetBrowserOverlay->toFront (true);
}

void MirewhelpAudioProcessorEditor::resized()
{
    // The cast cuts off fractions, so a progress of 0.005 gives 0.85, hence 0, and the dock still
    // counts as closed.
    const int dock = (int)(macroDockProgress * (float)kDockExtra);
    const int contentWidth = kClosedDockWidth + dock;
    // The pages get up to 1070 and the rest goes to the dock and the master strip. A content width
    // of 1300 gives left 1070, right 230, master 100 and pages 1060 wide.
    const int left = juce::jmin (contentWidth, 1070);
    const int right = contentWidth - left;
    const int master = juce::jmin (right, 100);
    const int pageWidth = juce::jmax (left - 10, 0);

    // From here on children are placed in logical pixels and this transform does the scaling.
    contentRoot.setTransform (juce::AffineTransform::scale (uiScale));
    // The open performance page covers the whole window, which keeps its size while the page
    // is open even when the dock has settled closed.
    const auto full = fullArea();
    if (performancePageOpen)
        contentRoot.setBounds (0, 0, juce::jmax (contentWidth, full.getRight()), juce::jmax (kLogicalHeight, full.getBottom()));
    else
        contentRoot.setBounds (0, 0, contentWidth, kLogicalHeight);

    if (headerPanel != nullptr)
        headerPanel->setBounds (0, 0, 1065 + dock, 40);
    if (updaterPresenter != nullptr)
    {
        updaterPresenter->setBounds (8, 44, juce::jmin (juce::jmax (dock + 1054, 0), 360), 36);
        updaterPresenter->toFront (false);
    }
    if (masterReactorPanel != nullptr)
        masterReactorPanel->setBounds (1175 + dock - master, 5, juce::jmax (master - 10, 0), 822);

    for (juce::Component* strip : {static_cast<juce::Component*> (masterMacroOverlay.get()),
                                   static_cast<juce::Component*> (heliosMiniPanel.get())})
    {
        if (strip == nullptr)
            continue;
        // Visibility follows the whole-pixel width and the alpha follows the progress, so the
        // strips fade in as the dock opens.
        strip->setVisible (dock > 0);
        if (dock > 0)
            strip->setAlpha (macroDockProgress);
    }
    if (dock > 0)
    {
        const int x = left + 8;
        const int width = juce::jmax (right - master - 16, 0);
        if (masterMacroOverlay != nullptr)
            masterMacroOverlay->setBounds (x, 48, width, 665);
        if (heliosMiniPanel != nullptr)
            heliosMiniPanel->setBounds (x, 717, width, 107);
    }

    // Both heights end flush: 45 + 782 = 827 is also the keyboard's lower edge, and 45 + 670 = 715
    // is its upper one.
    int pageHeight = 782;
    if (keyboard != nullptr)
    {
        keyboard->setBounds (5, 715, pageWidth, 112);
        keyboard->setVisible (true);
        keyboard->toFront (false);
        pageHeight = 670;
    }

    const juce::Rectangle<int> pageArea (5, 45, pageWidth, pageHeight);
    // A page index out of range leaves the pages as they were.
    if (currentPage >= EditorPage::synth && currentPage < (int)pages.size())
    {
        for (int i = 0; i < (int)pages.size(); ++i)
        {
            auto* page = pages[(size_t)i];
            if (page == nullptr)
                continue;
            page->setVisible (i == currentPage && !(page == synthPanel.get() && advancedFilterViewOpen));
            if (!page->isVisible())
                continue;
            // The synth page grows with the dock by up to 12 pixels, which takes it from left - 5
            // to left + 7, one short of the strips at left + 8.
            page->setBounds (page == synthPanel.get() && dock > 0
                                 ? pageArea.withWidth (pageWidth + juce::jmin (dock, 12))
                                 : pageArea);
        }
    }

    if (advancedFilterPanel != nullptr)
    {
        advancedFilterPanel->setBounds (pageArea);
        advancedFilterPanel->setVisible (advancedFilterViewOpen && currentPage == EditorPage::synth);
        if (advancedFilterPanel->isVisible())
        {
            // The graph runs only while its panel is visible and the editor is on screen.
            advancedFilterPanel->graph.setRuntimeActive (OrluneUI::isShowingOnScreen (*this));
            advancedFilterPanel->toFront (false);
        }
        else
        {
            advancedFilterPanel->graph.setRuntimeActive (false);
        }
    }

    if (sampleEditorPanel != nullptr)
    {
        sampleEditorPanel->setBounds (pageArea);
        if (sampleEditorPanel->isVisible())
            sampleEditorPanel->toFront (false);
    }

    // The order of these toFront calls sets the stacking: the page goes over the panels above, the
    // onboarding layer over the page, then an embedded rail and last the preset browser. Moving a
    // block changes what covers what.
    if (performancePage != nullptr)
    {
        performancePage->setBounds (full);
        if (performancePage->isVisible())
            performancePage->toFront (false);
    }
    applyPerformanceModeVisibilityGuard();

    onboardingLayer.setBounds (full);
    onboardingLayer.toFront (false);

    // Keeps the rail where it is and clamps it to the new size.
    if (isIntentSurfaceVisible())
        layoutIntentRail (false);

    if (presetBrowserOverlay != nullptr)
        layoutPresetBrowser (full);
}
