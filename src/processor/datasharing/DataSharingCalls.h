#pragma once

class MirewhelpAudioProcessor;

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

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    DataSharingCalls() = default;
    ~DataSharingCalls() = default;
    DataSharingCalls (const DataSharingCalls&) = delete;
    DataSharingCalls& operator= (const DataSharingCalls&) = delete;
};
