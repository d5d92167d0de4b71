/*
 * Compares componentColour with JUCE's own findColour on one label while colours are set and
 * removed around it. The label gets its look-and-feel through its parent, and expectSame repeats
 * the comparison for every listed id after each change.
 */
#include "ui/foundation/colour/ComponentColour.h"

#include <gtest/gtest.h>

namespace
{
// The lookup answers as the framework's findColour (without inheriting) does, whatever the
// component, its parent or its look-and-feel hold, and follows a colour set or removed later.
TEST (ComponentColour, AnswersAsTheFrameworksLookupDoes)
{
    // Declared before the components, so it is destroyed after them.
    juce::LookAndFeel_V4 look;
    look.setColour (juce::Label::textColourId, juce::Colour (0xff102030));
    juce::Component parent;
    juce::Label label;
    parent.addChildComponent (label);
    parent.setLookAndFeel (&look);

    const int ids[] = {juce::Label::textColourId, juce::Label::backgroundColourId, juce::Label::outlineColourId,
                       juce::Slider::thumbColourId, 0x7fffffff};
    const auto expectSame = [&] (const char* when)
    {
        for (const int id : ids)
            EXPECT_EQ (OrluneUI::componentColour (label, id), label.findColour (id)) << when << ", colour id " << id;
    };

    expectSame ("only the look's colours");
    parent.setColour (juce::Label::backgroundColourId, juce::Colours::red);
    expectSame ("a colour on the parent only");
    label.setColour (juce::Label::textColourId, juce::Colours::green);
    label.setColour (0x7fffffff, juce::Colours::transparentBlack);
    // JUCE keeps a component's own colours among its properties, so an entry that is no colour
    // must not disturb the lookup.
    label.getProperties().set ("an unrelated property", 3);
    expectSame ("colours on the label");
    // Agreement alone would not show which colour won; the fixed value proves that the label's own
    // colour goes before the look's.
    EXPECT_EQ (OrluneUI::componentColour (label, juce::Label::textColourId), juce::Colours::green);
    label.removeColour (juce::Label::textColourId);
    expectSame ("a colour removed again");
    EXPECT_EQ (OrluneUI::componentColour (label, juce::Label::textColourId), juce::Colour (0xff102030));
    parent.setLookAndFeel (nullptr);
}
} // namespace
