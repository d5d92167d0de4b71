#pragma once

#include "updater/ReleaseFeed.h"
#include "updater/UpdaterRecords.h"

#include <optional>
#include <string>

namespace plinkhaus::updater
{
// What one release check found, before the coordinator publishes it.
struct CheckOutcome
{
    UpdatePhase phase = UpdatePhase::checkFailed;
    UpdateFailure failure = UpdateFailure::none; // published only with checkFailed
    std::string version;                         // the offered release's version
    std::string notesUrl;                        // its release notes
    std::string installerPath;
    double progress = 0.0;
    std::optional<Artifact> offered; // the release a download would take
    // False for an early failure (fetching, or a feed that does not parse): it keeps the
    // previous offer and persists nothing. True once the feed was evaluated.
    bool feedEvaluated = false;
};
} // namespace plinkhaus::updater
