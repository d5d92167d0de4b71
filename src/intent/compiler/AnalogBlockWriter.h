#pragma once

#include "intent/compiler/GuardedParamWriter.h"

namespace orlune::intent
{
// The two blocks every analogue-classics voicing writes through its gated analog write: the
// unison section of both oscillators, oscillator 2 derived from oscillator 1 by fixed ratios,
// and the effect section, whose drive values are softened when the prompt asks for a clean
// sound. Holds the stage's writer for the length of one stage call. Message thread.
class AnalogBlockWriter
{
public:
    AnalogBlockWriter (GuardedParamWriter& writerToUse, bool clean)
        : writer (writerToUse)
        , cleanRequested (clean)
    {
    }

    void writeAnalogUnisonBlock (float voices1, float voices2, float detune, float spread, float drift, float blend,
                                 float phaseRand);

    // Chorus rate and depth are written only with a chorus mix above 0; DIST_ALGO is always 1.
    void writeAnalogFxBlock (float chorusMix, float chorusRate, float chorusDepth, float reverbMix, float delayMix,
                             float distDrive, float distMix, float filterDrive);

private:
    GuardedParamWriter& writer;
    const bool cleanRequested;
};
} // namespace orlune::intent
