#pragma once

#include "ui/modulation/SourceOrb.h"
#include "ui/modulation/SourceOrbParameters.h"

#include <array>

// The orb of one LFO. Its value is the LFO's rate: the beat-locked division while the LFO's
// sync switch is on, the free rate in Hz otherwise, written as plain host writes while the
// ring turns. Its preview is the LFO's wave shape; the sample-and-hold picture is fixed per
// LFO (seeded by its index). Its menu switches sync, picks a division or a shape. It follows
// its parameters, whoever sets them: the ring shows the rate in force and the preview the
// shape. Message thread.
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
    // The ring settles on the rate the gesture left in force (a division, the free rate's step).
    void onMacroGestureEnd() override;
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
    // The position of the rate in force: the division while synced, the free rate otherwise;
    // 0.5 without a sync switch.
    float rateInForce() const;
    void followParameters();

    juce::AudioParameterFloat* findRate() const;
    juce::AudioParameterChoice* findRateSync() const;
    juce::AudioParameterBool* findSync() const;
    juce::AudioParameterChoice* findShape() const;
    bool isSynced() const;

    SourceOrbParameters::Watches watches;
};
