#include "updater/ProductionDependencies.h"

#include "core/OrluneDataPaths.h"
#include "updater/JuceTransport.h"

#include <sys/utsname.h>

namespace plinkhaus::updater
{
namespace
{
std::optional<OsVersion> runningKernelVersion()
{
    struct utsname names
    {
    };
    if (::uname (&names) != 0)
        return std::nullopt;
    return parseKernelRelease (names.release);
}

// The folder a "user-dirs.dirs" line names: "$HOME/..." or an absolute path, in double quotes.
juce::File folderOfUserDirsValue (juce::String value)
{
    value = value.trim();
    if (!value.startsWithChar ('"') || !value.endsWithChar ('"') || value.length() < 2)
        return {};
    value = value.substring (1, value.length() - 1);

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    if (value == "$HOME")
        return home;
    if (value.startsWith ("$HOME/"))
        return home.getChildFile (value.substring (6));
    return value.startsWithChar ('/') ? juce::File (value) : juce::File();
}
} // namespace

std::optional<OsVersion> parseKernelRelease (const std::string& release)
{
    uint32_t parts[3] = {0, 0, 0};
    size_t index = 0;
    size_t i = 0;
    while (index < 3)
    {
        const size_t begin = i;
        uint64_t value = 0;
        while (i < release.size() && release[i] >= '0' && release[i] <= '9' && value <= 0xFFFFFFFFu)
            value = value * 10 + (uint64_t)(release[i++] - '0');
        if (i == begin || value > 0xFFFFFFFFu)
            break;
        parts[index++] = (uint32_t)value;
        if (i >= release.size() || release[i] != '.')
            break;
        ++i;
    }
    if (index == 0)
        return std::nullopt;
    return OsVersion{parts[0], parts[1], parts[2]};
}

juce::File userDownloadsDirectory()
{
    const auto userDirs = orlune::OrluneDataPaths::getXdgConfigHome().getChildFile ("user-dirs.dirs");
    juce::StringArray lines;
    if (userDirs.existsAsFile())
        userDirs.readLines (lines);

    for (const auto& line : lines)
    {
        const auto trimmed = line.trim();
        if (!trimmed.startsWith ("XDG_DOWNLOAD_DIR="))
            continue;
        const auto folder = folderOfUserDirsValue (trimmed.fromFirstOccurrenceOf ("=", false, false));
        if (folder != juce::File() && folder.isDirectory())
            return folder;
    }

    const auto downloads = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads");
    return downloads.isDirectory() ? downloads : juce::File();
}

RuntimeDependencies productionDependencies()
{
    RuntimeDependencies dependencies;
    dependencies.transport = std::make_shared<JuceTransport>();
    dependencies.nowUnixSeconds = [] { return (int64_t)(juce::Time::currentTimeMillis() / 1000); };
    dependencies.monotonicMillis = [] { return juce::Time::getMillisecondCounterHiRes(); };
    dependencies.osVersion = [] { return runningKernelVersion(); };
    dependencies.downloadsDirectory = [] { return userDownloadsDirectory(); };
    dependencies.stateRootDirectory = []
    { return orlune::OrluneDataPaths::getXdgConfigHome().getChildFile ("Plinkhaus"); };
    dependencies.makeUniqueToken = [] { return juce::Uuid().toString(); };
    return dependencies;
}
} // namespace plinkhaus::updater
