/*
 * Reads the tab-separated golden table line by line, cuts each row into cells and converts them by
 * position into a GoldenParameter, keeping the file's row order.
 */
#include "support/GoldenParameterLayout.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace orlune::test
{
namespace
{
std::vector<std::string> splitTabs (const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream stream (line);
    std::string cell;
    while (std::getline (stream, cell, '\t'))
        cells.push_back (cell);
    // getline yields no cell after a final tab, so "a\tb\t" gives two; the empty third is added
    // here, letting a row with an empty last column still reach ten cells.
    if (!line.empty() && line.back() == '\t')
        cells.emplace_back();
    return cells;
}
} // namespace

std::vector<GoldenParameter> loadGoldenParameterLayout()
{
    // A file that cannot be opened gives an empty vector, not an exception.
    std::ifstream file (std::string (ORLUNE_TEST_DATA_DIR) + "/parameter_layout.tsv");
    std::vector<GoldenParameter> rows;
    std::string line;
    while (std::getline (file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        const auto c = splitTabs (line);
        if (c.size() != 10)
            throw std::runtime_error ("bad golden row: " + line);

        GoldenParameter p;
        p.index = std::stoi (c[0]);
        p.id = juce::String::fromUTF8 (c[1].c_str());
        p.name = juce::String::fromUTF8 (c[2].c_str());
        p.kind = c[3];
        p.start = std::stof (c[4]);
        p.end = std::stof (c[5]);
        p.interval = std::stof (c[6]);
        p.logScale = c[7] == "log";
        // The eighth column holds either "log" or a number; std::stof would throw on "log".
        p.skew = p.logScale ? 1.0f : std::stof (c[7]);
        p.defaultValue = std::stof (c[8]);
        if (p.kind == "choice")
            p.labels = juce::StringArray::fromTokens (juce::String::fromUTF8 (c[9].c_str()), "|", "");
        rows.push_back (p);
    }
    return rows;
}
} // namespace orlune::test
