#pragma once

#include <juce_graphics/juce_graphics.h>

// One modulation route of a knob as its ring is drawn. Proportions are positions along the
// knob's rotary travel, 0..1.
struct ModulationArcInfo
{
    // A part of the swing band, between two proportions in increasing order.
    struct Band
    {
        bool visible = false;
        float start = 0.0f;
        float end = 0.0f;
    };

    // The part of a bipolar source's band below its zero point, in its own colour.
    struct ColouredBand : Band
    {
        juce::Colour colour {0xff36ceff};
    };

    float liveValue = 0.0f;          // the source's live value
    float depth = 0.0f;              // -1..1, snapped to 0 and +-1 near them
    juce::Colour colour;             // the source's colour
    bool hovered = false;            // the route's depth handle is under the mouse
    bool active = false;             // the route's depth handle is being dragged
    bool emphasised = false;         // raises the handle outline
    bool enabled = true;             // the knob is enabled and the route has a contract
    float baseProportion = 0.0f;     // the knob's own value
    float endpointProportion = 0.0f; // where the route's depth handle sits
    float liveProportion = 0.0f;     // where the running modulation takes the value now
    // The three proportions above are filled in; otherwise the drawing works them out from
    // the slider, the depth and the live value as plain offsets over the slider's range.
    bool proportionsResolved = false;
    float rangeStart = 0.0f; // the swing band: the source's lowest and highest value,
    float rangeEnd = 0.0f;   // in increasing order
    bool rangeVisible = false;
    bool previewOnly = false; // the source has no live value here (velocity, note, ...)
    Band positiveBand;        // a bipolar source: the band above its zero point
    ColouredBand negativeBand; // ... and below it
};
