/*
 * Checks the synth page's two filter panels inside an open editor: which parameter each control is
 * bound to, where the controls land for a given panel size, and how the type menu, the captions
 * and the type parameter keep in step. The fixture reaches both panels through the editor, and a
 * listener on the type parameter counts writes and gestures, which tells a menu pick from a change
 * made outside. Menu picks write the parameter synchronously, while outside changes reach the menu
 * through the message queue, so those checks pump messages before they look.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/filter/FilterDisplay.h"
#include "ui/filter/FilterPanel.h"
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

namespace
{
// The synth page's two filter panels, as the editor builds them, at the page's 188 x 443.
// Each test starts with both filters LP24.
class FilterPanelTest : public OpenEditorTestFixture
{
protected:
    // The parameters need only the processor, so they can be set first; first() and second() go
    // through the editor and must wait for the base class's SetUp.
    void SetUp() override
    {
        setParameter ("FILTER1_TYPE", 0.0f);
        setParameter ("FILTER2_TYPE", 0.0f);
        OpenEditorTestFixture::SetUp();
        first().setSize (188, 443);
        second().setSize (188, 443);
    }

    // Looked up anew at each call, so the reference belongs to the running test's editor. The
    // synth page must exist by then.
    FilterPanel& first() { return *PluginEditorTestAccess::synthPanel (*editor)->filter1Panel; }
    FilterPanel& second() { return *PluginEditorTestAccess::synthPanel (*editor)->filter2Panel; }

    // Listed in the order the small knobs stand in their row, left to right; the expected lists
    // below rely on it.
    static juce::StringArray captionsOf (FilterPanel& panel)
    {
        return {panel.driveLabel.getText(), panel.envAmountLabel.getText(), panel.characterLabel.getText(),
                panel.keytrackLabel.getText()};
    }
};

// Registered for exactly its own lifetime: the parameter must outlive it, and changes made before
// it was built are not counted.
struct FilterPanelTypeWatch : juce::AudioProcessorParameter::Listener
{
    explicit FilterPanelTypeWatch (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    ~FilterPanelTypeWatch() override { watched.removeListener (this); }
    // Counts a write from any source, the panel or the test itself; only the gesture counts tell
    // the two apart.
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { starting ? ++begins : ++ends; }

    juce::AudioProcessorParameter& watched;
    int changes = 0, begins = 0, ends = 0;
};
} // namespace

TEST_F (FilterPanelTest, BuildsItsControlsOnTheFiltersParameters)
{
    struct Knob
    {
        FilterPanel* panel;
        ModulatableKnob* knob;
        // Three consecutive ids per filter, starting at 8: filter 2's resonance is 8 + 3 + 1 = 12.
        int destination;
        const char* id;
    };
    for (const auto& k : {Knob{&first(), first().cutoffKnob.get(), 8, "FILTER1_CUTOFF"},
                          Knob{&first(), first().resonanceKnob.get(), 9, "FILTER1_RESONANCE"},
                          Knob{&first(), first().driveKnob.get(), 10, "FILTER1_DRIVE"},
                          Knob{&second(), second().cutoffKnob.get(), 11, "FILTER2_CUTOFF"},
                          Knob{&second(), second().resonanceKnob.get(), 12, "FILTER2_RESONANCE"},
                          Knob{&second(), second().driveKnob.get(), 13, "FILTER2_DRIVE"}})
    {
        SCOPED_TRACE (k.id);
        EXPECT_EQ (k.knob->destinationId, k.destination);
        EXPECT_EQ (k.knob->getParameterId(), k.id);
        EXPECT_EQ (k.knob->getParentComponent(), k.panel);
    }

    struct Readout
    {
        size_t index;
        const char *id, *title;
        juce::uint32 accent;
        // Whether the adapter is given a processor. The slider has one in each case, Character's
        // included.
        bool midiLearn;
    };
    for (const auto& r : {Readout{0, "FILTER2_ENV_AMOUNT", "Filter Env", 0xffff9a2e, true},
                          Readout{1, "KEYTRACK", "Keytrack", 0xff70e8ff, true},
                          Readout{2, "FILTER2_CHARACTER", "Character", 0xff70e8ff, false}})
    {
        SCOPED_TRACE (r.title);
        const auto& adapter = *second().readoutAdapters[r.index];
        EXPECT_EQ (adapter.getParameterId(), r.id);
        EXPECT_EQ (adapter.getTitle(), r.title);
        EXPECT_EQ (adapter.getAccent(), juce::Colour (r.accent));
        EXPECT_EQ (adapter.processor != nullptr, r.midiLearn);
        auto* slider = dynamic_cast<OrluneKeysealPlainSlider*> (adapter.getSlider());
        // An assertion, not an expectation: the cast yields null for another slider class, and the
        // next lines dereference it.
        ASSERT_NE (slider, nullptr);
        EXPECT_EQ (slider->parameterId, r.id);
        EXPECT_EQ (slider->processor, processor.get());
    }

    // The menu lists the thirteen types and shows the current one.
    EXPECT_EQ (first().typeMenu.getNumItems(), 13);
    // Item positions count from 0 like the type values, but ids count from 1: type 0 shows as
    // selected id 1.
    EXPECT_EQ (first().typeMenu.getItemText (10), "Phase Filter");
    EXPECT_EQ (first().typeMenu.getSelectedId(), 1);
    EXPECT_EQ (captionsOf (first()), juce::StringArray ({"Drive", "Env", "Char", "Key"}));
    EXPECT_EQ (first().cutoffLabel.getText(), "Cutoff");
    EXPECT_EQ (first().resonanceLabel.getText(), "Resonance");

    // Key tracking is one parameter: both panels' Key knobs follow it.
    first().keytrackSlider.setValue (1.6, juce::sendNotificationSync);
    // No messages are pumped here, so both the parameter and the other panel's slider must have
    // followed before setValue returned.
    EXPECT_NEAR (valueOf ("KEYTRACK"), 1.6f, 1.0e-4f);
    EXPECT_NEAR (second().keytrackSlider.getValue(), 1.6, 1.0e-4);
}

TEST_F (FilterPanelTest, LaysItsControlsOutFromItsSize)
{
    auto& p = first();
    p.setSize (188, 443);
    using Rect = juce::Rectangle<int>;
    // Centred: (188 - 122) / 2 = 33.
    EXPECT_EQ (p.typeMenu.getBounds(), Rect (33, 28, 122, 20));
    EXPECT_EQ (p.filterDisplay->getBounds(), Rect (2, 54, 184, 186));
    // The two 54 px knobs and their 20 px gap take 128 px, which leaves 30 px on either side. The
    // 74 px labels are centred under them, so they start 10 px further left.
    EXPECT_EQ (p.cutoffKnob->getBounds(), Rect (30, 250, 54, 54));
    EXPECT_EQ (p.resonanceKnob->getBounds(), Rect (104, 250, 54, 54));
    EXPECT_EQ (p.cutoffLabel.getBounds(), Rect (20, 306, 74, 14));
    const juce::Component* small[] = {p.driveKnob.get(), &p.envAmountSlider, &p.characterSlider, &p.keytrackSlider};
    // Columns of 42 px from x = 10, each with its 32 px knob inset by 5: the fourth starts at 10 +
    // 126 + 5 = 141.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (small[i]->getBounds(), Rect (10 + 42 * i + 5, 326, 32, 32)) << i;
    // Labels reach 4 px past their column on both sides, so the fourth starts at 10 + 126 - 4 =
    // 132 and is 50 px wide.
    EXPECT_EQ (p.keytrackLabel.getBounds(), Rect (132, 360, 50, 14));
    EXPECT_EQ (p.keytrackLabel.getFont().getTypefaceName(), "Rajdhani");

    struct Case
    {
        int width, menuWidth, displayWidth, rowWidth;
    };
    // The menu stays between 100 and 122 px and the row stops growing at 168. The display is 4 px
    // narrower than the panel but never negative, as width 3 shows; there the row is not checked,
    // which -1 marks.
    for (const auto& c : {Case{140, 100, 136, 124}, Case{200, 122, 196, 168}, Case{400, 122, 396, 168},
                          Case{3, 100, 0, -1}})
    {
        SCOPED_TRACE (c.width);
        p.setSize (c.width, 443);
        EXPECT_EQ (p.typeMenu.getWidth(), c.menuWidth);
        EXPECT_EQ (p.filterDisplay->getWidth(), c.displayWidth);
        if (c.rowWidth >= 0)
        {
            // Takes the labels' 4 px overhang off both ends. At width 188 that is 182 - 4 - (6 +
            // 4) = 168.
            EXPECT_EQ (p.keytrackLabel.getRight() - 4 - (p.driveLabel.getX() + 4), c.rowWidth) << "the small-knob row";
        }
    }
}

TEST_F (FilterPanelTest, PickedTypesAreWrittenOnceAndOutsideChangesOnlyMoveTheMenu)
{
    auto& p = second();
    FilterPanelTypeWatch type (parameter ("FILTER2_TYPE"));
    struct Case
    {
        int index;
        juce::StringArray captions;
    };
    // Each pick differs from the type before it, starting from 0, because a combo box does not
    // notify when the id stays the same.
    for (const auto& c : {Case{7, {"Fdbk", "Env", "Damp", "Key"}}, Case{10, {"Drive", "Env", "Stages", "Key"}},
                          Case{1, {"Drive", "Env", "Char", "Key"}}})
    {
        SCOPED_TRACE (c.index);
        const int begins = type.begins;
        // Ids are the type plus one, since a combo box uses id 0 for no selection.
        p.typeMenu.setSelectedId (c.index + 1, juce::sendNotificationSync);
        EXPECT_EQ ((int)valueOf ("FILTER2_TYPE"), c.index);
        EXPECT_EQ (type.begins, begins + 1);
        EXPECT_EQ (p.currentTypeIndex, c.index);
        // The captions may follow later through the message queue, unlike the parameter and
        // currentTypeIndex, which are checked straight after the pick.
        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return captionsOf (p) == c.captions; }));
    }
    EXPECT_EQ (type.ends, type.begins);

    // Automation or a preset: the menu and captions follow, nothing is written back.
    const int changes = type.changes;
    setParameter ("FILTER2_TYPE", 7.0f);
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return p.typeMenu.getSelectedId() == 8; }));
    // Read without pumping again: once the menu shows the new type, the captions must already
    // match it.
    EXPECT_EQ (captionsOf (p), juce::StringArray ({"Fdbk", "Env", "Damp", "Key"}));
    EXPECT_EQ (p.currentTypeIndex, 7);
    EXPECT_EQ (type.changes, changes + 1) << "only the outside write";
    // Still the three picks above. A menu that answered the outside change with a gesture of its
    // own would raise this.
    EXPECT_EQ (type.begins, 3);

    // A restore's change message rebuilds the menu on the current type, writing nothing.
    setParameter ("FILTER2_TYPE", 12.0f);
    // Emptied silently, so that clearing does not count as a pick; the thirteen items can then
    // only come back through a rebuild.
    p.typeMenu.clear (juce::dontSendNotification);
    // Change messages are delivered asynchronously, hence the pumping on the next line.
    processor->sendChangeMessage();
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return p.typeMenu.getNumItems() == 13; }));
    EXPECT_EQ (p.typeMenu.getSelectedId(), 13);
    // One for the write of type 7 and one for type 12; the rebuild adds none.
    EXPECT_EQ (type.changes, changes + 2);
    EXPECT_EQ (type.begins, 3);
}

TEST_F (FilterPanelTest, DisplaysBelongToTheirFiltersAndOpenTheDualFilterPage)
{
    auto& page = *PluginEditorTestAccess::synthPanel (*editor);
    int opened = 0;
    // One callback on the page serves both panels, so a double-click on each display must bring
    // the count to 2.
    page.onOpenAdvancedFilter = [&] { ++opened; };
    for (auto* panel : {&first(), &second()})
    {
        auto& display = *panel->filterDisplay;
        EXPECT_EQ (display.filterIndex, panel == &first() ? 0 : 1);
        EXPECT_EQ (display.getParentComponent(), panel);
        EXPECT_TRUE (display.isVisible());
        display.mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (display, {5.0f, 5.0f}, {5.0f, 5.0f}, {}, 2));
    }
    EXPECT_EQ (opened, 2);
}
