/*
 * Carries audio from the audio thread to a background thread and finished spectra from there to
 * the view, through two rings that need no locks. Each ring has one writer and one reader, and
 * each side moves only its own index once its copy is done, except that the analyzer's restarts
 * also skip unread input. The generation counter ties the stages together: input, band layout and
 * frames count only while the generation they began under is current. A new activation therefore
 * has to pass through reconfigure before anything is analysed.
 */
#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"

#include <algorithm>

namespace ORLUNE::Visualization
{
namespace
{
using Analysis::SpectrumBandAnalysis;

constexpr int kHop = SpectrumBandAnalysis::kHopSize;
constexpr int kStarvedWaitMs = 3;
constexpr int kMaxHopsPerPass = 4;

// Appends one hop to a two-hop history.
void slideIn (SpectrumBandAnalysis::Window& history, const float* hop) noexcept
{
    // The newer half moves to the front before the new hop overwrites its old place, so successive
    // windows overlap by one hop.
    std::copy (history.begin() + kHop, history.end(), history.begin());
    std::copy (hop, hop + kHop, history.begin() + kHop);
}
} // namespace

AdvancedFilterAnalyzer::AdvancedFilterAnalyzer()
    : juce::Thread ("ORLUNE Filter Core Analyzer")
{
    // The bands are laid out before the thread starts, because from then on reconfigure may
    // rewrite them on that thread.
    bands = SpectrumBandAnalysis::makeBandMap (configuredSampleRate, 1);
    startThread (juce::Thread::Priority::low);
}

AdvancedFilterAnalyzer::~AdvancedFilterAnalyzer()
{
    active.store (false);
    // The exit flag is set before both wake-ups; a thread woken earlier could find nothing changed
    // and go back to sleep.
    signalThreadShouldExit();
    idleSignal.raise();
    notify();
    // Raised and notified, the thread leaves within one short wait; it is waited for, never
    // killed: a killed thread can leave its locks held and end the process.
    waitForThreadToExit (-1);
}

void AdvancedFilterAnalyzer::setActive (bool on)
{
    // The exchange yields the previous state, so repeating the same value neither starts a
    // generation nor clears the drop count.
    const bool was = active.exchange (on);
    if (!was && on)
        generation.fetch_add (1);
    if (was && !on)
        droppedFrames.store (0);
    idleSignal.raise();
    // The idle signal does not end the short wait for input; notify does, so the thread notices
    // the switch-off at once.
    if (!on)
        notify();
}

void AdvancedFilterAnalyzer::activateForView()
{
    slotReadIndex.store (slotWriteIndex.load());
    if (!active.exchange (true))
        generation.fetch_add (1);
    idleSignal.raise();
}

void AdvancedFilterAnalyzer::setSampleRate (double rate) noexcept
{
    // A NaN rate fails the comparison too and becomes 44100.
    sampleRate.store (rate > 1000.0 ? rate : 44100.0);
}

void AdvancedFilterAnalyzer::pushBlock (const juce::AudioBuffer<float>& block, int numSamples) noexcept
{
    numSamples = std::min (numSamples, block.getNumSamples());
    if (!active.load() || block.getNumChannels() < 1 || numSamples < 1)
        return;

    const uint64_t blockGeneration = generation.load();
    const uint64_t write = writePosition.load();
    // Both positions count frames since construction and are reduced modulo the ring size only for
    // indexing, so their difference is the unread amount. A full ring gives n = 0 and the whole
    // block counts as dropped.
    const uint64_t waiting = std::min<uint64_t> (write - readPosition.load(), kRingSize);
    const int n = std::min ((int)(kRingSize - waiting), numSamples);

    const float* left = block.getReadPointer (0);
    const float* right = block.getReadPointer (block.getNumChannels() > 1 ? 1 : 0);
    const auto start = (int)(write % kRingSize);
    // The copy splits where the ring ends: with start 32700 and n = 512, 68 frames go to the end
    // and 444 to the beginning.
    const int first = std::min (n, kRingSize - start);
    std::copy (left, left + first, inputLeft.begin() + start);
    std::copy (right, right + first, inputRight.begin() + start);
    std::copy (left + first, left + n, inputLeft.begin());
    std::copy (right + first, right + n, inputRight.begin());

    // Frames copied for a generation that ended meanwhile are abandoned.
    if (active.load() && generation.load() == blockGeneration)
    {
        // Moving the position after the copies is what makes the samples visible to the analyzer.
        writePosition.store (write + (uint64_t)n);
        if (numSamples > n)
            droppedFrames.fetch_add ((uint64_t)(numSamples - n));
    }
}

bool AdvancedFilterAnalyzer::readNewestFrame (AnalyzerFrame& newest)
{
    bool any = false;
    int read = slotReadIndex.load();
    while (read != slotWriteIndex.load())
    {
        newest = slots[(size_t)read];
        read = (read + 1) % kSlots;
        // The slot is released only after it was copied, since the analyzer may refill it from
        // then on.
        slotReadIndex.store (read);
        any = true;
    }
    return any;
}

void AdvancedFilterAnalyzer::reconfigure()
{
    // Unread input is skipped and the history cleared, so no window mixes audio from two
    // activations. The sample rate is taken over here alone, which keeps bands and published rate
    // consistent between reconfigurations.
    readPosition.store (writePosition.load());
    filledSamples = 0;
    frameSequence = 0;
    historyLeft.fill (0.0f);
    historyRight.fill (0.0f);
    configuredSampleRate = sampleRate.load();
    bands = SpectrumBandAnalysis::makeBandMap (configuredSampleRate, 1);
}

void AdvancedFilterAnalyzer::run()
{
    std::array<float, kHop> hopLeft{}, hopRight{};

    while (!threadShouldExit())
    {
        if (!active.load())
        {
            reconfigure();
            idleSignal.waitAndClear();
            // Skips input that arrived between the reconfiguration above and the wake-up.
            readPosition.store (writePosition.load());
            continue;
        }

        if (const uint64_t current = generation.load(); configuredGeneration.load() != current)
        {
            reconfigure();
            // Stored last, because isAnalysing reports true from here on and reconfigure would
            // have discarded input pushed before it.
            configuredGeneration.store (current);
        }

        if (writePosition.load() - readPosition.load() < (uint64_t)kHop)
        {
            wait (kStarvedWaitMs);
            continue;
        }

        // After four hops the outer loop runs again, so a long backlog cannot delay noticing a
        // switch-off or a new generation.
        for (int pass = 0; pass < kMaxHopsPerPass && !threadShouldExit(); ++pass)
        {
            const uint64_t read = readPosition.load();
            if (writePosition.load() - read < (uint64_t)kHop)
                break;

            for (int i = 0; i < kHop; ++i)
            {
                const auto index = (size_t)((read + (uint64_t)i) % kRingSize);
                hopLeft[(size_t)i] = inputLeft[index];
                hopRight[(size_t)i] = inputRight[index];
            }
            // Gives the hop's space back to the audio thread, hence only after the copy.
            readPosition.store (read + kHop);
            slideIn (historyLeft, hopLeft.data());
            slideIn (historyRight, hopRight.data());

            const int previous = filledSamples;
            // The first hop only fills half the window; analysis starts with the second and then
            // runs once per hop.
            filledSamples = previous < kHop ? previous + kHop : 2 * kHop;
            if (previous >= kHop)
                analyseHop();
        }
    }
}

void AdvancedFilterAnalyzer::analyseHop()
{
    analysis.transform (historyLeft, magnitudesLeft);
    analysis.transform (historyRight, magnitudesRight);
    publishFrame();
}

void AdvancedFilterAnalyzer::publishFrame()
{
    if (!active.load() || configuredGeneration.load() != generation.load())
        return;

    const int write = slotWriteIndex.load();
    // One slot stays free so that equal indices can only mean empty: write 3 and read 0 count as
    // full. Leaving here does not advance the sequence number.
    if ((write + 1) % kSlots == slotReadIndex.load())
        return; // three unread frames wait: the new one is dropped

    auto& frame = slots[(size_t)write];
    frame.sampleRate = configuredSampleRate;
    frame.sequence = ++frameSequence;
    frame.droppedFrames = droppedFrames.load();
    for (int j = 0; j < SpectrumBandAnalysis::kBands; ++j)
        frame.bandDb[(size_t)j] = SpectrumBandAnalysis::toDecibels (
            SpectrumBandAnalysis::bandPeak (bands, j, magnitudesLeft, magnitudesRight) / (float)kHop);

    // The activation may have ended while the bands were computed. The view cannot see the slot
    // until the index moves, so the frame is simply abandoned.
    if (active.load() && configuredGeneration.load() == generation.load())
        slotWriteIndex.store ((write + 1) % kSlots);
}
} // namespace ORLUNE::Visualization
