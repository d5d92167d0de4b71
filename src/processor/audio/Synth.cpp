/*
 * Decides which voice a note starts, restarts or takes over, on top of juce::Synthesiser. A
 * note-on first looks for a voice already sounding that note on that channel and restarts it;
 * otherwise the base class picks one and may call back into findVoiceToSteal. Around both paths
 * the channel's previous note is lent to the voices as the glide source, and the new note is
 * recorded afterwards for the next start. The per-channel notes and pedal states are written under
 * the base class's lock.
 */
#include "processor/audio/Synth.h"

#include "dsp/voice/SynthVoice.h"

void Synth::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    // The base class's noteOn takes this lock again, which works because juce::CriticalSection is
    // re-entrant.
    const juce::ScopedLock sl (lock);

    // Channels 1 to 16 map to 0 to 15; any other gets no glide source, a raised pedal and a
    // centred wheel (8192).
    const int c = midiChannel - 1;
    const bool knownChannel = c >= 0 && c < 16;
    const LastNote source = knownChannel ? channelLastNote[(size_t)c] : LastNote{};

    if (auto* sounding = findSoundingVoice (midiChannel, midiNoteNumber))
    {
        // Restart in place: no other voice is stopped, stolen or started. The key is down
        // again and the pedals read as for a fresh start, so a note struck again in its tail
        // is held by the sustain pedal, ends with its own note-off and is not taken for a
        // released voice when one must be stolen.
        sounding->setKeyDown (true);
        sounding->setSostenutoPedalDown (false);
        sounding->setSustainPedalDown (knownChannel && sustainPedalDown[(size_t)c]);
        auto* voice = dynamic_cast<SynthVoice*> (sounding);
        if (voice != nullptr)
            voice->setGlideSource (source.valid, source.note);
        // Called on the voice directly, this skips the base class's start bookkeeping, so the
        // voice keeps its old place in the age order that stealing uses.
        sounding->startNote (midiNoteNumber, velocity, nullptr, knownChannel ? lastPitchWheelValues[c] : 8192);
        if (voice != nullptr)
            voice->setGlideSource (false, 0.0f);
        recordStart (findSoundingVoice (midiChannel, midiNoteNumber), c, midiNoteNumber);
        return;
    }

    // Which voice the base class will pick is not known yet, so every voice gets the source, and
    // it is withdrawn after the start.
    setGlideSources (source);
    juce::Synthesiser::noteOn (midiChannel, midiNoteNumber, velocity);
    setGlideSources ({});
    recordStart (findSoundingVoice (midiChannel, midiNoteNumber), c, midiNoteNumber);
}

void Synth::allNotesOff (int midiChannel, bool allowTailOff)
{
    juce::Synthesiser::allNotesOff (midiChannel, allowTailOff);

    const juce::ScopedLock sl (lock);
    setGlideSources ({});
    // Zero or below means all channels, as in the base class; a forgotten note leaves the next one
    // nothing to glide from.
    if (midiChannel <= 0)
        channelLastNote.fill ({});
    else if (midiChannel <= 16)
        channelLastNote[(size_t)midiChannel - 1] = {};
}

// Cuts without a tail and, unlike allNotesOff, keeps each channel's last note.
void Synth::endAllNotesNow() noexcept
{
    const juce::ScopedLock sl (lock);
    for (auto* voice : voices)
        if (voice->isVoiceActive())
            voice->stopNote (0.0f, false);
}

juce::SynthesiserVoice* Synth::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                                int midiNoteNumber) const
{
    if (voices.size() > kMaxStealCandidates)
        return juce::Synthesiser::findVoiceToSteal (soundToPlay, midiChannel, midiNoteNumber);
    return chooseVoiceToSteal (voices, soundToPlay, midiNoteNumber);
}

juce::SynthesiserVoice* Synth::chooseVoiceToSteal (const juce::OwnedArray<juce::SynthesiserVoice>& pool,
                                                   juce::SynthesiserSound* soundToPlay, int midiNoteNumber)
{
    // The candidate array has a fixed size, so a larger pool would write past its end.
    if (pool.size() > kMaxStealCandidates)
        return nullptr;

    // Candidates oldest first; the lowest and the highest note not yet released are protected.
    std::array<juce::SynthesiserVoice*, kMaxStealCandidates> candidates{};
    int count = 0;
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    for (auto* voice : pool)
    {
        if (!voice->canPlaySound (soundToPlay))
            continue;

        // Insertion by start time: with starts 5 and 9 listed, 7 moves 9 up and lands between
        // them.
        int at = count++;
        for (; at > 0 && voice->wasStartedBefore (*candidates[(size_t)at - 1]); --at)
            candidates[(size_t)at] = candidates[(size_t)at - 1];
        candidates[(size_t)at] = voice;

        // A note held only by a pedal does not count as released, so it can be protected too.
        if (!voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();
            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;
            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    // With one note held, only that one is protected.
    if (top == low)
        top = nullptr;

    const auto firstWhere = [&] (auto&& accept) -> juce::SynthesiserVoice*
    {
        for (int i = 0; i < count; ++i)
            if (accept (candidates[(size_t)i]))
                return candidates[(size_t)i];
        return nullptr;
    };
    const auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    // The same note goes first even when protected; the channel is not compared.
    if (auto* v = firstWhere ([&] (auto* c) { return c->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return v;
    if (auto* v = firstWhere ([&] (auto* c) { return unprotected (c) && c->isPlayingButReleased(); }))
        return v;
    if (auto* v = firstWhere ([&] (auto* c) { return unprotected (c) && !c->isKeyDown(); }))
        return v;
    // With 40, 52 and 64 held and 67 arriving, 52 goes; with only 40 and 64, 64 goes.
    if (auto* v = firstWhere (unprotected))
        return v;

    // Only protected voices are left: the higher note goes first, the bass stays.
    return top != nullptr ? top : low;
}

void Synth::handleSustainPedal (int midiChannel, bool isDown)
{
    const juce::ScopedLock sl (lock);
    juce::Synthesiser::handleSustainPedal (midiChannel, isDown);
    // noteOn reads this copy when it restarts a voice.
    if (midiChannel >= 1 && midiChannel <= 16)
        sustainPedalDown[(size_t)midiChannel - 1] = isDown;
}

juce::SynthesiserVoice* Synth::findSoundingVoice (int midiChannel, int midiNoteNumber) const
{
    // A voice in its release tail is still active, so it matches too.
    for (auto* voice : voices)
        if (voice->isVoiceActive() && voice->getCurrentlyPlayingNote() == midiNoteNumber &&
            voice->isPlayingChannel (midiChannel))
            return voice;
    return nullptr;
}

void Synth::setGlideSources (LastNote source)
{
    for (auto* voice : voices)
        if (auto* synthVoice = dynamic_cast<SynthVoice*> (voice))
            synthVoice->setGlideSource (source.valid, source.note);
}

void Synth::recordStart (juce::SynthesiserVoice* voice, int channelIndex, int midiNoteNumber)
{
    if (voice == nullptr)
        return; // nothing sounds: the channel keeps its last note
    if (channelIndex >= 0 && channelIndex < 16)
        channelLastNote[(size_t)channelIndex] = {true, (float)midiNoteNumber};
    lastStartedVoice = voice;
}
