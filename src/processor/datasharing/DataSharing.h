#pragma once

#include <memory>

namespace orlune::intent
{
class VelmiraDataSubmitter;
}

// The data-sharing switch of the prompt-to-patch panel and the uploader of shared generation
// data it rules. The saved choice ("velmiraParticipationEnabled" in the global settings) rules
// the process's consent, so the data log, and the uploader from construction on.
class DataSharing
{
public:
    // Sets the consent from the saved choice and starts the uploader. The uploader's switch
    // starts on, so a start with sharing off has it archive what waits. Message thread.
    DataSharing();
    ~DataSharing();

    // The uploader. Any thread.
    orlune::intent::VelmiraDataSubmitter& getSubmitter() noexcept { return *submitter; }

    // Saves the choice as "velmiraParticipationEnabled", sets the process's consent (the data
    // log stops or resumes at once) and hands the saved value to the uploader; switching off
    // always has the uploader archive what waits. Never waits for the uploader. Message thread.
    void setParticipationEnabled (bool enabled);

    // The uploader abandons a request in flight and is waited for, never killed. Message thread.
    void stop();

private:
    std::unique_ptr<orlune::intent::VelmiraDataSubmitter> submitter;
};
