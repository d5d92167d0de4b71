// Unison voices that start in phase sum to a peak at the note's start that the held note,
// once their detune has spread them, never reaches again: seven voices fall to about 0.4 of
// it, so a sound whose SUSTAIN is 0.8 sags to a third of its peak while held. A candidate's
// stack whose voices the compile brought in gets random start phases.

#include "intent/compiler/OrlunePatchCompiler.h"

namespace orlune::intent
{
void OrlunePatchCompiler::applyUnisonStartPhases (juce::ValueTree& state, const juce::ValueTree& seed,
                                                  bool transform, const IntentParameterCatalog& catalog,
                                                  OrluneCompileReport& report) const
{
    const ParamTreeIndex seedIndex (seed);
    for (const juce::String osc : {"OSC1", "OSC2"})
    {
        const auto phaseId = osc + "_UNISON_PHASE_RAND";
        const auto voices = readParam (state, osc + "_UNISON_VOICES").value_or (1.0f);
        const auto phase = readParam (state, phaseId).value_or (0.0f);
        // A Transform keeps the start of a stack the sound already had.
        const bool stackIsNew = !transform || seedIndex.read (osc + "_UNISON_VOICES").value_or (1.0f) < 1.5f;
        if (voices < 1.5f || phase >= 0.5f || !stackIsNew)
            continue;
        if (const auto row = catalog.find (phaseId); row && setApprovedParamNative (state, *row, 1.0f, report))
            report.appliedActions.add ("Unison start phases: " + phaseId + " 1 for " +
                                       juce::String ((int)std::lround (voices)) + " voices.");
    }
}
} // namespace orlune::intent
