#pragma once

#include "ui/modulation/SourceOrb.h"

#include <array>

// The orb of one LFO. Its value is the LFO's rate: the beat-locked division while the LFO's
// sync switch is on, the free rate in Hz otherwise, written as plain host writes while the
// ring turns. Its preview is the LFO's wave shape; the sample-and-hold picture is fixed per
// LFO (seeded by its index). Its menu switches sync, picks a division or a shape. It reads
// its parameters at construction and after its own menu actions only. Message thread.
class LfoSourceOrb : public SourceOrb
{
public:
    // Menu item ids; a division's and a shape's id add the choice index.
    enum MenuItem : int
    {
        openEditorItem = 1000,
        freeRunItem = 1001,
        beatLockedItem = 1002,
        firstDivisionItem = 1100,
        firstShapeItem = 1200,
        freeRateItem = 1300,
    };

    LfoSourceOrb (juce::AudioProcessorValueTreeState& parameters, int sourceId, juce::Colour colour, juce::String label,
                  int lfoIndex, juce::String rateParamId, juce::String rateSyncParamId, juce::String syncParamId,
                  juce::String shapeParamId);

    void onMacroChanged (float newValue) override;
    void paintPreview (juce::Graphics&, juce::Rectangle<float> area) override;
    void buildContextMenu (juce::PopupMenu&) override;
    void handleContextMenuResult (int itemId) override;

    // The picture of a wave shape (the shape choice's index) in `area`.
    juce::Path makeShapePath (int shapeIndex, juce::Rectangle<float> area) const;

    const std::int32_t lfoIndex;
    const juce::String rateParamId, rateSyncParamId, syncParamId, shapeParamId;
    // The eight sample-and-hold levels (0..1) of the preview: the first values of a
    // juce::Random seeded with lfoIndex.
    const std::array<float, 8> sampleHoldLevels;

private:
    juce::AudioParameterFloat* findRate() const;
    juce::AudioParameterChoice* findRateSync() const;
    juce::AudioParameterBool* findSync() const;
    juce::AudioParameterChoice* findShape() const;
    bool isSynced() const;
};
