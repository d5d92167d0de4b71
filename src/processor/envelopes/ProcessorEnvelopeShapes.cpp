// The processor's envelope-shape calls, forwarded to its EnvelopeShapes.
#include "processor/PluginProcessor.h"

// Passes index and text on unchecked and returns nothing, so a caller is not told here whether the
// text was accepted.
void MirewhelpAudioProcessor::updateMsegDataFromString (int index, const juce::String& json)
{
    envelopes.updateMsegDataFromString (index, json);
}

juce::String MirewhelpAudioProcessor::getMsegPointsAsJson (int index) const
{
    return envelopes.getMsegPointsAsJson (index);
}

void MirewhelpAudioProcessor::initializeDefaultMsegs()
{
    envelopes.initializeDefaultMsegs();
}

void MirewhelpAudioProcessor::syncMsegsFromState()
{
    envelopes.syncFromState();
}
