/*
 * Expands a few voicing values into the full set of unison and effect parameters, sending each
 * through the shared writer. Oscillator 2 follows oscillator 1, and the clean flag scales the
 * drive values at the moment of writing.
 */
#include "intent/compiler/AnalogBlockWriter.h"

namespace orlune::intent
{
void AnalogBlockWriter::writeAnalogUnisonBlock (float voices1, float voices2, float detune, float spread, float drift,
                                                float blend, float phaseRand)
{
    writer.writeAnalogParam ("OSC1_UNISON_VOICES", voices1);
    writer.writeAnalogParam ("OSC2_UNISON_VOICES", voices2);
    writer.writeAnalogParam ("OSC1_UNISON_DETUNE", detune);
    // Oscillator 2 sits slightly below oscillator 1: a detune of 0.1 gives it 0.082. The voice
    // counts above are passed separately and not scaled.
    writer.writeAnalogParam ("OSC2_UNISON_DETUNE", detune * 0.82f);
    writer.writeAnalogParam ("OSC1_UNISON_SPREAD", spread);
    writer.writeAnalogParam ("OSC2_UNISON_SPREAD", spread * 0.88f);
    writer.writeAnalogParam ("OSC1_UNISON_DRIFT", drift);
    writer.writeAnalogParam ("OSC2_UNISON_DRIFT", drift * 0.86f);
    writer.writeAnalogParam ("OSC1_UNISON_BLEND", blend);
    writer.writeAnalogParam ("OSC2_UNISON_BLEND", blend * 0.9f);
    writer.writeAnalogParam ("OSC1_UNISON_PHASE_RAND", phaseRand);
    writer.writeAnalogParam ("OSC2_UNISON_PHASE_RAND", phaseRand * 0.88f);
}

void AnalogBlockWriter::writeAnalogFxBlock (float chorusMix, float chorusRate, float chorusDepth, float reverbMix,
                                            float delayMix, float distDrive, float distMix, float filterDrive)
{
    writer.writeAnalogParam ("CHORUS_MIX", chorusMix);
    // With no chorus in the mix the patch keeps the rate and depth it had.
    if (chorusMix > 0.0f)
    {
        writer.writeAnalogParam ("CHORUS_RATE", chorusRate);
        writer.writeAnalogParam ("CHORUS_DEPTH", chorusDepth);
    }
    writer.writeAnalogParam ("REVERB_MIX", reverbMix);
    writer.writeAnalogParam ("DELAY_MIX", delayMix);
    writer.writeAnalogParam ("DIST_ALGO", 1.0f);
    // For a clean sound a drive of 4 becomes 1.4 and a mix of 0.1 becomes 0.03.
    writer.writeAnalogParam ("DIST_DRIVE", cleanRequested ? distDrive * 0.35f : distDrive);
    writer.writeAnalogParam ("DIST_MIX", cleanRequested ? distMix * 0.3f : distMix);
    writer.writeAnalogParam ("FILTER1_DRIVE", cleanRequested ? filterDrive * 0.45f : filterDrive);
}
} // namespace orlune::intent
