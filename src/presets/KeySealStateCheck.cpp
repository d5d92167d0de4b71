#include "presets/KeySealStateCheck.h"

namespace orlune
{
bool compileKeySealForCheck (const juce::ValueTree&, juce::StringArray& messages)
{
    // The Key Seal compiler is not in the engine yet; until it lands every state passes
    // this check and the preset validator relies on its other checks.
    messages.clear();
    return true;
}
} // namespace orlune
