#pragma once

#include <cstdint>

namespace orlune::ui
{
// Developer switches of the atlas: all off after construction and nothing in the application
// turns them on. They force a truth or a structure class, disable the structure profile or
// force a scene family (these enter the render policy's signature like every other input), or print the metrics record over the picture.
struct WavetableAtlasDiagnosticSwitches
{
    bool structureProfileDisabled = false;
    bool forceEstimated = false;
    bool forceEmpty = false; // wins over forceEstimated
    bool forceClass = false;
    int32_t forcedClass = 1; // a WavetableAtlasStructureClass; Structured
    bool forceFamily = false;
    int32_t forcedFamily = 0; // a WavetableAtlasRenderFamily
    bool metricsOverlay = false; // prints the metrics over the picture

    bool forcesTruth() const noexcept { return forceEmpty || forceEstimated; }
};
} // namespace orlune::ui
