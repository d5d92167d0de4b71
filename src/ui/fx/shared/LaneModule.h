#pragma once

#include "dsp/fx/ZuzorudivEngine.h"

namespace Zuzorudiv
{
// The rack's module of class Module on a lane, as the message thread's copy of the chain lists
// it, or null without a rack or such a module there. A card reads its own module's rings
// through it, so two modules of one type each feed their own card. Message thread.
template <typename Module>
Module* findLaneModule (const ZuzorudivEngine* rack, int lane)
{
    if (rack == nullptr)
        return nullptr;
    for (int position = 0; position < rack->getMirrorCount(); ++position)
    {
        const auto& entry = rack->getMirrorEntry (position);
        if (entry.lane == lane)
            if (auto* module = dynamic_cast<Module*> (entry.module))
                return module;
    }
    return nullptr;
}
} // namespace Zuzorudiv
