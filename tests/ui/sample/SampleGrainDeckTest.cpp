/*
 * Exercises a GrainControlDeck in its two forms: four controls until setEditor is called, and nine
 * modulation knobs besides once it has been. The deck's cellLabels list gives the display order
 * and serves both the name checks and the geometry checks. Controls are changed with synchronous
 * notifications, so parameter values and button texts can be read at once without pumping
 * messages. The fixture supplies the processor, the editor and an adapter that records captured
 * writes.
 */
#include "ui/sample/SampleBayGrainFixture.h"

#include "ui/panels/GrainUiTargets.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/sample/GrainControlDeck.h"
#include "ui/support/SyntheticMouseEvent.h"

#include <gtest/gtest.h>

namespace sample_grain_deck_test
{
class SampleGrainDeckTest : public orlune::test::ui::SampleBayGrainFixture
{
protected:
    // The knobs come with setEditor, so it runs before setSize and the one layout pass already
    // places all thirteen cells.
    std::unique_ptr<GrainControlDeck> makeDeck (int oscillator, bool withEditor, int width = 702, int height = 146)
    {
        auto deck = std::make_unique<GrainControlDeck> (processor->getValueTreeState(), oscillator);
        if (withEditor)
            deck->setEditor (*editor, *processor);
        deck->setSize (width, height);
        return deck;
    }

    // Returns the names in cell order. The freeze button is recognised by its address and written
    // as FREEZE; the other cells answer with their component's name.
    static std::vector<std::string> labelTexts (const GrainControlDeck& deck)
    {
        std::vector<std::string> texts;
        for (const auto& cell : deck.cellLabels)
            texts.push_back (cell.component == &deck.freezeButton ? "FREEZE" : cell.component->getName().toStdString());
        return texts;
    }
};

TEST_F (SampleGrainDeckTest, BeforeTheEditorOnlyTheKeySealControls)
{
    // Oscillator numbers out of range are clamped as well: 0 gives the OSC1 ids and 3 the OSC2
    // ids.
    for (auto [oscillator, prefix] : {std::pair{0, "OSC1_GRAIN_"}, std::pair{3, "OSC2_GRAIN_"}})
        EXPECT_EQ (makeDeck (oscillator, false)->id ("SEED"), juce::String (prefix) + "SEED");
    auto deck = makeDeck (1, false);
    EXPECT_EQ (labelTexts (*deck), (std::vector<std::string>{"DIRECTION", "WINDOW", "FREEZE", "SEED"}));
    EXPECT_EQ (deck->freezeButton.getTooltip(), "Freeze GRAINFIELD scan centre");
    EXPECT_EQ (deck->seedSlider.getTooltip(), "GRAINFIELD SEED");
    EXPECT_EQ (deck->windowBox.getTooltip(), "GRAINFIELD WINDOW");
    EXPECT_FALSE (deck->freezeButton.keysealEnabled);
    EXPECT_EQ (deck->seedSlider.getTextFromValue (0.5), "50.0%");
    EXPECT_EQ (deck->directionBox.getItemText (2), "Alternating") << "the popup lists the parameter's names";
}

TEST_F (SampleGrainDeckTest, TheNineKnobsTheirTargetsAndReadouts)
{
    auto deck = makeDeck (1, true);
    EXPECT_EQ (labelTexts (*deck),
               (std::vector<std::string>{"POSITION", "SCAN", "SIZE", "DENSITY", "COHERENCE", "SPRAY", "PITCH SPREAD",
                                         "DIRECTION", "WINDOW", "STEREO FIELD", "ANCHOR", "FREEZE", "SEED"}));
    std::vector<int> codes;
    for (const auto& knob : deck->grainKnobs)
        codes.push_back (knob->grainDestination);
    // The destination code is not the position on the deck. COHERENCE stands fifth with code 7,
    // and SPRAY sixth with code 5, so knobs must not be looked up by code.
    EXPECT_EQ (codes, (std::vector<int>{1, 2, 3, 4, 7, 5, 6, 8, 9}));
    auto second = makeDeck (2, true);
    // The second oscillator's codes follow the first's nine: 7 + 9 = 16 and 5 + 9 = 14.
    EXPECT_EQ (second->grainKnobs[4]->grainDestination, 16); // COHERENCE
    EXPECT_EQ (second->grainKnobs[5]->grainDestination, 14); // SPRAY
    EXPECT_EQ (second->grainKnobs[5]->getParameterId(), "OSC2_GRAIN_SPRAY");

    std::vector<float> spans;
    for (const auto& row : ORLUNE::UI::kGrainUiTargets)
        spans.push_back (row.span);
    // Compared exactly and in table order, so swapping two rows with different spans fails here
    // just as a changed range does.
    EXPECT_EQ (spans, (std::vector<float>{1.0f, 4.0f, 495.0f, 119.75f, 1.0f, 24.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ (deck->grainKnobs[6]->getTooltip(), "GRAINFIELD Pitch Spread");
    EXPECT_NEAR (deck->grainKnobs[2]->getInterval(), 0.01, 1.0e-6);

    struct Case
    {
        // An index into grainKnobs, so 6 is PITCH SPREAD and 7 is STEREO FIELD, not a destination
        // code.
        int slot;
        double value;
        const char* text;
    };
    // The scan rate carries a sign even at zero. Size drops trailing zeros and shows up to two
    // decimals: 90, 37.5, 50.02. Density changes from two decimals to one at 10, so 9.99 and 10.0
    // are the neighbours that pin the switch.
    for (const auto& c : {Case{0, 0.5, "50.0%"}, Case{1, 0.0, "+0.00 x/s"}, Case{1, -1.0, "-1.00 x/s"},
                          Case{2, 90.0, "90 ms"}, Case{2, 37.5, "37.5 ms"}, Case{2, 50.02, "50.02 ms"},
                          Case{3, 9.99, "9.99 /s"}, Case{3, 10.0, "10.0 /s"}, Case{6, 12.0, "12.0 st"},
                          Case{7, 0.55, "55.0%"}})
        EXPECT_EQ (deck->grainKnobs[(size_t)c.slot]->getTextFromValue (c.value), c.text) << c.slot << " " << c.value;

    deck->setAuthoringEnabled (false);
    for (const auto& knob : deck->grainKnobs)
        EXPECT_FALSE (knob->isEnabled());
    // The joined condition is false only when all three controls are disabled.
    EXPECT_FALSE (deck->freezeButton.isEnabled() || deck->seedSlider.isEnabled() || deck->windowBox.isEnabled());
}

TEST_F (SampleGrainDeckTest, ClosedBoxesShowShortNamesAndFreezeItsState)
{
    auto deck = makeDeck (1, true);
    // A JUCE combo box shows its closed text in a child Label. Reading that label tells the short
    // name on the box from the longer item name in the popup list; without a label the result is
    // empty.
    const auto closedText = [] (juce::ComboBox& box)
    {
        for (auto* child : box.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText();
        return juce::String();
    };
    deck->directionBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (closedText (deck->directionBox), "Alternate");
    deck->windowBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (closedText (deck->windowBox), "B-Harris");
    // The parameter holds the plain item index, 1 for the second window, not a value scaled to 0
    // to 1.
    EXPECT_EQ (valueOf ("OSC1_GRAIN_WINDOW"), 1.0f);

    EXPECT_EQ (deck->freezeButton.getButtonText(), "OFF");
    deck->freezeButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (deck->freezeButton.getButtonText(), "ON");
    EXPECT_EQ (valueOf ("OSC1_GRAIN_FREEZE"), 1.0f);
    // The opposite direction: a change made on the parameter has to come back and update the
    // button's text.
    setParameter ("OSC1_GRAIN_FREEZE", 0.0f); // an automation
    EXPECT_EQ (deck->freezeButton.getButtonText(), "OFF");

    // With WRITE capturing, a press locks the note and leaves parameter and button off.
    adapter->beginAnswer = KeysealGestureAdapter::Began;
    deck->freezeButton.setVisible (true);
    auto& freeze = deck->freezeButton;
    freeze.mouseDown (orlune::test::ui::syntheticMouseEvent (freeze, {5, 5}, {5, 5}, juce::ModifierKeys::leftButtonModifier));
    freeze.mouseUp (orlune::test::ui::syntheticMouseEvent (freeze, {5, 5}, {5, 5}, {}));
    // The adapter gets the value the press would have set, 1 for on, exactly once. The parameter
    // stays at 0, which is why toggle state and text must still say off.
    EXPECT_EQ (adapter->discreteWrites, (std::vector<std::pair<std::string, int>>{{"OSC1_GRAIN_FREEZE", 1}}));
    EXPECT_EQ (valueOf ("OSC1_GRAIN_FREEZE"), 0.0f);
    EXPECT_FALSE (freeze.getToggleState());
    EXPECT_EQ (freeze.getButtonText(), "OFF");
}

// Two rows over the inner width: five equal cells, then eight weighted ones, 3 px apart.
TEST_F (SampleGrainDeckTest, TwoRowsOfCells)
{
    // Inside margins of 5 the width is 150. Four gaps of 3 leave 138 px for the five top cells,
    // 27.6 each; rounding the running edges 28, 55, 83, 110, 138 yields widths 28, 27, 28, 27, 28.
    auto deck = makeDeck (1, true, 160, 158);
    std::vector<int> topWidths;
    for (size_t i = 0; i < 5; ++i)
    {
        const auto& area = deck->cellLabels[i].area;
        topWidths.push_back (area.getWidth());
        EXPECT_EQ (area.getY(), 6);
        EXPECT_EQ (area.getHeight(), 12);
    }
    EXPECT_EQ (topWidths, (std::vector<int>{28, 27, 28, 27, 28}));
    EXPECT_EQ (deck->cellLabels[0].area.getX(), 5);
    EXPECT_EQ (deck->cellLabels[1].area.getX(), 36);
    // The height of 158 splits into margins of 6, a gap of 4 and two rows of (158 - 16) / 2 = 71.
    EXPECT_EQ (deck->cellLabels[5].area.getY(), 6 + 71 + 4);
    // A knob is the square of the cell under its band: top row 71 - 12 high, 28 wide.
    EXPECT_EQ (deck->grainKnobs[0]->getBounds(), juce::Rectangle<int> (5, 18 + (59 - 28) / 2, 28, 28));
    // The last cell ends inside the inner width.
    EXPECT_LE (deck->cellLabels.back().area.getRight(), 155);
    EXPECT_EQ (deck->seedSlider.getBottom() <= 6 + 71 + 4 + 71, true);

    // Too low for a bottom row: its cells have no height.
    auto flat = makeDeck (1, true, 160, 17);
    // 17 less 16 for margins and gap leaves a single pixel. The top row gets it, so its label band
    // shrinks from 12 to 1.
    EXPECT_EQ (flat->cellLabels[0].area.getHeight(), 1);
    EXPECT_EQ (flat->cellLabels[5].area.getHeight(), 0);
}
} // namespace sample_grain_deck_test
