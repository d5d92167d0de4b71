#pragma once

// Makes MirewhelpAudioProcessor::createEditor build ORLUNE's own editor
// (MirewhelpAudioProcessorEditor). The standalone app calls it before it creates the
// processor, the UI tests before they run. Message thread only.
namespace orlune::ui
{
void installEditorFactory();
} // namespace orlune::ui
