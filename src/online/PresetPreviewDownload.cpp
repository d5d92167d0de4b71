#include "online/PresetPreviewDownload.h"

#include "online/CommunityHttpGet.h"
#include "online/PresetPreviewDecoding.h"

namespace orlune::online
{
namespace
{
constexpr int connectionTimeoutMs = 15000;
constexpr int downloadDeadlineMs = 120000; // redirects and body
constexpr int maxRedirects = 3;
constexpr size_t maxBodyBytes = 20971520; // 20 MiB

// Registers the job's download with the engine for as long as it runs, so that a newer
// request, a stop or an invalidation can cancel it.
class ActiveStreamScope
{
public:
    ActiveStreamScope (PresetPreviewEngine& owner, CommunityHttpGet& download)
        : engine (owner)
        , stream (download)
    {
        engine.setActiveStream (&stream);
    }

    ~ActiveStreamScope() { engine.clearActiveStream (&stream); }

private:
    PresetPreviewEngine& engine;
    CommunityHttpGet& stream;

    JUCE_DECLARE_NON_COPYABLE (ActiveStreamScope)
};

bool isMpegAudioType (const juce::String& contentType)
{
    const auto type = contentType.upToFirstOccurrenceOf (";", false, false).trim().toLowerCase();
    return type == "audio/mpeg" || type == "audio/mp3" || type == "audio/x-mp3";
}

class PresetPreviewDownload final : public PresetPreviewEngine::LoadJob
{
public:
    using LoadJob::LoadJob;

    JobStatus runJob() override
    {
        run();
        return jobHasFinished;
    }

private:
    void run();

    // A failure counts only for a request that is still the newest.
    void failUnlessSuperseded (const juce::String& message)
    {
        if (! isSuperseded())
            fail (message);
    }

    // A redirect's Location the job may try: https (its scheme in any case, which the
    // address rule then checks exactly), or plain http to an approved loopback host.
    bool mayFollow (const juce::String& location) const
    {
        return location.startsWithIgnoreCase ("https://")
               || (location.startsWith ("http://") && engine.isAllowedUrl (juce::URL (location)));
    }
};

void PresetPreviewDownload::run()
{
    CommunityHttpGet download (*this, "Accept: audio/mpeg, audio/mp3\r\nUser-Agent: Orlune/preset-preview\r\n",
                               connectionTimeoutMs, downloadDeadlineMs, 0);
    const ActiveStreamScope registered (engine, download);
    // A request or a stop before the registration could not cancel it.
    if (isSuperseded())
        return;

    auto address = getUrl();
    for (int redirects = 0;; ++redirects)
    {
        if (shouldExit())
            return;
        if (! engine.isAllowedUrl (juce::URL (address)))
            return failUnlessSuperseded ("Preview redirect refused: target is not on an approved HTTPS host.");
        if (! download.open (address))
            return failUnlessSuperseded ("Preview connection failed.");

        const int status = download.getStatusCode();
        if (status < 300 || status > 399)
            break;

        download.close();
        if (redirects == maxRedirects)
            return failUnlessSuperseded ("Preview redirect refused: redirect limit exceeded.");
        const auto location = download.getResponseHeaders().getValue ("Location", {}).trim();
        if (! mayFollow (location))
            return failUnlessSuperseded ("Preview redirect refused: target is not HTTPS.");
        address = location;
    }

    if (isSuperseded())
        return;
    const int status = download.getStatusCode();
    if (status < 200 || status > 299)
        return failUnlessSuperseded ("Preview download failed (HTTP " + juce::String (status) + ").");

    const auto& headers = download.getResponseHeaders();
    if (headers.getValue ("Content-Length", {}).trim().getLargeIntValue() > (juce::int64) maxBodyBytes)
        return failUnlessSuperseded ("Preview exceeds the 20 MiB limit.");
    if (! isMpegAudioType (headers.getValue ("Content-Type", {})))
        return failUnlessSuperseded ("Preview response is not MPEG audio.");

    juce::MemoryBlock body;
    const auto read = download.readBody (body, maxBodyBytes);
    download.close();
    if (isSuperseded())
        return;
    if (read == CommunityHttpGet::BodyRead::tooLong)
        return failUnlessSuperseded ("Preview exceeds the 20 MiB limit.");
    if (read == CommunityHttpGet::BodyRead::failed)
        return failUnlessSuperseded ("Preview download was interrupted before it was complete.");
    if (body.isEmpty())
        return failUnlessSuperseded ("Preview download was empty.");

    const auto rate = engine.sampleRate.load();
    auto decoded = decodePresetPreview (body, rate, [this] { return isSuperseded(); });
    body.reset();
    if (decoded.superseded)
        return;
    if (decoded.error.isNotEmpty())
        return failUnlessSuperseded (decoded.error);

    auto preview = std::make_unique<PresetPreviewEngine::Preview>();
    preview->audio = std::move (decoded.audio);
    preview->sampleRate = rate;
    publish (std::move (preview));
}
} // namespace

std::unique_ptr<PresetPreviewEngine::LoadJob> makePresetPreviewDownload (PresetPreviewEngine& engine,
                                                                         std::uint64_t requestId,
                                                                         const juce::String& url)
{
    return std::make_unique<PresetPreviewDownload> (engine, requestId, url);
}
} // namespace orlune::online
