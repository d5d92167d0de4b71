/*
 * Filters one voice's audio in two steps: setParams turns raw control values into per-slot values
 * and a balance, then processBlock runs the selected models with them and mixes the results.
 * processChunks drives both steps over a whole block and merges neighbouring chunks that share
 * settings. Routing and balance decide which slots run, and the silenced flags carry that from
 * block to block so that a returning slot starts from cleared state. Serial plain ladders try a
 * combined pass first and otherwise take the ordinary slot path.
 */
#include "dsp/voice/filters/DualFilter.h"

#include "dsp/voice/filters/LadderFilterModel.h"
#include "dsp/voice/VoiceRunKernel.h"

#include <cmath>

namespace
{
constexpr int kPhaseFilterType = 10;
constexpr float kLn20 = 2.9957323f;
constexpr float kLn1000 = 6.9077549f;

// Applied ahead of jlimit, because ordered comparisons with NaN are false and jlimit alone would
// let it through to the models.
float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// Moves a cutoff by the filter envelope. The current law works on the logarithmic
// 20 Hz..20 kHz position, where a full amount moves 35 % of the range; the legacy law of
// older sounds adds the amount in Hz.
float envelopeCutoff (float cutoff, float envelope, float amount, bool legacyLaw) noexcept
{
    if (legacyLaw)
        return juce::jlimit (20.0f, 20000.0f, cutoff + envelope * amount);

    // Example: 632 Hz sits at position 0.5; envelope 1 with amount 10000 moves it to 0.85, about
    // 7.1 kHz. The legacy law would give 10632 Hz. The amount is limited but the envelope is not,
    // so the final clamp on the position is what keeps the result within 20 Hz..20 kHz.
    const float position = (std::log (juce::jmax (cutoff, 20.0f)) - kLn20) / kLn1000
                           + envelope * 0.35f * juce::jlimit (-1.0f, 1.0f, amount / 10000.0f);
    return std::exp (juce::jlimit (0.0f, 1.0f, position) * kLn1000 + kLn20);
}

float semitonesToRatio (float semitones) noexcept
{
    return std::exp2 (semitones / 12.0f);
}
} // namespace

DualFilter::DualFilter()
{
    for (size_t slot = 0; slot < models.size(); ++slot)
    {
        // Each slot gets its own instances, since both may run the same type with different
        // memory. The banks are not refilled later, so the raw pointers in filters and ladders
        // stay valid.
        for (int type = 0; type < ORLUNEFilters::numFilterTypes; ++type)
            models[slot][static_cast<size_t> (type)] = ORLUNEFilters::createFilterModel (type);
        filters[slot] = models[slot][0].get();
        // Type 0 is always the ladder model (the factory's default).
        ladders[slot] = static_cast<ORLUNEFilters::LadderFilterModel*> (models[slot][0].get());
    }
}

void DualFilter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    if (newSpec.numChannels != spec.numChannels || newSpec.maximumBlockSize != spec.maximumBlockSize)
        scratchBuffer.setSize (static_cast<int> (newSpec.numChannels), static_cast<int> (newSpec.maximumBlockSize));
    spec = newSpec;
    stretchChannels.resize (newSpec.numChannels);

    // Unselected models are prepared too, because setType only switches the pointer and resets.
    for (auto& bank : models)
        for (auto& model : bank)
            model->prepare (spec);
}

void DualFilter::reset()
{
    // Only the two selected models are cleared; any other is reset by setType when it is chosen.
    for (auto* filter : filters)
        filter->reset();
    silenced = { false, false };
}

void DualFilter::startAt (const Chunk& chunk, const BlockSettings& settings) noexcept
{
    // This also makes values and balance those of the chunk, so processChunks sees the same chunk
    // as unmoved unless its frequency differs from the last one processed.
    setChunkParams (chunk, settings);
    for (size_t slot = 0; slot < static_cast<size_t> (numSlots); ++slot)
    {
        const auto& v = values[slot];
        filters[slot]->setParams (v.cutoff, v.resonance, v.drive, v.character, chunk.frequencyHz);
        filters[slot]->reset();
    }
    silenced = {false, false};
}

void DualFilter::setType (int slot, int type) noexcept
{
    jassert (slot == 0 || slot == 1);
    if (slot != 0 && slot != 1)
        return;

    // The unsigned comparison catches negative types as well: -1 becomes a huge number and selects
    // 0. Doing this before the equality test means an invalid type leaves a slot already on type 0
    // undisturbed.
    if (static_cast<unsigned> (type) >= static_cast<unsigned> (ORLUNEFilters::numFilterTypes))
        type = 0;

    const auto s = static_cast<size_t> (slot);
    if (filterType[s] == type)
        return;

    filterType[s] = type;
    filters[s] = models[s][static_cast<size_t> (type)].get();
    filters[s]->reset();
}

void DualFilter::setParams (float cutoffA, float resonanceA, float driveA, Character characterA, float cutoffB,
                            float resonanceB, float driveB, Character characterB, float newBalance, bool linked,
                            float noteNumber, float keytrack, float envelope, float envAmountA, float envAmountB,
                            float phaseSweepA, float phaseSweepB, bool legacyEnvelopeLaw) noexcept
{
    cutoffA = juce::jlimit (20.0f, 20000.0f, finiteOr (cutoffA, 20000.0f));
    cutoffB = juce::jlimit (20.0f, 20000.0f, finiteOr (cutoffB, 20000.0f));
    resonanceA = juce::jlimit (0.0f, 1.0f, finiteOr (resonanceA, 0.0f));
    resonanceB = juce::jlimit (0.0f, 1.0f, finiteOr (resonanceB, 0.0f));
    balance = juce::jlimit (0.0f, 1.0f, finiteOr (newBalance, 0.5f));
    envelope = finiteOr (envelope, 0.0f);
    envAmountA = finiteOr (envAmountA, 0.0f);
    envAmountB = finiteOr (envAmountB, 0.0f);
    phaseSweepA = finiteOr (phaseSweepA, 0.0f);
    phaseSweepB = finiteOr (phaseSweepB, 0.0f);
    noteNumber = finiteOr (noteNumber, 60.0f);
    keytrack = finiteOr (keytrack, 1.0f);

    // Key tracking: 1 = none, 2 = one octave per octave, 0 = inverse.
    const float trackAmount = juce::jlimit (0.0f, 2.0f, keytrack) - 1.0f;
    // Note 72 is one octave up: keytrack 2 gives a ratio of 2, 1 gives 1 and 0 gives 0.5, so a 1
    // kHz cutoff becomes 2000, 1000 or 500 Hz.
    const float octavesFromC4 = (juce::jlimit (0.0f, 127.0f, noteNumber) - 60.0f) / 12.0f;
    const float keyRatio = std::exp2 (juce::jlimit (-20.0f, 20.0f, trackAmount * octavesFromC4));

    float fa = 0.0f, fb = 0.0f;
    if (! linked)
    {
        // A phase filter adds its sweep in Hz and ignores the envelope; the sum may leave the
        // audible range here and is limited when the values are stored.
        fa = filterType[0] == kPhaseFilterType ? (cutoffA + phaseSweepA) * keyRatio
                                               : envelopeCutoff (cutoffA, envelope, envAmountA, legacyEnvelopeLaw) * keyRatio;
        fb = filterType[1] == kPhaseFilterType ? (cutoffB + phaseSweepB) * keyRatio
                                               : envelopeCutoff (cutoffB, envelope, envAmountB, legacyEnvelopeLaw) * keyRatio;
    }
    else
    {
        // Linked: A's cutoff leads; B's cutoff knob sets a spread or an offset on a
        // logarithmic 0..1 position.
        const float lead = juce::jmax (20.0f, keyRatio * envelopeCutoff (cutoffA, envelope, envAmountA, legacyEnvelopeLaw));
        const float position = std::log10 (cutoffB / 20.0f) / 3.0f;
        const bool bandWindow = (filterType[0] == 0 || filterType[0] == 1) && filterType[1] == 2;
        if (bandWindow)
        {
            // With the lead at 1 kHz and B's knob at 632 Hz, position is 0.5 and the spread 30
            // semitones, placing A near 5657 Hz and B near 177 Hz.
            const float spread = 60.0f * position;
            fa = lead * semitonesToRatio (spread);
            fb = lead * semitonesToRatio (-spread);
            resonanceB = resonanceA;
        }
        else
        {
            fa = lead;
            // B's knob at 632 Hz means no offset; its ends put B four octaves below or above the
            // lead.
            fb = lead * semitonesToRatio (96.0f * position - 48.0f);
        }
    }

    const auto character = [] (Character c) noexcept
    {
        const auto index = static_cast<std::int32_t> (c);
        return (index >= 0 && index <= 3) ? index : 0;
    };

    // The limit is repeated because key tracking and linking can push a valid cutoff out of range:
    // 15 kHz doubled is stored as 20 kHz.
    values[0] = { juce::jlimit (20.0f, 20000.0f, finiteOr (fa, 20000.0f)), resonanceA,
                  juce::jlimit (0.0f, 1.0f, finiteOr (driveA, 0.0f)), character (characterA) };
    values[1] = { juce::jlimit (20.0f, 20000.0f, finiteOr (fb, 20000.0f)), resonanceB,
                  juce::jlimit (0.0f, 1.0f, finiteOr (driveB, 0.0f)), character (characterB) };
}

// Must mirror the cutoff choices in setParams, including its fallback of a non-finite amount to 0.
// If a new path there used the envelope and this did not report it, the answer would be wrong. The
// balance is not considered, so a silenced slot still counts.
bool DualFilter::readsEnvelope (const BlockSettings& settings) const noexcept
{
    // An amount of 0 adds nothing to the cutoff, whatever the (finite) envelope value.
    const bool followsA = (settings.linked || filterType[0] != kPhaseFilterType)
                          && finiteOr (settings.envAmountA, 0.0f) != 0.0f;
    const bool followsB = ! settings.linked && filterType[1] != kPhaseFilterType
                          && finiteOr (settings.envAmountB, 0.0f) != 0.0f;
    return followsA || followsB;
}

void DualFilter::processChunks (juce::AudioBuffer<float>& buffer, const Chunk* chunks, size_t numChunks,
                                const BlockSettings& settings)
{
    const int numChannels = buffer.getNumChannels();
    if (numChannels == 0)
        return;
    if (stretchChannels.size() < static_cast<size_t> (numChannels))
        stretchChannels.resize (static_cast<size_t> (numChannels));

    size_t k = 0;
    while (k < numChunks)
    {
        const Chunk& first = chunks[k];
        // Taken before setChunkParams overwrites them. Movement is judged on the derived values,
        // so an input that does not reach a slot, such as a sweep on a slot that is not a phase
        // filter, does not break up a stretch. The first chunk processed counts as moved through
        // the -1 in lastNoteFrequency.
        const auto previousValues = values;
        const float previousBalance = balance;
        setChunkParams (first, settings);
        const bool moved = ! (values[0] == previousValues[0] && values[1] == previousValues[1]
                              && balance == previousBalance && first.frequencyHz == lastNoteFrequency);

        // A chunk that moved ramps on its own; the unchanged chunks after it run together.
        size_t end = k + 1;
        // If chunk 0 moved and chunks 1 to 3 repeat its settings, 0 runs alone, then 1 finds
        // nothing moved and takes 2 and 3 along. Letting 0 join them would spread its ramp over
        // all four.
        if (! moved)
            while (end < numChunks && sameSettings (chunks[end], first))
                ++end;

        const auto& last = chunks[end - 1];
        jassert (last.start + last.length <= buffer.getNumSamples());
        const int length = last.start + last.length - first.start;
        bool finiteInput = true;
        // A lone chunk needs no scan, as both branches below would make the same call for it.
        if (end - k > 1)
            for (int ch = 0; ch < numChannels && finiteInput; ++ch)
                finiteInput = ! hasNonFinite (buffer.getReadPointer (ch, first.start), length);

        if (finiteInput)
            processStretch (buffer, first.start, length, first.frequencyHz);
        else
            for (size_t c = k; c < end; ++c)
                processStretch (buffer, chunks[c].start, chunks[c].length, first.frequencyHz);
        k = end;
    }
}

void DualFilter::setChunkParams (const Chunk& chunk, const BlockSettings& settings) noexcept
{
    setParams (chunk.cutoff1, chunk.resonance1, chunk.drive1, settings.characterA, chunk.cutoff2, chunk.resonance2,
               chunk.drive2, settings.characterB, chunk.balance, settings.linked, settings.noteNumber, settings.keytrack,
               chunk.envValue, settings.envAmountA, settings.envAmountB, chunk.sweep1, chunk.sweep2,
               settings.legacyEnvelopeLaw);
}

// The temporary buffer only refers to the caller's samples, shifted to start, so the filtering
// lands in place without a copy. stretchChannels must already hold an entry per channel, which
// processChunks sees to.
void DualFilter::processStretch (juce::AudioBuffer<float>& buffer, int start, int length, float noteFrequency)
{
    const int numChannels = buffer.getNumChannels();
    for (int ch = 0; ch < numChannels; ++ch)
        stretchChannels[static_cast<size_t> (ch)] = buffer.getWritePointer (ch, start);
    juce::AudioBuffer<float> stretch (stretchChannels.data(), numChannels, length);
    processBlock (stretch, noteFrequency);
}

// Compares raw inputs, since later chunks have no derived values yet. Position and length are left
// out on purpose; a NaN input never matches, so such a chunk ends the stretch.
bool DualFilter::sameSettings (const Chunk& a, const Chunk& b) noexcept
{
    return a.cutoff1 == b.cutoff1 && a.resonance1 == b.resonance1 && a.drive1 == b.drive1 && a.cutoff2 == b.cutoff2
           && a.resonance2 == b.resonance2 && a.drive2 == b.drive2 && a.balance == b.balance
           && a.envValue == b.envValue && a.sweep1 == b.sweep1 && a.sweep2 == b.sweep2
           && a.frequencyHz == b.frequencyHz;
}

void DualFilter::processBlock (juce::AudioBuffer<float>& buffer, float noteFrequency)
{
    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    if (numChannels == 0 || numSamples == 0)
        return;
    lastNoteFrequency = noteFrequency;

    juce::ScopedNoDenormals noDenormals;

    // scratchBuffer holds the dry input for a parallel slot B, or slot A's output in series.
    scratchBuffer.setSize (numChannels, numSamples, false, false, true);
    const auto keepCopy = [&]
    {
        for (int ch = 0; ch < numChannels; ++ch)
            scratchBuffer.copyFrom (ch, 0, buffer, ch, 0, numSamples);
    };

    // A slot the balance silences is not run; it starts from cleared state when it is heard
    // again. Weights of exactly 0 and 1 leave the heard path's samples as they are.
    const bool parallel = routing == 1;
    // In series A always runs, even at balance 1, because its output is B's input.
    const bool slotAHeard = ! (parallel && balance == 1.0f);
    const bool slotBHeard = balance != 0.0f;
    resumeSlot (0, slotAHeard);
    resumeSlot (1, slotBHeard);

    if (parallel)
    {
        if (! slotBHeard)
            processSlot (0, buffer, noteFrequency);
        else if (! slotAHeard)
            processSlot (1, buffer, noteFrequency);
        else
        {
            // The copy has to come first: slot A overwrites the buffer, and B needs the dry input.
            keepCopy();
            processSlot (0, buffer, noteFrequency);
            processSlot (1, scratchBuffer, noteFrequency);
            mix (buffer, 1.0f - balance, scratchBuffer, balance);
        }
    }
    else if (slotBHeard && processLaddersInSeries (buffer, noteFrequency))
    {
        // Both slots ran in one pass, mixed.
    }
    else
    {
        processSlot (0, buffer, noteFrequency);
        // At balance 1 B's output replaces A's entirely, so the copy and the mix are skipped.
        if (slotBHeard && balance == 1.0f)
            processSlot (1, buffer, noteFrequency);
        else if (slotBHeard)
        {
            keepCopy();
            processSlot (1, buffer, noteFrequency);
            mix (buffer, balance, scratchBuffer, 1.0f - balance);
        }
    }

    clearNonFinite (buffer);
}

// The reset waits until the slot is heard again, so a long silence costs one reset, not one per
// block. Without it the slot would resume with memory of audio from before the gap.
void DualFilter::resumeSlot (size_t slot, bool heard) noexcept
{
    if (heard && silenced[slot])
        filters[slot]->reset();
    silenced[slot] = ! heard;
}

void DualFilter::processSlot (size_t slot, juce::AudioBuffer<float>& target, float noteFrequency)
{
    const auto& v = values[slot];
    auto* model = filters[slot];

    if (filterType[slot] == 0)
    {
        // The ladder applies the plain pre-drive's gain in its own input pass; the shaped
        // characters are worked out here first.
        if (v.character == 0)
            ladders[slot]->setInputGain (ladderDriveGain (v.drive, v.cutoff));
        else
        {
            // The drive is already in the samples from applyLadderDrive or about to be; a gain
            // left from character 0 would be applied on top.
            ladders[slot]->setInputGain (1.0f);
            applyLadderDrive (target, v.drive, v.cutoff, v.character);
        }
    }

    model->setParams (v.cutoff, v.resonance, v.drive, v.character, noteFrequency);
    juce::dsp::AudioBlock<float> block (target);
    model->process (block);

    // A model that produced a non-finite sample starts again from cleared state, so the
    // next chunk sounds instead of staying silent.
    if (clearNonFinite (target))
        model->reset();
}

bool DualFilter::processLaddersInSeries (juce::AudioBuffer<float>& target, float noteFrequency)
{
    // The combined pass takes exactly two channels, and processBlock has sized the scratch buffer
    // to match the target by now.
    const bool plainLadders = filterType[0] == 0 && filterType[1] == 0 && values[0].character == 0
                              && values[1].character == 0 && target.getNumChannels() == 2
                              && scratchBuffer.getNumChannels() == 2;
    if (! plainLadders)
        return false;

    for (size_t slot = 0; slot < numSlots; ++slot)
    {
        const auto& v = values[slot];
        ladders[slot]->setInputGain (ladderDriveGain (v.drive, v.cutoff));
        ladders[slot]->setParams (v.cutoff, v.resonance, v.drive, v.character, noteFrequency);
    }

    // Slot A's output goes to the scratch buffer, slot B's, mixed with it, replaces the input.
    using Model = ORLUNEFilters::LadderFilterModel;
    const bool mixes = balance != 1.0f;
    const auto outcome = Model::processSerial (*ladders[0], *ladders[1], target.getWritePointer (0),
                                               target.getWritePointer (1), scratchBuffer.getWritePointer (0),
                                               scratchBuffer.getWritePointer (1),
                                               static_cast<size_t> (target.getNumSamples()),
                                               { mixes, balance, 1.0f - balance });
    if (outcome == Model::SerialOutcome::notRun)
        return false; // each slot takes the same settings again when it runs on its own

    if (outcome != Model::SerialOutcome::ran)
    {
        // As the slots on their own: A's output cleaned and A cleared if it was not finite,
        // then B (put back as it was) on that output, cleaned in turn, and the mix.
        if (outcome == Model::SerialOutcome::firstNotFinite)
        {
            clearNonFinite (scratchBuffer);
            ladders[0]->reset();
        }
        // The target holds the failed pass's output, so B's input is restored from A's output in
        // the scratch buffer. That copy stays intact through processSlot and serves as the other
        // half of the mix.
        for (int ch = 0; ch < 2; ++ch)
            target.copyFrom (ch, 0, scratchBuffer, ch, 0, target.getNumSamples());
        processSlot (1, target, noteFrequency);
        if (mixes)
            mix (target, balance, scratchBuffer, 1.0f - balance);
    }
    return true;
}

// Drive 0.5 at 632 Hz gives 4.5 * 1.25, about 5.6; full drive at 20 kHz gives 8 * 1.5 = 12. The
// logarithm needs a positive cutoff, which the 20 Hz floor in setParams provides.
float DualFilter::ladderDriveGain (float drive, float cutoff) noexcept
{
    // 1..8 from the drive, times 1..1.5 rising with the cutoff's logarithmic position.
    return (1.0f + 7.0f * drive) * (1.0f + 0.5f * (std::log10 (cutoff) - 1.30103f) / 3.0f);
}

void DualFilter::applyLadderDrive (juce::AudioBuffer<float>& target, float drive, float cutoff, int character)
{
    const float gain = ladderDriveGain (drive, cutoff);
    const int numSamples = target.getNumSamples();

    for (int ch = 0; ch < target.getNumChannels(); ++ch)
    {
        auto* samples = target.getWritePointer (ch);
        switch (character)
        {
            case 1:
                for (int i = 0; i < numSamples; ++i)
                    samples[i] = std::tanh (0.8f * gain * samples[i]);
                break;
            case 2:
                for (int i = 0; i < numSamples; ++i)
                {
                    // The negative half is scaled to 40 %, so the shape is asymmetric: large
                    // inputs settle near 1 or -0.4.
                    const float driven = gain * samples[i];
                    const float t = std::tanh (driven);
                    samples[i] = driven > 0.0f ? t : 0.4f * t;
                }
                break;
            default: // 3
                // The sine folds instead of saturating: a driven value of 1 gives 1, 2 comes back
                // to about 0 and 3 gives -1.
                for (int i = 0; i < numSamples; ++i)
                    samples[i] = std::sin (juce::MathConstants<float>::halfPi * gain * samples[i]);
                break;
        }
    }
}

bool DualFilter::hasNonFinite (const float* samples, int numSamples) noexcept
{
    // A test of the exponent bits, a vector at a time: cheap enough to run on every chunk.
    return ! VoiceRunKernel::allFinite (samples, static_cast<size_t> (juce::jmax (numSamples, 0)));
}

// Finite samples are kept, and the slower per-sample test runs only on channels the quick scan
// flagged. The result tells processSlot whether the model's memory must be cleared as well.
bool DualFilter::clearNonFinite (juce::AudioBuffer<float>& target) noexcept
{
    bool found = false;

    for (int ch = 0; ch < target.getNumChannels(); ++ch)
    {
        auto* samples = target.getWritePointer (ch);
        const int numSamples = target.getNumSamples();
        if (! hasNonFinite (samples, numSamples))
            continue;

        found = true;
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
    return found;
}

// Scales the target before adding the other buffer, which is left unchanged. The other buffer
// needs at least the target's channels and samples. In series the target is B's output, so it
// takes the balance itself as its gain.
void DualFilter::mix (juce::AudioBuffer<float>& target, float targetGain, const juce::AudioBuffer<float>& other,
                      float otherGain) noexcept
{
    const int numSamples = target.getNumSamples();
    for (int ch = 0; ch < target.getNumChannels(); ++ch)
    {
        auto* samples = target.getWritePointer (ch);
        juce::FloatVectorOperations::multiply (samples, targetGain, numSamples);
        juce::FloatVectorOperations::addWithMultiply (samples, other.getReadPointer (ch), otherGain, numSamples);
    }
}
