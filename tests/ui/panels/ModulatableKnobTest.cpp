#include "ui/panels/ModulatableKnob.h"

#include "ui/support/SmallParameterTree.h"

#include <gtest/gtest.h>

namespace
{
TEST (ModulatableKnob, SetParameterTargetKeepsOnlyIdsTheTreeHas)
{
    struct Case
    {
        const char* id;
        const char* expectedId;
    };
    const Case cases[] = {
        {"OSC1_LEVEL", "OSC1_LEVEL"}, {"  PAN\t", "PAN"}, // trimmed first
        {"osc1_level", ""},                               // ids match exactly
        {"NOT_A_PARAMETER", ""},      {"   ", ""},        {"", ""},
    };

    orlune::test::ui::SmallParameterTree tree;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ModulatableKnob knob (tree.parameters);
        knob.setParameterTarget ("PAN", "Before");
        knob.setParameterTarget (c.id, {});
        EXPECT_EQ (knob.getParameterId(), juce::String (c.expectedId));
        EXPECT_EQ (knob.getDisplayName(), "Before") << "an empty display name keeps the old one";
    }
}

TEST (ModulatableKnob, ANonEmptyDisplayNameReplacesTheOldOne)
{
    orlune::test::ui::SmallParameterTree tree;
    ModulatableKnob knob (tree.parameters);
    knob.setParameterTarget ("OSC1_LEVEL", "Level");
    knob.setParameterTarget ("MISSING", "Other");
    EXPECT_EQ (knob.getDisplayName(), "Other");
    EXPECT_TRUE (knob.getParameterId().isEmpty());
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
}
} // namespace
