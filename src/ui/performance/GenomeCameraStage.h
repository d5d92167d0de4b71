#pragma once

namespace orlune::performance
{
// How close the performance page's camera sits to the genome strand. Snipe is the held zoom
// onto one rung; Free is the camera the user orbits by hand.
enum class GenomeCameraStage : int
{
    Overview = 0,
    Region = 1,
    Detail = 2,
    Inspection = 3,
    Snipe = 4,
    Free = 5
};

// The stage's name on the page: "OVERVIEW", "REGION", "DETAIL", "INSPECTION", "SNIPE", "FREE";
// any other value reads "OVERVIEW".
inline const char* cameraStageLabel (GenomeCameraStage stage) noexcept
{
    switch (stage)
    {
        case GenomeCameraStage::Region: return "REGION";
        case GenomeCameraStage::Detail: return "DETAIL";
        case GenomeCameraStage::Inspection: return "INSPECTION";
        case GenomeCameraStage::Snipe: return "SNIPE";
        case GenomeCameraStage::Free: return "FREE";
        case GenomeCameraStage::Overview: break;
    }
    return "OVERVIEW";
}
} // namespace orlune::performance
