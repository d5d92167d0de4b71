/*
 * Turns audio into a table of band energies and peaks in dB, writes that table as text, reads it
 * back and compares two tables. The values keep one order throughout: hop by hop, then channel,
 * then the bands in rising frequency with the peak last. Band frequencies are worked out for 48
 * kHz, since the buffer carries no rate of its own. Decibels serve storage and messages, while the
 * comparison goes back to linear energy, where its two tolerances can be added.
 */
#include "support/SoundFingerprint.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace orlune::test
{
namespace
{
constexpr double kRate = 48000.0;
constexpr int kFftOrder = 10;
constexpr int kFftSize = 1 << kFftOrder;
// Must not exceed kFftSize: these 960 samples fill the front of the 1024-point frame and the other
// 64 stay zero.
constexpr int kWindow = 2 * SoundFingerprint::kHop;
// Stands in for zero energy, whose logarithm is minus infinity, so that silence can be written as
// text and read back as a number.
constexpr double kSilentDb = -300.0;

// Edges of the bands in Hz, the last band ending at half the rate.
constexpr std::array<double, SoundFingerprint::kBands> kBandStarts{
    0.0, 100.0, 150.0, 200.0, 300.0, 400.0, 600.0, 800.0, 1200.0, 1600.0, 2400.0, 3200.0, 4800.0, 6400.0, 9600.0, 12800.0};

double toDb (double energy)
{
    return energy > 0.0 ? std::max (10.0 * std::log10 (energy), kSilentDb) : kSilentDb;
}

// Counts the band starts at or below the bin's frequency, so an edge belongs to the band above it.
// Bins lie 46.875 Hz apart: bin 3, at 140.6 Hz, has two starts at or below it and falls in band 1.
int bandOfBin (int bin)
{
    const double frequency = bin * kRate / kFftSize;
    const auto after = std::upper_bound (kBandStarts.begin(), kBandStarts.end(), frequency);
    return (int)(after - kBandStarts.begin()) - 1;
}

struct Difference
{
    double excess; // how far outside the tolerance, in multiples of it
    int hop, channel, value;
    double referenceDb, freshDb;
};
} // namespace

juce::String describeValue (int value)
{
    if (value == SoundFingerprint::kBands)
        return "peak";
    const auto end = value + 1 < SoundFingerprint::kBands ? kBandStarts[(size_t)value + 1] : kRate / 2.0;
    return juce::String (kBandStarts[(size_t)value], 0) + "-" + juce::String (end, 0) + " Hz";
}

SoundFingerprint fingerprintOf (const juce::AudioBuffer<float>& audio)
{
    constexpr int hop = SoundFingerprint::kHop;
    SoundFingerprint f;
    f.channels = audio.getNumChannels();
    // Rounds up so that a partial hop at the end gets values too: 481 samples make two hops.
    f.hops = (audio.getNumSamples() + hop - 1) / hop;
    f.valuesDb.reserve ((size_t)f.hops * (size_t)f.channels * SoundFingerprint::kValuesPerChannel);

    // A periodic Hann window: those of neighbouring hops add up to one.
    std::array<float, kWindow> window{};
    // Dividing by this sum makes up for what the window takes away. The squares of the 960 points
    // add up to 360, so the scale is 1 / (1024 * 360).
    double windowEnergy = 0.0;
    for (int i = 0; i < kWindow; ++i)
    {
        window[(size_t)i] = (float)(0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / kWindow));
        windowEnergy += (double)window[(size_t)i] * window[(size_t)i];
    }
    // The mean square of a band: its bins' share of the windowed frame's energy (Parseval).
    const double scale = 1.0 / ((double)kFftSize * windowEnergy);

    juce::dsp::FFT fft (kFftOrder);
    // The transform works in place and needs twice its size: samples go in at the front,
    // interleaved real and imaginary parts come out.
    std::vector<float> frame (2 * kFftSize);
    for (int h = 0; h < f.hops; ++h)
        for (int ch = 0; ch < f.channels; ++ch)
        {
            const auto* x = audio.getReadPointer (ch);
            // Also wipes the previous spectrum, as positions outside the audio or past the window
            // are not written below.
            std::fill (frame.begin(), frame.end(), 0.0f);
            for (int i = 0; i < kWindow; ++i)
            {
                // Centres the window on the hop: hop 0 covers samples -240 to 719, hop 1 covers
                // 240 to 1199.
                const int n = h * hop - hop / 2 + i;
                if (n >= 0 && n < audio.getNumSamples())
                    frame[(size_t)i] = window[(size_t)i] * x[n];
            }
            fft.performRealOnlyForwardTransform (frame.data(), true);

            std::array<double, SoundFingerprint::kBands> bands{};
            for (int bin = 0; bin <= kFftSize / 2; ++bin)
            {
                const double re = frame[2 * (size_t)bin], im = frame[2 * (size_t)bin + 1];
                // 0 Hz and half the rate are their own mirrors, so doubling them would count their
                // energy twice.
                const double both = bin == 0 || bin == kFftSize / 2 ? 1.0 : 2.0; // the bin and its mirror
                bands[(size_t)bandOfBin (bin)] += both * (re * re + im * im) * scale;
            }
            for (const double energy : bands)
                f.valuesDb.push_back (toDb (energy));

            const int start = h * hop, end = std::min (start + hop, audio.getNumSamples());
            // Taken over the hop alone, unwindowed. Squaring makes it an energy like the bands, so
            // a peak of 0.5 becomes about -6 dB.
            const double peak = audio.getMagnitude (ch, start, end - start);
            f.valuesDb.push_back (toDb (peak * peak));
        }
    return f;
}

// Four decimals round by at most 0.00005 dB, roughly a ninth of the relative tolerance, so a
// stored reference still matches its own render.
juce::String toText (const SoundFingerprint& fingerprint)
{
    juce::String text;
    text << "channels " << fingerprint.channels << " hops " << fingerprint.hops << "\n";
    for (int h = 0; h < fingerprint.hops; ++h)
        for (int ch = 0; ch < fingerprint.channels; ++ch)
        {
            text << h << " " << ch;
            for (int v = 0; v < SoundFingerprint::kValuesPerChannel; ++v)
                text << " " << juce::String (fingerprint.at (h, ch, v), 4);
            text << "\n";
        }
    return text;
}

std::optional<SoundFingerprint> fingerprintFromText (const juce::String& text)
{
    SoundFingerprint f;
    bool sized = false;
    for (const auto& raw : juce::StringArray::fromLines (text))
    {
        const auto line = raw.trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        auto tokens = juce::StringArray::fromTokens (line, " ", {});
        tokens.removeEmptyStrings();
        if (!sized)
        {
            if (tokens.size() != 4 || tokens[0] != "channels" || tokens[2] != "hops")
                return std::nullopt;
            f.channels = tokens[1].getIntValue();
            f.hops = tokens[3].getIntValue();
            // Checked before any row is read, because the rows below divide by the channel count.
            if (f.channels < 1 || f.channels > 2 || f.hops < 1 || f.hops > 100000)
                return std::nullopt;
            sized = true;
            continue;
        }
        // The rows read so far give the hop and channel the next one must name: with two channels,
        // row 5 has to be hop 2, channel 1. A missing, repeated or swapped row is refused.
        const auto index = f.valuesDb.size() / SoundFingerprint::kValuesPerChannel;
        if (tokens.size() != 2 + SoundFingerprint::kValuesPerChannel
            || tokens[0].getIntValue() != (int)index / f.channels || tokens[1].getIntValue() != (int)index % f.channels)
            return std::nullopt;
        for (int v = 0; v < SoundFingerprint::kValuesPerChannel; ++v)
            f.valuesDb.push_back (tokens[2 + v].getDoubleValue());
    }
    // Catches text that ends early or holds more rows than its header announced.
    if (!sized || f.valuesDb.size() != (size_t)f.hops * (size_t)f.channels * SoundFingerprint::kValuesPerChannel)
        return std::nullopt;
    return f;
}

juce::String differences (const SoundFingerprint& reference, const SoundFingerprint& fresh)
{
    // Both tables are read with the same indices below, so their shapes have to agree first.
    if (reference.channels != fresh.channels || reference.hops != fresh.hops)
        return "the render has " + juce::String (fresh.channels) + " channels of " + juce::String (fresh.hops)
               + " hops, the reference " + juce::String (reference.channels) + " of " + juce::String (reference.hops);

    // The loudest band energy and the loudest peak set the floors.
    double loudestBand = 0.0, loudestPeak = 0.0;
    for (int h = 0; h < reference.hops; ++h)
        for (int ch = 0; ch < reference.channels; ++ch)
            for (int v = 0; v < SoundFingerprint::kValuesPerChannel; ++v)
            {
                // Bands and peaks keep separate maxima, as a peak usually lies well above the
                // energy of a single band.
                auto& loudest = v == SoundFingerprint::kBands ? loudestPeak : loudestBand;
                loudest = std::max (loudest, std::pow (10.0, reference.at (h, ch, v) / 10.0));
            }
    const double floorRatio = std::pow (10.0, -SoundFingerprint::kFloorBelowLoudestDb / 10.0);

    std::vector<Difference> outside;
    for (int h = 0; h < reference.hops; ++h)
        for (int ch = 0; ch < reference.channels; ++ch)
            for (int v = 0; v < SoundFingerprint::kValuesPerChannel; ++v)
            {
                const double r = reference.at (h, ch, v), x = fresh.at (h, ch, v);
                const double energy = std::pow (10.0, r / 10.0);
                // With the loudest band at 0 dB, a band at -60 dB (1e-6) may move by 1e-10 for the
                // relative part plus 1e-10 for the floor. A change of 3e-10 is then 1.5 times the
                // tolerance.
                const double allowed = SoundFingerprint::kRelativeTolerance * energy
                                       + floorRatio * (v == SoundFingerprint::kBands ? loudestPeak : loudestBand);
                const double change = std::abs (std::pow (10.0, x / 10.0) - energy);
                // Written as a negation so that a NaN, which fails every comparison, counts as
                // outside.
                if (!(change <= allowed))
                    outside.push_back ({change / allowed, h, ch, v, r, x});
            }
    if (outside.empty())
        return {};

    std::sort (outside.begin(), outside.end(), [] (const auto& a, const auto& b) { return a.excess > b.excess; });
    juce::String text;
    text << (int)outside.size() << " of " << (int)reference.valuesDb.size() << " values differ; the worst:";
    for (size_t i = 0; i < std::min<size_t> (outside.size(), 8); ++i)
    {
        const auto& d = outside[i];
        // A hop lasts 10 ms at 48 kHz, so hop 37 is reported by its start, 370 ms.
        text << "\n  " << juce::String (d.hop * 10) << " ms, channel " << d.channel << ", " << describeValue (d.value)
             << ": " << juce::String (d.freshDb, 4) << " dB, reference " << juce::String (d.referenceDb, 4) << " dB ("
             << juce::String (d.excess, 1) << " x the tolerance)";
    }
    return text;
}
} // namespace orlune::test
