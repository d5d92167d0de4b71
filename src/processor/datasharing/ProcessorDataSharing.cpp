// The data-sharing switch of the prompt-to-patch panel.
#include "processor/PluginProcessor.h"

#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "intent/VelmiraDataSubmitter.h"

#include <juce_data_structures/juce_data_structures.h>

void MirewhelpAudioProcessor::setVelmiraParticipationEnabled (bool enabled)
{
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue ("velmiraParticipationEnabled", enabled);
    settings.saveIfNeeded();

    // What the settings now hold counts, not the argument.
    const bool sharing = orlune::isDataSharingSettingOn();

    // The log stops first: once this returns, no line logged before it reaches a file.
    orlune::DataSharingConsent::setOn (sharing);
    velmiraDataSubmitter->setParticipationEnabled (sharing);
    if (! sharing)
        velmiraDataSubmitter->requestPurge();
    velmiraDataSubmitter->wakeUp();

    sendChangeMessage();
}
