/*
 * Builds the sixteen source orbs in both layouts and checks their order, captions, colours and
 * parameter bindings. The source id ties these together: it selects the colour, and the orb's
 * class and index follow from it. A second call on the same array must delete the old orbs before
 * the new set stands in their place. The orbs come without a detail handler, so their menus and
 * double clicks must cope with having nobody to ask.
 */
#include "ui/modulation/OrluneSourceOrbs.h"

#include "core/OrluneModRouting.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/modulation/EnvSourceOrb.h"
#include "ui/modulation/LfoSourceOrb.h"
#include "ui/modulation/SimpleSourceOrb.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/SyntheticMouseEvent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace orlune::test::productionorbs
{
using Orbs = juce::OwnedArray<SourceOrb, juce::DummyCriticalSection>;

class OrluneSourceOrbsTest : public EditorTestFixture
{
};

TEST_F (OrluneSourceOrbsTest, EachLayoutBuildsItsSixteenOrbsInOrder)
{
    struct Expected
    {
        OrluneSourceOrbs::ProductionLayout layout;
        std::vector<int> ids;
        juce::StringArray labels, captions;
    };
    // The standard layout puts LFO5 to LFO8 (ids 9 to 12) ahead of the envelopes (ids 5 to 8); the
    // filter layout follows the ids. Labels must be listed in the order of their ids, so the two
    // lists have to be changed together. Just the filter layout has short captions.
    const Expected layouts[] = {
        {OrluneSourceOrbs::Standard,
         {1, 2, 3, 4, 9, 10, 11, 12, 5, 6, 7, 8, 13, 14, 15, 25},
         {"LFO1", "LFO2", "LFO3", "LFO4", "LFO5", "LFO6", "LFO7", "LFO8", "AMP", "FILT", "MOD1", "MOD2", "VEL", "NOTE",
          "ARP", "MW"},
         {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
        {OrluneSourceOrbs::AdvancedFilter,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 25},
         {"LFO1", "LFO2", "LFO3", "LFO4", "AMP", "FILT", "MOD1", "MOD2", "LFO5", "LFO6", "LFO7", "LFO8", "VEL", "NOTE",
          "ARP", "MW"},
         {"1", "2", "3", "4", "A", "F", "M1", "M2", "5", "6", "7", "8", "V", "N", "ARP", "MW"}},
    };

    auto& tree = processor->getValueTreeState();
    for (const auto& expected : layouts)
    {
        SCOPED_TRACE (expected.layout);
        Orbs orbs;
        OrluneSourceOrbs::populateProductionSourceOrbs (orbs, tree, expected.layout, processor.get());
        ASSERT_EQ (orbs.size(), 16);
        for (int i = 0; i < 16; ++i)
        {
            const auto& orb = *orbs[i];
            SCOPED_TRACE (orb.label);
            EXPECT_EQ (orb.sourceId, expected.ids[(size_t)i]);
            EXPECT_EQ (orb.label, expected.labels[i]);
            EXPECT_EQ (orb.compactCaption, expected.captions[i]);
            EXPECT_EQ (orb.compactStyle, expected.layout == OrluneSourceOrbs::AdvancedFilter);
            // The colour table is indexed by source id and not by position, so the last orb reads
            // entry 25 and not 15.
            EXPECT_EQ (orb.colour.getARGB(), OrluneModRouting::kModSources[(size_t)orb.sourceId].colour);
            EXPECT_FALSE (orb.onDetailRequest);

            const int id = orb.sourceId;
            if (const auto* lfo = dynamic_cast<const LfoSourceOrb*> (&orb))
            {
                // LFO ids are not contiguous: 1 to 4 are LFO1 to LFO4 and 9 to 12 are LFO5 to
                // LFO8. Id 9 gives n = 5, hence index 4 and the prefix LFO5.
                const int n = id <= 4 ? id : id - 4;
                EXPECT_EQ (lfo->lfoIndex, n - 1);
                EXPECT_EQ (lfo->detailIndex, n - 1);
                const auto prefix = "LFO" + juce::String (n);
                // Joins the four parameter ids so that one comparison covers them; a wrong id or
                // two swapped ones change the joined text.
                EXPECT_EQ (lfo->rateParamId + lfo->rateSyncParamId + lfo->syncParamId + lfo->shapeParamId,
                           prefix + "_RATE" + prefix + "_RATE_SYNC" + prefix + "_SYNC" + prefix + "_SHAPE");
            }
            else if (const auto* env = dynamic_cast<const EnvSourceOrb*> (&orb))
            {
                // Ordered by envelope index, which is the id less 5: id 7 gives index 2 and
                // MOD1_MODE_SWITCH.
                const char* modes[] = {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"};
                EXPECT_TRUE (id >= 5 && id <= 8);
                EXPECT_EQ (env->envelopeIndex, id - 5);
                EXPECT_EQ (env->modeSwitchParamId, modes[id - 5]);
                EXPECT_EQ (env->timeScaleParamId, "MSEG_TIME_SCALE");
                EXPECT_EQ (env->processor, processor.get());
            }
            else
            {
                // What remains is velocity, note, arp and mod wheel (ids 13, 14, 15 and 25), which
                // have no detail index.
                EXPECT_NE (dynamic_cast<const SimpleSourceOrb*> (&orb), nullptr);
                EXPECT_TRUE (id >= 13);
                EXPECT_FALSE (orb.macroEnabled);
                EXPECT_EQ (orb.detailIndex, -1);
            }
        }
    }
}

TEST_F (OrluneSourceOrbsTest, ASecondCallReplacesTheWholeSet)
{
    Orbs orbs;
    auto& tree = processor->getValueTreeState();
    OrluneSourceOrbs::populateProductionSourceOrbs (orbs, tree, OrluneSourceOrbs::Standard, nullptr);
    juce::Component holder;
    // Gives the orbs a parent that does not own them. The array does, so replacing the set must
    // also take the old orbs out of this parent.
    for (auto* orb : orbs)
        holder.addAndMakeVisible (orb);
    // Safe pointers turn null when their component is deleted. Raw pointers could not tell, as a
    // new orb may be given the address of an old one.
    std::vector<juce::Component::SafePointer<SourceOrb>> first (orbs.begin(), orbs.end());

    OrluneSourceOrbs::populateProductionSourceOrbs (orbs, tree, OrluneSourceOrbs::AdvancedFilter, nullptr);
    ASSERT_EQ (orbs.size(), 16);
    for (const auto& gone : first)
        EXPECT_EQ (gone.getComponent(), nullptr);
    EXPECT_EQ (holder.getNumChildComponents(), 0) << "the old orbs left their parent as they went";
    // A set drops repeated pointers, so sixteen entries mean sixteen separate orbs.
    EXPECT_EQ (std::set<SourceOrb*> (orbs.begin(), orbs.end()).size(), 16u);
    for (auto* orb : orbs)
        if (auto* envelope = dynamic_cast<EnvSourceOrb*> (orb))
        {
            EXPECT_EQ (envelope->processor, nullptr);
        }
}

// No orb of the set carries a handler: no menu offers an editor and double clicks ask for
// nothing.
TEST_F (OrluneSourceOrbsTest, NoOrbOffersItsEditor)
{
    Orbs orbs;
    OrluneSourceOrbs::populateProductionSourceOrbs (orbs, processor->getValueTreeState(), OrluneSourceOrbs::AdvancedFilter,
                                                    processor.get());
    // Switches the amp envelope's mode before the menus are built, so its orb is tested in that
    // mode. The value is put back after the loop.
    setParameter ("AMP_MODE_SWITCH", 1.0f);
    for (auto* orb : orbs)
    {
        SCOPED_TRACE (orb->label);
        juce::PopupMenu menu;
        orb->buildContextMenu (menu);
        for (const auto& line : orlune::test::ui::describe (menu))
            EXPECT_EQ (line.find ("editor"), std::string::npos) << line;
        // The size places the point (20, 20) used for the double click at the centre of the orb.
        orb->setSize (40, 40);
        const juce::Point<float> centre{20.0f, 20.0f};
        orb->mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (
            *orb, centre, centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 2));
        // Hands item numbers straight to the result handler, as if they had been chosen from the
        // menu. There is nothing to compare afterwards: the calls must simply return although no
        // detail handler is set.
        for (int item : {1000, 2000})
            orb->handleContextMenuResult (item);
    }
    setParameter ("AMP_MODE_SWITCH", 0.0f);
}
} // namespace orlune::test::productionorbs
