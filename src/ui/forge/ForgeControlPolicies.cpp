/*
 * Colours the forge panel's controls from the current forgeMaterial. A shell tone of 1 means a
 * light material and gives each control explicit colours; any other tone strips them so the
 * look-and-feel decides. refreshForgeControlPolicyColours applies the per-control policies to the
 * whole panel, and setSelectedCorner calls it after rebuilding the inspector, since newly made
 * sliders and labels carry no material colours yet.
 */
#include "ui/forge/ForgePanel.h"

#include "ui/foundation/colour/ColourAlpha.h"

#include <initializer_list>
#include <utility>

namespace
{
using ColourAssignment = std::pair<int, juce::Colour>;

// Under a light material each id gets its colour; otherwise each id is removed, so the
// look-and-feel's colour shows again. Then the control repaints.
void applyOrRemove (juce::Component& control, bool light, std::initializer_list<ColourAssignment> colours)
{
    for (const auto& [id, colour] : colours)
    {
        // Both branches must cover the same ids: an id set under a light material but not removed
        // later would keep the light colour after the material changes.
        if (light)
            control.setColour (id, colour);
        else
            control.removeColour (id);
    }
    control.repaint();
}
} // namespace

// Works in two passes, the slider's own text box ids first and then the label inside it, because
// the label draws from Label colour ids and not from the slider's.
void ForgePanel::applyForgeSliderReadoutPolicy (juce::Slider& slider)
{
    const bool light = forgeMaterial.shell.tone == 1;
    const auto& control = forgeMaterial.control;

    applyOrRemove (slider, light,
                   {{juce::Slider::textBoxBackgroundColourId, control.valueBox},
                    {juce::Slider::textBoxOutlineColourId, control.valueBoxOutline},
                    {juce::Slider::textBoxTextColourId, control.valueText},
                    {juce::Slider::textBoxHighlightColourId, control.trackFill}});

    // The value box; the slider may have rebuilt it while its colours changed.
    for (auto* child : slider.getChildren())
    {
        // The value box is found by type among the children, so a slider without a text box simply
        // skips this pass.
        if (auto* valueBox = dynamic_cast<juce::Label*> (child))
        {
            if (light)
                valueBox->setOpaque (true);
            applyOrRemove (*valueBox, light,
                           {{juce::Label::backgroundColourId, control.valueBox},
                            {juce::Label::textColourId, control.valueText},
                            {juce::Label::outlineColourId, control.valueBoxOutline}});
        }
    }
}

void ForgePanel::applyForgeComboBoxPolicy (juce::ComboBox& box, bool isRecipeSelector)
{
    const bool light = forgeMaterial.shell.tone == 1;
    const auto& shell = forgeMaterial.shell;

    // A recipe selector's fill is derived from the shell: the background moves 4.5% of the way to
    // the primary text colour, then that result moves 8% of the way to the faint highlight. A
    // channel at 200 with text at 0 becomes about 191 after the first step. Other menus take the
    // material's ready-made combo colours.
    const auto background = isRecipeSelector ? shell.background.interpolatedWith (shell.textPrimary, 0.045f)
                                                   .interpolatedWith (shell.highlightFaint, 0.08f)
                                             : forgeMaterial.comboBackground;
    const auto outline =
        isRecipeSelector ? OrluneUI::withScaledAlpha (shell.highlightStrong, 1.25f) : forgeMaterial.comboOutline;

    // The colours above are computed for any tone but used only under a light one.
    applyOrRemove (box, light,
                   {{juce::ComboBox::backgroundColourId, background},
                    {juce::ComboBox::outlineColourId, outline},
                    {juce::ComboBox::arrowColourId, forgeMaterial.comboArrow},
                    {juce::ComboBox::textColourId, forgeMaterial.comboText}});
}

void ForgePanel::applyForgeLabelPolicy (juce::Label& label)
{
    // Background and outline are set to transparent explicitly, so under a light material the
    // label shows only its dimmed text over whatever lies behind it.
    applyOrRemove (label, forgeMaterial.shell.tone == 1,
                   {{juce::Label::textColourId, forgeMaterial.control.valueTextDim},
                    {juce::Label::backgroundColourId, juce::Colours::transparentBlack},
                    {juce::Label::outlineColourId, juce::Colours::transparentBlack}});
}

void ForgePanel::applyForgeTogglePolicy (juce::ToggleButton& toggle)
{
    const auto& control = forgeMaterial.control;
    applyOrRemove (toggle, forgeMaterial.shell.tone == 1,
                   {{juce::ToggleButton::textColourId, control.valueText},
                    {juce::ToggleButton::tickColourId, control.accent},
                    {juce::ToggleButton::tickDisabledColourId, control.valueTextFaint}});
}

// Safe to repeat at any time, as it only sets or removes colours. A control added to the panel
// needs an entry here, or it keeps its old colours when the material changes.
void ForgePanel::refreshForgeControlPolicyColours()
{
    applyForgeSliderReadoutPolicy (mutationAmountSlider);

    // Both pointers of a row can be dereferenced unchecked because setSelectedCorner appends only
    // complete slider and label pairs.
    for (auto& [slider, label] : inspectorSliders)
    {
        applyForgeSliderReadoutPolicy (*slider);
        applyForgeLabelPolicy (*label);
    }

    applyForgeComboBoxPolicy (subPresetSelector, false);
    applyForgeComboBoxPolicy (finishSelector, false);
    // Unlike the inspector rows, a parent selector may not exist, hence the null check.
    for (auto& selector : parentSelectors)
        if (selector != nullptr)
            applyForgeComboBoxPolicy (*selector, true);

    for (auto* toggle : {&osc1TargetButton, &osc2TargetButton, &autoSendLastPuckButton, &autoSendLastEditButton})
        applyForgeTogglePolicy (*toggle);

    for (auto* label : {&mutationAmountLabel, &finishLabel, &autoSendLabel})
        applyForgeLabelPolicy (*label);

    const auto& control = forgeMaterial.control;
    // Highlighted text uses the same colour as normal text, so selecting part of the name changes
    // only the fill behind it.
    applyOrRemove (presetNameEditor, forgeMaterial.shell.tone == 1,
                   {{juce::TextEditor::backgroundColourId, control.valueBox},
                    {juce::TextEditor::outlineColourId, control.valueBoxOutline},
                    {juce::TextEditor::textColourId, control.valueText},
                    {juce::TextEditor::highlightColourId, control.trackFill},
                    {juce::TextEditor::highlightedTextColourId, control.valueText}});
    // The editor colours its text when it is typed; the name already there takes the new
    // text colour too.
    presetNameEditor.applyColourToAllText (presetNameEditor.findColour (juce::TextEditor::textColourId), false);
}
