/*
 * Builds the window in one function: the editor is added under the name it is then looked up by,
 * so that its own font can be passed to keepTextDrawable before the window is returned.
 */
#include "ui/presets/SavePresetDialog.h"

#include "ui/foundation/text/DrawableTextEditorFont.h"

namespace orlune
{
juce::AlertWindow* createSavePresetDialog (const juce::String& name)
{
    auto* dialog = new juce::AlertWindow ("Save Preset", "Enter name:", juce::MessageBoxIconType::QuestionIcon);
    dialog->addTextEditor ("presetName", name);
    if (auto* field = dialog->getTextEditor ("presetName"))
        orlune::ui::keepTextDrawable (*field, field->getFont());
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    return dialog;
}
} // namespace orlune
