/*
 * Writes the active palette's colours onto components that already exist, choosing them by runtime
 * type and recursing through the children. Colours set on a component win over the look-and-feel's
 * ids. They are snapshots, so after a change of palette the walk has to run again, and components
 * added later are not covered.
 */
#include "ui/presets/BrowserSubtreeColours.h"

#include "ui/presets/BrowserPalette.h"

namespace orlune
{
namespace
{
// The whole caption must match after trimming and upper-casing: " Clear " is a utility caption,
// "Clear all" is not.
bool isUtilityCaption (const juce::String& caption)
{
    const auto text = caption.trim().toUpperCase();
    for (const auto* utility : { "X", "CLEAR", "CANCEL", "PREVIOUS", "NEXT" })
        if (text == utility)
            return true;
    return false;
}
} // namespace

void applyBrowserMaterialColoursToSubtree (juce::Component& component)
{
    const auto& p = activeBrowserPalette();
    const bool themed = p.isMaterialTheme;
    const auto clear = juce::Colours::transparentBlack;

    // Each type test stands alone, and a failed cast simply skips its block. The list fill is a
    // shade darker than the plain panel fill BrowserLookAndFeel sets for list boxes.
    if (auto* list = dynamic_cast<juce::ListBox*> (&component))
        list->setColour (juce::ListBox::backgroundColourId,
                         p.panelFill.darker (themed ? 0.025f : 0.12f));

    if (auto* editor = dynamic_cast<juce::TextEditor*> (&component))
    {
        editor->setColour (juce::TextEditor::textColourId, p.textPrimary);
        // The text field and combo box values repeat those in BrowserLookAndFeel::syncColourIds;
        // change both places together.
        editor->setColour (juce::TextEditor::backgroundColourId,
                           themed ? p.panelFill.brighter (0.16f) : p.panelFill.darker (0.3f));
        editor->setColour (juce::TextEditor::outlineColourId,
                           themed ? p.panelOutline.withAlpha ((juce::uint8) 0x73) : clear);
        editor->setColour (juce::TextEditor::focusedOutlineColourId,
                           themed ? p.accent.withAlpha ((juce::uint8) 0x8f) : clear);
        editor->setColour (juce::TextEditor::highlightColourId, p.accentSoft);
    }

    if (auto* box = dynamic_cast<juce::ComboBox*> (&component))
    {
        box->setColour (juce::ComboBox::textColourId, p.textSecondary);
        box->setColour (juce::ComboBox::outlineColourId, themed ? p.panelOutline.withAlpha ((juce::uint8) 0x6b) : clear);
        box->setColour (juce::ComboBox::backgroundColourId,
                        themed ? p.panelFill.brighter (0.1f) : p.panelFill.darker (0.18f));
        box->setColour (juce::ComboBox::arrowColourId, p.accent);
    }

    if (auto* label = dynamic_cast<juce::Label*> (&component))
        label->setColour (juce::Label::textColourId, p.textSecondary);

    if (auto* button = dynamic_cast<juce::TextButton*> (&component))
    {
        const bool utility = isUtilityCaption (button->getButtonText());
        // Only a non-utility button in a material theme gets a fill, at about 42%. Role properties
        // are not looked at, so a role button in the subtree has its fill and text colours
        // replaced too.
        button->setColour (juce::TextButton::buttonColourId,
                           ! utility && themed ? p.panelFill.brighter (0.07f).withAlpha ((juce::uint8) 0x6b) : clear);
        button->setColour (juce::TextButton::buttonOnColourId, p.accentSoft);
        button->setColour (juce::TextButton::textColourOffId, utility ? p.textSecondary : p.accent);
        button->setColour (juce::TextButton::textColourOnId, utility ? p.textPrimary : p.accent);
    }

    if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&component))
    {
        toggle->setColour (juce::ToggleButton::textColourId, p.textSecondary);
        toggle->setColour (juce::ToggleButton::tickColourId, p.accent);
        toggle->setColour (juce::ToggleButton::tickDisabledColourId, p.fieldOutline);
    }

    // This also reaches the toolkit's inner parts: the label inside a combo box is coloured as a
    // label, with the same secondary text colour the box was given.
    for (auto* child : component.getChildren())
        applyBrowserMaterialColoursToSubtree (*child);
}
} // namespace orlune
