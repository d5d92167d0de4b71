#pragma once

#include "dsp/generators/WavetableSet.h"

#include <array>
#include <memory>
#include <vector>

// The 34 built-in wavetables, computed from formulas at every start. Table 1 ("Basic
// Shapes") has 4 plain frames; tables 2 to 34 have 64 frames of 2048 samples, each frame
// cleaned by GeneratorHelpers::postProcessFrame, laid end to end in one flat vector.
//
// Every builder is deterministic and keeps its state to itself, so any builders may run on
// different threads at once, and every bank (one per processor's catalog) comes out the same.
// Two builders run a one-pole smoother through all their frames ("Harmonic Manifold" and
// "Golden Choir"): their one-argument forms start it at 0; the two-argument forms take it
// from the caller and leave it where the last frame ended.
class WavetableGenerator
{
public:
    static constexpr int kNumBuiltInTables = 34;
    static constexpr int kProceduralFrames = 64;
    static constexpr int kProceduralSamples = kProceduralFrames * WavetableSet::kFrameSize;

    using Builder = void (*) (std::vector<float>&);

    struct BuiltInTable
    {
        const char* name;
        Builder build; // null for table 1, which is built on its set directly
    };

    // Names and builders of the tables in slot order: element 0 is slot 1.
    static const std::array<BuiltInTable, kNumBuiltInTables>& getBuiltInTables();

    // Fills the set with the 4 frames of "Basic Shapes" and builds its mip levels.
    static void buildBasicShapes (WavetableSet& set);

    // Builds the set of one slot (1 .. 34), named and mip-mapped; null for other slots.
    static std::shared_ptr<WavetableSet> buildBuiltInSet (int slot);

    // Builds all 34 sets, element 0 being slot 1. Runs the builders on up to
    // `maxThreads` threads (the calling one included); the result does not depend on the
    // thread count. Exceptions of a builder (memory exhaustion) reach the caller.
    static std::vector<std::shared_ptr<WavetableSet>> buildBuiltInBank (int maxThreads);

    // Tables 2 to 34; each fills `out` with 131072 samples.
    static void buildEvolvingAnalog (std::vector<float>& out);
    static void buildDigitalAggression (std::vector<float>& out);
    static void buildAcousticHybrids (std::vector<float>& out);
    static void buildWarmChorusPad (std::vector<float>& out);
    static void buildDeepBassMorph (std::vector<float>& out);
    static void buildAcidScreamer (std::vector<float>& out);
    static void buildPolyphonicBrass (std::vector<float>& out);
    static void buildSoftSyncLead (std::vector<float>& out);
    static void buildNeuroBassFormant (std::vector<float>& out);
    static void buildGlassyWavescanner (std::vector<float>& out);
    static void buildWavefolderMayhem (std::vector<float>& out);
    static void buildGlitchStutter (std::vector<float>& out);
    static void buildFmGrowlMachine (std::vector<float>& out);
    static void buildMetallicBell (std::vector<float>& out);
    static void buildHumanChoir (std::vector<float>& out);
    static void buildCrystalSpires (std::vector<float>& out);
    static void buildResonantFeedback (std::vector<float>& out);
    static void buildPhasedInterference (std::vector<float>& out);
    static void buildRecursiveDistortion (std::vector<float>& out);
    static void buildHarmonicManifoldScaleLocked (std::vector<float>& out);
    static void buildHarmonicManifoldScaleLocked (std::vector<float>& out, float& smoother);
    static void buildGoldenFormantChoir (std::vector<float>& out);
    static void buildGoldenFormantChoir (std::vector<float>& out, float& smoother);
    static void buildPhiSupersaw (std::vector<float>& out);
    static void buildTamedChaos (std::vector<float>& out);
    static void buildBioMechanicalVoice (std::vector<float>& out);
    static void buildLorenzAttractorTrace (std::vector<float>& out);
    static void buildCryogenicBuckling (std::vector<float>& out);
    static void buildRecursiveFoldDistort (std::vector<float>& out);
    static void buildQuantumQuantizer (std::vector<float>& out);
    static void buildShepardRissetSpiral (std::vector<float>& out);
    static void buildPlasmaInteraction (std::vector<float>& out);
    static void buildHyperCombFeedback (std::vector<float>& out);
    static void buildTchebyshevMorph (std::vector<float>& out);
    static void buildVoidTextureScramble (std::vector<float>& out);
};
