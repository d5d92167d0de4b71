#include "processor/datasharing/DataSharing.h"

#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "intent/VelmiraDataSubmitter.h"

#include <juce_data_structures/juce_data_structures.h>

DataSharing::DataSharing() : submitter (std::make_unique<orlune::intent::VelmiraDataSubmitter>())
{
    const bool sharing = orlune::isDataSharingSettingOn();
    orlune::DataSharingConsent::setOn (sharing);
    submitter->setParticipationEnabled (sharing);
    submitter->start();
}

DataSharing::~DataSharing() = default;

void DataSharing::setParticipationEnabled (bool enabled)
{
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue ("velmiraParticipationEnabled", enabled);
    settings.saveIfNeeded();

    // What the settings now hold counts, not the argument.
    const bool sharing = orlune::isDataSharingSettingOn();

    // The log stops first: once this returns, no line logged before it reaches a file.
    orlune::DataSharingConsent::setOn (sharing);
    submitter->setParticipationEnabled (sharing);
    if (! sharing)
        submitter->requestPurge();
    submitter->wakeUp();
}

void DataSharing::stop()
{
    submitter->wakeUp();
    submitter->stop();
}
