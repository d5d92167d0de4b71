#pragma once

#include <array>
#include <cstdint>

namespace juce
{
class String;
}

namespace orlune::help
{
// One further tab of a help topic, after its overview. Texts are static UTF-8; a null
// pointer means none.
struct FeatureHelpState
{
    const char* key = "";   // the state key a caller passes to open the topic on this tab
    const char* label = ""; // the tab's caption
    const char* body = "";  // the tab's paragraph
    std::array<const char*, 6> bullets{};
    std::int32_t bulletCount = 0;       // 0..6
    const char* learnMoreUrl = nullptr; // the tab's own link; none means the topic's link
    bool hideLearnMore = false;         // no link button on this tab, whatever the topic has
};

// One help topic: the overview with up to six bullets and up to three further tabs. Records
// are constants; nothing builds or changes one at run time.
struct FeatureHelpRecord
{
    const char* id = "";       // the help id hotspots ask for, such as "help.synth"
    const char* title = "";    // upper case
    const char* headline = ""; // shown under the title on every tab
    const char* body = "";     // the overview paragraph
    std::array<const char*, 6> bullets{};
    std::int32_t bulletCount = 0;         // 0..6
    const char* learnMoreUrl = nullptr;   // the manual page; null or empty means no link
    const char* learnMoreLabel = nullptr; // the link button's caption; null means "Open Manual"
    std::array<FeatureHelpState, 3> tabs{};
    std::int32_t tabCount = 0; // 0..3
};

// The built-in help topics. The manual addresses are build settings (the CMake cache
// strings ORLUNE_MANUAL_URL_*), empty unless the build names them. Any thread; the catalog
// never changes.
struct FeatureHelpCatalog
{
    // The twelve topics: synth, Prism core, LFO, filter core, Dedav, envelopes, macro bay,
    // sample, modulation matrix, arpeggiator, FX rack, global.
    static const std::array<FeatureHelpRecord, 12>& records();
    // The topic with exactly this id (case-sensitive), or null.
    static const FeatureHelpRecord* find (const juce::String& helpId);
};
} // namespace orlune::help
