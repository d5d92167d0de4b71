#include "ui/presets/TagVocabulary.h"

#include <map>

namespace orlune::tagvocab
{
juce::String displayLabel (const juce::String& tag)
{
    static const std::map<juce::String, juce::String> labels {
        { "fx", "FX" },   { "fm", "FM" },           { "va", "VA" },          { "dnb", "DnB" },
        { "idm", "IDM" }, { "edm", "EDM" },         { "fullon", "Full-On" }, { "lofi", "Lo-Fi" },
        { "hiphop", "Hip-Hop" }, { "hitech", "Hi-Tech" }, { "darkpsy", "Dark Psy" },
    };

    const auto key = tag.trim().toLowerCase();
    if (const auto found = labels.find (key); found != labels.end())
        return found->second;

    juce::StringArray words;
    words.addTokens (key, " ", {});
    for (auto& word : words)
        if (word.isNotEmpty())
            word = word.substring (0, 1).toUpperCase() + word.substring (1);
    return words.joinIntoString (" ");
}
} // namespace orlune::tagvocab
