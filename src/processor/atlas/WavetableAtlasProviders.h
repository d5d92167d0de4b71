#pragma once

#include "core/WavetableAtlasPreview.h"
#include "processor/atlas/WavetableVizTelemetry.h"

namespace ORLUNE::Visualization::Atlas
{
// Where the atlas gets an oscillator's frame stack.
class IWavetableAtlasPreviewProvider
{
public:
    virtual ~IWavetableAtlasPreviewProvider() = default;
    // Always overwrites `out`; true when it holds a real, structurally valid preview.
    virtual bool getAtlasPreviewForOsc (int oscIndex, WavetableAtlasPreview& out) const = 0;
};

// Where the atlas gets an oscillator's live values.
class IWavetableAtlasTelemetryProvider
{
public:
    virtual ~IWavetableAtlasTelemetryProvider() = default;
    // Always overwrites `out`; returns out.isValid().
    virtual bool getAtlasTelemetryForOsc (int oscIndex, WavetableVizTelemetry& out) const = 0;
};
} // namespace ORLUNE::Visualization::Atlas
