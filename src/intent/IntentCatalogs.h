#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

namespace orlune::intent
{
struct IntentCapability
{
    juce::String id;
    juce::String description;
};

// A named Dedav set-up: four corner recipes, the X/Y puck and the bake range (all 0..1).
struct IntentForgeAlias
{
    juce::String alias;
    std::array<juce::String, 4> corners;
    float puckX = 0.5f;
    float puckY = 0.5f;
    float zStart = 0.0f;
    float zEnd = 1.0f;
    juce::String capability;
};

struct IntentModulationRouteAlias
{
    juce::String alias;
    juce::String source;
    juce::String destination;
    float depth = 0.0f;
    juce::String capability;
};

// The capabilities, Dedav aliases and modulation-route aliases a recipe may name; the
// compiler and the validator refuse anything outside them. Names compare ignoring case.
// Immutable after construction. Message thread.
struct IntentCatalogs
{
    std::vector<IntentCapability> capabilities;
    std::vector<IntentForgeAlias> forgeAliases;
    std::vector<IntentModulationRouteAlias> modulationRouteAliases;

    // True when a capability's id equals the trimmed id, ignoring case.
    bool isKnownCapability (const juce::String& id) const;

    // The first alias equal to the trimmed name, ignoring case; empty on a miss.
    std::optional<IntentForgeAlias> findForgeAlias (const juce::String& alias) const;
    std::optional<IntentModulationRouteAlias> findModulationRouteAlias (const juce::String& alias) const;
};

// The catalogs every generation works with: six capabilities, two Dedav aliases and two
// route aliases, in that order.
IntentCatalogs makeIntentCatalogs();
} // namespace orlune::intent
