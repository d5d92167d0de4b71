#pragma once

#include "online/PresetPreviewEngine.h"

namespace orlune::online
{
// The engine's own load job: a GET of the preview from an approved host (at most three
// redirects, each to an approved host), the response's status, size and type checked, the
// body read up to 20 MiB, then decoded at the engine's rate and published; every failure
// ends the request with its message.
std::unique_ptr<PresetPreviewEngine::LoadJob> makePresetPreviewDownload (PresetPreviewEngine& engine,
                                                                         std::uint64_t requestId,
                                                                         const juce::String& url);
} // namespace orlune::online
