#pragma once

#include "core/WavetableAtlasStructureProfile.h"

namespace orlune::ui
{
// How one slice of the frame stack is to be lit by the material style: filled by the frame
// stack and the baked front scene for each slice they draw.
struct WavetableAtlasSliceMaterialContext
{
    float distance = 0.0f;       // from the active frame, in slices
    float stackOpacity = 0.0f;   // the stack's opacity
    float lineWidthScale = 1.0f; // the continuity state's style glow
    float nearnessSpan = 0.0f;   // the slice's nearest minus farthest point
    float proximity = 0.0f;      // 1 at the active frame, falling off with the distance
    float meanNearness = 0.0f;   // the slice's mean nearness
    bool frontReadable = false;
    bool trueIsometric = false;
    bool densityUnderlay = false;
    bool showcase = false;
    bool crisp = false; // a real, clean table shown without the density underlay
    ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass structureClass =
        ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass::Structured;
};
} // namespace orlune::ui
