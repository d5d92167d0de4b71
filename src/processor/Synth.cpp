/*
 * Starts notes with the channel's previous note as their glide source. A note still sounding on
 * its channel is restarted in the voice that holds it; any other goes through the base class's
 * choice of voice. The source is set on the voices just before a start and cleared right after,
 * and the new note is recorded last, so it becomes the source of the next one.
 */
#include "processor/Synth.h"

#include "dsp/voice/SynthVoice.h"

void Synth::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    // JUCE's lock is re-entrant, so the base class can take it again within this call.
    const juce::ScopedLock sl (lock);

    const int c = midiChannel - 1;
    const bool knownChannel = c >= 0 && c < 16;
    const LastNote source = knownChannel ? channelLastNote[(size_t)c] : LastNote{};

    // With 60 still sounding and 64 played after it, a second 60 lands here and gets 64 as its
    // source.
    if (auto* sounding = findSoundingVoice (midiChannel, midiNoteNumber))
    {
        // Restart in place: no other voice is stopped, stolen or started.
        auto* voice = dynamic_cast<SynthVoice*> (sounding);
        if (voice != nullptr)
            voice->setGlideSource (source.valid, source.note);
        sounding->startNote (midiNoteNumber, velocity, nullptr, knownChannel ? lastPitchWheelValues[c] : 8192);
        if (voice != nullptr)
            voice->setGlideSource (false, 0.0f);
        recordStart (findSoundingVoice (midiChannel, midiNoteNumber), c, midiNoteNumber);
        return;
    }

    // The base class has yet to pick a voice, so every SynthVoice gets the source.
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
    // Zero or below means all channels, as in the base class.
    if (midiChannel <= 0)
        channelLastNote.fill ({});
    else if (midiChannel <= 16)
        channelLastNote[(size_t)midiChannel - 1] = {};
}

juce::SynthesiserVoice* Synth::findSoundingVoice (int midiChannel, int midiNoteNumber) const
{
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
