#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace orlune::online
{
// Uploads one share submission (package, MP3 preview, optional artwork, metadata) to the
// Community library with the user's one-time share token, and hands one result back on the
// message thread. Still to come: every submission fails without being sent. Message thread.
class OrlShareSubmissionClient
{
public:
    struct SubmitRequest
    {
        juce::File packageFile;
        juce::File previewFile;
        juce::File artworkFile;
        juce::String title;
        juce::String creator;
        juce::String genres;
        juce::String tags;
        juce::String description;
        bool rightsConfirmed = false;
        juce::String shareToken; // travels only in the upload
        juce::String packageId;
        juce::String presetId;
    };

    struct Result
    {
        bool ok = false;
        bool transportFailure = false;
        int httpStatus = 0;
        juce::String code;
        juce::String message;
        juce::String userMessage;
        juce::String status;
        juce::String slug;
        int serverPresetId = 0;
        bool deliveryEnabled = false;
        juce::String previewStatus;
    };

    // `baseUrl`: the Community API base address.
    explicit OrlShareSubmissionClient (const juce::String& baseUrl);
    ~OrlShareSubmissionClient();

    // Posts the result to `onComplete` on the message thread. Still to come: the result is
    // "connection_failed" and nothing is sent.
    void submit (SubmitRequest request, std::function<void (const Result&)> onComplete);

    // The sentence the user reads for a result code.
    static juce::String userMessageForCode (const juce::String& code, const juce::String& message);

private:
    juce::String baseUrl;

    JUCE_DECLARE_NON_COPYABLE (OrlShareSubmissionClient)
};
} // namespace orlune::online
