#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace orlune
{
// Where a preset comes from. The numbers are stored nowhere; sidecars store the names.
enum class PresetSourceType : std::int32_t
{
    Factory = 0,
    User = 1,
    Pack = 2,
    Favorites = 3,
    Recents = 4,
    OnlineCatalog = 5,
    Installed = 6
};

// The name written to a sidecar; a value outside the enum is written as "User". Any thread.
juce::String presetSourceName (PresetSourceType source);

// Reads a sidecar's source text, trimmed and ignoring case, with the aliases older
// sidecars used; anything unknown is User. Any thread.
PresetSourceType presetSourceFromName (const juce::String& text);
} // namespace orlune
