/*
 * Joins two JSON texts into one object and takes either side out again. An empty side is stored as
 * null, which extract treats as absent.
 */
#include "core/MsegUtils.h"

#include "core/ShallowParsing.h"

namespace ORLUNE::MsegUtils
{
namespace
{
const juce::Identifier envKey{"env"};
const juce::Identifier lfoKey{"lfo"};

juce::var parseSide (const juce::String& text)
{
    return text.isEmpty() ? juce::var() : orlune::parsing::parseJson (text);
}

bool hasMember (const juce::DynamicObject& object, const juce::Identifier& key)
{
    return object.hasProperty (key) && !object.getProperty (key).isMethod();
}

// Whether a member can stand for its side: not missing, not null, not an empty object.
bool isUsableSide (const juce::var& member)
{
    if (member.isVoid() || member.isUndefined())
        return false;
    if (auto* object = member.getDynamicObject())
        return object->getProperties().size() > 0;
    return true;
}
} // namespace

juce::String pack (const juce::String& envJson, const juce::String& lfoJson)
{
    auto packed = std::make_unique<juce::DynamicObject>();
    packed->setProperty (envKey, parseSide (envJson));
    packed->setProperty (lfoKey, parseSide (lfoJson));
    // The var takes over the released object and frees it by reference count.
    return juce::JSON::toString (juce::var (packed.release()), false);
}

juce::String extract (const juce::String& stored, bool wantLfo)
{
    const auto parsed = orlune::parsing::parseJson (stored);
    const auto* object = parsed.getDynamicObject();
    // Text that is no object with either key is not a packed pair and goes back unchanged.
    if (object == nullptr || !(hasMember (*object, envKey) || hasMember (*object, lfoKey)))
        return stored;

    auto chosen = object->getProperty (wantLfo ? lfoKey : envKey);
    // The other side stands in for an unusable one: after packing an empty env with a filled lfo,
    // asking for env returns the lfo. If neither is usable, the result may be "null" or an empty
    // object.
    if (!isUsableSide (chosen))
        chosen = object->getProperty (wantLfo ? envKey : lfoKey);
    return juce::JSON::toString (chosen, false);
}
} // namespace ORLUNE::MsegUtils
