/*
 * Registers a function that builds an editor for the processor passed to it; installing it creates
 * no editor yet.
 */
#include "ui/editor/EditorFactory.h"

#include "processor/EditorCreator.h"
#include "ui/editor/PluginEditor.h"

namespace orlune::ui
{
void installEditorFactory()
{
    orlune::processor::setEditorCreator ([] (MirewhelpAudioProcessor& processor) -> juce::AudioProcessorEditor*
                                         { return new MirewhelpAudioProcessorEditor (processor); });
}
} // namespace orlune::ui
