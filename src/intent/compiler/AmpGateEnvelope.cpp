/*
 * Decides from a patch state whether the amplitude stays up while a key is held.
 * ampHoldsWhileKeyDown asks ampFollowsStartupGate about the MSEG first and turns to the DAHDSR
 * sustain only when that says no.
 */
#include "intent/compiler/AmpGateEnvelope.h"

#include "core/MsegUtils.h"
#include "intent/compiler/ParamTreeLookup.h"

namespace orlune::intent
{
namespace
{
constexpr float kHeldSustain = 0.3f;

// A rise within 10 ms to full, then full to the end.
bool isGate (const juce::var& shape)
{
    const auto* points = shape.getProperty ("points", {}).getArray();
    if (points == nullptr || points->size() < 2)
        return false;
    // The first point's level is not tested, so the shape may start anywhere. A point lacking its
    // level reads as 0 and fails.
    for (int i = 1; i < points->size(); ++i)
    {
        const auto& point = points->getReference (i);
        if ((double)point.getProperty ("l", 0.0) < 0.999 || (i == 1 && (double)point.getProperty ("t", 1.0) > 0.01))
            return false;
    }
    return true;
}
} // namespace

bool ampFollowsStartupGate (const juce::ValueTree& state)
{
    const auto value = [&state] (const char* id, float missing)
    { return readNativeParamValue (state, id).value_or (missing); };
    if (value ("AMP_MODE_SWITCH", 0.0f) < 0.5f || value ("AMP_MSEG_PLAY_MODE", 0.0f) >= 0.5f ||
        value ("AMP_MSEG_LOOP_ENABLE", 0.0f) >= 0.5f)
        return false;
    const auto stored = state.getProperty ("AMP_MSEG_JSON").toString();
    if (stored.isEmpty())
        return true;
    return isGate (juce::JSON::parse (ORLUNE::MsegUtils::extract (stored, false)));
}

bool ampHoldsWhileKeyDown (const juce::ValueTree& state)
{
    if (ampFollowsStartupGate (state))
        return true;
    const auto value = [&state] (const char* id, float missing)
    { return readNativeParamValue (state, id).value_or (missing); };
    // The mode is tested again because the gate check also fails for an MSEG of another shape, and
    // SUSTAIN counts only outside MSEG mode.
    return value ("AMP_MODE_SWITCH", 0.0f) < 0.5f && value ("SUSTAIN", 0.0f) >= kHeldSustain;
}
} // namespace orlune::intent
