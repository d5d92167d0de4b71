// The oscillator's table box and sample-slot box in the light theme: the face text lies inside
// the light inner field, not over its darker edges, where it looked cut off.
#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/lookandfeel/LookAndFeelGeometry.h"
#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/support/ContrastCensus.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

namespace
{
class OscillatorBoxText : public OpenEditorTestFixture
{
};
} // namespace

TEST_F (OscillatorBoxText, TheFaceTextFitsTheLightInnerField)
{
    editor->applyThemeByKey ("orlune.paper_lantern", MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice,
                             false);
    auto& oscillator = *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[0];
    juce::ComboBox* const boxes[] = {&OscillatorPanelTestAccess::wavetableSelector (oscillator),
                                     OscillatorPanelTestAccess::sampleSlotDropdown (oscillator).get()};
    for (auto* box : boxes)
    {
        SCOPED_TRACE (box == boxes[0] ? "table" : "sample slot");
        ASSERT_GT (box->getHeight(), 0);
        box->setText ("Basic Saw Stack", juce::dontSendNotification);
        box->resized(); // places the text as the look says
        const auto field = OrluneUI::computeComboBoxGeometry ((float)box->getWidth(), (float)box->getHeight()).chamber;
        const auto texts = orlune::test::ui::measureTexts (*box);
        ASSERT_FALSE (texts.empty());
        for (const auto& text : texts)
        {
            SCOPED_TRACE (text.text);
            EXPECT_GE ((float)text.area.getY(), field.getY() - 0.5f) << text.area.toString() << " in " << field.toString();
            EXPECT_LE ((float)text.area.getBottom(), field.getBottom() + 0.5f) << text.area.toString() << " in " << field.toString();
        }
    }
}
