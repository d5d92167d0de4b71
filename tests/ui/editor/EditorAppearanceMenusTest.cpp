#include "ui/editor/EditorTestFixture.h"
#include "ui/header/HeaderPanel.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"

namespace
{
class EditorAppearanceMenusTest : public EditorTestFixture
{
};
} // namespace

TEST_F (EditorAppearanceMenusTest, HeaderAndMasterChoicesEndInTheEditorsOperations)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    auto& master = *PluginEditorTestAccess::masterReactorPanel (*editor);

    // Fresh editor: HUD on, skin off, scale 1, no fit to the monitor.
    EXPECT_TRUE (header.isFloatingHudEnabled());
    EXPECT_FALSE (header.isSilkGrainSkinActive());
    EXPECT_FLOAT_EQ (header.getUiScale(), 1.0f);
    EXPECT_FALSE (header.isScaleToMonitorEnabled());

    // A fixed scale from the header leaves scale-to-monitor mode first.
    PluginEditorTestAccess::setScaleToMonitorMode (*editor, true);
    ASSERT_TRUE (master.scaleToMonitor);
    header.onUiScaleSelected (1.5f);
    EXPECT_FALSE (PluginEditorTestAccess::scaleToMonitorMode (*editor));
    EXPECT_FALSE (master.scaleToMonitor);
    EXPECT_FALSE (settings().getBoolValue ("uiScaleToMonitor", true));
    EXPECT_FLOAT_EQ (header.getUiScale(), 1.5f);
    EXPECT_FLOAT_EQ (master.interfaceScale, 1.5f);
    EXPECT_EQ (editor->getWidth(), 2010);
    header.onScaleToMonitorToggled (!header.isScaleToMonitorEnabled());
    EXPECT_TRUE (header.isScaleToMonitorEnabled());
    master.onInterfaceScaleSelected (3.0f);
    EXPECT_FALSE (header.isScaleToMonitorEnabled());
    EXPECT_FLOAT_EQ (master.interfaceScale, 2.0f);

    // Themes: the header goes through the master section's validation; id 2 reads as 0.
    header.onThemeKeySelected (" ORLUNE.Harbor_Dusk");
    EXPECT_EQ (editor->currentThemeKey(), "orlune.harbor_dusk");
    EXPECT_EQ (settings().getValue ("uiThemeKey"), "orlune.harbor_dusk");
    EXPECT_EQ (master.currentThemeKey, "orlune.harbor_dusk");

    testing::internal::CaptureStderr();
    header.onThemeKeySelected ("orlune.silk_grain");
    master.requestThemeKeySelection ("no.such.theme");
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ (editor->currentThemeKey(), "orlune.harbor_dusk");
    EXPECT_EQ (PluginEditorTestAccess::requestedThemeKey (*editor), "orlune.harbor_dusk");
    EXPECT_EQ (settings().getValue ("uiThemeKey"), "orlune.harbor_dusk");

    master.onThemeIdSelected ((ThemeID)2);
    EXPECT_EQ (editor->currentThemeKey(), "orlune.ember_night");
    EXPECT_EQ (settings().getValue ("uiThemeKey"), "orlune.ember_night");

    // Without a key slot the panel hands the row's id on.
    ThemeID chosen = ThemeID::emberNight;
    master.onThemeKeySelected = nullptr;
    master.onThemeIdSelected = [&chosen] (ThemeID id) { chosen = id; };
    master.requestThemeKeySelection ("2");
    EXPECT_EQ (chosen, ThemeID::amberInk);

    // Skin and HUD: the header flips the master section's flags; the skin moves the shield
    // button down by a pixel.
    EXPECT_EQ (master.shieldButton.getY(), 5);
    header.onSilkGrainSkinToggle();
    EXPECT_TRUE (header.isSilkGrainSkinActive());
    EXPECT_EQ (master.shieldButton.getY(), 6);
    header.onFloatingHudToggle();
    EXPECT_FALSE (header.isFloatingHudEnabled());
    EXPECT_FALSE (master.floatingHud);

    // The start-up camera: the live page and the stored setting together.
    header.onStartupCameraSelected (true);
    EXPECT_TRUE (header.isStartupCameraFree());
    EXPECT_EQ (settings().getValue ("genomeStartupCamera"), "free");
    header.onStartupCameraSelected (false);
    EXPECT_FALSE (header.isStartupCameraFree());
    EXPECT_EQ (PerformancePagePanelTestAccess::startupCameraMode (*PluginEditorTestAccess::performancePage (*editor)),
               0);
    EXPECT_EQ (settings().getValue ("genomeStartupCamera"), "overview");
}

TEST_F (EditorAppearanceMenusTest, MasterSectionIsBuiltWithItsKnobCaptionAndButtons)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& master = *PluginEditorTestAccess::masterReactorPanel (*editor);

    EXPECT_EQ (master.masterLabel.getText(), "MASTER");
    EXPECT_EQ (master.macroExpandButton.getTooltip(), "Expand Macro Matrix");
    EXPECT_TRUE (master.shieldClosed);
    master.shieldButton.onClick();
    EXPECT_FALSE (master.shieldClosed);

    // Laid out in the editor's 90 x 822 column (dock open): MACROS strip at the foot, the knob row above.
    EXPECT_EQ (master.getBounds(), juce::Rectangle<int> (1245, 5, 90, 822));
    EXPECT_EQ (master.macroExpandButton.getBounds(), juce::Rectangle<int> (10, 798, 70, 18));
    EXPECT_EQ (master.meterArea, juce::Rectangle<int> (6, 40, 78, 692));
    EXPECT_EQ (master.masterKnob.getBounds(), juce::Rectangle<int> (25, 738, 40, 40));
    EXPECT_EQ (master.masterLabel.getBounds(), juce::Rectangle<int> (12, 778, 66, 16));
    EXPECT_EQ (master.shieldButton.getBounds(), juce::Rectangle<int> (33, 5, 24, 24));

    // The knob is bound to the master level.
    auto* level = processor->getValueTreeState().getParameter ("MASTER_LEVEL");
    ASSERT_NE (level, nullptr);
    level->setValueNotifyingHost (1.0f);
    EXPECT_DOUBLE_EQ (master.masterKnob.getValue(), 6.0);

    int toggles = 0;
    master.onExpandMacroMatrix = [&toggles] { ++toggles; };
    master.macroExpandButton.onClick();
    EXPECT_EQ (toggles, 1);
}
