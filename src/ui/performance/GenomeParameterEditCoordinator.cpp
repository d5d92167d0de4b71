/*
 * Tracks the single rung edit in progress and closes it when asked or on destruction. activeEdit
 * records which route is in use: a Key Seal gesture runs in the service's adapter, while a plain
 * drag holds its SoundEdit in parameterEdit. Ending clears both, so a second end does nothing.
 */
#include "ui/performance/GenomeParameterEditCoordinator.h"

#include "processor/PluginProcessor.h"
#include "ui/keyseal/KeysealGestureAdapter.h"
#include "ui/keyseal/KeysealInteractionService.h"

namespace orlune::performance
{
GenomeParameterEditCoordinator::GenomeParameterEditCoordinator (MirewhelpAudioProcessor& p,
                                                                juce::AudioProcessorValueTreeState& tree)
    : processor (p), apvts (tree)
{
}

GenomeParameterEditCoordinator::~GenomeParameterEditCoordinator()
{
    endActiveGesture (true);
}

void GenomeParameterEditCoordinator::endActiveGesture (bool cancel)
{
    if (! activeEdit.has_value())
        return;
    if (activeEdit->viaKeySeal)
    {
        if (auto* service = KeysealInteractionService::findFor (processor); service != nullptr && service->gestureAdapter)
        {
            if (cancel)
                service->gestureAdapter->cancelUserGesture();
            else
                service->gestureAdapter->endGesture();
        }
    }
    // Runs for either route and even when no adapter was found, so local state never outlives the
    // edit.
    parameterEdit.reset();
    activeEdit.reset();
}

void GenomeParameterEditCoordinator::beginParameterEdit (juce::AudioProcessorParameter* parameter)
{
    parameterEdit.emplace (apvts, "Performance Edit", orlune::ui::SoundEdit::HostGestures{parameter});
}

void GenomeParameterEditCoordinator::writeNormalised (juce::AudioProcessorParameter* parameter, float normalised)
{
    // Without an open edit, a temporary SoundEdit covers this one write and is destroyed when the
    // statement ends.
    if (parameterEdit)
        parameterEdit->setNormalised (parameter, normalised);
    else
        orlune::ui::SoundEdit (apvts, "Performance Edit").setNormalised (parameter, normalised);
}
} // namespace orlune::performance
