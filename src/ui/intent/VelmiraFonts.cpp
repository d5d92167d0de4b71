#include "ui/intent/VelmiraFonts.h"

#include "ui/foundation/text/OrluneFonts.h"

#include <deque>

namespace orlune::intent
{
const juce::Font& velmiraFont (float height, bool bold)
{
    struct Entry
    {
        float height;
        bool bold;
        juce::Font font;
    };
    // A handful of heights; a linear search finds them.
    static std::deque<Entry> fonts; // stable references as it grows
    for (const auto& entry : fonts)
        if (entry.height == height && entry.bold == bold)
            return entry.font;
    fonts.push_back ({height, bold, OrluneFonts::make (height, bold)});
    return fonts.back().font;
}
} // namespace orlune::intent
