#include "ui/sample/SampleBayFixture.h"

#include "ui/support/HeadlessWindow.h"

#include <gtest/gtest.h>

namespace sample_bay_pointer_test
{
// Clicks through a window: a press on the bay or on any child reaches the bay's own press
// handler, which selects its slot before the child acts.
class SampleBayPointer : public orlune::test::ui::SampleBayFixture
{
};

TEST_F (SampleBayPointer, APressAnywhereInTheBaySelectsItsSlotFirst)
{
    orlune::test::ui::RecordedBayChoosers choosers;
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 1000, 300);
    window.addToDesktop (0);
    window.setVisible (true);
    auto bay = makeBay (2);
    window.addAndMakeVisible (*bay);
    bay->setTopLeftPosition (10, 10);

    std::vector<std::string> calls;
    bay->onSlotSelected = [&calls] (int slot) { calls.push_back ("select " + std::to_string (slot)); };
    orlune::ui::dialogPresenter().chooseFile = [&calls] (std::unique_ptr<juce::FileChooser>&, const juce::String& title,
                                                         const juce::String&, std::function<void (const juce::File&)>)
    { calls.push_back (title.toStdString()); };

    for (juce::Component* target : {(juce::Component*)bay.get(), (juce::Component*)&bay->overviewStrip,
                                    (juce::Component*)&bay->rootLabel, (juce::Component*)&bay->classicButton,
                                    (juce::Component*)&bay->loadButton})
    {
        calls.clear();
        const auto centre = target == bay.get() ? juce::Point<int> (135, 100) : target->getBounds().getCentre();
        window.clickAt (window.getLocalPoint (bay.get(), centre).toFloat());
        ASSERT_FALSE (calls.empty()) << target->getName();
        EXPECT_EQ (calls.front(), "select 2");
    }
    // LOAD's press selected the slot, then its click opened the chooser.
    EXPECT_EQ (calls.back(), "Select a Sample File");
    window.removeChildComponent (bay.get());
}
} // namespace sample_bay_pointer_test
