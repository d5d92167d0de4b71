// The voice's sample slots: the sample players and granular engines of both oscillator
// slots, the assets a note holds, their per-chunk settings, their sync and the One-Shot
// note-off.
#include "dsp/voice/SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
using ORLUNE::Sampling::SampleAssetPublication;
using ORLUNE::Sampling::SampleOscillator;

// Salts of the sample engines' note seeds (the other engines' are in SynthVoice.cpp).
constexpr uint32_t kSampleSalt[] = {0x51a7e001u, 0x51a7e002u};

// The grain status byte 3 the voice reports when the grainfield is asked for but a note lock
// switched it off.
constexpr uint8_t kGrainfieldOffByLock = 1;

// Soft sync amounts from here up count as full, so a value a little short of 1 still restarts a
// sample slot.
constexpr float kFullSync = 0.999f;
} // namespace

// Only swaps the pointers. startSampleEngines loads them at the next note start, so a sounding
// note keeps the node it already holds. A null pointer leaves its slot without an asset.
void SynthVoice::setSamplePublications (const SampleAssetPublication* osc1, const SampleAssetPublication* osc2) noexcept
{
    samplePublications[0].store (osc1);
    samplePublications[1].store (osc2);
}

// Any slot other than 0 reads as the second one. The result is null when the slot holds nothing,
// and it is backed by the hold only until releaseHeldSampleAssets runs.
const ORLUNE::Sampling::SampleAsset* SynthVoice::getHeldSampleAsset (int slot) const noexcept
{
    const auto* node = heldSampleNodes[(size_t)(slot == 0 ? 0 : 1)];
    return node != nullptr ? node->asset.get() : nullptr;
}

// Stores root note, loop mode and direction with their locks applied. The chunk setup, the render
// and the One-Shot test read these copies and not the parameters, so an edit reaches them at the
// next call here.
void SynthVoice::latchSampleSettings() noexcept
{
    for (size_t s = 0; s < 2; ++s)
    {
        const auto& sample = params->oscillators[s].sample;
        const auto& t = targets.oscillators[s];
        // The root is rounded before it is clamped to the MIDI range: 60.4 gives 60 and 130 gives
        // 127.
        const float root = std::nearbyint (lockResolved (t.sampleRootNote, (float)sample.rootNote));
        sampleRootNotes[s] = (int32_t)std::clamp (root, 0.0f, 127.0f);
        sampleModes[s] = resolveKeysealDiscrete (t.sampleMode, sample.loopMode);
        sampleReverses[s] = resolveKeysealDiscrete (t.sampleReverse, sample.reverse ? 1 : 0) != 0;
    }
}

void SynthVoice::releaseHeldSampleAssets() noexcept
{
    for (auto& node : heldSampleNodes)
    {
        SampleAssetPublication::release (node);
        // Clearing the entry keeps a second call from releasing the same node twice and makes
        // getHeldSampleAsset return null.
        node = nullptr;
    }
}

// The order matters: engines let go of the old asset, the holds end, new nodes are acquired, and
// only then do the players and grain engines start on them. Both engines of a slot get the same
// asset, so either can play during the note.
void SynthVoice::startSampleEngines (uint32_t seed) noexcept
{
    // The engines drop the previous note's asset before its hold ends.
    sampleOsc1.clearAll();
    sampleOsc2.clearAll();
    granular1.clear();
    granular2.clear();
    releaseHeldSampleAssets();

    for (size_t s = 0; s < 2; ++s)
    {
        // The chunks give the sample engines their unison shape only while they play; a note
        // starts with the shape the slot's other engines have now.
        setSampleEngineShapes (s, (s == 0 ? vaOsc1 : vaOsc2).getStack().getCore());
        const auto* publication = samplePublications[s].load();
        // A slot on another engine type holds nothing, and its sample engines are started with a
        // null asset.
        if (engineTypeOf ((int)s) == ProcessorParams::kEngineSample && publication != nullptr)
            heldSampleNodes[s] = publication->acquire();
    }

    // The two salts differ, so one note seed always yields two different slot seeds.
    sampleOsc1.noteOnPendingWithAssetInternal (getHeldSampleAsset (0), seed ^ kSampleSalt[0], currentNote, false);
    sampleOsc2.noteOnPendingWithAssetInternal (getHeldSampleAsset (1), seed ^ kSampleSalt[1], currentNote, false);

    // Raised once per note before the contexts are built: both slots share the serial, and the
    // slot number in the context tells them apart.
    ++noteSerial;

    for (size_t s = 0; s < 2; ++s)
    {
        auto& engine = s == 0 ? granular1 : granular2;
        const auto& t = targets.oscillators[s];
        const auto& osc = params->oscillators[s];
        const float grainSeed = std::clamp (lockResolved (t.grainSeed, osc.grain.seed), 0.0f, 1.0f);
        const ORLUNE::Granular::DeterministicNoteContext context{(uint32_t)voiceIndex, noteSerial,
                                                                 (uint32_t)currentNote, (uint32_t)(s + 1)};
        engine.beginNoteWithAsset (getHeldSampleAsset ((int)s), context, grainSeed);

        const bool requested = osc.grainfieldActive;
        // Effective also needs the slot to be on the sample engine. A grainfield that is requested
        // and effective reports 1, 1, 0.
        const bool effective = engineTypeOf ((int)s) == ProcessorParams::kEngineSample &&
                               keysealGrainfieldEffective ((int)s + 1);
        engine.setStatus (requested ? 1 : 0, effective ? 1 : 0, requested && !effective ? kGrainfieldOffByLock : 0);
    }
}

// Engines are cleared before the holds are released, the same order as at note start, so no engine
// points at an asset whose hold has ended.
void SynthVoice::clearSampleEngines() noexcept
{
    sampleOsc1.clearAll();
    sampleOsc2.clearAll();
    granular1.clear();
    granular2.clear();
    releaseHeldSampleAssets();
}

// Voice counts travel apart from the shape, which has no count in it. Out-of-range counts are
// pulled in: 0 becomes 1 and 20 becomes 16.
void SynthVoice::setSampleEngineVoiceCounts() noexcept
{
    sampleOsc1.setVoiceCount (std::clamp (unisonVoices[0], 1, 16));
    sampleOsc2.setVoiceCount (std::clamp (unisonVoices[1], 1, 16));
    granular1.setVoiceCount (std::clamp (unisonVoices[0], 1, 16));
    granular2.setVoiceCount (std::clamp (unisonVoices[1], 1, 16));
}

// Both engines of the slot get the shape, so a switch between player and grainfield keeps the same
// unison.
void SynthVoice::setSampleEngineShapes (size_t slot, const UnisonCoreParams& core) noexcept
{
    (slot == 0 ? sampleOsc1 : sampleOsc2)
        .setShape (core.detune, core.spread, core.blend, core.phaseRandom, core.drift, core.mode);
    (slot == 0 ? granular1 : granular2)
        .setShape (core.detune, core.spread, core.blend, core.phaseRandom, core.drift, core.mode);
}

// Does not look at the engine type; prepareChunk asks only for slots on the sample engine. Slots
// count from 0 here but from 1 in the keyseal query.
SynthVoice::SlotEngine SynthVoice::sampleEngineFor (size_t slot) const noexcept
{
    return keysealGrainfieldEffective ((int)slot + 1) ? SlotEngine::granular : SlotEngine::sample;
}

// Fills the slot's chunk settings, which renderSampleSlot then reads for every sample. Base values
// have their locks applied and modulation offsets stay separate, because the engines take the two
// as separate arguments.
void SynthVoice::prepareSampleSlot (size_t slot, const ModTargets& modulation) noexcept
{
    auto& chunk = sampleChunks[slot];
    const auto& osc = params->oscillators[slot];
    const auto& t = targets.oscillators[slot];
    const bool first = slot == 0;

    auto& playback = chunk.playback;
    playback.loopMode = sampleModes[slot];
    playback.start = lockResolved (t.sampleStart, osc.sample.start);
    playback.end = lockResolved (t.sampleEnd, osc.sample.end);
    playback.loopStart = lockResolved (t.sampleLoopStart, osc.sample.loopStart);
    playback.loopEnd = lockResolved (t.sampleLoopEnd, osc.sample.loopEnd);
    playback.crossfadeMs = lockResolved (t.sampleCrossfade, osc.sample.crossfadeMs);
    playback.rootNote = sampleRootNotes[slot];
    playback.reverse = sampleReverses[slot];
    playback.startRandom = lockResolved (t.sampleStartRandom, osc.sample.startRandom);
    playback.gain = lockResolved (t.sampleGain, osc.sample.gain);
    chunk.startOffset = first ? modulation.sample1Start : modulation.sample2Start;
    chunk.gainOffset = first ? modulation.sample1Gain : modulation.sample2Gain;
    chunk.crossfadeOffsetMs = first ? modulation.sample1XFade : modulation.sample2XFade;
    chunk.startRandomOffset = first ? modulation.sample1Variation : modulation.sample2Variation;

    auto& grain = chunk.grain;
    float* const settings[] = {&grain.position, &grain.scanRate,    &grain.sizeMs,
                               &grain.density,  &grain.spray,       &grain.pitchSpread,
                               &grain.coherence, &grain.stereoField, &grain.anchor};
    // Entry i here, in settings and in t.grainSettings must mean the same setting. The loop runs
    // to the size of t.grainSettings, so that must not exceed these nine entries.
    const float bases[] = {osc.grain.position, osc.grain.scanRate,    osc.grain.sizeMs,
                           osc.grain.density,  osc.grain.spray,       osc.grain.pitchSpread,
                           osc.grain.coherence, osc.grain.stereoField, osc.grain.anchor};
    for (size_t i = 0; i < t.grainSettings.size(); ++i)
        *settings[i] = lockResolved (t.grainSettings[i], bases[i]);
    grain.seed = osc.grain.seed; // its lock applied at note start
    grain.direction = resolveKeysealDiscrete (t.grainDirection, osc.grain.direction);
    grain.window = resolveKeysealDiscrete (t.grainWindow, osc.grain.window);
    grain.freeze = resolveKeysealDiscrete (t.grainFreeze, osc.grain.freeze ? 1 : 0) != 0;
    chunk.grainOffsets = ORLUNE::Granular::ModOffsets::fromArray (first ? modulation.grain1 : modulation.grain2);
    chunk.regionA = osc.sample.start;
    chunk.regionB = osc.sample.end;
}

// Renders one stereo sample and returns whether the player looped, which drives sync when this is
// slot A.
bool SynthVoice::renderSampleSlot (size_t slot, SlotEngine engine, float frequency, bool controlTick, float& left,
                                   float& right) noexcept
{
    const auto& chunk = sampleChunks[slot];
    if (engine == SlotEngine::granular)
    {
        auto& grains = slot == 0 ? granular1 : granular2;
        grains.process (frequency, chunk.regionA, chunk.regionB, sampleRootNotes[slot], chunk.grain,
                        chunk.grainOffsets, left, right, renderSampleRate);
        auto& gainSmoother = slots[slot].sampleGain;
        // The smoother steps once per host sample. At a factor of 4, the three render samples
        // after the control tick reuse its value.
        const float gain = controlTick ? gainSmoother.getNextValue() : gainSmoother.getCurrentValue();
        left *= gain;
        right *= gain;
        return false; // a grain field never drives sync
    }

    auto& player = slot == 0 ? sampleOsc1 : sampleOsc2;
    player.process (frequency, chunk.playback, chunk.startOffset, chunk.gainOffset, chunk.crossfadeOffsetMs,
                    chunk.startRandomOffset, left, right, renderSampleRate);
    return player.looped;
}

// A sample slot knows no partial sync. Modes 1 and 2 restart it whatever the amount; modes 3 and 4
// do so only at full amount, so 0.5 does nothing.
void SynthVoice::syncSampleSlotB (const ChunkSetup& setup) noexcept
{
    const bool hard = setup.syncMode == 1 || setup.syncMode == 2;
    const bool fullSoft = (setup.syncMode == 3 || setup.syncMode == 4) && std::isfinite (setup.syncAmount) &&
                          setup.syncAmount >= kFullSync;
    if (!hard && !fullSoft)
        return;

    if (setup.engines[1] == SlotEngine::granular)
        granular2.requestReset();
    else
        sampleOsc2.restartPlayheads();
}

// True while at least one slot plays a One-Shot through the sample player. Grainfield slots and
// other engine types never hold the release back.
bool SynthVoice::oneShotHoldsRelease() const noexcept
{
    for (size_t s = 0; s < 2; ++s)
    {
        if (sampleModes[s] != SampleOscillator::OneShot || engineTypeOf ((int)s) != ProcessorParams::kEngineSample ||
            keysealGrainfieldEffective ((int)s + 1))
            continue;
        if ((s == 0 ? sampleOsc1 : sampleOsc2).isPlaying())
            return true;
    }
    return false;
}

// Does nothing while a One-Shot still sounds, so it can be called again until the sample ends. It
// does not test the waiting flag itself; that is left to the caller.
void SynthVoice::releaseAfterOneShot() noexcept
{
    if (!oneShotHoldsRelease())
    {
        releaseWaitsForOneShot = false;
        releaseEnvelopes();
    }
}
