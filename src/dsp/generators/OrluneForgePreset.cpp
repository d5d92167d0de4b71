/*
 * Converts a forge design to and from a tree of juce::var values. Reading goes from the root
 * object to the design, then to its corners and their tweaks, and takes defaults for what is
 * missing instead of reporting an error. Numbers pass through numberOf before any cast, and the
 * schema version is read ahead of the corners because each tweak is stamped with it. Writing
 * builds the tree from the corners up to the root.
 */
#include "dsp/generators/OrluneForgePreset.h"

#include "core/JsonValue.h"

#include <cmath>

namespace ORLUNE
{
namespace
{
// NaN is tested first because it fails both comparisons inside jlimit and would come out
// unchanged.
float clamp01 (float value)
{
    return std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value);
}

// Standard leaves the switch and shares the last return with values outside the enum, so any input
// gets a name.
const char* finishModeName (ForgeFinishMode mode)
{
    switch (mode)
    {
        case ForgeFinishMode::Raw:
            return "raw";
        case ForgeFinishMode::Gentle:
            return "gentle";
        case ForgeFinishMode::Standard:
            break;
    }
    return "standard";
}

// A number as JUCE's var reads it (text through its numeric value), limited before any
// conversion, so no value of a damaged or hostile file reaches an undefined conversion.
// Missing values, objects and arrays give the fallback.
double numberOf (const juce::var& value, double fallback)
{
    double x = fallback;
    if (value.isString())
        x = value.toString().getDoubleValue();
    else if (value.isDouble() || value.isInt() || value.isInt64() || value.isBool())
        x = (double)value;
    // NaN goes to the fallback first, since the limit would let it through. The bound lies below
    // the largest float, about 3.4e38, so an infinity becomes 3.0e38 and still fits when floatOf
    // narrows it.
    return std::isnan (x) ? fallback : juce::jlimit (-3.0e38, 3.0e38, x);
}

float floatOf (const juce::var& value, float fallback)
{
    return (float)numberOf (value, fallback);
}

// The limit of 1.0e9 lies inside the range of a 32-bit int, so the cast is defined; it drops the
// fraction, and 2.9 gives 2.
int intOf (const juce::var& value, int fallback)
{
    return (int)juce::jlimit (-1.0e9, 1.0e9, numberOf (value, fallback));
}

ForgeFinishMode finishModeFromName (const juce::String& name)
{
    const auto word = name.trim().toLowerCase();
    if (word == "raw")
        return ForgeFinishMode::Raw;
    if (word == "gentle")
        return ForgeFinishMode::Gentle;
    return ForgeFinishMode::Standard;
}
} // namespace

// A tweak's own schemaVersion is not written here; the design stores one version for all of them.
juce::var CornerPreset::toVar() const
{
    juce::Array<juce::var> tweakList;
    for (const auto& tweak : tweaks)
    {
        // The var made by add holds a counted reference to the object, so the raw pointer needs no
        // delete.
        auto* object = new juce::DynamicObject();
        object->setProperty ("id", tweak.id);
        if (tweak.key.isNotEmpty())
            object->setProperty ("key", tweak.key);
        object->setProperty ("value", (double)tweak.value);
        tweakList.add (object);
    }

    auto* corner = new juce::DynamicObject();
    corner->setProperty ("recipe", recipe);
    corner->setProperty ("tweaks", tweakList);
    return corner;
}

CornerPreset CornerPreset::fromVar (const juce::var& value, int schemaVersion)
{
    CornerPreset corner;
    if (!orlune::isJsonObject (value))
        return corner;

    corner.recipe = value.getProperty ("recipe", {}).toString();
    if (const auto* list = value.getProperty ("tweaks", {}).getArray())
    {
        for (const auto& element : *list)
        {
            // An element that is not an object still adds this default tweak, so the list keeps
            // its length and later tweaks their positions.
            ParameterSnapshot tweak (-1, {}, 0.0f, schemaVersion);
            if (orlune::isJsonObject (element))
            {
                tweak.id = intOf (element.getProperty ("id", {}), -1);
                tweak.key = element.getProperty ("key", {}).toString();
                tweak.value = floatOf (element.getProperty ("value", {}), 0.0f);
            }
            corner.tweaks.push_back (std::move (tweak));
        }
    }
    return corner;
}

OrluneForgePreset OrluneForgePreset::fromVar (const juce::var& value)
{
    OrluneForgePreset preset;
    if (!orlune::isJsonObject (value))
        return preset;
    const auto design = value.getProperty ("OrluneForgePreset", {});
    if (!orlune::isJsonObject (design))
        return preset;

    // A missing name gives a void var, whose text is empty, so "Untitled" remains only in the
    // designs returned early above.
    preset.presetName = design.getProperty ("presetName", {}).toString();
    // The pad can only hold 0..1; a puck beyond it would extrapolate the blend.
    preset.xyPadX = clamp01 (floatOf (design.getProperty ("xyPadX", {}), 0.0f));
    preset.xyPadY = clamp01 (floatOf (design.getProperty ("xyPadY", {}), 0.0f));
    preset.snapshotSchemaVersion = intOf (design.getProperty ("snapshotSchemaVersion", {}), 1);
    preset.finishMode = design.hasProperty ("finishMode")
                            ? finishModeFromName (design.getProperty ("finishMode", {}).toString())
                            : ForgeFinishMode::Standard;

    // Reversed ends are swapped: zStart 0.8 with zEnd 0.3 is stored as 0.3 to 0.8.
    const auto a = clamp01 (floatOf (design.getProperty ("zStart", {}), 0.0f));
    const auto b = clamp01 (floatOf (design.getProperty ("zEnd", {}), 1.0f));
    preset.zStart = std::min (a, b);
    preset.zEnd = std::max (a, b);

    if (const auto* list = design.getProperty ("corners", {}).getArray())
        for (int i = 0; i < (int)preset.corners.size() && i < list->size(); ++i)
            preset.corners[(size_t)i] = CornerPreset::fromVar (list->getReference (i), preset.snapshotSchemaVersion);
    return preset;
}

juce::var OrluneForgePreset::toVar() const
{
    const auto a = clamp01 (zStart);
    const auto b = clamp01 (zEnd);

    juce::Array<juce::var> cornerList;
    // Empty corners are written too, since a corner is known only by its index in the list.
    for (const auto& corner : corners)
        cornerList.add (corner.toVar());

    // Properties keep the order in which they are set, so these calls fix the key order of the
    // JSON.
    auto* design = new juce::DynamicObject();
    design->setProperty ("presetName", presetName);
    design->setProperty ("xyPadX", (double)xyPadX);
    design->setProperty ("xyPadY", (double)xyPadY);
    design->setProperty ("snapshotSchemaVersion", snapshotSchemaVersion);
    design->setProperty ("finishMode", finishModeName (finishMode));
    design->setProperty ("zStart", (double)std::min (a, b));
    design->setProperty ("zEnd", (double)std::max (a, b));
    design->setProperty ("corners", cornerList);

    auto* root = new juce::DynamicObject();
    root->setProperty ("OrluneForgePreset", design);
    return root;
}
} // namespace ORLUNE
