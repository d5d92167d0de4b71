#pragma once

namespace orlune::ui
{
// The scan plane's plates: the main plate at the scan cursor and up to two fainter echoes
// trailing behind it in the direction of travel, with the strength they share.
struct WavetableAtlasScanPlates
{
    struct Inputs
    {
        float scanCursor = 0.0f;
        float scanWake = 0.0f;
        float scanVelocity = 0.0f;
        bool frontReadable = false;
        bool trueIsometric = false;
        bool densityField = false;
        float surfaceOpacity = 0.5f;
        float scanStrength = 0.5f;
        bool estimated = false;
        bool liveFrame = false; // the emphasis of a live, known frame
    };
    struct Plate
    {
        float position = 0.0f; // 0 the first frame .. 1 the last
        float intensity = 0.0f;
        bool echo = false;
    };

    float strength = 0.0f;
    int count = 0;
    Plate plates[3];

    static WavetableAtlasScanPlates make (const Inputs&) noexcept;
};

// A plate's half height and edge inset, and the half heights of the inner frame of the main
// plate and of an echo, in world-height units.
struct WavetableAtlasPlateHeights
{
    float half = 0.0f;
    float edge = 0.0f;
    float mainFrame = 0.0f;
    float echoFrame = 0.0f;

    static WavetableAtlasPlateHeights make (float scanWake, float pulseLevel, float planeHeight) noexcept;
};
} // namespace orlune::ui
