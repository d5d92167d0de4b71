/*
 * Drives a real ForgePanel, through its test access, to pin how a recipe's named value lists reach
 * a corner. A recording generator stands in corner 0, so a choice in the selector can be followed
 * from the recipe book through the parameter writes to the inspector sliders, and after a message
 * pump to the rendered frame. Work the panel posts runs when a test pumps messages; work it delays
 * is only noted in a list and does not run. Tests therefore pump before they clear a record, so
 * that earlier posted work can't land in the next check.
 */
#include "dsp/generators/IGenerator.h"
#include "processor/PluginProcessor.h"
#include "ui/forge/ForgePanel.h"

#include "support/MessagePump.h"
#include "ui/support/ForgePanelTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace forge_sub_presets_test
{
// A seven-parameter recipe (keys "p0" .. "p6", except a keyless 5) that records every value
// written to it and the morph of every frame it renders.
class RecordingRecipe : public ORLUNE::Generators::IGenerator
{
public:
    // Only the morph matters to the tests; the cleared buffer makes the corner render silence.
    void generateFrame (float morph, juce::AudioBuffer<float>& buffer) override
    {
        morphs.push_back (morph);
        buffer.clear();
    }
    juce::String getRecipeName() const override { return "Recording"; }
    void mutate (float) override {}
    std::vector<ORLUNE::Generators::ParameterInfo> getParameterInfo() const override
    {
        std::vector<ORLUNE::Generators::ParameterInfo> parameters;
        // Id 5 gets an empty key while its name stays "P5", so the inspector is also built from a
        // parameter without a key.
        for (int id = 0; id < 7; ++id)
            parameters.push_back ({id, id == 5 ? juce::String() : "p" + juce::String (id), "P" + juce::String (id), -1.0f,
                                   1.0f, 0.0f});
        return parameters;
    }
    using ORLUNE::Generators::IGenerator::getParameterValue;
    using ORLUNE::Generators::IGenerator::setParameter;
    // The log keeps the id as it was passed, while storage clamps it: a write to id 9 is logged as
    // 9 and lands in values[6]. A wrong id thus shows up in writes instead of running off the
    // array.
    void setParameter (int id, float value) override
    {
        writes.emplace_back (id, value);
        values[(std::size_t)juce::jlimit (0, 6, id)] = value;
    }
    float getParameterValue (int id) override { return values[(std::size_t)juce::jlimit (0, 6, id)]; }
    std::vector<ORLUNE::ParameterSnapshot> getParameterSnapshots() override { return {}; }

    // Call order is kept, because the tests compare whole lists and a sub-preset's stored order
    // counts.
    std::vector<std::pair<int, float>> writes;
    std::vector<float> morphs;
    // Starting at -0.5 keeps untouched parameters apart from ones written with 0.0, which the
    // first Lorenz value is.
    std::array<float, 7> values{-0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f, -0.5f};
};

class ForgeSubPresets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The panel is built on a reference to the processor, so the processor has to exist first.
        panel = std::make_unique<ForgePanel> (*processor);
        panel->setSize (1000, 600);
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        // Installed after the pump, so requests made while the panel started up are not in the
        // list. The callback is dropped and only its delay is kept, which means no test has to
        // wait for a timer.
        ForgePanelTestAccess::callAfterDelay (*panel) = [this] (int delayMs, std::function<void()>)
        { delays.push_back (delayMs); };
    }

    // Corner 0 runs "Chaos Core" (book id 19), its generator replaced by a recording one.
    RecordingRecipe& chaosCornerWithRecorder()
    {
        // Without a notification the panel's own selection handler stays out of the way, so the
        // recipe id is set by hand on the next line to match the selector.
        ForgePanelTestAccess::parentSelectors (*panel)[0]->setSelectedId (19, juce::dontSendNotification);
        ForgePanelTestAccess::selectedRecipeIds (*panel)[0] = 19;
        auto recipe = std::make_unique<RecordingRecipe>();
        // Taken before the move below. The panel then owns the recipe, and the reference holds
        // only as long as corner 0 keeps this generator.
        auto& recorder = *recipe;
        ForgePanelTestAccess::generators (*panel)[0] = std::move (recipe);
        // Selecting the corner comes last, so that the inspector is filled from the recorder and
        // its seven parameters.
        ForgePanelTestAccess::setSelectedCorner (*panel, 0);
        return recorder;
    }

    // Declared ahead of the panel: members are destroyed in reverse order, so the panel goes while
    // its processor still lives.
    std::unique_ptr<MirewhelpAudioProcessor> processor = std::make_unique<MirewhelpAudioProcessor>();
    std::unique_ptr<ForgePanel> panel;
    std::vector<int> delays;
};

// Which recipes offer sub-presets, how many, and a few of their exact values.
TEST_F (ForgeSubPresets, TheBookCarriesTheNamedSubPresets)
{
    const auto& book = ForgePanelTestAccess::recipeBook (*panel);
    ASSERT_EQ (book.size(), 23u);
    // Recipe ids count from 1 and the book from 0, so id 22 is book[21] below.
    for (std::size_t id = 1; id <= 23; ++id)
    {
        SCOPED_TRACE (book[id - 1].name);
        // Ids 1 to 12 and 18 have none, 22 has ten and 23 has twelve; the other eight, 13 to 17
        // and 19 to 21, have three each.
        const auto expected = id <= 12 || id == 18 ? 0u : id == 22 ? 10u : id == 23 ? 12u : 3u;
        EXPECT_EQ (book[id - 1].subPresets.size(), expected);
    }

    const auto& aion = book[21].subPresets;
    ASSERT_EQ (aion[0].second.size(), 22u);
    EXPECT_EQ (aion[0].first, "AION Plasma Crown");
    EXPECT_EQ (aion[0].second[17], (std::pair<int, float> (17, 0.314159f)));
    EXPECT_EQ (aion[9].second[17], (std::pair<int, float> (17, 0.866025f)));
    const auto& bio = book[22].subPresets;
    ASSERT_EQ (bio[11].second.size(), 17u);
    EXPECT_EQ (bio[11].first, "Bio Glass Vowel");
    EXPECT_EQ (bio[4].second[2], (std::pair<int, float> (2, 10.0f)));
    EXPECT_EQ (bio[5].second[11], (std::pair<int, float> (11, -0.8f)));
    const auto& lattice = book[19].subPresets;
    // A list may be sparse. This one names parameters 1, 2, 4 and 8 only, and the comparison
    // covers ids, values and order together.
    EXPECT_EQ (lattice[1].second, (std::vector<std::pair<int, float>>{{1, 0.0f}, {2, 12.0f}, {4, -1.5f}, {8, 0.6f}}));
    EXPECT_EQ (book[12].subPresets[2].second.front(), (std::pair<int, float> (1, 110.0f)));

    // A rebuild copies the same lists again.
    const auto before = book[18].subPresets;
    // The list saved above is a copy, not a reference, so it stays valid when the rebuild replaces
    // the book's contents.
    ForgePanelTestAccess::buildRecipeBook (*panel);
    EXPECT_EQ (ForgePanelTestAccess::recipeBook (*panel)[18].subPresets, before);
}

// "Lorenz Attractor" writes its three values in stored order and the inspector shows them
// without any slider writing back; "CUSTOM" only records itself; an id past the list does
// nothing.
TEST_F (ForgeSubPresets, NamedSubPresetWritesTheCornerAndRefreshesTheInspector)
{
    auto& recorder = chaosCornerWithRecorder();
    ASSERT_TRUE (ForgePanelTestAccess::subPresetSelector (*panel).isVisible());
    const char* const items[] = {"CUSTOM", "Lorenz Attractor", "Rossler Orbit", "Chua Circuit"};
    ASSERT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getNumItems(), 4);
    // Item ids are the index plus 1, with "CUSTOM" as 1. Sub-preset n of the list, counted from 0,
    // is therefore item n + 2.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getItemText (i), items[i]);
        EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getItemId (i), i + 1);
    }
    ASSERT_EQ (ForgePanelTestAccess::inspectorSliders (*panel).size(), 7u);

    // The synchronous notification runs the panel's handler inside this call, so the checks can
    // follow without a pump.
    ForgePanelTestAccess::subPresetSelector (*panel).setSelectedId (2, juce::sendNotificationSync);
    // Parameter 4 comes before 1: this is the stored order, not the id order. Comparing the full
    // list also catches an extra write from a slider.
    const std::vector<std::pair<int, float>> lorenz{{0, 0.0f}, {4, 0.6f}, {1, 0.1f}};
    EXPECT_EQ (recorder.writes, lorenz) << "a slider wrote back, or the order differs";
    EXPECT_EQ (ForgePanelTestAccess::subPresetIds (*panel)[0], 2);
    // Rows 0, 1 and 4 show the written values; the other four still show the recorder's starting
    // -0.5.
    const float shown[] = {0.0f, 0.1f, -0.5f, -0.5f, 0.6f, -0.5f, -0.5f};
    for (std::size_t row = 0; row < 7; ++row)
        EXPECT_NEAR (ForgePanelTestAccess::inspectorSliders (*panel)[row].first->getValue(), shown[row], 1.0e-3) << row;
    // Both flags must be down again once the call returns, not only after the next pump.
    EXPECT_FALSE (ForgePanelTestAccess::cornerRefreshPending (*panel).load());
    EXPECT_FALSE (ForgePanelTestAccess::isRefreshingSelectors (*panel).load());

    recorder.writes.clear();
    // The last of the three sub-presets is item 4, so 5 is the first id past the end.
    ForgePanelTestAccess::applySubPresetToSelectedCorner (*panel, 5);
    EXPECT_TRUE (recorder.writes.empty());

    // Lets the work posted by the Lorenz choice run now. Otherwise it would run in the later pump
    // and fill the delays that are expected to stay empty.
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    // Any id other than 1 would do; it makes the change to "CUSTOM" visible.
    ForgePanelTestAccess::subPresetIds (*panel)[0] = 3;
    delays.clear();
    ForgePanelTestAccess::applySubPresetToSelectedCorner (*panel, 1);
    EXPECT_EQ (ForgePanelTestAccess::subPresetIds (*panel)[0], 1);
    EXPECT_TRUE (recorder.writes.empty());
    EXPECT_FALSE (ForgePanelTestAccess::subPresetApplyPending (*panel).load());
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_TRUE (delays.empty());

    // The last row of a list is exactly that row.
    ForgePanelTestAccess::applySubPresetToSelectedCorner (*panel, 4);
    // Item 4 is list index 2, "Chua Circuit". The writes were still empty before this call, so
    // these three are all it made.
    EXPECT_EQ (recorder.writes, (std::vector<std::pair<int, float>>{{0, 2.0f}, {4, 0.9f}, {6, 0.5f}}));
}

// Three quick choices render the corner once, then write the design and schedule the LAST
// EDIT send; the render uses the ordered Z range at the preview position.
TEST_F (ForgeSubPresets, QuickChoicesRenderOnceAtThePreviewPosition)
{
    auto& recorder = chaosCornerWithRecorder();
    // Flushes what selecting the corner posted, so its renders are not counted below.
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    recorder.morphs.clear();
    // The ends are stored the wrong way round on purpose. Ordered they span 0.2 to 0.8, and
    // preview 0.5 gives 0.2 + 0.6 * 0.5 = 0.5.
    ForgePanelTestAccess::zStart (*panel) = 0.8f;
    ForgePanelTestAccess::zEnd (*panel) = 0.2f;
    ForgePanelTestAccess::zPreview (*panel) = 0.5f;
    const auto revision = ForgePanelTestAccess::blendRevision (*panel);

    for (const int item : {2, 3, 4})
        ForgePanelTestAccess::applySubPresetToSelectedCorner (*panel, item);
    EXPECT_TRUE (recorder.morphs.empty()) << "rendered before the next turn";
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    ASSERT_EQ (recorder.morphs.size(), 1u);
    EXPECT_NEAR (recorder.morphs[0], 0.5f, 1.0e-6f);
    // Three choices raise the revision once, as they share one render.
    EXPECT_EQ (ForgePanelTestAccess::blendRevision (*panel), revision + 1);
    // The list is not cleared in this test, so the match also shows that selecting the corner
    // scheduled nothing.
    EXPECT_EQ (delays, std::vector<int> ({75, 140}));

    recorder.morphs.clear();
    // A preview beyond 1 is held at the top of the ordered range, 0.8. The first case can't tell
    // the order of the ends, as the middle is 0.5 either way; here the stored order would end at
    // 0.2.
    ForgePanelTestAccess::zPreview (*panel) = 2.0f;
    ForgePanelTestAccess::applySubPresetToSelectedCorner (*panel, 2);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    ASSERT_EQ (recorder.morphs.size(), 1u);
    EXPECT_NEAR (recorder.morphs[0], 0.8f, 1.0e-6f);
}

// A recipe without sub-presets hides the selector; one with them shows it on "CUSTOM" unless
// the corner recorded a choice in range.
TEST_F (ForgeSubPresets, SelectorFollowsTheSelectedCornersRecipe)
{
    ForgePanelTestAccess::setSelectedCorner (*panel, 0);
    EXPECT_FALSE (ForgePanelTestAccess::subPresetSelector (*panel).isVisible());

    // This uses the panel's real selection path. Choosing a recipe for corner 1 also makes that
    // corner the selected one, which is why the selector appears although corner 0 was selected
    // before.
    ForgePanelTestAccess::parentSelectors (*panel)[1]->setSelectedId (13, juce::sendNotificationSync); // Aetheric Glass
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    ASSERT_TRUE (ForgePanelTestAccess::subPresetSelector (*panel).isVisible());
    EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getText(), "CUSTOM");
    EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getItemText (3), "Deep Glass Drone");

    // Item 3 is the second sub-preset, "Metallic Bells", and the choice is kept under corner 1.
    ForgePanelTestAccess::subPresetSelector (*panel).setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (ForgePanelTestAccess::subPresetIds (*panel)[1], 3);
    // Leaving for a corner without sub-presets and coming back must not lose the choice stored for
    // corner 1.
    ForgePanelTestAccess::setSelectedCorner (*panel, 0);
    EXPECT_FALSE (ForgePanelTestAccess::subPresetSelector (*panel).isVisible());
    ForgePanelTestAccess::setSelectedCorner (*panel, 1);
    EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getText(), "Metallic Bells");
}
} // namespace forge_sub_presets_test
