#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// One macro as stored with a preset.
struct MacroSnapshot
{
    juce::String name;
    float value = 0.0f;
};
} // namespace orlune
