#pragma once

#include "updater/UpdaterRecords.h"

#include <optional>
#include <string>

namespace plinkhaus::updater
{
// The services the updater uses in the app, all set: the JUCE transport, the system clocks,
// the system version from the kernel release, the user's Downloads folder, the state root
// "Plinkhaus" under $XDG_CONFIG_HOME (default ~/.config) and 32-hex-digit random tokens.
// Any thread.
RuntimeDependencies productionDependencies();

// The system version in a kernel release text: its leading numbers ("6.1.0-18-amd64" gives
// 6.1.0, "5.10" 5.10.0); none when the text does not begin with a number.
std::optional<OsVersion> parseKernelRelease (const std::string& release);

// The user's Downloads folder: XDG_DOWNLOAD_DIR of "user-dirs.dirs" in the configuration
// folder when it names an existing folder, else ~/Downloads when that exists, else an empty
// path.
juce::File userDownloadsDirectory();
} // namespace plinkhaus::updater
