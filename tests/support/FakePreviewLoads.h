#pragma once

#include "online/PresetPreviewEngine.h"

#include <atomic>

namespace orlune::test
{
// Load jobs for a preview engine that need no network: each waits until the test releases it
// (at once when `gated` is off), then publishes a preview of `length` samples in `channels`
// channels, the first holding `value` and the second half of it, or fails with `failure` when
// that is set (only for the URL `failingUrl` when that is set). Installed with an allow-list
// of "https://previews.test/...". Set the fields while no job runs.
struct FakePreviewLoads
{
    using Engine = online::PresetPreviewEngine;

    bool gated = false;
    juce::String failure;
    juce::String failingUrl;
    int channels = 2;
    int length = 1000;
    float value = 1.0f;
    juce::WaitableEvent release{ true };
    std::atomic<int> started{ 0 };
    std::atomic<int> published{ 0 };
    std::atomic<int> ignored{ 0 };

    struct Job final : Engine::LoadJob
    {
        Job (Engine& owner, std::uint64_t id, const juce::String& address, FakePreviewLoads& fake)
            : Engine::LoadJob (owner, id, address)
            , loads (fake)
        {
        }

        JobStatus runJob() override
        {
            ++loads.started;
            while (loads.gated && ! loads.release.wait (5))
                if (shouldExit())
                    return jobHasFinished;

            bool accepted = false;
            if (loads.failure.isNotEmpty() && (loads.failingUrl.isEmpty() || loads.failingUrl == getUrl()))
            {
                accepted = fail (loads.failure);
            }
            else
            {
                auto preview = std::make_unique<Engine::Preview>();
                preview->audio.setSize (loads.channels, loads.length);
                for (int channel = 0; channel < loads.channels; ++channel)
                    juce::FloatVectorOperations::fill (preview->audio.getWritePointer (channel),
                                                       channel == 0 ? loads.value : loads.value * 0.5f, loads.length);
                accepted = publish (std::move (preview));
            }
            ++(accepted ? loads.published : loads.ignored);
            return jobHasFinished;
        }

        FakePreviewLoads& loads;
    };

    void install (Engine& engine)
    {
        engine.setUrlAllowListForTesting ([] (const juce::URL& url)
                                          { return url.toString (false).startsWith ("https://previews.test/"); });
        engine.setLoadJobFactoryForTesting ([this] (Engine& owner, std::uint64_t id, const juce::String& url)
                                            { return std::make_unique<Job> (owner, id, url, *this); });
    }
};
} // namespace orlune::test
