#pragma once

#include "intent/PanelGenerationRig.h"

#include <algorithm>
#include <cmath>
#include <vector>

// How far and how fast the held note's pitch moves, as a listener hears a vibrato: the
// period of the mid signal, frame by frame, from the peak of its autocorrelation.
namespace orlune::test
{
struct PitchMovement
{
    double swingCents = 0.0;   // the track's 95th against its 5th percentile
    double vibratoCents = 0.0; // peak to peak of its strongest sine from 2.5 to 9 Hz
    double vibratoHz = 0.0;    // ... and that sine's rate
    std::vector<double> cents;

    juce::String describe() const
    {
        return "vibrato " + juce::String (vibratoCents, 1) + " cents at " + juce::String (vibratoHz, 1) +
               " Hz (swing " + juce::String (swingCents, 1) + " cents)";
    }
};

namespace pitch_detail
{
inline std::vector<double> midOf (const juce::AudioBuffer<float>& out)
{
    std::vector<double> mid ((size_t)out.getNumSamples());
    for (int i = 0; i < out.getNumSamples(); ++i)
        mid[(size_t)i] = 0.5 * ((double)out.getSample (0, i) + (double)out.getSample (1, i));
    return mid;
}

// The autocorrelation of `x` at `lag` over `length` samples from `start`, normalised by the
// energies of both windows.
inline double correlation (const std::vector<double>& x, size_t start, size_t length, size_t lag)
{
    double xy = 0.0, xx = 0.0, yy = 0.0;
    for (size_t i = start; i < start + length; ++i)
    {
        xy += x[i] * x[i + lag];
        xx += x[i] * x[i];
        yy += x[i + lag] * x[i + lag];
    }
    return xx > 0.0 && yy > 0.0 ? xy / std::sqrt (xx * yy) : 0.0;
}
} // namespace pitch_detail

// The note's pitch from `from` to `to` seconds, in frames of 1024 samples (21 ms: a vibrato of
// 6 Hz loses under 3 % of its depth) 480 apart (10 ms). The period is found once over the whole
// held note, the lag of 100 to 480 samples (100 to 480 Hz and its multiples) where the mean
// autocorrelation is highest, and then in each frame within 8 % of it (a semitone and a
// half), interpolated between samples.
inline PitchMovement pitchMovement (const juce::AudioBuffer<float>& out, double from = 0.3, double to = 1.45)
{
    using pitch_detail::correlation;
    constexpr size_t kFrame = 1024, kHop = 480, kMinLag = 100, kMaxLag = 480;
    const auto x = pitch_detail::midOf (out);
    const auto first = (size_t)(from * Heard::kRate);
    const auto last = std::min ((size_t)(to * Heard::kRate), x.size());
    PitchMovement movement;
    if (last < first + kFrame + 2 * kMaxLag)
        return movement;

    std::vector<size_t> starts;
    for (auto s = first; s + kFrame + 2 * kMaxLag <= last; s += kHop)
        starts.push_back (s);

    // The period over the whole note: every twelfth frame's autocorrelation, summed.
    size_t period = 0;
    double best = -1.0e30;
    for (auto lag = kMinLag; lag <= kMaxLag; ++lag)
    {
        double sum = 0.0;
        for (size_t f = 0; f < starts.size(); f += 12)
            sum += correlation (x, starts[f], kFrame, lag);
        if (sum > best)
        {
            best = sum;
            period = lag;
        }
    }

    const auto low = (size_t)std::floor ((double)period / 1.08), high = (size_t)std::ceil ((double)period * 1.08);
    for (const auto start : starts)
    {
        size_t at = low;
        double peak = -1.0e30;
        std::vector<double> r (high + 2, 0.0);
        for (auto lag = low - 1; lag <= high + 1; ++lag)
            r[lag] = correlation (x, start, kFrame, lag);
        for (auto lag = low; lag <= high; ++lag)
            if (r[lag] > peak)
            {
                peak = r[lag];
                at = lag;
            }
        const double a = r[at - 1], b = r[at], c = r[at + 1];
        const double denominator = a - 2.0 * b + c;
        const double offset =
            std::abs (denominator) > 1.0e-12 ? std::clamp (0.5 * (a - c) / denominator, -0.5, 0.5) : 0.0;
        movement.cents.push_back (1200.0 * std::log2 ((double)period / ((double)at + offset)));
    }

    auto sorted = movement.cents;
    std::sort (sorted.begin(), sorted.end());
    const auto percentile = [&sorted] (double p)
    { return sorted[(size_t)std::lround (p * (double)(sorted.size() - 1))]; };
    movement.swingCents = percentile (0.95) - percentile (0.05);

    // A vibrato is a sine on the track: its amplitude at the rate where the track's spectrum
    // peaks, over rates a player's vibrato or an LFO's takes. The beat of detuned voices
    // jitters the track as much, but at no one rate.
    // A drift slower than the slowest vibrato (a glide settling, a slow LFO) is taken out
    // first: the track less its least-squares parabola.
    const auto n = movement.cents.size();
    std::vector<double> wavering (n);
    {
        double s[5]{}, t[3]{};
        for (size_t i = 0; i < n; ++i)
        {
            const double at = (double)i / (double)(n - 1) - 0.5, y = movement.cents[i];
            for (int k = 0; k < 5; ++k)
                s[k] += std::pow (at, k);
            for (int k = 0; k < 3; ++k)
                t[k] += y * std::pow (at, k);
        }
        // The normal equations of y = a + b x + c x^2, solved by Cramer's rule.
        const auto det3 = [] (double a, double b, double c, double d, double e, double f, double g, double h, double k)
        { return a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g); };
        const double d = det3 (s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
        const double a = det3 (t[0], s[1], s[2], t[1], s[2], s[3], t[2], s[3], s[4]) / d;
        const double b = det3 (s[0], t[0], s[2], s[1], t[1], s[3], s[2], t[2], s[4]) / d;
        const double c = det3 (s[0], s[1], t[0], s[1], s[2], t[1], s[2], s[3], t[2]) / d;
        for (size_t i = 0; i < n; ++i)
        {
            const double at = (double)i / (double)(n - 1) - 0.5;
            wavering[i] = movement.cents[i] - (a + b * at + c * at * at);
        }
    }
    const double step = (double)kHop / Heard::kRate;
    double gain = 0.0;
    std::vector<double> hann (wavering.size());
    for (size_t i = 0; i < hann.size(); ++i)
    {
        hann[i] =
            0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * ((double)i + 0.5) / (double)hann.size());
        gain += hann[i];
    }
    for (double hz = 2.5; hz <= 9.0 && gain > 0.0; hz += 0.05)
    {
        double re = 0.0, im = 0.0;
        for (size_t i = 0; i < wavering.size(); ++i)
        {
            const double phase = 2.0 * juce::MathConstants<double>::pi * hz * (double)i * step;
            re += hann[i] * wavering[i] * std::cos (phase);
            im += hann[i] * wavering[i] * std::sin (phase);
        }
        const double peakToPeak = 4.0 * std::sqrt (re * re + im * im) / gain;
        if (peakToPeak > movement.vibratoCents)
        {
            movement.vibratoCents = peakToPeak;
            movement.vibratoHz = hz;
        }
    }
    return movement;
}
} // namespace orlune::test
