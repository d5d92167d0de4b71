#pragma once

namespace orlune::intent
{
class VelmiraDataSubmitter;
}

// The processor's calls of data sharing (DataSharing.h): the uploader (any thread) and the
// switch, which also tells the processor's change listeners (message thread).
// MirewhelpAudioProcessor inherits it; the calls forward to the component (DataSharingCalls.cpp).
class DataSharingCalls
{
public:
    orlune::intent::VelmiraDataSubmitter& getVelmiraDataSubmitter() noexcept;
    void setVelmiraParticipationEnabled (bool enabled);

protected:
    DataSharingCalls() = default;
    ~DataSharingCalls() = default;
};
