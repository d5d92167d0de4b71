/*
 * Names route parameters and looks for a slot neither end of which is in use, reading the state
 * being compiled so that routes written earlier count as taken.
 */
#include "intent/compiler/ModRouteSlots.h"

#include "intent/compiler/OrlunePatchCompiler.h"

#include <cmath>

namespace orlune::intent
{
bool routeMovesTheImage (int destination)
{
    return destination == 18 || destination == 24 || destination == 26 || destination == 131;
}

juce::String routeParamId (int slot, const juce::String& suffix)
{
    return "MOD" + juce::String (slot) + "_" + suffix;
}

bool isModSlotEmpty (const OrlunePatchCompiler& compiler, const juce::ValueTree& state, int slot)
{
    const auto isOff = [&] (const char* suffix)
    {
        const auto value = compiler.readParam (state, routeParamId (slot, suffix));
        // A NaN fails this comparison, so its slot counts as taken.
        return !value.has_value() || std::abs (*value) < 0.5f;
    };
    return isOff ("SRC") && isOff ("DST");
}

int freeRouteSlotForWords (const OrlunePatchCompiler& compiler, const juce::ValueTree& state)
{
    // Skips 9 to 16, where the performance plan puts its macro routes.
    for (const int slot : {1, 2, 3, 4, 5, 6, 7, 8, 30, 31, 32})
        if (isModSlotEmpty (compiler, state, slot))
            return slot;
    return 0;
}
} // namespace orlune::intent
