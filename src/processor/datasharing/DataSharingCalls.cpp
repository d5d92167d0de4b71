// The data-sharing switch of the prompt-to-patch panel, forwarded to its component.
#include "processor/datasharing/DataSharingCalls.h"

#include "processor/FeatureCalls.h"
#include "processor/PluginProcessor.h"
#include "processor/datasharing/DataSharing.h"

orlune::intent::VelmiraDataSubmitter& DataSharingCalls::getVelmiraDataSubmitter() noexcept
{
    return processorOf (*this).dataSharing->getSubmitter();
}

void DataSharingCalls::setVelmiraParticipationEnabled (bool enabled)
{
    auto& processor = processorOf (*this);
    processor.dataSharing->setParticipationEnabled (enabled);
    processor.sendChangeMessage();
}
