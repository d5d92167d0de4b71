/*
 * Converts a generated-wavetable record to and from JSON objects and state trees through one
 * shared list of keys and fields. Writing visits a copy of the record and turns each field into a
 * var. Reading starts from a default record, asks a lookup function for each key and then tidies
 * the result. The two sources differ only in that lookup, so the same rules apply to both.
 */
#include "processor/assets/GeneratedWavetableDescriptor.h"

#include "core/RelativeContentPath.h"
#include "core/SaturatingVarNumbers.h"

#include <functional>

namespace ORLUNE::GeneratedWT
{
namespace
{
// Every field with its key, in the order the records are written.
template <typename Visitor>
void forEachField (GeneratedWavetableDescriptor& d, Visitor&& visit)
{
    // Keys new to the target are appended as they are visited, so this order becomes the stored
    // one. A field added here reaches both writers and both readers; a new field type needs its
    // own toVar and fromVar.
    visit ("schemaVersion", d.schemaVersion);
    visit ("generatedId", d.generatedId);
    visit ("displayName", d.displayName);
    visit ("cacheRelativePath", d.cacheRelativePath);
    visit ("metadataRelativePath", d.metadataRelativePath);
    visit ("sourceSampleHash", d.sourceSampleHash);
    visit ("sourceSampleDisplayName", d.sourceSampleDisplayName);
    visit ("sourceSampleOriginalPath", d.sourceSampleOriginalPath);
    visit ("modeName", d.modeName);
    visit ("frameSize", d.frameSize);
    visit ("frameCount", d.frameCount);
    visit ("regionStart01", d.regionStart01);
    visit ("regionEnd01", d.regionEnd01);
    visit ("sourceSampleRate", d.sourceSampleRate);
    visit ("sourceChannels", d.sourceChannels);
    visit ("sourceLengthSamples", d.sourceLengthSamples);
    visit ("missing", d.missing);
}

juce::var toVar (const juce::String& v) { return v; }
juce::var toVar (int32_t v) { return v; }
// The cast selects var's 64-bit constructor where int64_t is long rather than long long.
juce::var toVar (int64_t v) { return (juce::int64)v; }
juce::var toVar (float v) { return (double)v; }
juce::var toVar (double v) { return v; }
juce::var toVar (bool v) { return v; }

// Numbers beyond a field's range (a "metadata.json" may hold anything) saturate.
void fromVar (const juce::var& v, juce::String& out) { out = v.toString(); }
void fromVar (const juce::var& v, int32_t& out) { out = orlune::saturatingInt32 (v); }
void fromVar (const juce::var& v, int64_t& out) { out = orlune::saturatingInt64 (v); }
void fromVar (const juce::var& v, float& out) { out = orlune::saturatingFloat (v); }
void fromVar (const juce::var& v, double& out) { out = (double)v; }
void fromVar (const juce::var& v, bool& out) { out = (bool)v; }

GeneratedWavetableDescriptor read (const std::function<const juce::var* (const juce::Identifier&)>& find)
{
    GeneratedWavetableDescriptor d;
    forEachField (d,
                  [&] (const char* key, auto& field)
                  {
                      // A JSON null arrives as a void var and counts as absent: a null frameSize
                      // stays 2048.
                      if (const auto* value = find (key); value != nullptr && !value->isVoid())
                          fromVar (*value, field);
                  });
    if (d.schemaVersion < 2)
        d.schemaVersion = 1;
    // An id of spaces alone becomes empty here, so the cache scan's isEmpty check then replaces it
    // with the folder's name.
    d.generatedId = d.generatedId.trim();
    d.displayName = d.displayName.trim();
    d.cacheRelativePath = orlune::normaliseRelativeContentPath (d.cacheRelativePath);
    d.metadataRelativePath = orlune::normaliseRelativeContentPath (d.metadataRelativePath);
    return d;
}
} // namespace

juce::var GeneratedWavetableDescriptor::toJson() const
{
    auto* object = new juce::DynamicObject();
    // forEachField takes a mutable reference, so this const method visits a copy.
    auto copy = *this;
    forEachField (copy, [&] (const char* key, const auto& field) { object->setProperty (key, toVar (field)); });
    return juce::var (object);
}

void GeneratedWavetableDescriptor::writeInto (juce::ValueTree& tree) const
{
    auto copy = *this;
    forEachField (copy, [&] (const char* key, const auto& field) { tree.setProperty (key, toVar (field), nullptr); });
}

GeneratedWavetableDescriptor GeneratedWavetableDescriptor::fromJson (const juce::var& object)
{
    // Null when the var holds no DynamicObject; the lookup then finds no key and the result is a
    // default record.
    auto* dynamic = object.getDynamicObject();
    return read ([dynamic] (const juce::Identifier& key) -> const juce::var*
                 { return dynamic != nullptr ? dynamic->getProperties().getVarPointer (key) : nullptr; });
}

GeneratedWavetableDescriptor GeneratedWavetableDescriptor::fromTree (const juce::ValueTree& tree)
{
    return read ([&tree] (const juce::Identifier& key) -> const juce::var*
                 { return tree.getPropertyPointer (key); });
}
} // namespace ORLUNE::GeneratedWT
