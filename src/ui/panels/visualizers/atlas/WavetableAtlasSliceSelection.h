#pragma once

#include "core/WavetableAtlasStructureProfile.h"

namespace orlune::ui
{
// Which slices of the frame stack are drawn, by their distance from the active frame: a dense
// or turbulent stack over the density underlay, a showcase and an estimated table thin out the
// slices away from it.
struct WavetableAtlasSliceSelection
{
    bool densityUnderlay = false;
    bool showcase = false;
    bool trueIsometric = false;
    bool fullHero = false;
    bool restrained = false;
    bool estimated = false;
    bool sculptedFallback = false;
    ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass structureClass =
        ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass::Structured;

    // The proximity limit of slice i with the active frame a, or a negative value when the
    // slice is not drawn.
    float limitFor (int i, int a) const noexcept;
};
} // namespace orlune::ui
