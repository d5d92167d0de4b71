#pragma once

#include "dsp/voice/filters/BaseFilter.h"
#include "dsp/voice/filters/FilterModelFactory.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ORLUNEFilters
{
class LadderFilterModel;
}

// The filter section of one voice: two slots, A and B, each running one of 13 filter types,
// a pre-drive in front of ladder slots, serial or parallel routing with a balance, and a
// final clean-up that turns non-finite samples into silence.
//
// Every slot holds a prepared model of every type, built at construction, so a type change
// on the audio thread only switches models and clears the new one: after construction and
// prepare nothing allocates unless a block grows beyond the prepared size.
//
// One instance is driven by one thread: the voice's on the audio thread, a response worker's
// on that worker. Per chunk the owner calls setParams and then processBlock; setType and
// setRouting may come between chunks.
class DualFilter
{
public:
    // Per-slot Character, shown as "Mode 1".."Mode 4"; each type gives it its own meaning.
    enum class Character : std::int32_t
    {
        mode1 = 0,
        mode2 = 1,
        mode3 = 2,
        mode4 = 3
    };

    static constexpr int numSlots = 2;

    // The settings of one control chunk of a voice's block: where it lies in the block and
    // the per-chunk inputs of setParams, with the voice's pitch for processBlock.
    struct Chunk
    {
        std::int32_t start = 0;  // offset in the block, samples
        std::int32_t length = 0; // samples
        float cutoff1 = 0.0f;
        float resonance1 = 0.0f;
        float drive1 = 0.0f;
        float cutoff2 = 0.0f;
        float resonance2 = 0.0f;
        float drive2 = 0.0f;
        float balance = 0.0f;
        float envValue = 0.0f;
        float sweep1 = 0.0f;
        float sweep2 = 0.0f;
        float frequencyHz = 440.0f; // voice pitch at the end of the chunk
    };

    // The setParams inputs that hold for a whole block.
    struct BlockSettings
    {
        Character characterA = Character::mode1;
        Character characterB = Character::mode1;
        bool linked = false;
        float noteNumber = 60.0f;
        float keytrack = 1.0f;
        float envAmountA = 0.0f;
        float envAmountB = 0.0f;
        bool legacyEnvelopeLaw = false;
    };

    // Builds both slots' models with slot type 0 (ladder); nothing is prepared. Allocates.
    DualFilter();

    // Stores the spec, sizes the scratch buffer and prepares every model. Allocates; call it
    // before audio runs, then reset().
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Clears the filter memory of both slots' models.
    void reset();

    // Takes the chunk's values as setParams does and starts both slots' models at them with
    // cleared memory, so their own glides (the ladder's 50 ms) start there and not at the
    // values they had last. Never allocates.
    void startAt (const Chunk& chunk, const BlockSettings& settings) noexcept;

    // Selects the filter type of slot 0 (A) or 1 (B); a type outside 0..12 selects 0. The same
    // type keeps the slot's state, a new one starts from cleared state. Never allocates.
    void setType (int slot, int type) noexcept;

    // 1 = parallel, any other value = serial.
    void setRouting (int newRouting) noexcept { routing = newRouting; }

    // Derives and stores both slots' values (cutoff after key tracking, envelope and linking,
    // resonance, drive, Character) and the balance. Touches no model.
    void setParams (float cutoffA, float resonanceA, float driveA, Character characterA, float cutoffB,
                    float resonanceB, float driveB, Character characterB, float balance, bool linked,
                    float noteNumber, float keytrack, float envelope, float envAmountA, float envAmountB,
                    float phaseSweepA, float phaseSweepB, bool legacyEnvelopeLaw) noexcept;

    // Filters the buffer in place with the stored values; noteFrequency is the voice's pitch in
    // Hz. Serial: b * B(A(x)) + (1 - b) * A(x); parallel: (1 - b) * A(x) + b * B(x). A slot
    // whose weight is 0 (B at b = 0; A at b = 1 in parallel) is not run, and is cleared
    // before it runs again.
    void processBlock (juce::AudioBuffer<float>& buffer, float noteFrequency);

    // Filters a whole block of consecutive chunks in place: the same samples as setParams and
    // processBlock on each chunk in turn. A chunk whose settings moved is run on its own (an
    // SVF ramps its coefficients over it, as over any call); the chunks that follow it with the
    // same settings run as one stretch, with their values and coefficients worked out once. A
    // stretch whose input holds a non-finite sample runs chunk by chunk, so a slot it upsets
    // recovers at the next chunk. Audio thread; allocates only for more channels than prepared.
    void processChunks (juce::AudioBuffer<float>& buffer, const Chunk* chunks, size_t numChunks,
                        const BlockSettings& settings);

    // Whether the slots' values follow the envelope value with these settings and the types set
    // now: a slot's cutoff follows it through an envelope amount other than 0 unless the slot
    // is a phase filter (which takes its sweep instead); linked, A's cutoff leads both.
    bool readsEnvelope (const BlockSettings& settings) const noexcept;

    int getFilterType (int slot) const noexcept { return filterType[static_cast<size_t> (slot)]; }
    float getCutoff (int slot) const noexcept { return values[static_cast<size_t> (slot)].cutoff; }
    float getResonance (int slot) const noexcept { return values[static_cast<size_t> (slot)].resonance; }
    float getDrive (int slot) const noexcept { return values[static_cast<size_t> (slot)].drive; }
    int getCharacter (int slot) const noexcept { return values[static_cast<size_t> (slot)].character; }
    float getBalance() const noexcept { return balance; }

private:
    struct SlotValues
    {
        float cutoff = 20000.0f;
        float resonance = 0.0f;
        float drive = 0.0f;
        int character = 0;

        bool operator== (const SlotValues& other) const noexcept
        {
            return cutoff == other.cutoff && resonance == other.resonance && drive == other.drive
                   && character == other.character;
        }
    };

    void processSlot (size_t slot, juce::AudioBuffer<float>& target, float noteFrequency);
    // Notes whether a slot runs in this block; a slot that comes back after silence is reset.
    void resumeSlot (size_t slot, bool heard) noexcept;
    // The ladder pre-drive's gain, and the pre-drive of a shaped character (1 to 3; the plain
    // one, 0, is that gain alone, which the ladder applies itself).
    static float ladderDriveGain (float drive, float cutoff) noexcept;
    // Serial plain ladders in both slots, run in one pass: target receives the mix of B(A(x))
    // and A(x), the scratch buffer A(x), as processSlot on each in turn and the mix would
    // give. False, with nothing run, for any other setup.
    bool processLaddersInSeries (juce::AudioBuffer<float>& target, float noteFrequency);
    static void applyLadderDrive (juce::AudioBuffer<float>& target, float drive, float cutoff, int character);
    void setChunkParams (const Chunk& chunk, const BlockSettings& settings) noexcept;
    void processStretch (juce::AudioBuffer<float>& buffer, int start, int length, float noteFrequency);
    static bool sameSettings (const Chunk& a, const Chunk& b) noexcept;
    static bool hasNonFinite (const float* samples, int numSamples) noexcept;
    static bool clearNonFinite (juce::AudioBuffer<float>& target) noexcept;
    static void mix (juce::AudioBuffer<float>& target, float targetGain, const juce::AudioBuffer<float>& other,
                     float otherGain) noexcept;

    using ModelBank = std::array<std::unique_ptr<ORLUNEFilters::BaseFilter>, ORLUNEFilters::numFilterTypes>;

    std::array<ModelBank, numSlots> models;
    std::array<ORLUNEFilters::BaseFilter*, numSlots> filters {};
    std::array<ORLUNEFilters::LadderFilterModel*, numSlots> ladders {}; // each slot's type-0 model
    juce::dsp::ProcessSpec spec { 0.0, 0, 0 };
    juce::AudioBuffer<float> scratchBuffer;
    std::array<int, numSlots> filterType { 0, 0 };
    int routing = 0;
    std::array<SlotValues, numSlots> values;
    float balance = 0.5f;
    std::array<bool, numSlots> silenced { false, false }; // skipped in the previous block
    float lastNoteFrequency = -1.0f; // of the last processBlock; -1 before the first
    std::vector<float*> stretchChannels; // the channel pointers of a stretch of a block

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualFilter)
};
