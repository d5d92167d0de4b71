#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// tests/data/parameter_layout.tsv: every parameter of the layout as written down
// independently of the layout code, in index order.
namespace orlune::test
{
struct GoldenParameter
{
    int index = 0;
    juce::String id, name, kind; // kind: "float", "int", "bool" or "choice"
    float start = 0, end = 0, interval = 0, defaultValue = 0;
    bool logScale = false; // its own logarithmic mapping instead of a skew
    float skew = 1;
    juce::StringArray labels;
};

// All rows of the golden table; throws on a malformed row.
std::vector<GoldenParameter> loadGoldenParameterLayout();
} // namespace orlune::test
