// The data-sharing switch of the prompt-to-patch panel, forwarded to its component.
#include "processor/datasharing/DataSharingCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"
#include "processor/datasharing/DataSharing.h"

orlune::intent::VelmiraDataSubmitter& DataSharingCalls::getVelmiraDataSubmitter() noexcept
{
    // The component owns the uploader, so the reference must not outlive it.
    return FeatureParts::dataSharing (*this)->getSubmitter();
}

void DataSharingCalls::setVelmiraParticipationEnabled (bool enabled)
{
    auto& processor = processorOf (*this);
    FeatureParts::dataSharing (*this)->setParticipationEnabled (enabled);
    // Comes last, so listeners find the choice already saved and the consent already set from it.
    processor.sendChangeMessage();
}
