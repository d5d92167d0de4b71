#include "online/LenientJson.h"

#include "core/JsonValue.h"

namespace orlune::online
{
namespace
{
bool isScalar (const juce::var& v) { return v.isString() || v.isInt() || v.isInt64() || v.isDouble() || v.isBool(); }

juce::String scalarText (const juce::var& v)
{
    if (v.isBool())
        return static_cast<bool> (v) ? "1" : "0";
    return v.toString();
}
} // namespace

juce::String getStr (const juce::var& object, const juce::Identifier& key)
{
    const auto& member = object[key];
    return isScalar (member) ? scalarText (member) : juce::String();
}

juce::StringArray getStrArray (const juce::var& object, const juce::Identifier& key)
{
    juce::StringArray result;
    const auto* elements = object[key].getArray();
    if (elements == nullptr)
        return result;

    for (const auto& element : *elements)
    {
        if (element.isString())
        {
            result.add (element.toString());
        }
        else if (isJsonObject (element))
        {
            for (const auto* field : { "slug", "name", "label" })
            {
                if (const auto text = getStr (element, field); text.isNotEmpty())
                {
                    result.add (text);
                    break;
                }
            }
        }
        else if (! element.isVoid() && ! element.isUndefined())
        {
            result.add (scalarText (element)); // numbers, booleans and nested arrays as text
        }
    }
    return result;
}
} // namespace orlune::online
