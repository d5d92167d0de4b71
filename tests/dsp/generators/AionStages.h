#pragma once

#include "dsp/generators/AionFields.h"
#include "dsp/generators/AionGenome.h"
#include "dsp/generators/AionSpectrum.h"

#include <memory>

// The AION engine's defaults and its rebuild run up to a chosen stage, for the stage tests.
namespace orlune::test::aion
{
using namespace ORLUNE::Generators::Aion;

inline Parameters defaultParameters()
{
    return {3.0f,  0.62f, 0.55f, 0.58f, 0.36f, 0.52f, 0.7f,      3.0f,  0.45f, 0.48f, 0.2f,
            0.28f, 0.66f, 0.56f, 0.8f,  0.7f,  0.35f, 0.314159f, 0.62f, 0.72f, 1.0f,  0.9f};
}

enum class Stage
{
    transportField, // control fields, imprint, keyframe envelopes and transport field
    baseSpectra,
    phases, // shaped spectra with their final phases, ready to render
};

// A fresh workspace with the rebuild run up to and including the stage.
inline std::unique_ptr<Workspace> workspaceThrough (const Setting& setting, Stage stage)
{
    auto workspace = std::make_unique<Workspace>();
    buildControlFields (setting, *workspace);
    applyWorldImprint (setting, *workspace);
    buildKeyframeEnvelopes (setting, *workspace);
    buildTransportField (setting, *workspace);
    if (stage == Stage::transportField)
        return workspace;
    buildBaseSpectra (setting, *workspace);
    if (stage == Stage::baseSpectra)
        return workspace;
    shapeSpectra (setting, *workspace);
    synthesisePhases (setting, *workspace);
    return workspace;
}
} // namespace orlune::test::aion
