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
    else if (auto* parameter = apvts.getParameter (activeEdit->parameterId))
    {
        parameter->endChangeGesture();
    }
    activeEdit.reset();
}
} // namespace orlune::performance
