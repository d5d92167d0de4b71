// The data-sharing switch of the prompt-to-patch panel, forwarded to its component.
#include "processor/PluginProcessor.h"

#include "processor/datasharing/DataSharing.h"

orlune::intent::VelmiraDataSubmitter& MirewhelpAudioProcessor::getVelmiraDataSubmitter() noexcept
{
    return dataSharing->getSubmitter();
}

void MirewhelpAudioProcessor::setVelmiraParticipationEnabled (bool enabled)
{
    dataSharing->setParticipationEnabled (enabled);
    sendChangeMessage();
}
