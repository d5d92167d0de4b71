#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

// What a change of the whole sound does to the audio (a preset load, the init patch, an undo of
// a load, a prompt-to-patch preview, a host restore): the old sound fades out over kFadeSeconds
// before the change reaches the voices, the output stays silent while the change is written,
// and the notes held across it end with the fade; the next notes play the new sound. So no
// block ever plays a mixture of two sounds, whose filter, gain and tables came from both.
//
// The message thread asks for the fade before it writes the first value (fadeOut, which waits
// for the audio thread to be silent) and says when the last is written (changeDone). While no
// audio thread renders (an offline render between blocks, a device that stopped), nothing waits:
// the next block finds the change made, ends the notes at once and lets its last sample fall to
// zero over kFadeSeconds instead of stepping there.
//
// The audio thread calls beginBlock before it renders a block and endBlock on the rendered
// sound, before the community preview and the master level. Neither allocates or locks.
class SoundChangeFade
{
public:
    static constexpr double kFadeSeconds = 0.005;

    // What the block does with the notes.
    struct BlockPlan
    {
        bool endNotes = false;     // every voice ends before the block renders
        bool holdNoteOns = false;  // note-ons wait for the new sound (takeNoteOnsHeld replays them)
        bool replayHeldNoteOns = false; // the first block of the new sound: the waiting note-ons start
    };

    //==============================================================================
    // Message thread (the thread that changes the sound).

    // Asks for the fade and waits until the audio thread has faded the old sound out and gone
    // silent, at most a few blocks; returns at once while no audio thread renders. True when the
    // audio thread went silent for it. When false, a block that renders while the change is
    // written (a late audio thread's) plays nothing of it: it falls from its last sample to zero.
    bool fadeOut();
    // The change is written: the next block plays the new sound.
    void changeDone() noexcept;

    //==============================================================================
    // Audio thread (or the thread that prepares playback while no block runs).

    void prepare (double sampleRate, int maximumBlockSize);
    // No audio thread renders until the next block: a fade asked for now does not wait.
    void stopped() noexcept;

    BlockPlan beginBlock (int numSamples) noexcept;
    void endBlock (juce::AudioBuffer<float>& buffer) noexcept;

    // The notes the voices play in the block: `played` itself, or a copy while the plan holds
    // note-ons back or replays them. A note-on that arrives while the output is silent waits
    // for the new sound (a key struck in the few milliseconds of the change still plays), a
    // note-off cancels it, and the first block of the new sound starts those waiting first.
    const juce::MidiBuffer& notesToPlay (const juce::MidiBuffer& played, BlockPlan plan) noexcept;

    // Whether the output is silent for a change now. Any thread.
    bool isSilent() const noexcept { return silent.load (std::memory_order_relaxed); }

private:
    // Adds what is left of the fall from the sample before a change to zero (declickLeft).
    void fallFromLastSample (juce::AudioBuffer<float>& buffer, int length, int channels) noexcept;
    void holdNoteOn (const juce::MidiMessage& noteOn) noexcept;
    void cancelHeldNoteOn (int channel, int note) noexcept;

    enum class Phase
    {
        plays,
        fadesOut,
        silent
    };

    bool audioThreadRenders() const noexcept;

    // Written by the message thread: the number of the newest fade asked for, and of the
    // newest change written.
    std::atomic<std::uint32_t> requested{0};
    std::atomic<std::uint32_t> written{0};
    // Written by the message thread: the number of the newest fade it stopped waiting for.
    std::atomic<std::uint32_t> abandoned{0};
    // Written by the audio thread: the number of the fade it has gone silent for.
    std::atomic<std::uint32_t> silencedFor{0};
    std::atomic<bool> silent{false};
    // Which thread renders and when its last block began (high-resolution ticks), and the
    // prepared block's duration in ticks; no thread before the first block and after a stop.
    std::atomic<juce::Thread::ThreadID> renderingThread{nullptr};
    std::atomic<juce::int64> lastBlockTicks{0};
    std::atomic<juce::int64> blockTicks{0};

    // Audio thread only.
    Phase phase = Phase::plays;
    std::uint32_t answered = 0; // the newest fade asked for that this thread has taken up
    int fadeLeft = 0;           // samples of the fade still to play; its gain is fadeLeft / fadeSamples
    float gainStep = 1.0f;      // 1 / fadeSamples
    int fadeSamples = 1;
    int declickLeft = 0;        // samples of a change made between blocks still falling to zero
    std::array<float, 2> declickFrom{};
    std::array<float, 2> lastSample{};

    struct HeldNoteOn
    {
        int channel = 1;
        int note = 0;
        juce::uint8 velocity = 0;
    };
    static constexpr int kMaxHeldNoteOns = 32;
    std::array<HeldNoteOn, kMaxHeldNoteOns> held{};
    int heldCount = 0;
    juce::MidiBuffer notes; // sized by prepare
};
