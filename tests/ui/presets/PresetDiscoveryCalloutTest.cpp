/*
 * Checks how a preset's required feature ids become a report of labelled, grouped ingredients, and
 * how a pop-up callout shows that report beside an anchor. The early tests build reports and read
 * the painted text back; the later ones cover size, placement, long groups and the callout's life.
 * One callout is current at a time, shared by the whole program, so a host component removes it
 * when a test ends. Dismissal posts the deletion to the message queue, which is why some tests
 * pump messages before checking that a callout is gone.
 */
#include "presets/PresetInfo.h"
#include "ui/presets/PresetDiscoveryCallout.h"
#include "ui/support/GlyphRecorder.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// `ids` and `runtime` fill two separate lists, because the report prefers the runtime list and
// falls back to the other when it is empty.
orlune::PresetInfo calloutPreset (std::vector<juce::String> ids, std::vector<juce::String> runtime = {},
                                  const juce::String& name = "Glass Choir")
{
    orlune::PresetInfo p;
    p.name = name;
    p.requiredCapabilities = std::move (ids);
    p.requiredRuntimeCapabilities = std::move (runtime);
    return p;
}

// A window's outermost component with a child the callout is anchored to.
struct CalloutHost
{
    // The anchor is a child of `top`, but callouts are expected as children of `top` itself, where
    // `callouts()` counts them.
    explicit CalloutHost (int w = 1340, int h = 832)
    {
        top.setBounds (0, 0, w, h);
        top.addAndMakeVisible (anchor);
        anchor.setBounds (100, 100, 400, 300);
    }
    // Runs before the members are destroyed, so the current callout is deleted while its parent
    // still exists and does not leak into the next test.
    ~CalloutHost() { orlune::PresetDiscoveryCallout::deleteCurrentNow(); }

    // Looks at direct children only. A replaced callout that is detached but not yet deleted is
    // therefore not counted.
    int callouts() const
    {
        int n = 0;
        for (auto* child : top.getChildren())
            n += dynamic_cast<orlune::PresetDiscoveryCallout*> (child) != nullptr ? 1 : 0;
        return n;
    }

    juce::Component top, anchor;
};
} // namespace

TEST (PresetDiscoveryCallout, TurnsFeatureIdsIntoLabelledGroupedIngredients)
{
    using C = orlune::PresetIngredientCategory;
    struct Case
    {
        const char* id;
        const char* label;
        C category;
    };
    // The namespace picks the category and the rest becomes the label: "orlune.wt.phi_supersaw"
    // loses "orlune.wt." and its underscore turns into a space. "orlune.engine.forge.output"
    // belongs to forge although "orlune.engine.sample" is system, so the longer prefix has to win.
    // An id outside "orlune." keeps its whole text, with the dot read as a space.
    const Case cases[] = {
        { "orlune.wt.phi_supersaw", "Phi Supersaw", C::wavetables },
        { "orlune.matrix.synapse", "Synapse", C::modulation },
        { "orlune.engine.sample", "Sample", C::system },
        { "orlune.engine.forge.output", "Dedav Output", C::forge },
        { "orlune.forge.grain-cloud", "Grain Cloud", C::forge },
        { "orlune.warp.soft_sync", "Soft Sync", C::warp },
        { "orlune.reverb.HALL", "Hall", C::fx },
        { "orlune.unison.spread", "Spread", C::system },
        { "orlune.", "ORLUNE Component", C::other },
        { "my.own_thing", "My Own Thing", C::other },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto ingredient = orlune::makePresetDiscoveryIngredient (c.id);
        EXPECT_EQ (ingredient.label, c.label);
        EXPECT_EQ (ingredient.category, c.category);
    }
    EXPECT_EQ (orlune::makePresetDiscoveryIngredient ("orlune.wt.x").glyph, OrluneIconography::GlyphArchetype::wave);
    EXPECT_EQ (orlune::presetIngredientHeader (C::forge), "Dedav ZOZ");
    // 99 is not a listed category. It still gets a usable header and sorts behind every known
    // group, even behind `other`.
    EXPECT_EQ (orlune::presetIngredientHeader ((C) 99), "Other");
    EXPECT_GT (orlune::presetIngredientDisplayPlace ((C) 99), orlune::presetIngredientDisplayPlace (C::other));

    // Case and surrounding spaces make no second row; blanks make none; the runtime list wins.
    auto report = orlune::makePresetDiscoveryReport (
        calloutPreset ({ "orlune.filter.ladder" }, { "ORLUNE.WT.X", " orlune.wt.x ", "  ", "" }));
    // "ORLUNE.WT.X" and " orlune.wt.x " are the same id once trimmed and compared without case,
    // and the first spelling is kept. The two blank entries vanish, and the ladder filter is left
    // out because the runtime list has entries.
    ASSERT_EQ (report.ingredients.size(), 1u);
    EXPECT_EQ (report.ingredients[0].id, "ORLUNE.WT.X");
    EXPECT_EQ (report.summary, "All listed Zizav EDO is available.");
    report = orlune::makePresetDiscoveryReport (calloutPreset ({ "orlune.filter.ladder" }));
    ASSERT_EQ (report.ingredients.size(), 1u);
    EXPECT_EQ (report.ingredients[0].category, C::filters);

    report = orlune::makePresetDiscoveryReport (calloutPreset ({}, {}, "   "));
    EXPECT_EQ (report.title, "Untitled preset");
    EXPECT_EQ (report.summary, "No detailed Zizav EDO metadata available yet.");
}

// Reads the painted text from start to end, so it checks the order on screen and not that of the
// data.
TEST (PresetDiscoveryCallout, ListsGroupsInDisplayOrderAndLabelsByCodePoint)
{
    CalloutHost host;
    ASSERT_TRUE (orlune::presentPresetDiscoveryCallout (&host.anchor, { 10, 10, 22, 40 },
                                                        calloutPreset ({ "orlune.filter.zeta", "orlune.wt.beta",
                                                                         "orlune.forge.alpha", "orlune.wt.Alpha",
                                                                         "orlune.wt.9lives" })));
    auto* callout = orlune::PresetDiscoveryCallout::current();
    ASSERT_NE (callout, nullptr);
    const auto text = orlune::test::ui::recordText (callout->getWidth(), callout->getHeight(),
                                                    [callout] (juce::Graphics& g) { callout->paint (g); });
    const auto all = text.all();
    // Spaces are absent from the recorded text, hence "GlassChoir". Within a group, digits sort
    // before capitals: 9lives, Alpha, Beta. The second Alpha is the forge one and has to come
    // after its own header.
    const juce::StringArray order { "ZizavEDO", "GlassChoir", "WAVETABLES", "9lives", "Alpha", "Beta", "DEDAVZOZ",
                                    "Alpha", "FILTERS", "Zeta" };
    int at = 0;
    for (const auto& word : order)
    {
        const int found = all.indexOf (at, word);
        EXPECT_GE (found, 0) << word << " after " << at << " in " << all;
        // The search goes on behind the word just found, so a repeated word cannot match twice at
        // one place. After a miss the position stays, and the remaining words are still checked.
        at = found < 0 ? at : found + word.length();
    }
    // The filter id was given first and stays first in the report; sorting happens for the display
    // alone.
    EXPECT_EQ (callout->getReport().ingredients[0].label, "Zeta") << "the report keeps its order";

    // No ids: the summary and the list both say so.
    juce::Component::SafePointer<orlune::PresetDiscoveryCallout> replaced (callout);
    orlune::presentPresetDiscoveryCallout (&host.anchor, {}, calloutPreset ({}));
    // The replaced callout is deleted through the message queue, so the pointer becomes null only
    // after messages have run.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&replaced] { return replaced == nullptr; }));
    auto* empty = orlune::PresetDiscoveryCallout::current();
    ASSERT_EQ (empty->getHeight(), 126) << "the budget of an empty report";
    empty->setSize (420, 260); // room below the summary for the list's own line
    const auto emptyText = orlune::test::ui::recordText (empty->getWidth(), empty->getHeight(),
                                                         [empty] (juce::Graphics& g) { empty->paint (g); }).all();
    const juce::String message ("NodetailedZizavEDOmetadataavailableyet.");
    const int first = emptyText.indexOf (message);
    EXPECT_GE (first, 0) << emptyText;
    // Searching from one character past the first hit finds the second, separate drawing of the
    // same sentence.
    EXPECT_GE (emptyText.indexOf (first + 1, message), 0) << "twice";
}

// Each case gives the parent's size, the anchor's rectangle and the resulting bounds. The callout
// goes 10 pixels below the anchor, centred on it, and is kept 12 pixels from the edges.
TEST (PresetDiscoveryCallout, SizesAndPlacesItselfNextToTheAnchor)
{
    const auto threeInTwo = calloutPreset ({ "orlune.wt.a", "orlune.wt.b", "orlune.filter.c" });
    struct Case
    {
        int pw, ph;
        juce::Rectangle<int> anchor;
        juce::Rectangle<int> expected;
    };
    // B = 126 + 22 x 2 + 24 x 3 = 242.
    const Case cases[] = {
        { 300, 832, { 100, 100, 22, 40 }, { 12, 150, 320, 242 } },
        { 400, 832, { 100, 100, 22, 40 }, { 12, 150, 376, 242 } },
        { 1340, 832, { 600, 100, 22, 40 }, { 401, 150, 420, 242 } },
        { 1340, 200, { 600, 10, 22, 20 }, { 401, 12, 420, 180 } },
        { 1340, 832, { 600, 760, 22, 40 }, { 401, 508, 420, 242 } }, // near the bottom: above
        { 1340, 832, {}, { 460, 430, 420, 242 } },                   // the centre's 8 x 8 box
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected.toString());
        juce::Component parent;
        parent.setSize (c.pw, c.ph);
        auto callout = std::make_unique<orlune::PresetDiscoveryCallout> (orlune::makePresetDiscoveryReport (threeInTwo));
        callout->attachToBounds (c.anchor, &parent);
        EXPECT_EQ (callout->getBounds(), c.expected);
        EXPECT_TRUE (callout->isVisible());
        callout->dismissNow();
        callout.reset();
    }

    juce::Component parent;
    parent.setSize (1340, 1000);
    orlune::PresetDiscoveryCallout detached (orlune::makePresetDiscoveryReport (threeInTwo));
    // Without a parent the callout is neither shown nor made current. The null check that follows
    // also confirms that the dismissed callouts above left nothing behind.
    detached.attachToBounds ({ 1, 1, 2, 2 }, nullptr);
    EXPECT_FALSE (detached.isVisible());
    EXPECT_EQ (orlune::PresetDiscoveryCallout::current(), nullptr);
    EXPECT_FALSE (orlune::presentPresetDiscoveryCallout (nullptr, {}, threeInTwo));
}

TEST (PresetDiscoveryCallout, ShowsSixRowsOfALongGroupInA200PixelList)
{
    std::vector<juce::String> ids;
    for (int i = 0; i < 10; ++i)
        ids.push_back ("orlune.wt.table_" + juce::String (i));
    orlune::PresetDiscoveryCallout callout (orlune::makePresetDiscoveryReport (calloutPreset (ids)));
    // The size is set by hand so that the list is too short for ten rows; no parent or anchor is
    // involved.
    callout.setSize (420, 329); // list area: 329 - 28 - 58 - 5 - 28 - 10 = 200
    const auto all = orlune::test::ui::recordText (420, 329, [&callout] (juce::Graphics& g) { callout.paint (g); }).all();
    EXPECT_EQ (all.indexOf ("WAVETABLES"), all.lastIndexOf ("WAVETABLES"));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (all.contains ("Table" + juce::String (i)), i < 6) << i;
    // Ten ids less the six rows shown leave four, which are summed up in one line.
    EXPECT_TRUE (all.contains ("+4more")) << all;
}

TEST (PresetDiscoveryCallout, OneAtATimeFadesOnAnOutsideClickAndDeletesOnce)
{
    CalloutHost host;
    const auto preset = calloutPreset ({ "orlune.wt.a" });
    orlune::presentPresetDiscoveryCallout (&host.anchor, { 10, 10, 22, 40 }, preset);
    // A safe pointer becomes null when its component is deleted, so it can be tested afterwards,
    // where a plain pointer could not.
    juce::Component::SafePointer<orlune::PresetDiscoveryCallout> first (orlune::PresetDiscoveryCallout::current());
    orlune::presentPresetDiscoveryCallout (&host.anchor, { 10, 10, 22, 40 }, preset);
    EXPECT_EQ (host.callouts(), 1);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&first] { return first == nullptr; }));

    auto* callout = orlune::PresetDiscoveryCallout::current();
    ASSERT_NE (callout, nullptr);
    EXPECT_TRUE (callout->isAnimating());
    // The timer callback is called by hand, so the animation does not depend on real time. Enough
    // ticks are run to bring the opacity to 1, the starting point of the fade values below.
    for (int i = 0; i < 200; ++i)
        callout->timerCallback();
    EXPECT_NEAR (callout->getOpacity(), 1.0f, 1.0e-4f);

    // Inside: nothing.
    callout->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 0.0f, 0.0f,
                                          0.0f, 0.0f, 0.0f, callout, callout, juce::Time(), { 5.0f, 5.0f }, juce::Time(), 1,
                                          false));
    EXPECT_FALSE (callout->isClosing());

    // Outside: the fade, dismissed on the fifth tick.
    callout->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 0.0f, 0.0f,
                                          0.0f, 0.0f, 0.0f, &host.anchor, &host.anchor, juce::Time(), { 5.0f, 5.0f },
                                          juce::Time(), 1, false));
    EXPECT_TRUE (callout->isClosing());
    juce::Component::SafePointer<orlune::PresetDiscoveryCallout> open (callout);
    // Every tick multiplies the opacity by 0.54: 0.54, 0.2916, 0.1575, 0.0850. The fifth would be
    // about 0.046, and at that point the callout is dismissed.
    for (const float expected : { 0.54f, 0.2916f, 0.1575f, 0.0850f })
    {
        callout->timerCallback();
        EXPECT_NEAR (callout->getOpacity(), expected, 0.002f);
        EXPECT_FALSE (callout->isDismissed());
    }
    callout->timerCallback();
    EXPECT_TRUE (callout->isDismissed());
    EXPECT_FALSE (callout->isVisible());
    EXPECT_EQ (callout->getParentComponent(), nullptr);
    EXPECT_EQ (orlune::PresetDiscoveryCallout::current(), nullptr);
    // The object still exists because no messages have run since the dismissal. Dismissing again
    // must not post a second deletion, so the count stays at 1.
    callout->dismissNow();
    EXPECT_EQ (callout->getPostedDeletions(), 1);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&open] { return open == nullptr; }));
}
