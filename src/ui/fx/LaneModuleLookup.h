#pragma once

#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"

namespace Zuzorudiv
{
// The module of class Module that a card reads its live data from: the first module of that
// class in the lane (limited to 0..7) of the rack's message-thread chain mirror; null without
// a rack or such a module. Message thread.
template <typename Module>
Module* findLaneModule (MirewhelpAudioProcessor& processor, int lane)
{
    const auto* rack = processor.getZuzorudivEngine();
    if (rack == nullptr)
        return nullptr;
    const int wanted = juce::jlimit (0, ZuzorudivEngine::kNumLanes - 1, lane);
    for (int position = 0; position < rack->getMirrorCount(); ++position)
    {
        const auto& entry = rack->getMirrorEntry (position);
        if (entry.lane == wanted)
            if (auto* module = dynamic_cast<Module*> (entry.module))
                return module;
    }
    return nullptr;
}
} // namespace Zuzorudiv
