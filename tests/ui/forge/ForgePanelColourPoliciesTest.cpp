/*
 * Checks which colours the panel's policies give its controls under a light material, and that any
 * other material takes exactly those colours away again. One list of control, colour id and
 * expected colour describes the policies; the light tests compare against it and the dark test
 * uses it to check absence, so an entry added there is covered both ways. Tone 1 alone counts as
 * light. Inspector rows are created before a material is applied, and a later rebuild of them is
 * followed by a refresh.
 */
#include "ui/forge/ForgePanelFixture.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/support/ForgePanelTestAccess.h"

#include <gtest/gtest.h>

#include <vector>

namespace forge_panel_colour_policies_test
{
using juce::Colour;

class ForgeColourPolicies : public orlune::test::ui::ForgePanelFixture
{
protected:
    // One expected colour. The control is a plain pointer, so an entry is good only until the rows
    // are rebuilt or a slider replaces its value box.
    struct PolicyColour
    {
        juce::Component* control;
        int id;
        Colour lightColour;
        juce::String what;
    };

    // The label a JUCE slider shows its value in, found as its first Label child, or null if it
    // has none. JUCE builds it anew when the slider's colours or look-and-feel change, so it is
    // looked up on each use and never kept.
    static juce::Label* valueBoxOf (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    // Every colour the policies give the panel's controls under the light material `m`.
    static std::vector<PolicyColour> policyColours (ForgePanel& panel, const OrluneUI::ForgeMaterial& m)
    {
        std::vector<PolicyColour> all;
        const auto& c = m.control;
        // Covers the slider's text box ids and the box's own label ids. Both matter: the label is
        // drawn with its own colours, while JUCE's stock look-and-feel fills a newly built box
        // from those of the slider.
        const auto slider = [&] (juce::Slider& s, const juce::String& what)
        {
            all.push_back ({&s, juce::Slider::textBoxBackgroundColourId, c.valueBox, what + " box fill"});
            all.push_back ({&s, juce::Slider::textBoxOutlineColourId, c.valueBoxOutline, what + " box outline"});
            all.push_back ({&s, juce::Slider::textBoxTextColourId, c.valueText, what + " box text"});
            all.push_back ({&s, juce::Slider::textBoxHighlightColourId, c.trackFill, what + " box highlight"});
            auto* box = valueBoxOf (s);
            EXPECT_NE (box, nullptr) << what;
            // A missing box is reported above; returning here keeps a null control out of the
            // list, which callers dereference unchecked.
            if (box == nullptr)
                return;
            all.push_back ({box, juce::Label::backgroundColourId, c.valueBox, what + " value fill"});
            all.push_back ({box, juce::Label::textColourId, c.valueText, what + " value text"});
            all.push_back ({box, juce::Label::outlineColourId, c.valueBoxOutline, what + " value outline"});
        };
        // The transparent fill and outline are colours in their own right: the light policy has to
        // set them, and a dark material has to remove them.
        const auto label = [&] (juce::Label& l, const juce::String& what)
        {
            all.push_back ({&l, juce::Label::textColourId, c.valueTextDim, what + " text"});
            all.push_back ({&l, juce::Label::backgroundColourId, juce::Colours::transparentBlack, what + " fill"});
            all.push_back ({&l, juce::Label::outlineColourId, juce::Colours::transparentBlack, what + " outline"});
        };
        // Fill and outline are passed in because the recipe selectors have their own; arrow and
        // text are common to all the combo boxes.
        const auto combo = [&] (juce::ComboBox& box, Colour fill, Colour outline, const juce::String& what)
        {
            all.push_back ({&box, juce::ComboBox::backgroundColourId, fill, what + " fill"});
            all.push_back ({&box, juce::ComboBox::outlineColourId, outline, what + " outline"});
            all.push_back ({&box, juce::ComboBox::arrowColourId, m.comboArrow, what + " arrow"});
            all.push_back ({&box, juce::ComboBox::textColourId, m.comboText, what + " text"});
        };
        const auto toggle = [&] (juce::ToggleButton& t)
        {
            all.push_back ({&t, juce::ToggleButton::textColourId, c.valueText, t.getButtonText() + " text"});
            all.push_back ({&t, juce::ToggleButton::tickColourId, c.accent, t.getButtonText() + " tick"});
            all.push_back (
                {&t, juce::ToggleButton::tickDisabledColourId, c.valueTextFaint, t.getButtonText() + " tick off"});
        };

        slider (ForgePanelTestAccess::mutationAmountSlider (panel), "mutation amount");
        // Each row is a slider with its label. A panel without rows adds nothing here.
        for (std::size_t row = 0; row < ForgePanelTestAccess::inspectorSliders (panel).size(); ++row)
        {
            slider (*ForgePanelTestAccess::inspectorSliders (panel)[row].first, "row " + juce::String (row));
            label (*ForgePanelTestAccess::inspectorSliders (panel)[row].second, "row " + juce::String (row) + " label");
        }
        combo (ForgePanelTestAccess::subPresetSelector (panel), m.comboBackground, m.comboOutline, "sub-presets");
        combo (ForgePanelTestAccess::finishSelector (panel), m.comboBackground, m.comboOutline, "finish");
        // Two blends, in this order: 4.5 % towards the text colour, then 8 % towards the faint
        // highlight. With opaque greys, a background of 240 and text of 40 give about 231, and a
        // highlight of 255 then lifts that to about 233.
        const auto recipeFill = m.shell.background.interpolatedWith (m.shell.textPrimary, 0.045f)
                                    .interpolatedWith (m.shell.highlightFaint, 0.08f);
        // Alpha times 1.25, limited to opaque; the last test checks the rounding and the limit.
        const auto recipeOutline = OrluneUI::withScaledAlpha (m.shell.highlightStrong, 1.25f);
        for (std::size_t corner = 0; corner < 4; ++corner)
            combo (*ForgePanelTestAccess::parentSelectors (panel)[corner], recipeFill, recipeOutline,
                   "recipe " + juce::String (corner));
        for (auto* t :
             {&ForgePanelTestAccess::osc1TargetButton (panel), &ForgePanelTestAccess::osc2TargetButton (panel),
              &ForgePanelTestAccess::autoSendLastPuckButton (panel),
              &ForgePanelTestAccess::autoSendLastEditButton (panel)})
            toggle (*t);
        label (ForgePanelTestAccess::mutationAmountLabel (panel), "Mutation Amount:");
        label (ForgePanelTestAccess::finishLabel (panel), "FINISH");
        label (ForgePanelTestAccess::autoSendLabel (panel), "AUTO SEND");

        auto& name = ForgePanelTestAccess::presetNameEditor (panel);
        all.push_back ({&name, juce::TextEditor::backgroundColourId, c.valueBox, "name fill"});
        all.push_back ({&name, juce::TextEditor::outlineColourId, c.valueBoxOutline, "name outline"});
        all.push_back ({&name, juce::TextEditor::textColourId, c.valueText, "name text"});
        all.push_back ({&name, juce::TextEditor::highlightColourId, c.trackFill, "name highlight"});
        // Selected text keeps the normal text colour, so only the highlight behind it changes.
        all.push_back ({&name, juce::TextEditor::highlightedTextColourId, c.valueText, "name highlighted text"});
        return all;
    }

    // Needs at least one inspector row, since the opacity check at the end takes the first.
    static void expectLightColours (ForgePanel& panel, const OrluneUI::ForgeMaterial& light)
    {
        for (const auto& p : policyColours (panel, light))
        {
            SCOPED_TRACE (p.what);
            // findColour falls back to the look-and-feel when a control has no colour of its own,
            // so an equal colour alone would not prove that the policy had set it.
            EXPECT_TRUE (p.control->isColourSpecified (p.id));
            EXPECT_EQ (p.control->findColour (p.id), p.lightColour);
        }
        for (auto* slider : {&ForgePanelTestAccess::mutationAmountSlider (panel),
                             ForgePanelTestAccess::inspectorSliders (panel).front().first.get()})
            EXPECT_TRUE (valueBoxOf (*slider)->isOpaque());
    }
};

TEST_F (ForgeColourPolicies, TheLightRowColoursEveryControlFromTheMaterial)
{
    auto panel = makePanel();
    giveInspectorRows (*panel, 2);
    // Rows count from 0, so 8 is the ninth. The check below makes sure it is light, as the
    // expected colours hold for tone 1 alone.
    const auto light = dedavMaterialOfRow (8);
    ASSERT_EQ (light.shell.tone, 1);

    applyDedavMaterial (*panel, light);
    expectLightColours (*panel, light);

    // The name already typed is drawn in the new text colour.
    ForgePanelTestAccess::presetNameEditor (*panel).setBounds (0, 0, 200, 28);
    // A JUCE text editor keeps the colour of text already entered when its text colour id changes,
    // so the policy has to recolour that text as well. The painted picture shows this; the allowed
    // distance of 24 leaves room for smoothed glyph edges.
    const auto picture = orlune::test::ui::paintToImage (ForgePanelTestAccess::presetNameEditor (*panel));
    EXPECT_LE (orlune::test::ui::nearestDistance (picture, {0, 0, 200, 28}, light.control.valueText), 24);
}

TEST_F (ForgeColourPolicies, EveryDarkMaterialRemovesExactlyThePolicyColours)
{
    const auto light = dedavMaterialOfRow (8);

    // The order counts: the other registry rows first, then the legacy material, then the odd
    // tone. The check at the end of the loop finds the legacy one by its place, second from last.
    std::vector<OrluneUI::ForgeMaterial> darkMaterials;
    for (std::size_t row = 0; row < registry().size(); ++row)
        if (row != 8)
            darkMaterials.push_back (buildMaterialsForDescriptor (registry()[row]).forge); // tone 0
    darkMaterials.push_back (OrluneUI::makeLegacyDarkForgeMaterial());
    // The light material with nothing but its tone changed, so its colours cannot be what decides
    // between light and dark.
    auto unusual = light;
    unusual.shell.tone = 2; // only 1 is light
    darkMaterials.push_back (unusual);

    for (std::size_t i = 0; i < darkMaterials.size(); ++i)
    {
        SCOPED_TRACE ("dark material " + std::to_string (i));
        // A new panel for each material, made light first so that there are policy colours to
        // remove and none left over from the round before.
        auto panel = makePanel();
        giveInspectorRows (*panel, 2);
        applyDedavMaterial (*panel, light);

        // Colours the policies do not own.
        const Colour own (0xFF102030u);
        // One id outside the policies on each kind of control. A policy that cleared all the
        // colours of a control, not just its own, would lose these.
        ForgePanelTestAccess::mutationAmountSlider (*panel).setColour (juce::Slider::rotarySliderFillColourId, own);
        ForgePanelTestAccess::finishSelector (*panel).setColour (juce::ComboBox::buttonColourId, own);
        ForgePanelTestAccess::finishLabel (*panel).setColour (juce::Label::textWhenEditingColourId, own);
        ForgePanelTestAccess::osc1TargetButton (*panel).setColour (juce::TextButton::buttonColourId, own);
        ForgePanelTestAccess::presetNameEditor (*panel).setColour (juce::TextEditor::focusedOutlineColourId, own);

        // Kept for its length alone: the material change may replace value boxes, so the pointers
        // in it are not used afterwards.
        const auto before = policyColours (*panel, light);
        applyDedavMaterial (*panel, darkMaterials[i]);
        // The list is built again to get the controls as they are now; its light colours play no
        // part, as only the presence of each id is checked.
        for (const auto& p : policyColours (*panel, light))
            EXPECT_FALSE (p.control->isColourSpecified (p.id)) << p.what;
        // A value box that had vanished would shorten the list by three and escape the loop above,
        // so the lengths have to agree.
        ASSERT_EQ (policyColours (*panel, light).size(), before.size());

        EXPECT_EQ (
            ForgePanelTestAccess::mutationAmountSlider (*panel).findColour (juce::Slider::rotarySliderFillColourId),
            own);
        EXPECT_EQ (ForgePanelTestAccess::finishSelector (*panel).findColour (juce::ComboBox::buttonColourId), own);
        EXPECT_EQ (ForgePanelTestAccess::finishLabel (*panel).findColour (juce::Label::textWhenEditingColourId), own);
        EXPECT_EQ (ForgePanelTestAccess::osc1TargetButton (*panel).findColour (juce::TextButton::buttonColourId), own);
        EXPECT_EQ (
            ForgePanelTestAccess::presetNameEditor (*panel).findColour (juce::TextEditor::focusedOutlineColourId), own);

        // The look-and-feel's colours show again, e.g. the legacy label grey.
        if (i + 2 == darkMaterials.size())
        {
            // With 10 materials this would be index 8, the legacy one. Its look-and-feel supplies
            // this grey once the label has no text colour of its own.
            EXPECT_EQ (ForgePanelTestAccess::finishLabel (*panel).findColour (juce::Label::textColourId).getARGB(),
                       0xF0C0C0C0u);
        }
    }
}

TEST_F (ForgeColourPolicies, LightThenDarkThenLightGivesTheSameColoursBack)
{
    auto panel = makePanel();
    giveInspectorRows (*panel, 3);
    const auto light = dedavMaterialOfRow (8);

    applyDedavMaterial (*panel, light);
    // The removal in between must not leave anything that keeps the light colours from being set a
    // second time.
    applyDedavMaterial (*panel, dedavMaterialOfRow (0));
    applyDedavMaterial (*panel, light);
    expectLightColours (*panel, light);

    // A rebuild of the rows under the light material colours the new rows too.
    giveInspectorRows (*panel, 1);
    // Takes no material, so it works from the one the panel already holds. The list is built
    // afresh too, since the three old rows have given way to one.
    ForgePanelTestAccess::refreshForgeControlPolicyColours (*panel);
    expectLightColours (*panel, light);
}

TEST_F (ForgeColourPolicies, RecipeSelectorOutlineAlphaRisesByAQuarterUpToOpaque)
{
    auto panel = makePanel();
    struct Case
    {
        // The alpha given to the strong highlight and the one expected on the outline.
        juce::uint8 alpha;
        juce::uint8 expected;
    };
    // 0xD0 x 1.25 = 260 is capped; halves round to even (2.5 → 2, 7.5 → 8).
    for (const auto& c :
         {Case{0xD0, 0xFF}, Case{0x80, 0xA0}, Case{0xCC, 0xFF}, Case{0x02, 0x02}, Case{0x06, 0x08}, Case{0x00, 0x00}})
    {
        SCOPED_TRACE (juce::String::toHexString ((int)c.alpha));
        auto material = dedavMaterialOfRow (8);
        // Colour channels stay fixed while the alpha varies, so the check below can show that
        // scaling leaves them alone.
        material.shell.highlightStrong = Colour (0xFF336699u).withAlpha (c.alpha);
        // Stored directly, without applying the whole material, so just the two selectors passed
        // to the policy below are coloured.
        ForgePanelTestAccess::forgeMaterial (*panel) = material;
        // True asks for the recipe selector's colours and false, in the second call, for the plain
        // ones, which take the material's outline unscaled.
        ForgePanelTestAccess::applyForgeComboBoxPolicy (*panel, *ForgePanelTestAccess::parentSelectors (*panel)[0],
                                                        true);
        ForgePanelTestAccess::applyForgeComboBoxPolicy (*panel, ForgePanelTestAccess::finishSelector (*panel), false);

        const auto outline =
            ForgePanelTestAccess::parentSelectors (*panel)[0]->findColour (juce::ComboBox::outlineColourId);
        // 0x80 is 128, and 128 x 1.25 = 160 is 0xA0; 0xCC is 204 and lands on 255 exactly, without
        // needing the limit. Zero stays zero.
        EXPECT_EQ (outline.getAlpha(), c.expected);
        EXPECT_EQ (outline.withAlpha ((juce::uint8)0xFF).getARGB(), 0xFF336699u);
        EXPECT_EQ (ForgePanelTestAccess::finishSelector (*panel).findColour (juce::ComboBox::outlineColourId),
                   material.comboOutline);
    }
}
} // namespace forge_panel_colour_policies_test
