#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace orlune::performance
{
// Where one semantic rung of the helix landed in a drawn frame.
struct GenomePickEntry
{
    juce::String parameterId;
    std::array<float, 3> centre{}; // model space
    std::array<float, 3> axis{};   // unit direction of the rung
    float haloRadius = 0.0f;       // 4.15 x the rung radius
    float pickRadius = 0.0f;       // 5.85 x the rung radius, model units
    float screenX = 0.0f, screenY = 0.0f; // scene-target pixels, origin top left
    float screenRadius = 0.0f;     // pixels, 10..72, or 16 when the side point does not project
    float depth = 0.0f;            // in front of the camera

    // The rung's handle in the genome model; invalid for an empty entry.
    juce::Identifier handle() const
    {
        return parameterId.isEmpty() ? juce::Identifier() : juce::Identifier (parameterId);
    }
};

// The semantic rungs of one drawn helix frame, for hit tests on the message thread. Built by
// the GL thread only and never changed after it is published.
struct GenomePickFrame
{
    static constexpr std::int32_t currentVersion = 1;

    std::int32_t version = currentVersion;
    std::uint64_t snapshotIdentity = 0; // the genome model the window came from
    std::uint64_t sequence = 0;         // publications of the helix renderer, from 1
    std::int32_t viewportWidth = 0, viewportHeight = 0;
    std::array<float, 16> modelView{}, projection{}, modelViewProjection{}; // column-major
    std::vector<GenomePickEntry> entries; // window order: an entry's index is its window slot
};
} // namespace orlune::performance
