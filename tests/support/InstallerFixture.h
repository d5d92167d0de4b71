#pragma once

#include "support/ReleaseFeedFixture.h"
#include "support/ScriptedHttpServer.h"
#include "updater/ReleaseFeed.h"

#include <juce_core/juce_core.h>
#include <juce_cryptography/juce_cryptography.h>

#include <string>
#include <sys/stat.h>

// Installers for download tests: their bytes, the release record that offers them from the
// tests' release host, the server's answer that carries them, and what a test looks for in
// the Downloads folder afterwards.
namespace orlune::test::installers
{
// `size` bytes that differ from installer to installer by `seed`.
inline juce::MemoryBlock bytes (size_t size, int64_t seed = 1)
{
    juce::MemoryBlock block (size);
    juce::Random random (seed);
    auto* data = static_cast<uint8_t*> (block.getData());
    for (size_t i = 0; i < size; ++i)
        data[i] = (uint8_t)random.nextInt (256);
    return block;
}

inline std::string sha256Of (const juce::MemoryBlock& content)
{
    return juce::SHA256 (content.getData(), content.getSize()).toHexString().toStdString();
}

// The 2.4.0 release of the tests' macOS installation, offering `content` as `name`.
inline plinkhaus::updater::Artifact release (const juce::MemoryBlock& content, const std::string& name = "ORLUNE-2.4.0.pkg")
{
    auto artifact = *plinkhaus::updater::parseArtifact (releases::releaseRecord ("2.4.0"));
    artifact.installerFilename = name;
    artifact.url = releases::kHost + "/releases/v1/downloads/orlune/2.4.0/" + name;
    artifact.sha256 = sha256Of (content);
    artifact.sizeBytes = (int64_t)content.getSize();
    return artifact;
}

// The path the local server sees for the release's installer.
inline juce::String pathOf (const plinkhaus::updater::Artifact& artifact)
{
    return juce::String (artifact.url.substr (releases::kHost.size()));
}

inline ScriptedHttpServer::Reply reply (const juce::MemoryBlock& body)
{
    ScriptedHttpServer::Reply answer;
    answer.binaryBody = body;
    return answer;
}

// The product's part files directly in the folder.
inline juce::Array<juce::File> partFiles (const juce::File& downloads, const juce::String& productId = "orlune")
{
    return downloads.findChildFiles (juce::File::findFiles, false, ".plinkhaus-" + productId + "-*.part");
}

inline bool sameContent (const juce::File& file, const juce::MemoryBlock& content)
{
    juce::MemoryBlock read;
    return file.loadFileAsData (read) && read == content;
}

// The file's permission bits, or -1 when it cannot be read.
inline int permissionsOf (const juce::File& file)
{
    struct stat info{};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int)(info.st_mode & 07777) : -1;
}
} // namespace orlune::test::installers
