/*
 * Plays notes through the processor offline and boils the sound down to numbers. A caller waits
 * with waitForSound, plays a Performance with play, and hands the resulting Take to measure.
 * Measuring works on two views of that audio: a 10 ms level envelope for the times and levels, and
 * windowed spectra for colour, movement and onsets. The scores, the distance and the table text
 * are computed from Measures alone, so they need no processor.
 */
#include "FactoryAudition.h"

#include "processor/PluginProcessor.h"
#include "processor/forge/ForgeJobQueues.h"
#include "processor/forge/ForgeTables.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace juce
{
// JUCE's step of its Linux message loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orlune::factory
{
namespace
{
constexpr int kEnvelopeHop = 480;    // 10 ms
constexpr int kLoudWindow = 2400;    // 50 ms
constexpr int kFftOrder = 11;        // 2048-point frames for the spectrum
// Half a frame, 1024 samples or about 21.3 ms. measure also divides by it to turn the attack time
// into a frame index.
constexpr int kFftHop = (1 << kFftOrder) / 2;
constexpr int kOnsetOrder = 11;      // and every 10 ms for the onsets
constexpr int kBands = 24;           // log-spaced, 60 Hz .. 16 kHz, for the frame-to-frame change
constexpr float kLowSplitHz = 250.0f;

float toDb (double power) // of a mean square
{
    // The floor keeps silence at -200 dB instead of minus infinity. The factor is 10 because the
    // input is already squared: an amplitude of 0.5 arrives as 0.25 and gives about -6 dB.
    return (float)(10.0 * std::log10 (std::max (power, 1.0e-20)));
}

int sampleAt (double seconds, int length)
{
    // The result may equal `length`, so it can serve as the exclusive end of a range but not as a
    // sample index.
    return std::clamp ((int)std::lround (seconds * kAuditionRate), 0, length);
}

// Mean square of both channels over 10 ms hops.
std::vector<double> levelEnvelope (const juce::AudioBuffer<float>& audio)
{
    // Only whole hops are kept. A remainder shorter than 480 samples is dropped, and audio shorter
    // than one hop gives an empty envelope.
    std::vector<double> envelope;
    const int length = audio.getNumSamples();
    for (int start = 0; start + kEnvelopeHop <= length; start += kEnvelopeHop)
    {
        double sum = 0.0;
        for (int c = 0; c < audio.getNumChannels(); ++c)
        {
            const auto* x = audio.getReadPointer (c, start);
            for (int i = 0; i < kEnvelopeHop; ++i)
                sum += (double)x[i] * x[i];
        }
        // The channels' powers are averaged, not their samples, so opposite-phase channels do not
        // cancel.
        envelope.push_back (sum / (kEnvelopeHop * audio.getNumChannels()));
    }
    return envelope;
}

// One windowed slice of the spectrum. Energies are raw squared FFT magnitudes that grow with the
// frame size, so compare them only between frames made with the same order.
struct Frame
{
    double energy = 0.0;
    double centroid = 0.0; // Hz
    double low = 0.0;      // energy below the split
    double flatness = 0.0;
    std::array<float, kBands> bandsDb{};
};

// Analyses the mono mix of `from`..`to`. Each frame must fit inside that range, so a span shorter
// than one frame returns an empty list.
std::vector<Frame> spectralFrames (const juce::AudioBuffer<float>& audio, int from, int to, int order, int hop)
{
    const int size = 1 << order;
    juce::dsp::FFT fft (order);
    // `data` is twice the frame size because JUCE's transform works in place and needs the extra
    // room.
    std::vector<float> window ((size_t)size), data (2 * (size_t)size);
    for (int i = 0; i < size; ++i)
        window[(size_t)i] = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float)i / (float)size);

    const double binHz = kAuditionRate / size;
    std::array<int, kBands + 1> bandEdges{};
    // Each edge lies about 1.26 times above the last. With 2048 points a bin is 23.4 Hz wide, so
    // the edges at 60 and 75.7 Hz both round to bin 3, while the top edge lands on bin 683.
    for (int b = 0; b <= kBands; ++b)
        bandEdges[(size_t)b] = std::max (1, (int)std::lround (60.0 * std::pow (16000.0 / 60.0, (double)b / kBands) / binHz));
    const int flatnessTop = (int)(12000.0 / binHz);

    std::vector<Frame> frames;
    const auto* left = audio.getReadPointer (0);
    const auto* right = audio.getReadPointer (audio.getNumChannels() > 1 ? 1 : 0);
    for (int start = from; start + size <= to; start += hop)
    {
        // The previous frame's transform left its results here, so the whole buffer is cleared,
        // not just the half refilled below.
        std::fill (data.begin(), data.end(), 0.0f);
        for (int i = 0; i < size; ++i)
            data[(size_t)i] = 0.5f * (left[start + i] + right[start + i]) * window[(size_t)i];
        fft.performFrequencyOnlyForwardTransform (data.data());

        Frame frame;
        double weighted = 0.0, logSum = 0.0, linSum = 0.0;
        int flatBins = 0;
        // Starting at bin 1 leaves the constant offset out of the energy and the centroid.
        for (int k = 1; k < size / 2; ++k)
        {
            const double power = (double)data[(size_t)k] * data[(size_t)k];
            const double hz = k * binHz;
            frame.energy += power;
            weighted += power * hz;
            if (hz < kLowSplitHz)
                frame.low += power;
            if (k >= 2 && k <= flatnessTop)
            {
                // The tiny addition keeps the logarithm finite for empty bins. A silent frame
                // therefore has flatness 1, but measure weights flatness by energy, so it adds
                // nothing there.
                logSum += std::log (power + 1.0e-18);
                linSum += power + 1.0e-18;
                ++flatBins;
            }
        }
        frame.centroid = frame.energy > 0.0 ? weighted / frame.energy : 0.0;
        // Geometric mean over arithmetic mean. Two bins of power 1 and 4 give 2 / 2.5 = 0.8, and
        // equal bins give 1.
        frame.flatness = flatBins > 0 ? std::exp (logSum / flatBins) / (linSum / flatBins) : 0.0;
        for (int b = 0; b < kBands; ++b)
        {
            double band = 0.0;
            // Reads at least one bin even where two edges coincide, so the narrow lowest bands
            // never come out empty.
            for (int k = bandEdges[(size_t)b]; k < std::max (bandEdges[(size_t)b + 1], bandEdges[(size_t)b] + 1); ++k)
                band += (double)data[(size_t)k] * data[(size_t)k];
            frame.bandsDb[(size_t)b] = toDb (band + 1.0e-12);
        }
        frames.push_back (frame);
    }
    return frames;
}

// Reference for the quiet-frame limits in measure; 0 for an empty list.
double loudestEnergyOf (const std::vector<Frame>& frames)
{
    double loudest = 0.0;
    for (const auto& frame : frames)
        loudest = std::max (loudest, frame.energy);
    return loudest;
}

// The mean change (dB) from `before` to `now` of the bands within `rangeDb` of the loudest band
// of `now`; only their rises when `risesOnly`.
double bandChange (const Frame& now, const Frame& before, float rangeDb, bool risesOnly)
{
    // The bands are chosen from `now` alone. With a 50 dB range, bands now at -10, -20 and -70 dB
    // that were at -13, -18 and -70 count only the first two: the mean change is (3 + 2) / 2 =
    // 2.5, or (3 + 0) / 2 = 1.5 for rises only.
    const float top = *std::max_element (now.bandsDb.begin(), now.bandsDb.end());
    double sum = 0.0;
    int counted = 0;
    for (size_t b = 0; b < now.bandsDb.size(); ++b)
        if (now.bandsDb[b] > top - rangeDb)
        {
            const float change = now.bandsDb[b] - before.bandsDb[b];
            sum += risesOnly ? std::max (0.0f, change) : std::abs (change);
            ++counted;
        }
    return counted > 0 ? sum / counted : 0.0;
}

double meanOf (const std::vector<double>& values, size_t from, size_t to)
{
    // `to` may lie past the end. An empty range gives 0, which toDb turns into -200 dB.
    to = std::min (to, values.size());
    if (from >= to)
        return 0.0;
    return std::accumulate (values.begin() + (long)from, values.begin() + (long)to, 0.0) / (double)(to - from);
}
} // namespace

Performance heldNotes (std::vector<int> notes, double holdSeconds, double tailSeconds, float velocity)
{
    Performance performance;
    for (const auto note : notes)
        performance.notes.push_back ({note, 0.1, holdSeconds, velocity});
    // The 0.1 s is the notes' start time above, so the two must change together. A 1 s hold with a
    // 0.5 s tail lasts 1.6 s.
    performance.seconds = 0.1 + holdSeconds + tailSeconds;
    return performance;
}

bool waitForSound (MirewhelpAudioProcessor& processor, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    const auto settled = [&processor]
    {
        // Renders that are finished but still counted as completed keep this false, as does a busy
        // worker with empty queues.
        const auto counts = processor.forgeTables().getForgeJobCounts();
        return counts.pendingForge == 0 && counts.completedForge == 0 && !counts.workerBusy;
    };
    // Let the load's own messages (the rack, the tables) arrive first.
    for (int i = 0; i < 20; ++i)
        juce::dispatchNextMessageOnSystemQueue (true);
    // Passing true returns at once when no message is waiting. The short sleep then keeps the loop
    // from spinning while the worker renders.
    while (!settled() && juce::Time::getMillisecondCounterHiRes() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    // Asked again after the loop, so work that finishes right at the deadline still counts.
    return settled();
}

namespace
{
// Feeds the performance to the processor block by block. With a null `take` the audio is dropped,
// but the processor's state still moves on, which is what the warm-up strike in play is for.
void renderBlocks (MirewhelpAudioProcessor& processor, const Performance& performance, juce::AudioBuffer<float>* take)
{
    struct Event
    {
        int sample;
        juce::MidiMessage message;
    };
    // Rounded up to whole blocks: 1 s is 93.75 blocks, so 94 are rendered, 48128 samples.
    const int length = (int)std::ceil (performance.seconds * kAuditionRate / kAuditionBlock) * kAuditionBlock;
    std::vector<Event> events;
    for (const auto& note : performance.notes)
    {
        events.push_back ({sampleAt (note.start, length), juce::MidiMessage::noteOn (1, note.note, note.velocity)});
        events.push_back ({sampleAt (note.start + note.length, length), juce::MidiMessage::noteOff (1, note.note)});
    }
    // The sort must be stable. When a note repeats at the very sample its predecessor ends, and
    // the notes are listed in time order, the note-off stays ahead of the new note-on and does not
    // cut it short.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.sample < b.sample; });

    if (take != nullptr)
    {
        take->setSize (2, length);
        take->clear();
    }
    juce::AudioBuffer<float> block (2, kAuditionBlock);
    juce::MidiBuffer midi;
    size_t next = 0;
    for (int start = 0; start < length; start += kAuditionBlock)
    {
        midi.clear();
        while (next < events.size() && events[next].sample < start + kAuditionBlock)
        {
            // Positions are relative to the block. A note at 0.1 s is sample 4800, which falls in
            // the block starting at 4608, at offset 192.
            midi.addEvent (events[next].message, events[next].sample - start);
            ++next;
        }
        // processBlock uses one buffer for input and output, so without this the last block's
        // output would be fed back in as input.
        block.clear();
        processor.processBlock (block, midi);
        if (take != nullptr)
            for (int c = 0; c < 2; ++c)
                take->copyFrom (c, start, block, c, 0, kAuditionBlock);
    }
}
} // namespace

Take play (MirewhelpAudioProcessor& processor, const Performance& performance, bool asFirstNotes)
{
    // Prepared once, ahead of the strike. Preparing again before the take could reset the voice
    // state that the strike is there to leave behind.
    processor.prepareToPlay (kAuditionRate, kAuditionBlock);
    if (!asFirstNotes)
    {
        Performance strike;
        for (auto note : performance.notes)
        {
            // The strike hits every note together at time 0, even those of a phrase, and holds
            // them for 0.3 s at most, which leaves about 0.7 s for them to die away.
            note.start = 0.0;
            note.length = std::min (note.length, 0.3);
            strike.notes.push_back (note);
        }
        strike.seconds = 1.0;
        renderBlocks (processor, strike, nullptr);
    }

    Take take;
    // Starts at the end of the take so that the minimum below finds the earliest note.
    take.firstNoteOn = performance.seconds;
    for (const auto& note : performance.notes)
    {
        take.firstNoteOn = std::min (take.firstNoteOn, note.start);
        take.lastNoteOff = std::max (take.lastNoteOff, note.start + note.length);
    }
    renderBlocks (processor, performance, &take.audio);
    processor.releaseResources();
    return take;
}

Measures measure (const Take& take)
{
    Measures m;
    const auto& audio = take.audio;
    const int length = audio.getNumSamples();

    double dc[2] = {0.0, 0.0};
    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
    {
        const auto* x = audio.getReadPointer (c);
        for (int i = 0; i < length; ++i)
        {
            // Bad samples are flagged but kept out of the peak and the mean. The early return
            // below then leaves the remaining fields at their defaults, so check `finite` before
            // using them.
            if (!std::isfinite (x[i]))
                m.finite = false;
            else
            {
                peak = std::max (peak, std::abs (x[i]));
                dc[c] += x[i];
            }
        }
    }
    m.peakDb = toDb ((double)peak * peak);
    // The larger channel mean is squared because toDb expects a power.
    m.dcDb = toDb (std::pow (std::max (std::abs (dc[0]), std::abs (dc[1])) / std::max (length, 1), 2.0));
    if (!m.finite)
        return m;

    const auto envelope = levelEnvelope (audio);
    // Truncates to the hop that contains the time: 0.1 s is hop 10.
    const auto hopOf = [] (double seconds) { return (size_t)std::max (0.0, seconds * kAuditionRate / kEnvelopeHop); };
    const auto onHop = hopOf (take.firstNoteOn), offHop = hopOf (take.lastNoteOff);
    const auto loudestHop = (size_t)(std::max_element (envelope.begin(), envelope.end()) - envelope.begin());
    const double loudest = envelope.empty() ? 0.0 : envelope[loudestHop];
    const float loudestDb = toDb (loudest);

    // The loudest 50 ms, for the level a listener hears.
    const int loudHops = kLoudWindow / kEnvelopeHop;
    // The window spans five hops and slides by one, so a burst is caught wherever it falls to
    // within 10 ms.
    for (size_t h = 0; h + (size_t)loudHops <= envelope.size(); ++h)
        m.loudDb = std::max (m.loudDb, toDb (meanOf (envelope, h, h + (size_t)loudHops)));

    // The loudest hop of the whole take is the reference, so a slow swell reads as a long attack.
    // With the note at hop 10 and the first hop within 6 dB at hop 25, the attack is 150 ms.
    for (size_t h = onHop; h < envelope.size(); ++h)
        if (toDb (envelope[h]) >= loudestDb - 6.0f)
        {
            m.attackMs = (float)(h - onHop) * 10.0f;
            break;
        }
    // Averages the 20 ms before the last note-off. It stays 0 when those two hops do not lie
    // inside the take.
    m.sustainDb = offHop >= 2 && offHop <= envelope.size() ? toDb (meanOf (envelope, offHop - 2, offHop)) - loudestDb : 0.0f;
    // Used when the level never falls by 40 dB: the release then reads as the whole rendered tail,
    // so the tail's length caps it.
    m.releaseMs = (float)(envelope.size() - std::min (offHop, envelope.size())) * 10.0f;
    for (size_t h = offHop; h < envelope.size(); ++h)
        if (toDb (envelope[h]) < loudestDb - 40.0f)
        {
            m.releaseMs = (float)(h - offHop) * 10.0f;
            break;
        }
    // Index where the last `back` hops begin, or 0 if the take is shorter. In a take of 400 hops,
    // tailDropDb compares hops 375 to 399 with 275 to 299.
    const auto lastHops = [&envelope] (size_t back) { return envelope.size() > back ? envelope.size() - back : 0; };
    m.endDb = toDb (meanOf (envelope, lastHops (25), envelope.size())) - loudestDb;
    m.tailDropDb = toDb (meanOf (envelope, lastHops (25), envelope.size())) - toDb (meanOf (envelope, lastHops (125), lastHops (100)));

    // The spectrum while the notes sound (and a little after, so a pluck's ring counts).
    const int from = sampleAt (take.firstNoteOn, length);
    const int to = std::min (length, sampleAt (take.lastNoteOff + 0.2, length));
    const auto frames = spectralFrames (audio, from, to, kFftOrder, kFftHop);
    double energy = 0.0, weighted = 0.0, low = 0.0, flat = 0.0;
    for (const auto& frame : frames)
    {
        energy += frame.energy;
        // Weighting by energy lets the loud frames decide, so a fading tail hardly shifts the
        // centroid or the flatness.
        weighted += frame.centroid * frame.energy;
        low += frame.low;
        flat += frame.flatness * frame.energy;
    }
    if (energy > 0.0)
    {
        m.centroidHz = (float)(weighted / energy);
        m.lowShare = (float)(low / energy);
        m.flatness = (float)(flat / energy);
    }

    // Frame-to-frame change of the band levels that matter (within 50 dB of the frame's
    // loudest band), past the attack; quiet frames do not count.
    const double loudFrame = loudestEnergyOf (frames);
    // An attack of 100 ms is 4.7 frame hops; adding 1 and truncating gives frame 5. The loop
    // starts one later, so its first comparison, 6 against 5, already lies past the attack. The
    // cap keeps the index within the list when the attack outlasts the frames.
    const auto settledFrom = (size_t)std::min<double> ((double)frames.size(), m.attackMs / 1000.0 * kAuditionRate / kFftHop + 1);
    double change = 0.0;
    int changes = 0;
    // Both frames must be within 30 dB of the loudest, or a fade into silence would count as
    // movement.
    for (size_t f = settledFrom + 1; f < frames.size(); ++f)
        if (frames[f].energy >= loudFrame * 1.0e-3 && frames[f - 1].energy >= loudFrame * 1.0e-3)
        {
            change += bandChange (frames[f], frames[f - 1], 50.0f, false);
            ++changes;
        }
    m.movement = changes > 0 ? (float)(change / changes) : 0.0f;

    // The first and the last third of the held part.
    if (frames.size() >= 6)
    {
        // Six frames give thirds of two: frames 0 and 1 against 4 and 5, with the middle left out.
        const auto third = frames.size() / 3;
        const auto partCentroid = [&] (size_t a, size_t b)
        {
            double e = 0.0, w = 0.0;
            for (size_t f = a; f < b; ++f)
            {
                e += frames[f].energy;
                w += frames[f].energy * frames[f].centroid;
            }
            // A silent part reports 1 Hz, which keeps the logarithm below finite.
            return std::pair{e / (double)(b - a), e > 0.0 ? w / e : 1.0};
        };
        const auto [firstEnergy, firstCentroid] = partCentroid (0, third);
        const auto [lastEnergy, lastCentroid] = partCentroid (frames.size() - third, frames.size());
        // In octaves: from 500 to 1000 Hz is 1, and a darkening sound is negative.
        m.brightening = (float)std::log2 (std::max (lastCentroid, 1.0) / std::max (firstCentroid, 1.0));
        m.swellDb = toDb (lastEnergy) - toDb (firstEnergy);
    }

    // Onsets: frames whose bands rise together (the mean rise of the bands that matter at least
    // 2.5 dB) while the whole level rises by 1 dB, each a peak of that rise, 60 ms apart at
    // least, loud enough to hear.
    const auto onsetFrames = spectralFrames (audio, from, to, kOnsetOrder, kEnvelopeHop);
    // Entries stay 0 for the first frame and for quiet ones, so neither can pass the 2.5 dB test.
    std::vector<double> rise (onsetFrames.size(), 0.0);
    const double loudOnsetFrame = loudestEnergyOf (onsetFrames);
    for (size_t f = 1; f < onsetFrames.size(); ++f)
        if (onsetFrames[f].energy >= loudOnsetFrame * 1.0e-3)
            rise[f] = bandChange (onsetFrames[f], onsetFrames[f - 1], 40.0f, true);
    int onsets = 0;
    size_t lastOnset = 0;
    // Both neighbours are needed, so the first and last frames are never onsets. Equal neighbours
    // pass the peak test, and the spacing of six 10 ms hops keeps a short flat top from counting
    // twice.
    for (size_t f = 1; f + 1 < rise.size(); ++f)
        if (rise[f] >= 2.5 && rise[f] >= rise[f - 1] && rise[f] >= rise[f + 1] && (onsets == 0 || f - lastOnset >= 6)
            && toDb (onsetFrames[f].energy) >= toDb (onsetFrames[f - 1].energy) + 1.0f)
        {
            ++onsets;
            lastOnset = f;
        }
    // The floor of 0.1 s keeps very short notes from inflating the rate. Three onsets over 1.5 s
    // give 2 per second.
    m.onsets = (float)onsets / (float)std::max (take.lastNoteOff - take.firstNoteOn, 0.1);

    double mid = 0.0, side = 0.0;
    const auto* left = audio.getReadPointer (0);
    // Needs a stereo take, which play always makes.
    const auto* right = audio.getReadPointer (1);
    for (int i = from; i < to; ++i)
    {
        const double s = 0.5 * ((double)left[i] - right[i]), c = 0.5 * ((double)left[i] + right[i]);
        mid += c * c;
        side += s * s;
    }
    // Identical channels give 0; a sound in one channel only has equal mid and side and gives 1.
    m.width = mid > 0.0 ? (float)std::sqrt (side / mid) : 0.0f;
    return m;
}

float brightnessOf (const Measures& m)
{
    // Logarithmic from 200 Hz (0) to 8 kHz (1), so the halfway point is about 1265 Hz.
    return juce::jlimit (0.0f, 1.0f, std::log2 (std::max (m.centroidHz, 1.0f) / 200.0f) / std::log2 (8000.0f / 200.0f));
}

float movementOf (const Measures& m)
{
    // An average band change of 3 dB per frame hop fills the scale.
    return juce::jlimit (0.0f, 1.0f, m.movement / 3.0f);
}

float noisinessOf (const Measures& m)
{
    // The square root spreads out the small values: a flatness of 0.04 gives 0.3, and about 0.44
    // already reaches 1.
    return juce::jlimit (0.0f, 1.0f, std::sqrt (m.flatness) * 1.5f);
}

float bassEnergyOf (const Measures& m)
{
    return juce::jlimit (0.0f, 1.0f, m.lowShare);
}

float soundDistance (const Measures& a, const Measures& b)
{
    // Times below 5 ms count as equal, and a tenfold difference above that counts as 1.
    const auto logMs = [] (float ms) { return std::log10 (std::max (ms, 5.0f)); };
    const std::array<float, 9> differences{
        std::log2 (std::max (a.centroidHz, 20.0f) / std::max (b.centroidHz, 20.0f)), // octaves
        2.0f * (a.lowShare - b.lowShare),
        2.0f * (std::sqrt (a.flatness) - std::sqrt (b.flatness)),
        std::min (a.width, 1.5f) - std::min (b.width, 1.5f),
        (movementOf (a) - movementOf (b)),
        logMs (a.attackMs) - logMs (b.attackMs),
        (std::max (a.sustainDb, -40.0f) - std::max (b.sustainDb, -40.0f)) / 20.0f,
        logMs (a.releaseMs) - logMs (b.releaseMs),
        (std::min (a.onsets, 8.0f) - std::min (b.onsets, 8.0f)) / 4.0f,
    };
    float sum = 0.0f;
    for (const auto d : differences)
        sum += d * d;
    return std::sqrt (sum);
}

juce::String measuresHeader()
{
    // The titles are spaced to the field widths in measuresLine, so change both together. The
    // library's table appends its own columns to each.
    return "name                           peak dB  loud dB  attack ms  sustain dB  release ms  end dB  centroid Hz  "
           "low  flat   width  move  brighten  swell dB  onsets/s";
}

juce::String measuresLine (const juce::String& name, const Measures& m)
{
    const auto field = [] (double value, int width, int decimals)
    { return juce::String (value, decimals).paddedLeft (' ', width); };
    // Names are padded and then cut to 30 characters, so a long one cannot push the columns out of
    // line.
    return name.paddedRight (' ', 30).substring (0, 30) + field (m.peakDb, 8, 1) + field (m.loudDb, 9, 1)
           + field (m.attackMs, 11, 0) + field (m.sustainDb, 12, 1) + field (m.releaseMs, 12, 0) + field (m.endDb, 8, 1)
           + field (m.centroidHz, 13, 0) + field (m.lowShare, 5, 2) + field (m.flatness, 6, 3) + field (m.width, 8, 2)
           + field (m.movement, 6, 2) + field (m.brightening, 10, 2) + field (m.swellDb, 10, 1) + field (m.onsets, 10, 1)
           + (m.finite ? "" : "  NOT FINITE");
}
} // namespace orlune::factory
