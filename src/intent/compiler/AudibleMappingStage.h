#pragma once

#include "intent/OrlunePatchRecipe.h"
#include "intent/compiler/GuardedParamWriter.h"

#include <algorithm>

namespace orlune::intent
{
struct OrluneCompileReport;

// One call of the audible mapping: turns the recipe's amounts and the prompt's targets and
// descriptors into wavetables, the second oscillator layer, FM, warp and unison, envelope,
// filter, distortion and effect sends per sound type, then lays the candidate plan's FX styles
// and modulation routes over them (the grammar overlay). Every value goes through the guarded
// audible write. Lives for one stage call on the compile's working copy; message thread.
class AudibleMappingStage
{
public:
    AudibleMappingStage (const OrlunePatchCompiler& compiler, juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                         const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                         OrluneCompileReport& report);

    // The whole stage, ending with the overlay.
    void run();

    // The candidate plan's FX styles and routes; runs once per stage, later calls do nothing.
    void applyGrammarOverlay();

    // Writes source, destination and depth into the preferred route slot, or for a variation
    // of the current sound whose preferred slot is taken into the first empty slot of
    // firstSlot..lastSlot. True when all three writes succeeded.
    bool placeCompleteModRoute (int preferredSlot, int firstSlot, int lastSlot, float source, float destination,
                                float depth, const juce::String& role, const juce::String& policyLabel);

    // The lower-cased redacted prompt contains the lower-cased term anywhere.
    bool promptHasTerm (const juce::String& term) const;

    // Records a capability that had to be substituted, with its report lines.
    void recordCapabilityDegradation (const juce::String& requested, const juce::String& applied,
                                      const juce::String& reason, const juce::String& substitute);

private:
    static float clamp01 (float x) { return std::min (1.0f, std::max (0.0f, x)); }
    static float clampTo (float x, float lo, float hi) { return std::min (hi, std::max (lo, x)); }
    bool write (const juce::String& id, float value) { return writer.writeAudibleParam (id, value); }
    // The slot's entry of a four-slot offset list.
    float offset (float o0, float o1, float o2, float o3) const;
    float delaySend (float c) const;
    float reverbSend (float c) const;

    void writeWavetables();
    void writeSecondLayer();
    void writeFmDepth();
    void writeModes();
    void writeReservedCutoffFallback();
    void writeTypeTable();
    void writeBass();
    void writeLead();
    void writePad();
    void writePluck();
    void writeKeys();
    void writeArp();
    void writeFx();
    void writeRiser();
    void writeStab();
    void writeDroneOrTexture (bool drone);

    // Overlay sections; each counts the writes that succeeded.
    struct OverlayCounts;
    void overlayDelay (OverlayCounts& counts);
    void overlayReverb (OverlayCounts& counts);
    void overlayPhaser (OverlayCounts& counts);
    void overlayEnsemble (OverlayCounts& counts);
    void overlayDistortion (OverlayCounts& counts);
    void overlayFilterType (OverlayCounts& counts, bool phaserOn);
    void overlayFmAlgorithm (OverlayCounts& counts);
    void overlayRoutes (OverlayCounts& counts);

    const OrlunePatchCompiler& compiler;
    juce::ValueTree& state;
    const OrlunePatchRecipe& recipe;
    const OrluneIntentSpec& spec;
    OrluneCompileReport& report;
    const VelmiraSuppressorFlags suppressors;
    GuardedParamWriter writer;
    const juce::String lowerPrompt;

    // Derived once from the recipe and the spec, all 0..1.
    const float bright, motion, drive, width, wet, warm, digital, metal, formant, pluck, sus;
    const bool acid;
    const SoundType effType; // a riser is mapped as fx
    const int slot;          // the variation slot 0..3
    bool spatialIntent = false, delayOn = false, reverbOn = false;
    bool overlayApplied = false;
};
} // namespace orlune::intent
