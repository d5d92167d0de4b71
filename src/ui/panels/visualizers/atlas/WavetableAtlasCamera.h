#pragma once

#include "ui/panels/visualizers/atlas/WavetableAtlasCameraFit.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasGeometry.h"

#include <juce_graphics/juce_graphics.h>

namespace orlune::ui
{
// How the atlas looks at its world box: X along a frame's samples (-worldWidth/2 .. +worldWidth/2),
// Y the sample value times worldHeight, Z along the frames (+worldDepth/2 the first frame). Built
// afresh by every user; never stored.
struct WavetableAtlasCamera
{
    float yawDeg = 0.0f;
    float pitchDeg = 0.0f;     // negative looks down onto the stack
    float rollDeg = 0.0f;      // in the screen plane, after the perspective divide
    float distance = 3.0f;     // added to the rotated depth; 1/distance is the orthographic scale
    float fovDeg = 30.0f;      // used as at least 10
    float nearPlane = 0.1f;
    float farPlane = 10.0f;    // where nearness reaches 0
    float offsetX = 0.0f;      // half widths of the target rectangle
    float offsetY = 0.0f;      // half heights; positive moves up
    float worldWidth = 2.0f;
    float worldHeight = 1.0f;
    float worldDepth = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float perspective = 0.0f;  // 0 orthographic .. 1 full perspective (limited when used)
};

// Projects world points of one camera into one target rectangle; the camera's trigonometry is
// worked out once. A point whose projection is not finite lands at the centre of the target
// with nearness 0.
class WavetableAtlasProjector
{
public:
    WavetableAtlasProjector (const WavetableAtlasCamera&, juce::Rectangle<float> target) noexcept;

    WavetableAtlasProjectedPoint project (float x, float y, float z, bool* finite = nullptr) const noexcept;

private:
    float cosYaw, sinYaw, cosPitch, sinPitch, cosRoll, sinRoll;
    float depthOffset, minDepth, focal, orthoScale, perspective;
    float nearPlane, depthRange, offsetX, offsetY;
    float centreX, centreY, halfWidth, halfHeight;
};

// One point, as the projector does it.
WavetableAtlasProjectedPoint projectAtlasPoint (const WavetableAtlasCamera&, juce::Rectangle<float> target, float x,
                                                float y, float z, bool* finite = nullptr) noexcept;

// The screen box of the world box's 27 corner, edge and centre points (the value axis taken
// 1.08 times as high for the front-readable profile, 1.02 otherwise); empty when the target has
// no area or the box collapses to a line or a point.
juce::Rectangle<float> measureCameraProjectedBounds (const WavetableAtlasCamera&, juce::Rectangle<float> target,
                                                     bool frontReadable) noexcept;

// Scales and re-centres the camera so that its box covers the settings' share of `target`
// (the iso* settings for the true-isometric camera) and reports what it did in `diagnostics`
// (all but the cost). The camera comes back unchanged when the target, the box or its
// occupancy is degenerate.
WavetableAtlasCamera fitCameraIntoTarget (WavetableAtlasCamera, juce::Rectangle<float> target,
                                          const WavetableAtlasCameraFitSettings&, bool trueIsometric,
                                          bool frontReadable, WavetableAtlasCameraFitDiagnostics& diagnostics) noexcept;
} // namespace orlune::ui
