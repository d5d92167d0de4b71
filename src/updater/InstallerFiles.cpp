/*
 * Names, verifies, sweeps and places installer files. A part file's name has a fixed prefix and
 * suffix, which partFileName builds and removeStalePartFiles matches, so the two must change
 * together. verifyFile is the test of identity: placeInstaller uses it to tell a copy of the same
 * installer, which it reuses, from another file, which it passes over for the next number.
 */
#include "updater/InstallerFiles.h"

#include "updater/ExclusivePartWriter.h"
#include "updater/ProductUpdaterCoordinator.h"

#include <juce_cryptography/juce_cryptography.h>

#include <unistd.h>

namespace plinkhaus::updater
{
namespace
{
constexpr int64_t kStalePartAgeMs = 86400000;
constexpr int kLastNumberedName = 100;
const std::string kPartPrefix = ".plinkhaus-";
const std::string kPartSuffix = ".part";
} // namespace

bool ProductUpdaterCoordinator::verifyFile (const juce::File& file, const Artifact& release)
{
    // The size is compared first, so a file of another length is refused without being read and
    // hashed.
    if (!file.existsAsFile() || !release.sizeBytes || file.getSize() != *release.sizeBytes)
        return false;
    return sha256OfFile (file) == release.sha256;
}

std::string sha256OfFile (const juce::File& file)
{
    return juce::SHA256 (file).toHexString().toStdString();
}

std::string partFileName (const std::string& productId, const Artifact& release, const std::string& token)
{
    return kPartPrefix + productId + "-" + release.semver + "-" + release.sha256.substr (0, 12) + "-" + token +
           kPartSuffix;
}

std::string numberedInstallerName (const std::string& installerFilename, int attempt)
{
    if (attempt == 0)
        return installerFilename;
    const auto number = " (" + std::to_string (attempt) + ")";
    const auto dot = installerFilename.rfind ('.');
    if (dot == std::string::npos)
        return installerFilename + number;
    // For attempt 2, "tool-1.4.pkg" becomes "tool-1.4 (2).pkg", which keeps the extension last.
    return installerFilename.substr (0, dot) + number + installerFilename.substr (dot);
}

void removeStalePartFiles (const juce::File& downloads, const std::string& productId, int64_t nowUnixSeconds)
{
    const auto prefix = kPartPrefix + productId + "-";
    const int64_t cutOffMs = nowUnixSeconds * 1000 - kStalePartAgeMs;
    for (const auto& file : downloads.findChildFiles (juce::File::findFiles, false, "*"))
    {
        const auto name = file.getFileName().toStdString();
        // The length test comes first: it keeps the subtraction in the last comparison from
        // wrapping round on a short name, and stops prefix and suffix from sharing characters.
        const bool ours = name.size() >= prefix.size() + kPartSuffix.size() && name.compare (0, prefix.size(), prefix) == 0 &&
                          name.compare (name.size() - kPartSuffix.size(), kPartSuffix.size(), kPartSuffix) == 0;
        if (ours && file.getLastModificationTime().toMilliseconds() < cutOffMs)
            removeIfUnlocked (file);
    }
}

std::optional<juce::File> placeInstaller (const juce::File& partFile, const juce::File& downloads,
                                          const Artifact& release)
{
    const auto part = partFile.getFullPathName();
    for (int attempt = 0; attempt <= kLastNumberedName; ++attempt)
    {
        const auto target =
            downloads.getChildFile (juce::String::fromUTF8 (numberedInstallerName (release.installerFilename, attempt).c_str()));
        if (target.exists() && !target.isDirectory())
        {
            if (!ProductUpdaterCoordinator::verifyFile (target, release))
                continue;
            partFile.deleteFile();
            return target;
        }

        // A hard link never replaces a name that appeared meanwhile.
        if (::link (part.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0 && ::unlink (part.toRawUTF8()) == 0)
            return target;
        // Reached when the link failed, for instance because another download took the name, or
        // when the unlink failed after a successful link. In the second case the target is the
        // part file itself under its new name, so it verifies and only the old name is left to
        // remove.
        if (ProductUpdaterCoordinator::verifyFile (target, release))
        {
            partFile.deleteFile();
            return target;
        }
    }
    partFile.deleteFile();
    return std::nullopt;
}
} // namespace plinkhaus::updater
