#pragma once

#include "updater/ReleaseFeed.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>

// The installer's files in the Downloads folder: the hidden part file a download writes, the
// clean-up of part files a crashed download left behind, and the placement of a verified part
// file under the installer's name, which never replaces an existing file. Any thread.
namespace plinkhaus::updater
{
// The SHA-256 of the file's whole content as 64 lower-case hexadecimal digits.
std::string sha256OfFile (const juce::File& file);

// ".plinkhaus-<product>-<version>-<first 12 digits of the SHA-256>-<token>.part".
std::string partFileName (const std::string& productId, const Artifact& release, const std::string& token);

// Attempt 0 gives the name unchanged; attempt n the part before the last "." + " (n)" + the
// rest from that "." on, or " (n)" at the end of a name without a dot.
std::string numberedInstallerName (const std::string& installerFilename, int attempt);

// Deletes the product's part files ("<.plinkhaus-<product>-*.part") directly in the folder
// that are older than a day at `nowUnixSeconds` (a time that cannot be read counts as the
// oldest) and that no writer holds locked. Other files stay.
void removeStalePartFiles (const juce::File& downloads, const std::string& productId, int64_t nowUnixSeconds);

// Gives the verified part file the first free installer name (attempts 0 to 100) by a hard
// link, or reuses a file of such a name that verifies as the same installer. The part name is
// gone afterwards. None when no name could be taken.
std::optional<juce::File> placeInstaller (const juce::File& partFile, const juce::File& downloads,
                                          const Artifact& release);
} // namespace plinkhaus::updater
