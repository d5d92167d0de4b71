/*
 * Brackets sound changes in the processor's undo transaction: either constructor begins one and
 * the destructor ends it. The cast gives null for a tree of another processor, and the bracket
 * calls are then skipped while parameter writes still go through.
 */
#include "ui/foundation/SoundEdit.h"

#include "processor/PluginProcessor.h"
#include "processor/state/RouteSlotParameters.h"

namespace orlune::ui
{
SoundEdit::SoundEdit (juce::AudioProcessorValueTreeState& tree, const juce::String& name)
    : parameters (tree)
    , processor (dynamic_cast<MirewhelpAudioProcessor*> (&tree.processor))
{
    if (processor != nullptr)
        processor->beginNonParameterUndoTransaction (name);
}

SoundEdit::SoundEdit (juce::AudioProcessorValueTreeState& tree, const juce::String& name, Continuing continuing)
    : parameters (tree)
    , processor (dynamic_cast<MirewhelpAudioProcessor*> (&tree.processor))
{
    if (processor != nullptr)
        processor->beginContinuingNonParameterUndoTransaction (name, continuing.historyGeneration);
}

SoundEdit::~SoundEdit()
{
    // The pointer is const, so this end call is made exactly when a constructor made its begin
    // call.
    if (processor != nullptr)
        processor->endNonParameterUndoTransaction();
}

std::uint64_t SoundEdit::currentGeneration (juce::AudioProcessorValueTreeState& tree)
{
    const auto* synth = dynamic_cast<MirewhelpAudioProcessor*> (&tree.processor);
    return synth != nullptr ? synth->getUndoHistoryGeneration() : 0;
}

void SoundEdit::setNormalised (juce::AudioProcessorParameter* parameter, float normalised) const
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (normalised);
}

void SoundEdit::setValue (juce::RangedAudioParameter* parameter, float value) const
{
    // The host call takes 0..1, so the parameter's own range does the conversion: on a linear 0 to
    // 200 range, 50 is sent as 0.25.
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void SoundEdit::setChoiceIndex (juce::AudioParameterChoice* choice, int index) const
{
    orlune::state::setChoiceIndex (choice, index);
}
} // namespace orlune::ui
