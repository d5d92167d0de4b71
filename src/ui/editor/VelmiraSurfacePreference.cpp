/*
 * Lets the environment decide first and reads the saved setting only when the trimmed variable is
 * empty, so a value of spaces alone counts as unset.
 */
#include "ui/editor/VelmiraSurfacePreference.h"

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::ui
{
bool velmiraMediumPanelPreferredAtStartUp (juce::PropertiesFile& settings)
{
    const auto value = juce::SystemStats::getEnvironmentVariable ("ORLUNE_VELMIRA_MEDIUM_PANEL", {}).trim();
    if (value.isEmpty())
        return settings.getBoolValue ("velmiraMediumPanelEnabled", true);

    for (const char* off : {"0", "false", "off", "no"})
        if (value.equalsIgnoreCase (off))
            return false;
    return true;
}
} // namespace orlune::ui
