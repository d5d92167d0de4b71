#pragma once

#include "core/ZuzorudivModuleType.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zuzorudiv
{
// One module of the rack's chain as the chain view shows it until the module cards come: its
// position and name on a plate edged in the bay colour of its type, and whether the rack
// bypasses it. It takes no mouse input. Message thread.
class ChainModuleTile : public juce::Component
{
public:
    ChainModuleTile (ModuleType moduleType, juce::String id, int chainPosition, bool isBypassed);

    void paint (juce::Graphics&) override;

    const ModuleType type;
    const juce::String moduleId;
    const int position; // 0-based, in chain order
    const bool bypassed;
};
} // namespace Zuzorudiv
