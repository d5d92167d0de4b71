/*
 * Plays one sample per note by moving a fractional position, counted in the asset's frames,
 * through a region or a loop. start only stores the note; the first process call turns the
 * settings into markers, a start position and a fade, which later calls reuse unchanged. A process
 * call that passes its checks reads the output first and then moves the position. The loop fade
 * and the wrap sit in separate methods but share the fade width and landing point resolved with
 * the markers, so a change to one has to be matched in the other.
 */
#include "dsp/voice/sampling/SampleOscillator.h"

#include "core/Lowbias32.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ORLUNE::Sampling
{
namespace
{
// A unit-range setting; a non-finite value takes the fallback.
double unit (float value, double fallback) noexcept
{
    return std::isfinite (value) ? std::clamp ((double)value, 0.0, 1.0) : fallback;
}

float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}
} // namespace

void SampleOscillator::start (const SampleAsset* newAsset, uint32_t rngSeed, int playedNote) noexcept
{
    // The old markers stay in place until resolveMarkers replaces them; pendingStart is what marks
    // them as out of date.
    asset = newAsset;
    rngState = rngSeed;
    noteRoot = playedNote;
    pendingStart = true;
    finished = false;
    looped = false;
    position = 0.0;
    firstPass = true;
}

void SampleOscillator::stop() noexcept
{
    asset = nullptr;
    position = 0.0;
    pendingStart = false;
    finished = true;
    looped = false;
    firstPass = true;
}

void SampleOscillator::restart() noexcept
{
    // A pending note still has the markers of an earlier note, so a jump now would use the wrong
    // ones.
    if (asset == nullptr || finished || pendingStart)
        return;

    // The jump goes to the plain edge; the random offset of the note start is not applied again.
    if (loopMode == Loop)
        position = reverse ? loopEnd : loopStart;
    else
        position = reverse ? regionEnd : regionStart;
    looped = false;
    pendingStart = false;
    firstPass = false;
}

void SampleOscillator::resolveMarkers (const PlaybackParams& params, float startOffset, float crossfadeOffsetMs,
                                       float startRandomOffset) noexcept
{
    if (asset == nullptr || !asset->isPlayable() || asset->lengthSamples < 2)
        return;

    const double lastFrame = (double)(asset->lengthSamples - 1);

    // Region. An inverted or empty one keeps its end and moves its start one frame before it.
    double s = unit (params.start + finiteOrZero (startOffset), 0.0);
    double e = unit (params.end, 1.0);
    if (s >= e)
    {
        // An end at 0 is read as the end of the sample, so start 0.3 with end 0 gives the region
        // 0.3 to 1.
        if (e <= 0.0)
            e = 1.0;
        if (s >= e)
            s = std::min (s, std::max (e - 1.0 / lastFrame, 0.0));
    }
    regionStart = s * lastFrame;
    regionEnd = e * lastFrame;
    // A region under one frame falls back to the whole sample, which is at least one frame long
    // because of the length check above.
    if (regionEnd - regionStart < 1.0)
    {
        regionStart = 0.0;
        regionEnd = lastFrame;
    }

    loopMode = std::clamp (params.loopMode, (int32_t)OneShot, (int32_t)Loop);
    // With the played note as root, the sample sounds at its own pitch when the frequency is that
    // of the played note.
    rootNote = params.rootNote < 1 ? std::clamp (noteRoot, 0, 127) : std::clamp (params.rootNote, 0, 127);
    reverse = params.reverse;

    // Loop, widened to the shortest loop that may fade when it fits into the region.
    const double minimum = kMinimumLoopFrames;
    double ls = std::clamp (unit (params.loopStart, 0.0) * lastFrame, regionStart, regionEnd);
    double le = std::clamp (unit (params.loopEnd, 1.0) * lastFrame, regionStart, regionEnd);
    // With a region of 0 to 1000, a loop of 100 to 110 grows to 100 to 164. A loop of 970 to 980
    // has no room to grow at its end, so it becomes 936 to 1000.
    if (le - ls < minimum)
    {
        if (ls + minimum <= regionEnd)
        {
            le = ls + minimum;
        }
        else
        {
            ls = std::max (regionEnd - minimum, regionStart);
            le = regionEnd;
        }
    }
    if (!(le - ls >= 1.0) || le < 0.0)
    {
        ls = regionStart;
        le = regionEnd;
    }
    loopStart = ls;
    loopEnd = le;
    // This happens when the region itself is under 64 frames; the note then plays through once.
    if (params.loopMode >= Loop && loopLength() < minimum)
        loopMode = Gate;

    // Random start: the hash chain advances once per note even with no randomness asked for.
    const uint32_t sum = rngState + 0x9e3779b9u;
    // A zero sum is replaced by a fixed non-zero state instead of being hashed.
    rngState = sum == 0 ? 0xa341316cu : ORLUNE::lowbias32 (sum);
    // The top 24 bits are scaled to a value from 0 to about 1; rounding in the factor can reach
    // just past 1, which the position clamps below absorb.
    const double r = (double)(rngState >> 8) * 5.960465e-8;
    double k = r * unit (params.startRandom + finiteOrZero (startRandomOffset), 0.0);
    // A reversed note starts at the far edge, so its offset has to lead backwards: with a region
    // of 0 to 1000 and k of 0.25 it starts at 750.
    if (reverse)
        k = -k;
    if (loopMode == Loop)
        position = std::clamp ((reverse ? loopEnd : loopStart) + k * loopLength(), loopStart, loopEnd);
    else
        position = std::clamp ((reverse ? regionEnd : regionStart) + k * (regionEnd - regionStart), regionStart,
                               regionEnd);

    const double assetRate = asset->playbackRate();
    const double fadeMs = std::max ((double)params.crossfadeMs + (double)finiteOrZero (crossfadeOffsetMs), 0.0);
    // The time is converted with the asset's rate because positions count asset frames: 10 ms at
    // 48000 Hz is 480 frames. The cap at half the loop keeps the distance between wraps above zero
    // even when a wrap lands past the fade's source.
    crossfadeFrames = std::min (0.5 * loopLength(), std::isfinite (fadeMs) ? fadeMs * assetRate / 1000.0 : 0.0);

    // The loop fades its last frames into the frames that lead to the wrap's landing point, so
    // the wrap is seamless: with region to spare before the loop (after it when reversed) the
    // partner is one loop length away and the wrap lands on the loop's start; otherwise the
    // partner is the loop's first frames and the wrap lands just after them.
    fadeFrames = 0.0;
    fadeFromOutsideLoop = false;
    wrapInset = 0.0;
    if (loopMode == Loop && crossfadeFrames > 1.0 && loopLength() >= minimum)
    {
        const double w = std::min (0.5 * loopLength(), crossfadeFrames);
        if (w > 1.0)
        {
            fadeFrames = w;
            // For a loop of 100 to 1100 in a region starting at 0, a fade of 200 would need frames
            // from -100, so the partner comes from inside the loop and the inset becomes 200.
            fadeFromOutsideLoop = reverse ? loopEnd + w <= regionEnd : loopStart - w >= regionStart;
            wrapInset = fadeFromOutsideLoop ? 0.0 : w;
        }
    }

    rootHz = 440.0 * std::exp2 (((double)rootNote - 69.0) / 12.0);
    firstPass = true;
    // Reached only when the markers resolved; the early return above leaves the finished flag that
    // process set.
    finished = false;
}

void SampleOscillator::process (float frequency, const PlaybackParams& params, float startOffset,
                                float crossfadeOffsetMs, float startRandomOffset, double sampleRate, float& outL,
                                float& outR) noexcept
{
    looped = false;
    outL = 0.0f;
    outR = 0.0f;

    if (pendingStart)
    {
        // Any failed check leaves the playhead finished and silent.
        pendingStart = false;
        finished = true;
        resolveMarkers (params, startOffset, crossfadeOffsetMs, startRandomOffset);
    }

    // The negated comparisons also refuse NaN. A bad frequency gives silence without moving the
    // playhead, so the note goes on once the frequency is valid again.
    if (finished || asset == nullptr || !(sampleRate > 0.0) || !(frequency > 0.0f) || !std::isfinite (frequency))
        return;

    // The step is in asset frames: a 44100 Hz asset rendered at 48000 Hz moves 0.91875 frames per
    // sample at the root frequency.
    double increment = asset->playbackRate() / sampleRate * ((double)frequency / rootHz);
    if (reverse)
        increment = -increment;
    if (!std::isfinite (increment))
        return;

    // Reading comes before moving, so the resolved start position is heard and the last step may
    // pass the region's end without being read.
    renderAtPosition (*asset, position, outL, outR);
    outL = finiteOrZero (outL);
    outR = finiteOrZero (outR);
    advance (increment);
}

void SampleOscillator::renderAtPosition (const SampleAsset& source, double pos, float& outL,
                                         float& outR) const noexcept
{
    if (fadeFrames > 0.0)
    {
        const double w = fadeFrames;
        // A negative x means that the position lies outside the fade zone and is read without a
        // partner.
        double x = -1.0;
        double partner = 0.0;
        if (!reverse && pos >= loopEnd - w && pos < loopEnd)
        {
            // With a loop of 100 to 1100, a fade of 200 and the partner inside the loop, position
            // 1000 gives x = 0.5 and partner 200. Towards 1100 the partner nears 300, exactly
            // where advance lands after the wrap.
            x = (pos - (loopEnd - w)) / w;
            partner = fadeFromOutsideLoop ? pos - loopLength() : loopStart + (pos - (loopEnd - w));
        }
        else if (reverse && pos > loopStart && pos <= loopStart + w)
        {
            x = (loopStart + w - pos) / w;
            partner = fadeFromOutsideLoop ? pos + loopLength() : loopEnd - (loopStart + w - pos);
        }

        if (x >= 0.0)
        {
            float aL, aR, bL, bR;
            renderRawAtPosition (source, pos, aL, aR);
            renderRawAtPosition (source, partner, bL, bR);
            // Cosine and sine keep the sum of the squared gains at 1; halfway through, both are
            // about 0.707.
            const double angle = x * std::numbers::pi * 0.5;
            const auto fadeOut = (float)std::cos (angle);
            const auto fadeIn = (float)std::sin (angle);
            outL = aL * fadeOut + bL * fadeIn;
            outR = aR * fadeOut + bR * fadeIn;
            return;
        }
    }

    renderRawAtPosition (source, pos, outL, outR);
}

void SampleOscillator::renderRawAtPosition (const SampleAsset& source, double pos, float& outL, float& outR) noexcept
{
    const int frames = source.buffer.getNumSamples();
    outL = interpolateChannel (source.buffer, 0, pos, frames);
    outR = source.isStereo() ? interpolateChannel (source.buffer, 1, pos, frames) : outL;
}

float SampleOscillator::interpolateChannel (const juce::AudioBuffer<float>& buffer, int channel, double pos,
                                            int frameCount) noexcept
{
    const int frames = std::min (frameCount, buffer.getNumSamples());
    if (frames <= 0 || buffer.getNumChannels() <= 0)
        return 0.0f;

    const float* data = buffer.getReadPointer (std::clamp (channel, 0, buffer.getNumChannels() - 1));
    // The position is made finite and clamped before the cast, since casting NaN or an
    // out-of-range value to int is undefined.
    const double p = std::isfinite (pos) ? std::clamp (pos, 0.0, (double)(frames - 1)) : 0.0;
    const int i = (int)p;
    const auto u = (float)(p - (double)i);
    const int last = frames - 1;
    auto at = [data, last] (int index) noexcept
    {
        const float v = data[std::clamp (index, 0, last)];
        return std::isfinite (v) ? v : 0.0f;
    };
    const float a = at (i - 1);
    const float b = at (i);
    const float c = at (i + 1);
    const float d = at (i + 2);
    // At u = 0 this gives b exactly; at u = 0.5 the weights are -1/16, 9/16, 9/16 and -1/16.
    const float y =
        0.5f * (2.0f * b + (c - a) * u + (2.0f * a - 5.0f * b + 4.0f * c - d) * u * u + (3.0f * b - a - 3.0f * c + d) * u * u * u);
    return std::isfinite (y) ? y : 0.0f;
}

void SampleOscillator::advance (double increment) noexcept
{
    if (finished)
        return;

    position += increment;
    if (loopMode == Loop)
    {
        // In Loop mode the length is at least 64 frames and the inset at most half of it, so the
        // divisor of fmod stays above zero.
        const double span = loopLength() - wrapInset;
        if (!reverse && position >= loopEnd)
        {
            // The overshoot is carried over so the pitch stays steady across the wrap: with a loop
            // of 100 to 1100 and an inset of 200, position 1105 lands on 305. The fmod also covers
            // a step longer than the span.
            position = loopStart + wrapInset + std::fmod (position - loopEnd, span);
            firstPass = false;
            looped = true;
        }
        else if (reverse && position <= loopStart)
        {
            position = loopEnd - wrapInset - std::fmod (loopStart - position, span);
            firstPass = false;
            looped = true;
        }
        return;
    }

    // One-Shot and Gate behave alike here; both end at the region's edge.
    if (reverse ? position <= regionStart : position >= regionEnd)
        finished = true;
}
} // namespace ORLUNE::Sampling
