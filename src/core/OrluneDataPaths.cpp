#include "core/OrluneDataPaths.h"

namespace orlune
{
juce::File OrluneDataPaths::getDataRoot()
{
    // XDG rule: an unset, empty or relative XDG_DATA_HOME falls back to ~/.local/share.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base = juce::File::isAbsolutePath (xdg)
                          ? juce::File (xdg)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    return base.getChildFile ("ORLUNE").getChildFile ("ORLUNE");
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
} // namespace orlune
