#include "dsp/generators/OrluneForgePreset.h"

#include <cmath>

namespace ORLUNE
{
namespace
{
float clamp01 (float value)
{
    return std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value);
}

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
} // namespace

juce::var CornerPreset::toVar() const
{
    juce::Array<juce::var> tweakList;
    for (const auto& tweak : tweaks)
    {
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

juce::var OrluneForgePreset::toVar() const
{
    const auto a = clamp01 (zStart);
    const auto b = clamp01 (zEnd);

    juce::Array<juce::var> cornerList;
    for (const auto& corner : corners)
        cornerList.add (corner.toVar());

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
