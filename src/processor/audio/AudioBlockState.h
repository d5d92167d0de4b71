#pragma once

#include "processor/audio/HostTransport.h"
#include "processor/audio/LevelMeters.h"
#include "processor/audio/SoundChangeFade.h"
#include "processor/audio/UiMidiQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

// What the processor's audio block keeps from one block to the next: the played notes, the
// transport, the on-screen keyboard's queue, the buffers playback preparation sizes, the
// arpeggiator's display values and the output meters. Written by the audio block (and by
// playback preparation while no block runs); the atomics are read by any thread.
struct AudioBlockState
{
    // The most recent note-on with a velocity above 0 of the host's MIDI, and how many there
    // were, for the Key Seal authoring of the played note.
    std::atomic<int> lastPlayedNote{60};
    std::atomic<uint64_t> playedNoteCounter{0};
    HostTransport hostTransport;
    juce::AudioPlayHead::CurrentPositionInfo msegHostPosition; // handed to the MSEG host sync
    UiMidiQueue uiMidiQueue;
    // Set by any thread; the next block (or playback preparation) runs the parameter push, so
    // the engine's parameter record has one writer.
    std::atomic<bool> parameterPushRequested{false};

    // Sized by playback preparation.
    int preparedBlockSize = 0;
    juce::AudioBuffer<float> globalSourceBuffer; // LFO 1..8 and macro 1..8 per sample
    juce::MidiBuffer subBlockMidi;               // the MIDI of one part of a split block
    std::vector<float*> subBlockChannels;

    // The arpeggiator's switch as the last block saw it, and what the interface reads of it:
    // the step its grid plays next (0..15), its rate index, the host tempo (BPM) of the last
    // block (120 before the first) and the transport position in seconds (0 before the first).
    bool previousArpOn = false;
    std::atomic<int> currentArpStep{0};
    std::atomic<int> arpRateIndex{10};
    std::atomic<double> hostTempo{120.0};
    std::atomic<double> playheadSeconds{0.0};

    // The output meters with their clip indicator.
    LevelMeters levelMeters;

    // The fade of a change of the whole sound.
    SoundChangeFade soundChange;
};
