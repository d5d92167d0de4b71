/*
 * Reads and stores the genome view's starting camera in the global UI settings, passing the text
 * through the same normalisation both ways.
 */
#include "ui/performance/GenomeStartupCamera.h"

#include "core/GlobalUiProps.h"

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::ui
{
namespace
{
constexpr const char* settingsKey = "genomeStartupCamera";

juce::String normalisedCamera (const juce::String& text)
{
    const auto camera = text.trim().toLowerCase();
    // " FREE " becomes "free"; an empty or unknown text becomes "overview", so callers only ever
    // see two values.
    return camera == "free" ? camera : juce::String ("overview");
}
} // namespace

juce::String getGenomeStartupCamera()
{
    return normalisedCamera (getGlobalUiProps().getValue (settingsKey, "overview"));
}

void setGenomeStartupCamera (const juce::String& camera)
{
    auto& settings = getGlobalUiProps();
    settings.setValue (settingsKey, normalisedCamera (camera));
    settings.saveIfNeeded();
}
} // namespace orlune::ui
