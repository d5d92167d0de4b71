#pragma once

namespace orlune
{
// The ingredients callout a preset row opens. For now only what the browser calls on it.
class PresetDiscoveryCallout
{
public:
    // Closes the open callout at once; nothing while none is open.
    static void dismissCurrentNow();
};
} // namespace orlune
