#include "intent/OrluneIntentDataLog.h"

#include <juce_cryptography/juce_cryptography.h>

namespace orlune::intent
{
void OrluneIntentDataLog::logRefinementDelta (const juce::ValueTree& base, const juce::ValueTree& current,
                                              const juce::String& candidateId, const juce::String& prompt,
                                              const juce::String& mode, const juce::String& label)
{
    if (!enabled)
        return;
    refinementDeltas.push_back ({stateHash (base), stateHash (current), {candidateId, prompt, mode, label}});
}

void OrluneIntentDataLog::writeEvent (const juce::String& kind, juce::DynamicObject::Ptr fields)
{
    if (!enabled)
        return;
    events.push_back ({kind, juce::var (fields.get())});
}

juce::String OrluneIntentDataLog::stateHash (const juce::ValueTree& state)
{
    const auto text = state.toXmlString();
    return juce::SHA256 (text.toRawUTF8(), text.getNumBytesAsUTF8()).toHexString();
}
} // namespace orlune::intent
