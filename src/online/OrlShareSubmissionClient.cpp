#include "online/OrlShareSubmissionClient.h"

#include <juce_events/juce_events.h>

namespace orlune::online
{
OrlShareSubmissionClient::OrlShareSubmissionClient (const juce::String& base) : baseUrl (base) {}

OrlShareSubmissionClient::~OrlShareSubmissionClient() = default;

void OrlShareSubmissionClient::submit (SubmitRequest, std::function<void (const Result&)> onComplete)
{
    Result result;
    result.code = "connection_failed";
    result.transportFailure = true;
    result.userMessage = userMessageForCode (result.code, {});
    juce::MessageManager::callAsync ([onComplete = std::move (onComplete), result]
                                     {
                                         if (onComplete)
                                             onComplete (result);
                                     });
}

juce::String OrlShareSubmissionClient::userMessageForCode (const juce::String&, const juce::String&)
{
    return "The Community Share server could not process the submission right now.";
}
} // namespace orlune::online
