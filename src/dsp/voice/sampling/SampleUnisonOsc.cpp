/*
 * Sums several sample playheads into one stereo sample, giving each its own pitch ratio, level and
 * pan from a shared unison layout. Setters only mark the layout as out of date, and it is
 * recomputed at the next note or processed sample. A note gives each active playhead its own seed
 * derived from the note's seed, so random starts differ between voices yet repeat for the same
 * seed. Gain is smoothed once per sample for all voices together.
 */
#include "dsp/voice/sampling/SampleUnisonOsc.h"

#include "dsp/voice/NoteRandom.h"

#include <cmath>

namespace ORLUNE::Sampling
{
namespace
{
constexpr float kSqrt2 = 1.4142135f;

float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}
} // namespace

SampleUnisonOsc::SampleUnisonOsc()
{
    // Both generators begin in the same state, so a layout computed before the first note reseed
    // also has a saved state to draw from.
    generator.seed (juce::Time::getMillisecondCounter());
    seededGenerator = generator;
}

void SampleUnisonOsc::setShape (float detune, float spread, float blend, float phaseRandom, float drift,
                                int mode) noexcept
{
    if (core.assignShape (detune, spread, blend, phaseRandom, drift, mode))
        layoutDirty = true;
}

void SampleUnisonOsc::setVoiceCount (int voices) noexcept
{
    // The count is stored as given; activeVoices limits it to 1 to kMaxVoices wherever playheads
    // are looped over.
    if (core.voiceCount != voices)
    {
        core.voiceCount = voices;
        layoutDirty = true;
    }
}

void SampleUnisonOsc::setSampleRate (double sampleRate) noexcept
{
    if (!(sampleRate > 0.0))
        return;
    cachedSampleRate = sampleRate;
    // One-pole coefficient for a time constant of 5 ms: at 44100 Hz it is 1 - exp(-1 / 220.5),
    // about 0.0045.
    gainCoefficient = (float)(1.0 - std::exp (-1.0 / (0.005 * sampleRate)));
}

void SampleUnisonOsc::updateLayout() noexcept
{
    UnisonLayoutEngine::computeLayoutFixedFromSeed (core, layout, count, generator, seededGenerator);
    layoutDirty = false;
}

void SampleUnisonOsc::noteOnPendingWithAssetInternal (const SampleAsset* asset, unsigned int seed, int midiNote, bool)
{
    // Seed 0 is replaced by a fixed non-zero seed, so it too gives a repeatable note.
    const uint32_t c = seed != 0 ? seed : 0x6D2B79F5u;
    // A layout that draws random numbers is drawn from the note's seed, so a note repeats;
    // later recomputes of the note draw the same numbers again.
    if (UnisonLayoutEngine::layoutDraws (core))
    {
        generator.seed (NoteRandom::seedState (c ^ 0xa3c59ac3u));
        // The copy is taken before any number is drawn; taken later, a recompute during the note
        // would start from a different state.
        seededGenerator = generator;
        updateLayout();
    }
    else if (layoutDirty)
    {
        updateLayout();
    }

    const int n = activeVoices();
    const int note = std::clamp (midiNote, 0, 127);
    // The loop covers the full array so that playheads left over from a note with more voices are
    // stopped.
    for (int v = 0; v < kMaxVoices; ++v)
    {
        auto& playhead = playheads[(size_t)v];
        if (v < n)
        {
            // The multiplier keeps the voice seeds apart, and unsigned overflow simply wraps.
            const uint32_t sum = c + (uint32_t)(v + 1) * 0x9e3779b9u;
            uint32_t state = NoteRandom::seedState (sum);
            if (state == 0)
                state = 0x9e3779b9u;
            playhead.start (asset, state, note);
        }
        else
        {
            playhead.stop();
        }
    }
    looped = false;
}

void SampleUnisonOsc::clearAll() noexcept
{
    for (auto& playhead : playheads)
        playhead.stop();
    looped = false;
}

void SampleUnisonOsc::restartPlayheads() noexcept
{
    const int n = activeVoices();
    for (int v = 0; v < n; ++v)
        playheads[(size_t)v].restart();
}

bool SampleUnisonOsc::isPlaying() const noexcept
{
    const int n = activeVoices();
    for (int v = 0; v < n; ++v)
    {
        // Playheads beyond the active count are ignored, even if they were started before the
        // count was lowered.
        const auto& playhead = playheads[(size_t)v];
        if (playhead.hasAsset() && (playhead.isPending() || !playhead.isFinished()))
            return true;
    }
    return false;
}

void SampleUnisonOsc::process (float frequency, const PlaybackParams& params, float startOffset, float gainOffset,
                               float crossfadeOffsetMs, float startRandomOffset, float& outL, float& outR,
                               double sampleRate) noexcept
{
    outL = 0.0f;
    outR = 0.0f;
    looped = false;
    if (sampleRate > 0.0 && std::abs (sampleRate - cachedSampleRate) > 1.0e-9)
        setSampleRate (sampleRate);

    // The layout has to be current before the voices below read their ratios and gains. A voice
    // added during a note stays silent until the next note starts its playhead.
    if (layoutDirty)
        updateLayout();

    const float gainTarget = std::clamp (params.gain + finiteOrZero (gainOffset), 0.0f, 2.0f);
    const float nextGain = gainSmoothed + (gainTarget - gainSmoothed) * gainCoefficient;
    // A non-finite gain falls back to 0 instead of staying in the smoother, from where it would
    // spoil every later sample.
    gainSmoothed = std::isfinite (nextGain) ? nextGain : 0.0f;

    // The check comes after the smoothing, so the gain keeps moving towards its target while the
    // frequency is invalid.
    if (!(frequency > 0.0f) || !std::isfinite (frequency))
        return;

    const int n = activeVoices();
    const float gain = gainSmoothed * kSqrt2;
    for (int v = 0; v < n; ++v)
    {
        const auto& voice = layout[(size_t)v];
        float yL, yR;
        // Each playhead resolves its own markers from the same settings on its first call, with
        // its own random start.
        playheads[(size_t)v].process (frequency * voice.pitchRatio, params, startOffset, crossfadeOffsetMs,
                                      startRandomOffset, sampleRate, yL, yR);
        const float g = voice.level * gain;
        outL += voice.gainL * finiteOrZero (yL) * g;
        outR += voice.gainR * finiteOrZero (yR) * g;
    }
    looped = playheads[0].looped;
    outL = finiteOrZero (outL);
    outR = finiteOrZero (outR);
}
} // namespace ORLUNE::Sampling
