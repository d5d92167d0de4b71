/*
 * Reads the carrier's frame at positions pushed back and forth by the modulator's frame. Both
 * children are first rendered into member buffers, and channel 0 is then filled by interpolated
 * reads from the carrier, so one instance must not render on two threads at once. Parameter calls
 * for the FM index are answered here, and other ids and keys go through ScopedChildren to the two
 * recipes.
 */
#include "dsp/generators/Combiner_FM.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
const juce::String kIndexKey ("fm.index");
} // namespace

// Different start and end values let the morph sweep the index: 1 and 3 give 2 at morph 0.5. The
// base copy is the centre for mutate and the listed default.
Combiner_FM::Combiner_FM (std::unique_ptr<IGenerator> carrierRecipe, std::unique_ptr<IGenerator> modulatorRecipe,
                          float indexAtStart, float indexAtEnd)
    : carrier (std::move (carrierRecipe))
    , modulator (std::move (modulatorRecipe))
    , indexStart (indexAtStart)
    , indexEnd (indexAtEnd)
    , baseIndexStart (indexAtStart)
{
}

ScopedChildren::Children Combiner_FM::children() const
{
    // These scope names must match the ones used for the parameter list and the snapshots, or a
    // listed key would not lead back to its child.
    return {{{"carrier", carrier.get()}, {"modulator", modulator.get()}}};
}

juce::String Combiner_FM::makeScopedKey (const juce::String& scope, const juce::String& key)
{
    return ScopedChildren::makeScopedKey (scope, key);
}

juce::String Combiner_FM::stripScopePrefix (const juce::String& key, const juce::String& scope)
{
    return ScopedChildren::stripScopePrefix (key, scope);
}

void Combiner_FM::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    ScopedChildren::render (carrier.get(), morph, carrierBuffer, n);
    ScopedChildren::render (modulator.get(), morph, modulatorBuffer, n);

    buffer.setNotClear();
    if (n <= 0 || buffer.getNumChannels() < 1)
        return;

    const float index = indexStart + morph * (indexEnd - indexStart);
    const float* car = carrierBuffer.getReadPointer (0);
    const float* mod = modulatorBuffer.getReadPointer (0);
    float* out = buffer.getWritePointer (0);
    const float span = (float)(n - 1);

    for (int i = 0; i < n; ++i)
    {
        // The phase is in frames: a modulator sample of 0.5 at index 2 shifts the read by 0.1 of a
        // frame.
        float p = mod[i] * index * 0.1f + (float)i / (float)n;
        // The floor wraps negative phases too: -0.25 becomes 0.75. A tiny negative phase can round
        // up to exactly 1, which the next test sends to 0.
        p = p - std::floor (p);
        if (!(p >= 0.0f && p < 1.0f))
            p = 0.0f; // a non-finite modulator must not steer the read outside the frame
        p *= span;
        const int k = std::min ((int)p, n - 1);
        const float f = p - (float)k;
        // The modulo keeps the neighbour inside the frame; with a single sample it reads sample 0
        // again.
        out[i] = car[k] + f * (car[(k + 1) % n] - car[k]);
    }
}

juce::String Combiner_FM::getRecipeName() const
{
    return (carrier != nullptr ? carrier->getRecipeName() : juce::String()) + " (FM)";
}

void Combiner_FM::mutate (float amount)
{
    ScopedChildren::mutateAll (children(), amount);

    juce::Random random;
    random.setSeedRandomly();
    const float r1 = random.nextFloat();
    const float r2 = random.nextFloat();
    // Amount 0.5 allows a distance of 1.5 to 1.65 from the base index. Centring on the base rather
    // than the current index keeps repeated calls from drifting away.
    const float spread = 3.0f * amount * (1.0f + 0.1f * r1);
    const float value = std::clamp (baseIndexStart + spread * (2.0f * r2 - 1.0f), 0.0f, kMaxIndex);
    // Equal ends make the index the same at every morph.
    indexStart = value;
    indexEnd = value;
}

std::vector<ParameterInfo> Combiner_FM::getParameterInfo() const
{
    std::vector<ParameterInfo> infos;
    ScopedChildren::appendParameterInfo (carrier.get(), "carrier", "Carrier ", infos);
    ScopedChildren::appendParameterInfo (modulator.get(), "modulator", "Modulator ", infos);
    infos.push_back ({kIndexId, kIndexKey, "FM Index", 0.0f, kMaxIndex, baseIndexStart});
    return infos;
}

void Combiner_FM::setParameter (int id, float value)
{
    // Tested before forwarding, so this id is not passed on to the children.
    if (id == kIndexId)
    {
        indexStart = std::clamp (value, 0.0f, kMaxIndex);
        indexEnd = indexStart;
        return;
    }
    ScopedChildren::setOnAll (children(), id, value);
}

float Combiner_FM::getParameterValue (int id)
{
    if (id == kIndexId)
        return indexStart;
    return ScopedChildren::firstNonZeroValue (children(), id);
}

void Combiner_FM::setParameter (const juce::String& key, float value)
{
    if (key == kIndexKey)
        setParameter (kIndexId, value);
    else
        ScopedChildren::setByScopedKey (children(), key, value);
}

float Combiner_FM::getParameterValue (const juce::String& key)
{
    if (key == kIndexKey)
        return indexStart;
    return ScopedChildren::getByScopedKey (children(), key);
}

std::vector<ParameterSnapshot> Combiner_FM::getParameterSnapshots()
{
    std::vector<ParameterSnapshot> snapshots;
    ScopedChildren::appendSnapshots (carrier.get(), "carrier", snapshots);
    ScopedChildren::appendSnapshots (modulator.get(), "modulator", snapshots);
    snapshots.emplace_back (kIndexId, kIndexKey, indexStart);
    return snapshots;
}
} // namespace ORLUNE::Generators
