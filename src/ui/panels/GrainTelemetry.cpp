/*
 * Keeps a registry of which objects want grain telemetry and turns those registrations into
 * capture switches on the voices, then merges the voices' frames on request. The registry is
 * shared by the whole process and guarded by its own lock, which is released before a voice is
 * touched. Reading does not consult the registry.
 */
#include "ui/panels/GrainTelemetry.h"

#include "dsp/voice/SynthVoice.h"
#include "processor/PluginProcessor.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace ORLUNE::UI::GrainTelemetry
{
namespace
{
using Frame = ORLUNE::Granular::GrainTelemetryFrame;
using Key = std::pair<const MirewhelpAudioProcessor*, int>;

// Keyed by processor address and normalised oscillator number, so several plugin instances in one
// process stay apart.
struct Registry
{
    juce::CriticalSection lock;
    std::map<Key, std::set<const void*>> interested; // an entry lives only while its set is not empty
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

int normalisedOscillator (int oscillator)
{
    return oscillator >= 2 ? 2 : 1;
}

// Voice i of the synthesiser as a SynthVoice (null past the end or for another kind). The
// synthesiser's lock is held only inside getVoice.
SynthVoice* synthVoiceAt (MirewhelpAudioProcessor& processor, int index)
{
    return dynamic_cast<SynthVoice*> (processor.getSynth().getVoice (index));
}

// Adds one voice to the running result. `records` counts the grains copied so far and is kept
// apart from combined.grainCount, which readCombined sets at the end.
void mergeInto (Frame& combined, int& records, const Frame& voice)
{
    combined.spawnedCount += voice.spawnedCount;
    combined.droppedCount += voice.droppedCount;
    combined.activeCount += voice.activeCount;
    combined.fill = std::max (combined.fill, voice.fill);

    const int count = std::clamp (voice.grainCount, 0, Frame::kMaxGrains);
    // Takes what still fits: with 30 of 32 places used, a voice with 5 grains adds its first 2 and
    // the rest are dropped.
    const int taken = std::min (count, Frame::kMaxGrains - records);
    std::copy_n (voice.grains.begin(), taken, combined.grains.begin() + records);
    records += taken;

    // The comparison accepts equality, which is what lets a later voice win a tie.
    if (voice.sampleCounter >= combined.sampleCounter)
    {
        combined.publication = voice.publication;
        combined.sampleCounter = voice.sampleCounter;
        combined.scanPosition = voice.scanPosition;
        combined.anchor = voice.anchor;
        combined.freeze = voice.freeze != 0 ? 1 : 0;
        combined.hasOnsets = voice.hasOnsets != 0 ? 1 : 0;
        combined.status = voice.status;
    }
}
} // namespace

void setInterested (MirewhelpAudioProcessor& processor, int oscillator, const void* key, bool interested)
{
    if (key == nullptr)
        return;

    const int number = normalisedOscillator (oscillator);
    bool wasEmpty = false, isEmpty = false;
    {
        auto& reg = registry();
        const juce::ScopedLock scope (reg.lock);
        if (interested)
        {
            // The lookup creates the entry if it is absent; the insert that follows at once keeps
            // the rule that no stored set is empty.
            auto& keys = reg.interested[{&processor, number}];
            wasEmpty = keys.empty();
            keys.insert (key);
            isEmpty = false;
        }
        else
        {
            // Panels withdraw on every refresh while hidden: an absent entry is only looked
            // up, never made and dropped again.
            const auto found = reg.interested.find ({&processor, number});
            // For an absent entry both flags become true, which reads as no change below and
            // leaves the voices alone.
            wasEmpty = isEmpty = found == reg.interested.end();
            if (! wasEmpty)
            {
                found->second.erase (key);
                isEmpty = found->second.empty();
                if (isEmpty)
                    reg.interested.erase (found);
            }
        }
    }
    // Only a change between empty and not empty matters: a second key joining, or one of two
    // leaving, ends here.
    if (wasEmpty == isEmpty)
        return;

    // Voices count oscillators from 0, hence number - 1.
    for (int i = 0; i < processor.getSynth().getNumVoices(); ++i)
        if (auto* voice = synthVoiceAt (processor, i))
            voice->setGrainTelemetryCapture (number - 1, ! isEmpty);
}

bool isInterested (const MirewhelpAudioProcessor& processor, int oscillator, const void* key)
{
    auto& reg = registry();
    const juce::ScopedLock scope (reg.lock);
    const auto found = reg.interested.find ({&processor, normalisedOscillator (oscillator)});
    return found != reg.interested.end() && found->second.count (key) != 0;
}

bool readCombined (MirewhelpAudioProcessor& processor, int oscillator, Frame& out)
{
    const int slot = normalisedOscillator (oscillator) - 1;
    // The merge runs on local frames, so `out` is written in one step and only after a voice has
    // been read.
    Frame combined, voiceFrame;
    int records = 0;
    bool anyRead = false;
    for (int i = 0; i < processor.getSynth().getNumVoices(); ++i)
    {
        const auto* voice = synthVoiceAt (processor, i);
        if (voice == nullptr || ! voice->getGranularEngine (slot).readTelemetry (voiceFrame))
            continue;
        mergeInto (combined, records, voiceFrame);
        anyRead = true;
    }
    if (! anyRead)
        return false;
    combined.grainCount = records;
    out = combined;
    return true;
}
} // namespace ORLUNE::UI::GrainTelemetry
