#include "core/OrluneDataPaths.h"

namespace orlune
{
namespace
{
// XDG base-directory rule: the variable when it holds an absolute path, that is one
// beginning with "/"; unset, empty or relative falls back to the given folder under the home
// directory. (juce::File::isAbsolutePath also accepts "~/x", which JUCE would then expand.)
juce::File xdgBaseDirectory (const char* variable, const char* homeFallback)
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable (variable, {});
    return xdg.startsWithChar ('/')
               ? juce::File (xdg)
               : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (homeFallback);
}
} // namespace

juce::File OrluneDataPaths::getDataRoot()
{
    return xdgBaseDirectory ("XDG_DATA_HOME", ".local/share").getChildFile ("ORLUNE").getChildFile ("ORLUNE");
}

juce::File OrluneDataPaths::getFactoryPresetsDir()
{
    return factoryPresetsDirBeside (juce::File::getSpecialLocation (juce::File::currentExecutableFile));
}

juce::File OrluneDataPaths::factoryPresetsDirBeside (const juce::File& executable)
{
    return executable.getParentDirectory().getSiblingFile ("share").getChildFile ("orlune").getChildFile ("FactoryPresets");
}

juce::File OrluneDataPaths::getSampleDataRoot()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("ORLUNE")
        .getChildFile ("ORLUNE");
}

juce::File OrluneDataPaths::getUserLibraryDir()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("ORLUNE")
        .getChildFile ("User Library");
}

juce::File OrluneDataPaths::getXdgConfigHome()
{
    return xdgBaseDirectory ("XDG_CONFIG_HOME", ".config");
}

juce::File OrluneDataPaths::getXdgCacheHome()
{
    return xdgBaseDirectory ("XDG_CACHE_HOME", ".cache");
}

juce::File OrluneDataPaths::getGlobalUiSettingsFile()
{
    return getXdgConfigHome().getChildFile ("Orlune").getChildFile ("ORLUNE.ui");
}
} // namespace orlune
