#pragma once

#include "processor/PluginProcessor.h"
#include "ui/forge/ForgeLookAndFeel.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/support/ForgePanelTestAccess.h"

#include <gtest/gtest.h>

#include <memory>

namespace orlune::test::ui
{
// Dedav panels over one processor per suite, which outlives them as in the app.
class ForgePanelFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    static std::unique_ptr<ForgePanel> makePanel (int width = 1000, int height = 600)
    {
        auto panel = std::make_unique<ForgePanel> (*processor);
        panel->setSize (width, height);
        return panel;
    }

    // The Dedav material a theme row gives the panel: the row's own under the light theme,
    // the legacy dark one otherwise. Applied as the panel's theme handler does: stored,
    // handed to the look-and-feel, spread to the children and through the policies.
    static OrluneUI::ForgeMaterial dedavMaterialOfRow (std::size_t row)
    {
        const auto themed = buildMaterialsForDescriptor (registry()[row]).forge;
        return themed.shell.tone == 1 ? themed : OrluneUI::makeLegacyDarkForgeMaterial();
    }

    static void applyDedavMaterial (ForgePanel& panel, const OrluneUI::ForgeMaterial& material)
    {
        ForgePanelTestAccess::forgeMaterial (panel) = material;
        ForgePanelTestAccess::forgeLookAndFeel (panel)->applyForgeMaterial (material);
        panel.sendLookAndFeelChange();
        ForgePanelTestAccess::refreshForgeControlPolicyColours (panel);
    }

    // Gives the inspector a content component with `rows` slider rows, as selecting a
    // corner does.
    static void giveInspectorRows (ForgePanel& panel, int rows)
    {
        if (ForgePanelTestAccess::inspectorContent (panel) == nullptr)
        {
            ForgePanelTestAccess::inspectorContent (panel) = std::make_unique<juce::Component>();
            ForgePanelTestAccess::inspectorViewport (panel).setViewedComponent (
                ForgePanelTestAccess::inspectorContent (panel).get(), false);
        }
        ForgePanelTestAccess::inspectorContent (panel)->removeAllChildren();
        ForgePanelTestAccess::inspectorSliders (panel).clear();
        for (int i = 0; i < rows; ++i)
        {
            auto slider = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
            auto label = std::make_unique<juce::Label> (juce::String(), "Osc A Ratio");
            ForgePanelTestAccess::inspectorContent (panel)->addAndMakeVisible (*label);
            ForgePanelTestAccess::inspectorContent (panel)->addAndMakeVisible (*slider);
            ForgePanelTestAccess::inspectorSliders (panel).emplace_back (std::move (slider), std::move (label));
        }
        panel.resized();
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace orlune::test::ui
