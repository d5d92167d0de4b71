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

const juce::StringArray& types()
{
    static const juce::StringArray words { "bass", "lead", "pad", "pluck", "keys", "arp",
                                           "drone", "fx", "riser", "texture", "stab" };
    return words;
}

const juce::StringArray& genres()
{
    static const juce::StringArray words { "neuro",   "dnb",       "dubstep",  "techno",       "house",     "trance",
                                           "psytrance", "fullon",  "hitech",   "forest",       "darkpsy",   "hardcore",
                                           "ambient", "cinematic", "downtempo", "idm",         "experimental", "synthwave",
                                           "lofi",    "hiphop",    "trap",     "edm",          "pop",       "world" };
    return words;
}

const juce::StringArray& characters()
{
    static const juce::StringArray words {
        "dark",     "bright",   "warm",     "cold",      "metallic", "digital",  "analog",      "organic",  "glassy",
        "crystalline", "vowel", "formant",  "nasal",     "hollow",   "thick",    "thin",        "soft",     "hard",
        "harsh",    "smooth",   "dirty",    "clean",     "aggressive", "gentle", "deep",        "airy",     "wide",
        "narrow",   "mono",     "stereo",   "spacey",    "dry",      "wet",      "evolving",    "moving",   "animated",
        "pulsing",  "wobbling", "rhythmic", "static",    "stable",   "chaotic",  "unstable",    "cinematic", "psychedelic",
        "forest",   "hitech",   "neuro",    "acid"
    };
    return words;
}
} // namespace orlune::tagvocab
