// The FX rack edits of the rack editor, forwarded to the rack, and the module states of the
// sound state handed to it (FxRackCalls.cpp has the rest of the rack's sound state).
#include "processor/PluginProcessor.h"

#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/state/undo/ScopedNonParameterUndoTransaction.h"

// Each rack edit is one undo step of its own, named as the rack editor names it; inside an
// edit the editor has already bracketed (an add that also creates an EQ owner) it joins that
// step. The bracket opens before the rack changes, so the step is recorded here even when the
// editor opens its own bracket only after telling the rack (a bypass click).
juce::String MirewhelpAudioProcessor::insertModuleAt (int index, const juce::String& type)
{
    if (zuzorudivEngine == nullptr)
        return {};
    const ScopedNonParameterUndoTransaction step (*this, "Zuzorudiv Add Module");
    return zuzorudivEngine->insertModuleAt (index, type);
}

void MirewhelpAudioProcessor::removeModule (const juce::String& id)
{
    if (zuzorudivEngine == nullptr)
        return;
    const ScopedNonParameterUndoTransaction step (*this, "Zuzorudiv Remove Module");
    zuzorudivEngine->removeModule (id);
}

void MirewhelpAudioProcessor::moveModule (int from, int to)
{
    if (zuzorudivEngine == nullptr)
        return;
    const ScopedNonParameterUndoTransaction step (*this, "Zuzorudiv Reorder Module");
    zuzorudivEngine->moveModule (from, to);
}

void MirewhelpAudioProcessor::setModuleBypass (const juce::String& id, bool bypass)
{
    if (zuzorudivEngine == nullptr)
        return;
    const ScopedNonParameterUndoTransaction step (*this, "Zuzorudiv Bypass Module");
    zuzorudivEngine->setModuleBypass (id, bypass);
}

void MirewhelpAudioProcessor::openModuleEditor (const juce::String& id)
{
    if (zuzorudivEngine != nullptr)
        zuzorudivEngine->openModuleEditor (id);
}

void MirewhelpAudioProcessor::syncZuzorudivModuleStateTreeToEngine()
{
    fxRackState.syncZuzorudivModuleStateTreeToEngine();
}
