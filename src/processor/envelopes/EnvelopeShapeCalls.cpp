// The processor's envelope-shape calls, forwarded to its EnvelopeShapes.
#include "processor/envelopes/EnvelopeShapeCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"
#include "processor/envelopes/EnvelopeShapes.h"

namespace orlune::envelopes
{
EnvelopeShapes& EnvelopeShapeCalls::envelopeShapes() noexcept
{
    return FeatureParts::envelopes (*this);
}

const EnvelopeShapes& EnvelopeShapeCalls::envelopeShapes() const noexcept
{
    return FeatureParts::envelopes (*this);
}

void EnvelopeShapeCalls::updateMsegDataFromString (int index, const juce::String& json)
{
    // Changes what the voices play but does not write the text to the state property, so a later
    // syncMsegsFromState brings the property's shape back.
    envelopeShapes().updateMsegDataFromString (index, json);
}

juce::String EnvelopeShapeCalls::getMsegPointsAsJson (int index) const
{
    // Written from the last published shape, not read from the state property.
    return envelopeShapes().getMsegPointsAsJson (index);
}

void EnvelopeShapeCalls::initializeDefaultMsegs()
{
    envelopeShapes().initializeDefaultMsegs();
}

void EnvelopeShapeCalls::syncMsegsFromState()
{
    // Unlike updateMsegDataFromString this sends a change message, once after all four envelopes.
    envelopeShapes().syncFromState();
}
} // namespace orlune::envelopes
