#pragma once

namespace juce
{
class AudioProcessorEditor;
} // namespace juce

class MirewhelpAudioProcessor;

// Who builds the processor's editor. The engine never links the interface: the interface
// library installs its creator (orlune::ui::installEditorFactory) before the app creates a
// processor, and createEditor falls back to JUCE's generic parameter editor while none is
// installed (engine tests, headless hosts). Message thread only.
namespace orlune::processor
{
using EditorCreator = juce::AudioProcessorEditor* (*)(MirewhelpAudioProcessor&);

// Installs the creator; null restores the generic editor.
void setEditorCreator (EditorCreator creator) noexcept;
EditorCreator getEditorCreator() noexcept;
} // namespace orlune::processor
