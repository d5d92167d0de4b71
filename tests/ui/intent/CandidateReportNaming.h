#pragma once

#include "intent/OrluneIntentTypes.h"

#include <juce_core/juce_core.h>

namespace orlune::test
{
// A candidate report that names only its variation, in the keys the engine's report uses.
inline juce::String reportNaming (intent::VelmiraVariationAxis axis, const juce::String& name)
{
    auto* report = new juce::DynamicObject();
    report->setProperty ("variationAxis", intent::variationAxisName (axis));
    report->setProperty ("variationName", name);
    return juce::JSON::toString (juce::var (report), true);
}
} // namespace orlune::test
