#include "app/DevHeldNotes.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/EditorFactory.h"

// Entry point the standalone wrapper calls to create the processor. The app links the
// interface, so the processor's editor is ORLUNE's own window.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    orlune::ui::installEditorFactory();
    auto* processor = new MirewhelpAudioProcessor();
    orlune::app::queueHeldNotesFromEnvironment (*processor);
    return processor;
}
