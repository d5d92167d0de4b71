#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace orlune
{
// Outcome of PresetStorage::validateStateTree: code 0 and an empty message when valid;
// 1 no tree, 2 wrong root type, 3 bad PARAM ids, 4 the Key Seal subtree does not compile.
struct PresetStateValidation
{
    std::int32_t code = 0;
    juce::String message;

    bool isValid() const noexcept { return code == 0; }
};
} // namespace orlune
