#include "processor/ParamIDs.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/master/MasterMacroOverlay.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class MasterMacroOverlayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        for (int i = 0; i < 8; ++i)
            state().removeProperty (ParamIDs::getMacroLabelID (i), nullptr);
    }

    static juce::ValueTree& state() { return processor->getValueTreeState().state; }
    static juce::RangedAudioParameter& macro (int number)
    {
        return *processor->getValueTreeState().getParameter ("MACRO" + juce::String (number));
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (MasterMacroOverlayTest, TakesNamesAndValuesFromTheSoundAndWritesMissingNames)
{
    state().setProperty ("MACRO3_LABEL", "pad swell", nullptr);
    macro (2).setValueNotifyingHost (1.0f);

    MasterMacroOverlay strip (*processor);

    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        const auto expected = i == 2 ? juce::String ("pad swell") : "MACRO " + juce::String (i + 1);
        EXPECT_EQ (state()[ParamIDs::getMacroLabelID (i)].toString(), expected);
        EXPECT_EQ (strip.macros[(size_t)i].label, expected);
        ASSERT_NE (strip.orbs[(size_t)i], nullptr);
        EXPECT_EQ (strip.orbs[(size_t)i]->nameLabel.getText(), expected);
        EXPECT_TRUE (strip.orbs[(size_t)i]->isVisible());
        EXPECT_TRUE (strip.orbs[(size_t)i]->isTimerRunning());
        EXPECT_FLOAT_EQ (strip.macros[(size_t)i].value, i == 1 ? 1.0f : 0.0f);
    }
    EXPECT_FALSE (strip.isOpaque());
    ASSERT_NE (strip.helpHotspot, nullptr);
    EXPECT_EQ (strip.helpHotspot->helpId, "help.macro_bay");
    EXPECT_FALSE (strip.helpHotspot->isVisible());

    // The orb follows its parameter on its timer.
    macro (2).setValueNotifyingHost (0.25f);
    strip.orbs[1]->timerCallback();
    EXPECT_NEAR (strip.macros[1].value, 0.25f, 1e-6f);
    macro (2).setValueNotifyingHost (0.0f);
}

TEST_F (MasterMacroOverlayTest, StacksTheOrbsEvenlyWithTheirNamesAtTheBottom)
{
    MasterMacroOverlay strip (*processor);
    strip.setSize (154, 665);

    int nextTop = 0;
    for (const auto& orb : strip.orbs)
    {
        EXPECT_EQ (orb->getY(), nextTop);
        EXPECT_EQ (orb->getWidth(), 154);
        EXPECT_NEAR (orb->getHeight(), 665 / 8.0, 1.0);
        EXPECT_EQ (orb->nameLabel.getBounds(),
                   juce::Rectangle<int> (6, orb->getHeight() - 16, 142, 16));
        nextTop = orb->getBottom();
    }
    EXPECT_EQ (nextTop, 665);
    EXPECT_EQ (strip.helpHotspot->getBounds(), juce::Rectangle<int> (130, 26, 24, 24));
}

TEST_F (MasterMacroOverlayTest, FollowsNameChangesOfTheSoundStateOnTheMessageThread)
{
    MasterMacroOverlay strip (*processor);

    state().setProperty ("MACRO2_LABEL", "Wobble", nullptr);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return strip.orbs[1]->nameLabel.getText() == "Wobble"; }));
    EXPECT_EQ (strip.macros[1].label, "Wobble"); // shown as stored

    // Names on other trees and other properties change nothing.
    auto child = state().getOrCreateChildWithName ("MacroDockTestChild", nullptr);
    child.setProperty ("MACRO4_LABEL", "CHILD", nullptr);
    state().setProperty ("MACRO4_LABELX", "OTHER", nullptr);
    orlune::test::pumpMessagesFor (30);
    EXPECT_EQ (strip.orbs[3]->nameLabel.getText(), "MACRO 4");
    state().removeChild (child, nullptr);
    state().removeProperty ("MACRO4_LABELX", nullptr);
}
