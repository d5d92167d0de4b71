#pragma once

#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/fx/ZuzorudivPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace orlune::test::ui
{
// One processor and one editor for a suite of FX rack tests: module panels and cards need
// the editor (its look and its rack panel). The editor is built as the app builds it.
class FxRackEditorSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        processor = std::make_unique<MirewhelpAudioProcessor>();
        editor.reset (dynamic_cast<MirewhelpAudioProcessorEditor*> (processor->createEditor()));
    }

    static void TearDownTestSuite()
    {
        editor.reset();
        processor.reset();
    }

    void SetUp() override { ASSERT_NE (editor, nullptr); }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    static inline std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
};

// One module of a chain as the rack engine or a stored "ZuzorudivChain" holds it.
struct RackSlot
{
    juce::String type;
    int lane;
    bool bypass;
    bool operator== (const RackSlot&) const = default;
};

inline std::ostream& operator<< (std::ostream& os, const RackSlot& s)
{
    return os << s.type << "@" << s.lane << (s.bypass ? " bypassed" : "");
}

inline std::vector<RackSlot> engineSlotsOf (MirewhelpAudioProcessor& processor)
{
    std::vector<RackSlot> slots;
    const auto& rack = *processor.getZuzorudivEngine();
    for (int p = 0; p < rack.getMirrorCount(); ++p)
        slots.push_back ({rack.getMirrorEntry (p).type, rack.getMirrorEntry (p).lane, rack.getMirrorEntry (p).bypass});
    return slots;
}

// The slots of the state's "ZuzorudivChain".
inline std::vector<RackSlot> storedSlotsOf (const juce::ValueTree& state)
{
    std::vector<RackSlot> slots;
    for (const auto& slot : state.getChildWithName ("ZuzorudivChain"))
        slots.push_back ({slot["type"].toString(), slot.getProperty ("namespaceLane", -1),
                          (int)slot.getProperty ("bypass", 0) != 0});
    return slots;
}

inline juce::StringArray engineIdsOf (MirewhelpAudioProcessor& processor)
{
    juce::StringArray ids;
    const auto& rack = *processor.getZuzorudivEngine();
    for (int p = 0; p < rack.getMirrorCount(); ++p)
        ids.add (rack.getMirrorEntry (p).id);
    return ids;
}

inline juce::StringArray cardIdsOf (const Zuzorudiv::ZuzorudivPanel& rack)
{
    juce::StringArray ids;
    for (const auto* card : rack.cards)
        ids.add (card->moduleId);
    return ids;
}
} // namespace orlune::test::ui
