#pragma once

#include "dsp/voice/sampling/SampleAssetPublication.h"
#include "processor/assets/SampleAssetManager.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace orlune::samples
{
// What the oscillator panel shows of a sample slot.
struct SampleSlotUIState
{
    enum Status : int32_t
    {
        Empty = 0,
        Loading = 1,
        Loaded = 2,
        Missing = 3,
        Error = 4,
    };

    Status status = Empty;
    juce::String displayName;
    juce::String originalPath;
    juce::String cachedRelativePath;
    juce::String contentHash;
    juce::String message;
    bool hasDescriptor = false;
    bool missing = false;
    bool rootDetected = false;
    int32_t detectedRootNote = 60;
    double sourceSampleRate = 0.0;
    int32_t numChannels = 0;
    int64_t lengthSamples = 0;
    uint64_t revision = 0; // the slot revision at the time of the call
};

// The oscillators' sample slots: what each plays (its descriptor and the publication that hands
// the sample to the voices), what the interface shows (status and message), the loads, locates
// and clears the oscillator panel asks for, the loader and its answers, and the sound state's
// record of the slots ("SampleAssets").
//
// "osc" is 1 or 2; any other number does nothing (and reads a default record). Message thread
// only unless a line says otherwise.
class OscillatorSampleSlots
{
public:
    using SampleAsset = ORLUNE::Sampling::SampleAsset;
    using SampleAssetDescriptor = ORLUNE::Sampling::SampleAssetDescriptor;
    using SampleAssetManager = ORLUNE::Sampling::SampleAssetManager;
    using Publication = ORLUNE::Sampling::SampleAssetPublication;

    // `soundState` is the sound state the slots record themselves in (the processor's live
    // tree); `changes` is told of every change the interface shows; `sourcesChanged` runs when
    // the voices must take the publications again (a sample arrived or went).
    OscillatorSampleSlots (juce::ValueTree& soundState, juce::ChangeBroadcaster& changes,
                           std::function<void()> sourcesChanged);
    // Stops the loader when it still runs.
    ~OscillatorSampleSlots();

    // Starts the loader's thread, which caches samples under `dataRoot`.
    void startLoader (const juce::File& dataRoot);
    // Stops the loader: its decode ends at the next chunk and results still travelling are
    // dropped. Loads asked for afterwards do nothing.
    void stopLoader();

    // Queues the file for decoding; the sample playing now keeps playing until it arrives.
    void load (int osc, const juce::File& file);
    // Queues a replacement for a missing sample; it must hold the audio the slot's stored
    // content hash names.
    void locateMissing (int osc, const juce::File& file);
    // Shows an error for a file refused before any load started (empty: "Unsupported sample
    // file.").
    void reportError (int osc, const juce::String& message);
    void clear (int osc);
    SampleSlotUIState getUIState (int osc) const;
    // Replaces the message the slot shows (the conversions report there too).
    void showMessage (int osc, const juce::String& message);
    // Publishes the asset (null: none) and records the slot's descriptor, filled from the
    // asset where `descriptor` leaves it empty; commits the sound state.
    void setAsset (int osc, std::shared_ptr<const SampleAsset> asset, const SampleAssetDescriptor* descriptor);

    // The hand-over of an oscillator's sample to the voices (any other number than 1 means
    // oscillator 2). Readers: the voices on the audio thread.
    Publication& publication (int osc) noexcept { return publications[osc == 1 ? 0 : 1]; }
    const Publication& publication (int osc) const noexcept { return publications[osc == 1 ? 0 : 1]; }
    // Frees the publications' retired nodes that no voice holds any more.
    void collectRetired();

    // Rewrites the sound state's "SampleAssets" from the slots' descriptors.
    void commitState();
    // Writes "SampleAssets" from the slots into `state` (the live tree or a copy).
    void writeStateInto (juce::ValueTree& state) const;
    // Withdraws both published samples before a restore and empties the slots; the loader's
    // requests in flight go stale. False, with what plays unchanged, when a withdrawal is
    // refused.
    bool clearPublishedForRestore();
    // Fills the slots from the sound state's "SampleAssets" and queues their reloads: the cached
    // copy first, then the user's source file; a slot with neither shows as missing.
    void syncFromState();

private:
    // Sets the slot to Loading ("Loading " or "Locating " and the file name) and queues the file.
    void submitLoad (int osc, const juce::File& file, const char* verb, SampleAssetManager::SourceKind kind);
    // Empty: no descriptor, status or message.
    void reset (size_t slot);
    // The loader's answer, applied when it is still the oscillator's newest request.
    void handleLoadResult (SampleAssetManager::LoadResult result);

    juce::ValueTree& soundState;
    juce::ChangeBroadcaster& changes;
    std::function<void()> sourcesChanged;

    // Each oscillator's sample hand-over; the voices that read it go before the slots.
    std::array<Publication, 2> publications;

    // Indexed by oscillator (index 0 unused). Message thread, except the revision, which any
    // thread may read.
    std::array<SampleAssetDescriptor, 3> descriptors;
    std::array<bool, 3> hasDescriptor{};
    std::array<SampleSlotUIState::Status, 3> status{};
    std::array<juce::String, 3> messages;
    std::atomic<uint64_t> revision{0};

    std::unique_ptr<SampleAssetManager> loader;

    JUCE_DECLARE_NON_COPYABLE (OscillatorSampleSlots)
};
} // namespace orlune::samples
