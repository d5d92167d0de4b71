#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <utility>

// The sample editor's drawing vocabulary: the palette of the active theme and the stateless
// painters every sampler surface draws with (a raised hardware panel, a status chip, an inset
// chamber, a fine hexagonal texture and a chamfered command tile). A surface calls
// syncFromComponent at the start of its paint and then reads material() and lightShell().
// Every derived width and height is clamped at 0. Message thread only.
struct SamplerStyle
{
    // Copies the sampler material and the light flag of the nearest CustomLookAndFeel up the
    // component's parent chain; with none, those of the registry's first row.
    static void syncFromComponent (const juce::Component& component);

    // The palette of the last sync (the first row's until then).
    static OrluneUI::SamplerMaterial& material();
    // True when the last synced theme is the light one.
    static bool lightShell();

    // The standard body-text colour.
    static juce::Colour text();

    // The font of custom-painted sampler text: Rajdhani at a height.
    static juce::Font font (float height, bool bold);
    // The ink as it reads on the sampler's panels and wells at the pixels a text of that size
    // draws (made stronger where it falls short).
    static juce::Colour readableOnPanels (juce::Colour ink, float height, bool bold);

    // A top-to-bottom gradient through the stops over the area, rounded when the radius is
    // positive.
    static void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<float> area,
                                      std::initializer_list<std::pair<double, juce::Colour>> stops,
                                      float cornerRadius);
    static void fillHardwarePanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                                   float opacity);
    static void drawStatusChip (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label,
                                juce::Colour accent, bool active);
    static void drawInsetChamber (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, bool active,
                                  float cornerRadius);
    // Tint and flag are accepted for the callers' symmetry; they do not change the picture.
    static void drawSilkGrainHexTexture (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour tint,
                                         float strength, float cellSize, bool flag = false);
    // The spare argument does not change the picture.
    static void drawCommandTile (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, bool on,
                                 bool over, bool down, bool enabled, float maximumChamfer, float spare = 0.0f);

    // The rectangle with each corner cut by `cut`: the octagon of tiles, tabs and plates.
    static juce::Path chamferedOutline (juce::Rectangle<float> area, float cut);

    // Geometry the painters use, exposed for their tests.
    static float commandTileChamfer (juce::Rectangle<float> area, float maximumChamfer) noexcept;
    static float hexCellSize (float requested) noexcept;
};
