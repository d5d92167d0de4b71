/*
 * Tests the row that shows and edits one modulation route: its model queries, its drawing, its
 * live tracer, its place in the registry and its behaviour under Key Seal. Most tests set a route
 * slot on one shared processor, build a row for that slot, call timerCallback by hand where live
 * data matters, and then inspect the fills, text or pixels the row paints. A themed host above the
 * row supplies colours through the parent chain. Because the processor and two static switches
 * outlive each test, the fixture resets them before every test.
 */
#include "ui/modulation/SynapseComponent.h"

#include "core/OrluneModRouting.h"
#include "processor/PluginProcessor.h"
#include "support/InertAudioProcessor.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/modulation/HexButton.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/panels/OrluneModAmount.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/RouteSlotEditing.h"
#include "ui/support/UiTestSupport.h"
#include "dsp/fx/ZuzorudivEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
namespace SynapseTestUi = orlune::test::ui;

// A component themed by one registry row, the parent of the rows under test.
class SynapseThemeHost : public juce::Component
{
public:
    // The theme is loaded before the look is set, so the components below already find its colours
    // when they are told of the change.
    explicit SynapseThemeHost (const ThemeDescriptor& descriptor)
    {
        look.loadTheme (descriptor);
        setLookAndFeel (&look);
    }
    // Deletes whatever is still a child, while the look they use is alive. A row owned by a
    // unique_ptr must therefore go before its host, which declaring it after the host ensures; a
    // stack object must be removed by hand.
    ~SynapseThemeHost() override
    {
        deleteAllChildren();
        setLookAndFeel (nullptr);
    }
    void paint (juce::Graphics& g) override { g.fillAll (look.theme.background); }

    CustomLookAndFeel look;
};

// A 30-entry source list, more than the source table has.
class SynapseWideSourceTree
{
public:
    // Holds only MOD1_SRC, with entry 27 as its default. The missing destination, grain and depth
    // parameters, and all of slot 2, serve to test rows whose parameters do not exist.
    SynapseWideSourceTree()
        : parameters (processor, nullptr, "PARAMS_V2", createLayout())
    {
    }
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::StringArray choices;
        for (int i = 0; i < 30; ++i)
            choices.add ("Source " + juce::String (i));
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{"MOD1_SRC", 1}, "Src", choices, 27));
        return layout;
    }
    // Declared before the tree, whose constructor takes it.
    orlune::test::InertAudioProcessor processor{"Wide"};
    juce::AudioProcessorValueTreeState parameters;
};

// Stands in for the row's millisecond clock. At a fixed 250 ms the pulsing tracer line has one
// exact colour that a test can look up.
double synapseTestClock()
{
    return 250.0;
}

// One processor for the suite; every test starts with empty route slots and no route
// metadata, oscillators off the grain field, macros 1 and 2 at 0, the shared switches at their
// start values.
class SynapseComponentTest : public ::testing::Test
{
protected:
    // The processor is shared by all tests of the suite, so anything a test changes in it stays
    // until SetUp or a later test puts it back.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        // The arguments after the slot are source, destination, grain target, EQ field and depth;
        // zeros make the slot empty.
        for (int slot = 0; slot < 32; ++slot)
            SynapseTestUi::setRoute (*processor, slot, 0, 0, 0, 0, 0.0f);
        // A ValueTree is a handle to shared data, so removing properties from this copy changes
        // the processor's own state.
        auto state = processor->getValueTreeState().state;
        // Runs from the last property to the first, because each removal shifts the ones behind it
        // down by one.
        for (int i = state.getNumProperties(); --i >= 0;)
            if (const auto name = state.getPropertyName (i).toString();
                name.startsWith ("MOD") && !name.contains ("_SRC") && !name.contains ("_DST") &&
                !name.contains ("_DEPTH"))
                state.removeProperty (name, nullptr);
        for (const char* id : {"OSC1_ENGINE_TYPE", "OSC2_ENGINE_TYPE", "OSC2_GRAINFIELD_ENABLE", "OSC1_GRAINFIELD_ENABLE",
                               "MACRO1", "MACRO2"})
            setPlain (id, 0.0f);
        SynapseComponent::globalTracersEnabled = true;
        SynapseComponent::globalSynapseValuesEnabled = false;
    }

    // The switches are static and act on every row, so they are put back here too for tests
    // outside this fixture.
    void TearDown() override
    {
        SynapseComponent::globalTracersEnabled = true;
        SynapseComponent::globalSynapseValuesEnabled = false;
    }

    // Takes the value in the parameter's own units, such as 1200 for a cutoff, and converts it to
    // the 0 to 1 that the host call needs. An unknown id fails the test, but the assertion returns
    // from this helper only.
    static void setPlain (const char* id, float value)
    {
        auto* parameter = processor->getValueTreeState().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The row of slot 0..31, 216 x 84, inside `host` when one is given.
    static std::unique_ptr<SynapseComponent> makeRow (int slot, juce::Component* host = nullptr)
    {
        // Slots count from 0 in the code and from 1 in parameter ids, so slot 4 reads MOD5_SRC,
        // MOD5_DST and MOD5_DEPTH.
        const auto prefix = "MOD" + juce::String (slot + 1);
        auto row = std::make_unique<SynapseComponent> (processor->getValueTreeState(), prefix + "_SRC",
                                                       prefix + "_DST", prefix + "_DEPTH");
        row->setBounds (0, 0, 216, 84);
        // The host gives the row its theme, but the returned pointer still owns it.
        if (host != nullptr)
            host->addAndMakeVisible (*row);
        return row;
    }

    // Sine history for the rows' tracer curves.
    static void fillSine (juce::AudioBuffer<float>& history)
    {
        // One full sine cycle over the buffer, whatever its length, written to channel 0 only.
        for (int i = 0; i < history.getNumSamples(); ++i)
            history.setSample (0, i, std::sin ((float)i / (float)history.getNumSamples() * juce::MathConstants<float>::twoPi));
    }

    // Lets the live modulation values take up the parameters and routes set before it. Two blocks
    // are 512 samples, about 10.7 ms at 48 kHz.
    static void runBlocks (int count)
    {
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; block < count; ++block)
            processor->processBlock (buffer, midi);
    }

    static juce::Colour sourceColour (int source)
    {
        // The id indexes the source table without a range check, so callers must pass a source the
        // table has.
        return juce::Colour (OrluneModRouting::kModSources[(size_t)source].colour);
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

//==============================================================================
TEST_F (SynapseComponentTest, ModelQueriesReadTheSlotsParameters)
{
    struct SlotCase
    {
        const char* sourceId;
        int slot;
    };
    for (const auto& c : {SlotCase{"MOD1_SRC", 0}, SlotCase{"MOD7_SRC", 6}, SlotCase{"MOD32_SRC", 31},
                          SlotCase{"MODX_SRC", -1}, SlotCase{"SRC", -1}})
    {
        // The destination and depth ids stay the same in all cases, which shows that the slot is
        // read from the source id alone. Its number is turned to count from 0, so MOD7_SRC gives
        // 6, and an id without a number gives -1.
        SynapseComponent row (processor->getValueTreeState(), c.sourceId, "MOD1_DST", "MOD1_DEPTH");
        EXPECT_EQ (row.getSlotIndex(), c.slot) << c.sourceId;
    }

    struct DepthCase
    {
        const char* what;
        int source, destination, grain;
        bool modulatable;
    };
    // Destination 191 + n is the depth of slot n, so 195 belongs to slot 4 and 222 to slot 31, the
    // last. A route to a depth cannot have its own depth modulated, but a grain target takes
    // precedence over the destination, as the last case shows.
    const DepthCase depthCases[] = {
        {"plain route", 1, 8, 0, true},
        {"depth route", 1, 195, 0, false},
        {"last depth route", 1, 222, 0, false},
        {"no source", 0, 8, 0, false},
        {"neither destination nor grain", 1, 0, 0, false},
        {"grain route", 2, 0, 3, true},
        {"grain route beside a depth destination", 2, 195, 3, true},
    };
    for (const auto& c : depthCases)
    {
        SynapseTestUi::setRoute (*processor, 4, c.source, c.destination, c.grain);
        const auto row = makeRow (4);
        EXPECT_EQ (row->canModulateCurrentRouteDepth(), c.modulatable) << c.what;
    }

    // Source colours: the table's row, magenta past it, "Off"'s without a source parameter.
    SynapseTestUi::setRoute (*processor, 4, 18, 8);
    // The row is built after the route is set, so this reads the source the slot holds now.
    EXPECT_EQ (makeRow (4)->getCurrentSourceColor(), sourceColour (18));
    SynapseWideSourceTree wide;
    SynapseComponent wideRow (wide.parameters, "MOD1_SRC", "MOD1_DST", "MOD1_DEPTH");
    // The default choice 27 lies past the end of the source table; the row must answer with a
    // fixed colour instead of reading beyond it.
    EXPECT_EQ (wideRow.getCurrentSourceColor(), juce::Colours::magenta);
    EXPECT_FALSE (wideRow.canModulateCurrentRouteDepth()) << "no destination or grain parameter";
    SynapseComponent missing (wide.parameters, "MOD2_SRC", "MOD2_DST", "MOD2_DEPTH");
    EXPECT_EQ (missing.getCurrentSourceColor(), sourceColour (0));
    // Without a parameter there is no choice list to copy, so both boxes stay empty.
    EXPECT_EQ (missing.sourceBox.getNumItems(), 0);
    EXPECT_EQ (missing.destinationBox.getNumItems(), 0);

    // Grain targets apply only on a granular oscillator with its grain field on.
    const auto row = makeRow (4);
    // Neither 0, which is no grain target, nor an index outside the list may ever count as
    // applicable.
    for (const int index : {-1, 0, 19, 40})
        EXPECT_FALSE (row->isGrainDestinationStoredApplicable (index)) << index;
    EXPECT_FALSE (row->isGrainDestinationStoredApplicable (10));
    // The two settings are made one at a time to show that both are needed. Index 10 is the first
    // target of oscillator 2 and 18 the last, while 9 still belongs to oscillator 1, which stays
    // off.
    setPlain ("OSC2_ENGINE_TYPE", 2.0f);
    EXPECT_FALSE (row->isGrainDestinationStoredApplicable (10)) << "grain field off";
    setPlain ("OSC2_GRAINFIELD_ENABLE", 1.0f);
    EXPECT_TRUE (row->isGrainDestinationStoredApplicable (10));
    EXPECT_TRUE (row->isGrainDestinationStoredApplicable (18));
    EXPECT_FALSE (row->isGrainDestinationStoredApplicable (9)) << "oscillator 1's";
}

// The destination box keeps item index == destination id, also past the unnamed ids 54..56.
TEST_F (SynapseComponentTest, TheDestinationBoxFollowsEveryDestinationId)
{
    // The ids 53 and 57 lie on either side of the unnamed ones. If the box left those three out,
    // destination 57 would land on item 54 and the row would show, and on a choice store, the
    // wrong target.
    for (const int destination : {0, 8, 53, 57, 134, 191, 246})
    {
        SynapseTestUi::setRoute (*processor, 2, 1, destination);
        const auto row = makeRow (2);
        EXPECT_EQ (row->destinationBox.getSelectedItemIndex(), destination);
        EXPECT_EQ (row->destinationBox.getText(), OrluneModRouting::getDestinationName (destination));
    }
}

//==============================================================================
TEST_F (SynapseComponentTest, BuildingARowDropsLaneMetadataOnlyFromPlainRoutes)
{
    struct Case
    {
        const char* what;
        int destination, grain, eq;
        bool kept;
    };
    // Lane metadata means something only to a route that goes to an FX lane, a grain target or an
    // EQ field; on a plain route it is left over from an earlier target and must go.
    const Case cases[] = {
        {"plain route", 8, 0, 0, false},
        {"FX-lane route", 147, 0, 0, true},
        {"grain route", 0, 4, 0, true},
        {"EQ-lane route", 0, 0, 7, true},
    };
    for (const auto& c : cases)
    {
        SynapseTestUi::setRoute (*processor, 5, 2, c.destination, c.grain, c.eq);
        // The metadata is written after the route and before the row exists, so the constructor
        // alone is what keeps or drops it. No timer tick runs in this test.
        SynapseTestUi::setRouteProperty (*processor, 5, "_LANE", 2);
        SynapseTestUi::setRouteProperty (*processor, 5, "_PARAM_ID", "zuzorudiv_2_chorus_rate");
        SynapseTestUi::setRouteProperty (*processor, 5, "_DISPLAY", "Stored Name");
        const auto row = makeRow (5);
        for (const char* suffix : {"_LANE", "_PARAM_ID", "_DISPLAY"})
            EXPECT_EQ (!SynapseTestUi::routeProperty (*processor, 5, suffix).isVoid(), c.kept) << c.what << suffix;
    }
}

TEST_F (SynapseComponentTest, DestinationNamesFollowTheRouteKind)
{
    SynapseThemeHost host (registry().front());
    host.setSize (216, 84);

    // A grain target of a dormant oscillator, until oscillator 2 runs the grain field.
    SynapseTestUi::setRoute (*processor, 0, 1, 0, 10);
    auto row = makeRow (0, &host);
    // Text that does not fit may be shortened when drawn, and the check below looks for the last
    // word of the name.
    row->setSize (600, 84); // room for the whole name
    // No message loop runs here, so the test makes the tick itself before it reads the tooltip.
    row->timerCallback();
    EXPECT_EQ (row->getGrainDestinationDisplayText(), "OSC2 Grain Position / DORMANT");
    EXPECT_EQ (row->destinationBox.getTooltip(), "OSC2 Grain Position / DORMANT");
    // Refers to the row pointer, so it always paints the row held at that moment. The recorder
    // keeps no spaces, which is why a single word is searched for.
    const auto drawn = [&row]
    { return SynapseTestUi::recordText (600, 84, [&row] (juce::Graphics& g) { row->paint (g); }).all(); };
    EXPECT_TRUE (drawn().contains ("DORMANT")) << drawn();
    setPlain ("OSC2_ENGINE_TYPE", 2.0f);
    setPlain ("OSC2_GRAINFIELD_ENABLE", 1.0f);
    // The name follows the oscillator's settings, not only the route, so a tick must bring it up
    // to date although the slot did not change.
    row->timerCallback();
    EXPECT_EQ (row->getGrainDestinationDisplayText(), "OSC2 Grain Position");
    EXPECT_FALSE (drawn().contains ("DORMANT")) << drawn();

    // EQ metadata without a destination.
    SynapseTestUi::setRoute (*processor, 1, 3, 0);
    // An id that belongs to no EQ. The route has neither destination nor EQ field, so this
    // property alone makes it an EQ route.
    SynapseTestUi::setRouteProperty (*processor, 1, "_OEQ_INSTANCE_ID", juce::String::repeatedString ("a", 32));
    row = makeRow (1, &host);
    row->timerCallback();
    EXPECT_EQ (row->getOrluneEQDestinationDisplayText(), "Orlune EQ / Unresolved");
    EXPECT_EQ (row->destinationBox.getTooltip(), "Orlune EQ / Unresolved");

    // An EQ field of a bound owner.
    const auto owner = processor->createOrluneEQLogicalOwner (0, 3);
    ASSERT_TRUE (owner.isNotEmpty());
    SynapseTestUi::setRoute (*processor, 2, 3, 0, 0, 8);
    // The owner is created first, then the route gets its EQ field, then the two are bound. Only
    // the end of the name is compared, since the part before it depends on the owner.
    ASSERT_TRUE (processor->bindOrluneEQRouteOwner (2, owner));
    row = makeRow (2, &host);
    row->timerCallback();
    EXPECT_TRUE (row->getOrluneEQDestinationDisplayText().endsWith ("/ B2 Gain")) << row->getOrluneEQDestinationDisplayText();
    EXPECT_EQ (row->destinationBox.getTooltip(), row->getOrluneEQDestinationDisplayText());

    // An FX-lane route names its live lane parameter, then the table name, never its stored
    // display; other routes prefer their stored display.
    auto& rack = *processor->getZuzorudivEngine();
    // Appended after the last module, on lane 2. Lanes count from 0 in the state and from 1 in
    // names, so the live name reads "Chorus 3".
    ASSERT_TRUE (rack.insertModuleAtWithLane (rack.getMirrorCount(), "Chorus", 2).isNotEmpty());
    auto& tree = processor->getValueTreeState();
    SynapseTestUi::setRouteProperty (*processor, 3, "_LANE", 2);
    SynapseTestUi::setRouteProperty (*processor, 3, "_DISPLAY", "Old Chorus");
    EXPECT_EQ (getRouteDisplayName (tree, 3, 147), juce::String::fromUTF8 ("Chorus 3 \xc2\xb7 Rate"));
    // The stored display is still "Old Chorus" here; an FX-lane route must skip it even when its
    // lane holds no module and fall back to the table name.
    SynapseTestUi::setRouteProperty (*processor, 3, "_LANE", 6);
    EXPECT_EQ (getRouteDisplayName (tree, 3, 147), OrluneModRouting::getDestinationName (147))
        << "no module on lane 7";
    SynapseTestUi::setRouteProperty (*processor, 3, "_LANE", -1);
    EXPECT_EQ (getRouteDisplayName (tree, 3, 8), "Old Chorus");
    // An empty var takes the stored display away, so the plain route falls back to the table name
    // of destination 8.
    SynapseTestUi::setRouteProperty (*processor, 3, "_DISPLAY", juce::var());
    EXPECT_EQ (getRouteDisplayName (tree, 3, 8), "Cutoff 1");
    EXPECT_EQ (getRouteDisplayName (tree, 3, 55), "") << "an id without a row";
}

//==============================================================================
TEST_F (SynapseComponentTest, TheCardDrawsSlotDepthAndDepthModulation)
{
    SynapseThemeHost host (registry().front());
    host.setSize (216, 84);
    // Calls the row's own paint, so the boxes and the options button, which are children, add
    // nothing to the recorded fills or text.
    const auto fillsOf = [] (SynapseComponent& row)
    { return SynapseTestUi::recordFills (216, 84, [&row] (juce::Graphics& g) { row.paint (g); }); };
    const auto textOf = [] (SynapseComponent& row)
    { return SynapseTestUi::recordText (216, 84, [&row] (juce::Graphics& g) { row.paint (g); }); };

    // The slot number is drawn as a 0 followed by the number from 1, without padding to a width,
    // so slot 11 reads 012.
    for (const auto& [slot, text] : {std::pair (2, "03"), std::pair (11, "012")})
    {
        SynapseTestUi::setRoute (*processor, slot, 1, 8);
        const auto row = makeRow (slot, &host);
        const auto glyphs = textOf (*row);
        const auto* first = glyphs.find (text);
        ASSERT_NE (first, nullptr) << glyphs.all();
        EXPECT_LT (first->origin.y, 12.0f) << "in the header strip";
        EXPECT_NEAR (first->origin.x, 6.0f, 1.5f);
    }

    // Depth fills from the centre 108 over half the 200 px track per unit of depth.
    const auto lfoFill = sourceColour (1).withAlpha ((juce::uint8)0x66);
    struct DepthCase
    {
        float depth;
        bool filled;
        float fillEnd, handleX;
    };
    // Depth 0.5 ends at 108 + 50 = 158 with the 8 px handle centred on it from 154. Depth is
    // snapped before drawing: 0.99 counts as 1 and reaches 208, and 0.0003 counts as 0, so the
    // handle stays in the centre and no fill is drawn.
    for (const auto& c : {DepthCase{0.5f, true, 158.0f, 154.0f}, DepthCase{0.0003f, false, 0.0f, 104.0f},
                          DepthCase{0.99f, true, 208.0f, 204.0f}, DepthCase{-0.5f, true, 58.0f, 54.0f}})
    {
        SCOPED_TRACE (c.depth);
        SynapseTestUi::setRoute (*processor, 0, 1, 8, 0, 0, c.depth);
        const auto row = makeRow (0, &host);
        const auto fills = fillsOf (*row);
        int fillCount = 0;
        for (const auto& fill : fills)
        {
            if (fill.isColour (lfoFill))
            {
                ++fillCount;
                // A negative depth grows to the left, so its right edge is the one that stays on
                // the centre.
                EXPECT_FLOAT_EQ (c.depth > 0 ? fill.bounds.getX() : fill.bounds.getRight(), 108.0f);
                EXPECT_FLOAT_EQ (c.depth > 0 ? fill.bounds.getRight() : fill.bounds.getX(), c.fillEnd);
            }
            // The handle has no plain colour to look up, so it is recognised as the gradient fill
            // 8 px wide.
            if (fill.fill.isGradient() && fill.bounds.getWidth() == 8.0f)
            {
                EXPECT_FLOAT_EQ (fill.bounds.getX(), c.handleX) << "the handle";
            }
        }
        // Also proves that the checks inside the loop ran, since they are skipped when no fill
        // matches.
        EXPECT_EQ (fillCount, c.filled ? 1 : 0);
        const auto image = SynapseTestUi::paintToImage (*row);
        EXPECT_TRUE (SynapseTestUi::pixelMatches (image, 4, 74, juce::Colour (0xff131416u)));
    }

    // The light theme paints with the rows' roles and its own source alphas; hover and a
    // depth drop armed add their outlines.
    {
        // Row 8 of the registry is a light theme. Its depth fill has alpha 0x80 where the dark
        // theme's has 0x66.
        SynapseThemeHost light (registry()[8]);
        light.setSize (216, 84);
        const auto& roles = light.look.materials.livingMatrix;
        SynapseTestUi::setRoute (*processor, 0, 1, 8, 0, 0, 0.5f);
        auto row = makeRow (0, &light);
        EXPECT_TRUE (SynapseTestUi::pixelMatches (SynapseTestUi::paintToImage (*row), 4, 74, roles.synapseBackground));
        // Set directly instead of through mouse events, so that one paint shows both outlines.
        row->isHovered = row->depthDropArmed = true;
        struct Expected
        {
            const char* what;
            juce::Colour colour;
        };
        for (const auto& [what, colour] :
             {Expected{"depth fill", sourceColour (1).withAlpha ((juce::uint8)0x80)},
              Expected{"depth track", roles.synapseDepthTrack},
              Expected{"centre tick", roles.synapseCentreTick},
              Expected{"handle line", sourceColour (1).darker (0.12f)},
              Expected{"hover outline", sourceColour (1).withAlpha ((juce::uint8)0x6b)},
              Expected{"drop highlight", sourceColour (1).brighter (0.7f).withAlpha ((juce::uint8)0xa6)}})
        {
            int found = 0;
            for (const auto& fill : fillsOf (*row))
                found += fill.isColour (colour) ? 1 : 0;
            // Exactly one fill for each colour, so a part drawn twice fails as well as one left
            // out.
            EXPECT_EQ (found, 1) << what;
        }
    }

    // Slot 2 (Macro 1, live 0.5) targets slot 1's depth: the extent from 158 to the modulated
    // end, the marker there, the tag and both depths in the readout.
    setPlain ("MACRO1", 0.5f);
    // The row reads the live macro value, not the parameter, so audio blocks must run before 0.5
    // can be seen there.
    runBlocks (2);
    const auto& live = processor->getGlobalModulation();
    const float macro = live.getMacroValue (0) + live.getMacroModulationOffset (0);
    ASSERT_NEAR (macro, 0.5f, 1.0e-4f);
    // Slot 0 has depth 0.5 and Macro 1 at 0.5 adds half of its own depth of 0.5, giving 0.75
    // before snapping, so the modulated end lies near 183. If slot 2 or 3 were wrongly counted,
    // the sum would reach 1 and the end 208.
    SynapseTestUi::setRoute (*processor, 0, 1, 15, 0, 0, 0.5f);
    SynapseTestUi::setRoute (*processor, 1, 16, 191, 0, 0, 0.5f);
    SynapseTestUi::setRoute (*processor, 2, 16, 192, 0, 0, 0.5f); // another slot's depth
    SynapseTestUi::setRoute (*processor, 3, 16, 191, 1, 0, 0.5f); // a grain route counts not
    SynapseComponent::globalSynapseValuesEnabled = true;
    auto row = makeRow (0, &host);
    const float modulatedEnd = 108.0f + 100.0f * OrluneModAmount::snapDepth (0.5f + macro * 0.5f);
    // Note whether each part was met at all; without them the checks inside the loop would pass on
    // a row that draws neither.
    bool extent = false, marker = false;
    for (const auto& fill : fillsOf (*row))
    {
        if (fill.isColour (juce::Colours::white.withAlpha ((juce::uint8)0x21)))
        {
            extent = true;
            EXPECT_FLOAT_EQ (fill.bounds.getX(), 158.0f);
            EXPECT_NEAR (fill.bounds.getRight(), modulatedEnd, 1.0e-3f);
        }
        if (fill.isColour (sourceColour (1).brighter (0.6f).withAlpha ((juce::uint8)0xbf)))
        {
            marker = true;
            EXPECT_NEAR (fill.bounds.getCentreX(), modulatedEnd, 0.01f);
            EXPECT_NEAR (fill.bounds.getWidth(), 6.0f, 0.01f) << "5 px and the line";
            EXPECT_NEAR (fill.bounds.getHeight(), 11.0f, 0.01f) << "10 px and the line";
        }
    }
    EXPECT_TRUE (extent);
    EXPECT_TRUE (marker);
    // The readout gives the set depth and then the modulated one. Spaces are removed because the
    // recorded text has none.
    const auto expected = (row->formatAmountReadout (0.5f) + " -> " +
                           row->formatAmountReadout (OrluneModAmount::snapDepth (0.5f + macro * 0.5f)))
                              .removeCharacters (" ");
    const auto glyphs = textOf (*row);
    EXPECT_TRUE (glyphs.contains ("MOD")) << glyphs.all();
    EXPECT_TRUE (glyphs.contains (expected)) << glyphs.all() << " / " << expected;

    // Without values the readout goes; a row nobody targets draws neither tag nor marker.
    SynapseComponent::globalSynapseValuesEnabled = false;
    EXPECT_FALSE (textOf (*row).contains ("->"));
    // Slots 2 and 3 still hold routes here, but neither modulates this slot's depth, so clearing
    // slot 1 is enough to remove the tag.
    SynapseTestUi::setRoute (*processor, 1, 0, 0);
    EXPECT_FALSE (textOf (*makeRow (0, &host)).contains ("MOD"));
}

//==============================================================================
TEST_F (SynapseComponentTest, LiveValuesFollowASteppedClock)
{
    SynapseThemeHost host (registry().front());
    host.setSize (216, 84);

    // Velocity is active, but its level stays 0: the dot sits mid-band at the band's bottom.
    SynapseTestUi::setRoute (*processor, 0, 13, 8, 0, 0, 0.5f);
    auto row = makeRow (0, &host);
    // Set before the first tick, so no painted state depends on the real time.
    row->millisecondClock = synapseTestClock;
    // The curve (a sine at depth 0.5) swings 7.6 px about y 51; the band above it stays clear.
    const auto curvePixels = [&row]
    {
        const auto image = SynapseTestUi::paintToImage (*row);
        // The curve's highest point is near 51 - 7.6 = 43.4, so this strip from y 43 to 50 holds
        // its upper half. The colour it is compared with is taken at y 36, above the curve.
        return SynapseTestUi::countPixelsDifferingFrom (image, {2, 43, 212, 7}, image.getPixelAt (60, 36), 12);
    };
    row->timerCallback();
    EXPECT_TRUE (row->tracerPath.isEmpty()) << "no curve until the page gives a provider";
    EXPECT_LT (curvePixels(), 20);
    // Counts how often the row asks for history. The row should ask only while it has no curve,
    // and the counts below depend on that.
    int provided = 0;
    row->tracerHistoryProvider = [&provided] (juce::AudioBuffer<float>& history)
    {
        ++provided;
        fillSine (history);
    };
    row->timerCallback();
    EXPECT_TRUE (row->tracerActive);
    // Velocity has no phase, so the dot takes the middle of the 216 px width, 108.
    EXPECT_FALSE (row->tracerHasPhase);
    EXPECT_FALSE (row->tracerPath.isEmpty());
    const auto source = sourceColour (13);
    const auto dotColour = source.brighter (0.5f).withAlpha ((juce::uint8)0xe6);
    // At 250 ms the pulse is sin(1.5), about 0.997, which puts the alpha close to its highest
    // value of 0.3.
    const auto lineColour = source.withAlpha ((float)(0.3 * (0.5 + 0.5 * std::sin (0.006 * 250.0))));
    // Counts the fills of one colour in a fresh paint and, when asked, hands back the bounds of
    // the last match.
    const auto count = [&row] (juce::Colour colour, juce::Rectangle<float>* bounds = nullptr)
    {
        int n = 0;
        for (const auto& fill :
             SynapseTestUi::recordFills (216, 84, [&row] (juce::Graphics& g) { row->paint (g); }))
            if (fill.isColour (colour))
            {
                ++n;
                if (bounds != nullptr)
                    *bounds = fill.bounds;
            }
        return n;
    };
    juce::Rectangle<float> dot, line;
    ASSERT_EQ (count (dotColour, &dot), 1);
    EXPECT_FLOAT_EQ (dot.getCentreX(), 108.0f);
    EXPECT_FLOAT_EQ (dot.getCentreY(), 70.0f) << "the band runs from 32 to 70";
    ASSERT_EQ (count (lineColour, &line), 1) << "the line pulses with the clock";
    EXPECT_NEAR (line.getCentreX(), 108.0f, 0.01f);
    EXPECT_GT (curvePixels(), 60);

    // Tracers off: no dot or line, the curve stays, an unchanged row stops repainting.
    int repaints = 0;
    // The row takes ownership of the tally, which adds each repaint request to the counter outside
    // it.
    row->setCachedComponentImage (new SynapseTestUi::RepaintTally (repaints));
    for (int tick = 0; tick < 10; ++tick)
        row->timerCallback();
    EXPECT_GE (repaints, 10) << "with tracers on the dot moves every tick";
    SynapseComponent::globalTracersEnabled = false;
    // Cleared after the switch changes, so only ticks with tracers off are counted. Such a row has
    // nothing that moves, and repainting it would be wasted work for every open row.
    repaints = 0;
    for (int tick = 0; tick < 10; ++tick)
        row->timerCallback();
    EXPECT_EQ (repaints, 0);
    row->setCachedComponentImage (nullptr);
    EXPECT_EQ (count (dotColour), 0);
    EXPECT_EQ (count (lineColour), 0);
    EXPECT_GT (curvePixels(), 60);
    EXPECT_EQ (provided, 1) << "the curve was built once";

    // With a source and an empty curve (no room for it yet), the provider is asked every tick
    // until the curve has segments.
    SynapseComponent::globalTracersEnabled = true;
    row = makeRow (0, &host);
    // The tracer band runs from y 32 to 70, so a height of 20 leaves no room for a curve.
    row->setSize (216, 20);
    provided = 0;
    row->tracerHistoryProvider = [&provided] (juce::AudioBuffer<float>& history)
    {
        ++provided;
        fillSine (history);
    };
    for (int tick = 0; tick < 3; ++tick)
        row->timerCallback();
    EXPECT_EQ (provided, 3);
    EXPECT_TRUE (row->tracerPath.isEmpty());
    row->setSize (216, 84);
    for (int tick = 0; tick < 3; ++tick)
        row->timerCallback();
    // Three ticks without room asked three times. After the resize the first tick asks once more
    // and gets a curve, and the next two no longer ask.
    EXPECT_EQ (provided, 4);
    EXPECT_FALSE (row->tracerPath.isEmpty());

    // An LFO source places the dot by its phase.
    SynapseTestUi::setRoute (*processor, 0, 1, 8, 0, 0, 0.5f);
    runBlocks (3);
    row->timerCallback();
    EXPECT_TRUE (row->tracerHasPhase);
    // No block runs between the tick and this check, so the row's copy and the processor's phase
    // must be equal. The phase is spread over the width: 0.25 would put the dot at x 54.
    EXPECT_FLOAT_EQ (row->tracerPhase, processor->getGlobalModulation().getLfoPhase (0));
    ASSERT_EQ (count (sourceColour (1).brighter (0.5f).withAlpha ((juce::uint8)0xe6), &dot), 1);
    EXPECT_NEAR (dot.getCentreX(), row->tracerPhase * 216.0f, 1.0e-3f);
}

//==============================================================================
TEST_F (SynapseComponentTest, ReadoutsUseTheBaseValueOfTheirDestination)
{
    setPlain ("FILTER1_CUTOFF", 1200.0f);
    SynapseTestUi::setRoute (*processor, 0, 1, 8, 0, 0, 0.5f);
    auto row = makeRow (0);
    // The cast gives access to the value in the parameter's own units, which the readout with a
    // base needs.
    const auto* cutoff = dynamic_cast<juce::AudioParameterFloat*> (processor->getValueTreeState().getParameter ("FILTER1_CUTOFF"));
    ASSERT_NE (cutoff, nullptr);
    const auto contract = OrluneModAmount::resolve (8, -1, {});
    const auto withBase =
        contract.formatDepthWithBase (0.5f, cutoff->get(), juce::NormalisableRange<float> (20.0f, 20000.0f, 0.01f, 0.45f));
    EXPECT_EQ (row->formatAmountReadout (0.5f), withBase);
    // Shows that the base really changes the text; if both were equal, the check above would also
    // pass for a row that ignores the cutoff.
    EXPECT_NE (withBase, contract.formatDepth (0.5f));

    // Destinations for which the row uses no base value, among them a route depth and no
    // destination at all; the readout is then the plain depth.
    for (const int destination : {57, 191, 0})
    {
        SynapseTestUi::setRoute (*processor, 0, 1, destination, 0, 0, 0.5f);
        row = makeRow (0);
        EXPECT_EQ (row->formatAmountReadout (-0.25f), OrluneModAmount::resolve (destination, -1, {}).formatDepth (-0.25f))
            << destination;
    }
}

//==============================================================================
TEST_F (SynapseComponentTest, TheOptionsButtonDrawsThreeDots)
{
    const auto row = makeRow (0);
    EXPECT_EQ (row->optionsButton.getButtonText(), "Opt");
    EXPECT_EQ (row->optionsButton.getTooltip(), "Options (Click) / Remove (Double Click)");
    // The button ends at x 214, 2 px inside the right edge of the 216 px row.
    EXPECT_EQ (row->optionsButton.getBounds(), juce::Rectangle<int> (198, 14, 16, 16));

    HexButton button ("Opt");
    button.setSize (4, 4);
    const auto fills = SynapseTestUi::recordFills (4, 4, [&button] (juce::Graphics& g)
                                                   { button.paintButton (g, false, false); });
    ASSERT_EQ (fills.size(), 3u);
    // The dots stand 4 px apart whatever the button's height, so at a height of 4 the first and
    // last lie outside it. They are recorded all the same, which pins the spacing.
    const juce::Point<float> corners[] = {{1.0f, -2.0f}, {1.0f, 2.0f}, {1.0f, 6.0f}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (fills[i].bounds.getTopLeft(), corners[i]) << i;
        EXPECT_EQ (fills[i].bounds.getWidth(), 2.0f);
        // Alpha 0x99 is 153 of 255, the same 0.6 that the light theme gives its accent below.
        EXPECT_TRUE (fills[i].isColour (juce::Colour (0x99e6a978u))) << fills[i].fill.colour.toDisplayString (true);
    }

    // Hover and press change the shade; a double click only reaches the callback.
    const auto shade = [&button] (bool highlighted, bool down)
    {
        return SynapseTestUi::recordFills (4, 4, [&] (juce::Graphics& g) { button.paintButton (g, highlighted, down); })
            .front()
            .fill.colour;
    };
    EXPECT_EQ (shade (true, false), juce::Colour (0xffd05c00u).brighter (0.2f).brighter (0.9f));
    EXPECT_EQ (shade (false, true), juce::Colour (0xffd05c00u).darker (0.3f).brighter (0.9f));
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    const auto event = SynapseTestUi::mouseEventAt (button, {2.0f, 2.0f});
    // The first double click comes with no callback set and must do nothing; the second must reach
    // the callback once and never count as a click.
    button.mouseDoubleClick (event);
    int doubles = 0;
    button.onDoubleClick = [&doubles] { ++doubles; };
    button.mouseDoubleClick (event);
    EXPECT_EQ (doubles, 1);
    EXPECT_EQ (clicks, 0);

    // In the light theme the dots take the rows' accent role unbrightened.
    SynapseThemeHost light (registry()[8]);
    // The button takes the theme of its parent, so adding it here is what changes its colours.
    light.addAndMakeVisible (button);
    const auto accent = light.look.materials.livingMatrix.synapseAccent;
    ASSERT_EQ (light.look.materials.livingMatrix.shell.tone, 1);
    EXPECT_EQ (shade (false, false), accent.withAlpha (0.6f));
    // The button lives on the stack and the host deletes its remaining children, so it must be
    // taken out before the host goes.
    light.removeChildComponent (&button);
}

//==============================================================================
// The page rebuilds its rows from the slots; the registry then holds exactly the new rows.
TEST_F (SynapseComponentTest, TheRegistryHoldsExactlyTheLiveRows)
{
    // Returns a copy of the list at each call, so a comparison or loop is not disturbed by rows
    // coming and going.
    const auto registered = [] { return synapseRegistry(); };
    // Holds only if every row of the tests before this one has been destroyed and has left the
    // registry.
    ASSERT_TRUE (registered().empty());
    SynapseTestUi::setRoute (*processor, 0, 1, 8);
    // A source without a destination is enough for a slot to get a row.
    SynapseTestUi::setRoute (*processor, 4, 2, 0);
    // Declared before the page, which is handed all three, so they outlive it.
    LivingMatrixPanel::SliderAttachments sliders;
    LivingMatrixPanel::ComboBoxAttachments boxes;
    LivingMatrixPanel::ButtonAttachments buttons;
    auto page = std::make_unique<LivingMatrixPanel> (processor->getValueTreeState(), sliders, boxes, buttons, nullptr);

    const auto rowsOf = [] (LivingMatrixPanel& panel)
    {
        std::vector<SynapseComponent*> rows;
        for (const auto& row : panel.synapses)
            rows.push_back (row.get());
        return rows;
    };
    ASSERT_EQ (page->synapses.size(), 2u);
    // The order is compared too: the registry lists the rows as the page does.
    EXPECT_EQ (registered(), rowsOf (*page));
    EXPECT_EQ (page->synapses[1]->getSlotIndex(), 4);

    SynapseTestUi::setRoute (*processor, 9, 3, 11);
    // The page does not look for new routes by itself in this test; the slot set above appears
    // only with this call.
    page->rebuildSynapsesFromState();
    ASSERT_EQ (page->synapses.size(), 3u);
    EXPECT_EQ (registered(), rowsOf (*page));

    // Suspended before the rebuild, because the rows made during it are new and must take over the
    // stopped state from the page. Without that, rebuilding a hidden page would start their timers
    // again.
    page->setTimersSuspended (true);
    SynapseTestUi::setRoute (*processor, 0, 0, 0);
    page->rebuildSynapsesFromState();
    EXPECT_EQ (registered(), rowsOf (*page));
    for (auto* row : registered())
        EXPECT_FALSE (row->isTimerRunning()) << "rebuilt while suspended";
    page->setTimersSuspended (false);
    for (auto* row : registered())
        EXPECT_EQ (row->getTimerInterval(), SynapseComponent::timerIntervalMs);

    page.reset();
    EXPECT_TRUE (registered().empty());
}

//==============================================================================
namespace
{
class SynapseKeySealTest : public OpenEditorTestFixture
{
protected:
    void TearDown() override
    {
        // Empties the slot while the processor is certain to exist, before the base class takes
        // its fixture down.
        orlune::test::ui::setRoute (*processor, 2, 0, 0);
        OpenEditorTestFixture::TearDown();
    }
};
} // namespace

// While Key Seal WRITE takes the choice, the slot's source stays and the box shows it again.
TEST_F (SynapseKeySealTest, ASourceChosenWhileWriteIsArmedBecomesALock)
{
    using Adapter = orlune::test::ui::RecordingGestureAdapter;
    auto& adapter = Adapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
    orlune::test::ui::setRoute (*processor, 2, 1, 8);
    auto row = std::make_unique<SynapseComponent> (processor->getValueTreeState(), "MOD3_SRC", "MOD3_DST", "MOD3_DEPTH");

    struct Case
    {
        const char* what;
        // What the adapter replies when the row tries to begin a gesture. Began means that the
        // choice is taken as a lock, Blocked that it is refused, and NotHandled that the row goes
        // on as usual.
        int answer;
        int writes, ends, sourceAfter;
    };
    // The case that really changes the source has to come last. Both others need the slot to start
    // at 1, and choosing entry 5 again would be no change and send nothing.
    const Case cases[] = {
        {"lock gesture", Adapter::Began, 1, 1, 1},
        {"refused", Adapter::Blocked, 0, 0, 1},
        {"WRITE off", Adapter::NotHandled, 0, 0, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        adapter.beginAnswer = c.answer;
        adapter.discreteWrites.clear();
        adapter.ends = 0;
        // Sent synchronously, so the row has handled the choice and put the box back before the
        // checks below run.
        row->sourceBox.setSelectedItemIndex (5, juce::sendNotificationSync);
        ASSERT_EQ ((int)adapter.discreteWrites.size(), c.writes);
        if (c.writes > 0)
        {
            // The write carries the parameter id and the plain entry number, not a value scaled to
            // 0 to 1.
            EXPECT_EQ (adapter.discreteWrites.front(), std::make_pair (std::string ("MOD3_SRC"), 5));
        }
        EXPECT_EQ (adapter.ends, c.ends);
        EXPECT_EQ ((int)orlune::test::ui::routeValue (*processor, 2, "_SRC"), c.sourceAfter);
        // The box must return to the slot's source, or it would show a choice that was never
        // stored and the next case's selection would go unnoticed.
        EXPECT_EQ (row->sourceBox.getSelectedItemIndex(), c.sourceAfter);
    }
    EXPECT_EQ (adapter.begun.front(), "MOD3_SRC / Key Seal Mod Source Write");

    // A row that goes cancels only a gesture of its own.
    juce::Component other;
    adapter.beginAnswer = Adapter::Began;
    // This gesture belongs to another component, so destroying the row must leave it running
    // although it is for the same slot.
    adapter.beginGesture (other, juce::StringArray ("MOD3_DST"), {});
    row.reset();
    EXPECT_EQ (adapter.cancels, 0);
    row = std::make_unique<SynapseComponent> (processor->getValueTreeState(), "MOD3_SRC", "MOD3_DST", "MOD3_DEPTH");
    // Now the row itself owns the gesture. Going away must cancel it, since nobody else would end
    // it.
    adapter.beginGesture (*row, juce::StringArray ("MOD3_DST"), {});
    row.reset();
    EXPECT_EQ (adapter.cancels, 1);
}

//==============================================================================
// The gallery picture: four rows in the default dark theme (LFO1 to "Cutoff 1" with its
// values, a dormant grain route, a route whose depth another route modulates, an unresolved
// EQ route) and the first of them again in the light theme.
TEST_F (SynapseComponentTest, GalleryRouteRows)
{
    // Feeds the route in slot 3, which modulates the depth of slot 2: 191 + 2 = 193. The row of
    // slot 2 then shows about 0.3 + 0.6 x 0.8 = 0.78 as its modulated depth.
    setPlain ("MACRO2", 0.6f);
    runBlocks (2);
    SynapseTestUi::setRoute (*processor, 0, 1, 8, 0, 0, 0.5f);
    SynapseTestUi::setRoute (*processor, 1, 6, 0, 12, 0, -0.4f);
    SynapseTestUi::setRoute (*processor, 2, 16, 15, 0, 0, 0.3f);
    // This slot gets no row of its own in the picture; only its effect on slot 2 is seen.
    SynapseTestUi::setRoute (*processor, 3, 17, 193, 0, 0, 0.8f);
    SynapseTestUi::setRoute (*processor, 4, 25, 0, 0, 0, 0.25f);
    SynapseTestUi::setRouteProperty (*processor, 4, "_OEQ_INSTANCE_ID", juce::String::repeatedString ("b", 32));
    SynapseComponent::globalSynapseValuesEnabled = true;

    const auto build = [] (SynapseThemeHost& host, std::initializer_list<int> slots)
    {
        // Rows are 84 px high and placed 92 px apart, which leaves 8 px around each. Four rows
        // give a host height of 8 + 4 x 92 = 376.
        int y = 8;
        for (const int slot : slots)
        {
            auto row = makeRow (slot);
            row->setTopLeftPosition (8, y);
            row->showValues = slot == 0 || slot == 2;
            row->tracerHistoryProvider = [] (juce::AudioBuffer<float>& history) { fillSine (history); };
            // One tick fetches the history and builds the curve, so the picture shows a tracer
            // without a running timer.
            row->timerCallback();
            host.addAndMakeVisible (row.release()); // the host deletes its rows
            y += 92;
        }
        host.setSize (232, y);
    };
    SynapseThemeHost dark (registry().front()), light (registry()[8]);
    build (dark, {0, 1, 2, 4});
    build (light, {0});
    ASSERT_EQ (light.look.materials.livingMatrix.shell.tone, 1);

    // The boxes' own texts stay hidden, also after a theme change gives them new labels.
    const auto labelsHidden = [] (SynapseThemeHost& host)
    {
        int hidden = 0;
        for (auto* child : host.getChildren())
            for (auto* box : {&dynamic_cast<SynapseComponent&> (*child).sourceBox,
                              &dynamic_cast<SynapseComponent&> (*child).destinationBox})
                for (auto* part : box->getChildren())
                    if (dynamic_cast<juce::Label*> (part) != nullptr)
                        hidden += part->getAlpha() == 0.0f ? 1 : -100;
        // Four rows with two boxes each give 8. One visible label takes off 100, so no mixture of
        // hidden and visible labels can reach that number.
        return hidden;
    };
    EXPECT_EQ (labelsHidden (dark), 8);
    dark.look.loadTheme (registry()[1]);
    // A combo box makes a new label when its look changes, and that label starts visible, so the
    // row has to hide it again after every theme change.
    dark.sendLookAndFeelChange();
    EXPECT_EQ (labelsHidden (dark), 8);
    // Back to the first theme, which the picture and the checks below are meant to show.
    dark.look.loadTheme (registry().front());
    dark.sendLookAndFeelChange();

    // Names, slot numbers and readouts are drawn in both themes.
    for (auto* host : {&dark, &light})
    {
        const auto image = SynapseTestUi::paintToImage (*host);
        for (auto* child : host->getChildren())
        {
            auto& row = dynamic_cast<SynapseComponent&> (*child);
            const auto card = row.getBounds();
            // A point of bare card near its left edge, used as the background against which the
            // ink of the names is counted.
            const auto plate = image.getPixelAt (card.getX() + 4, card.getY() + 24);
            const auto sourceName = row.sourceBox.getBounds().translated (card.getX() + 8, card.getY()).withWidth (40);
            const auto destinationName =
                row.destinationBox.getBounds().translated (card.getX() - 32, card.getY()).removeFromRight (50);
            EXPECT_GT (SynapseTestUi::countPixelsDifferingFrom (image, sourceName, plate), 8) << row.getSlotIndex();
            EXPECT_GT (SynapseTestUi::countPixelsDifferingFrom (image, destinationName, plate), 8) << row.getSlotIndex();
        }
    }
    // Collects what each row paints itself. The bar between rows ties a number such as "|02" to
    // the start of a row, and the rows come in the order they were added.
    juce::String drawn;
    for (auto* child : dark.getChildren())
        drawn << SynapseTestUi::recordText (216, 84, [child] (juce::Graphics& g) { child->paint (g); }).all() << "|";
    for (const char* expected : {"01LFO1Cutoff1", "|02FilterEnvOSC2", "|03Macro1", "MOD", "|05ModWheelOrlune"})
        EXPECT_TRUE (drawn.contains (expected)) << expected << ": " << drawn;

    // Both hosts side by side at twice their size: 928 x 752 pixels. The light host is shorter, so
    // the area below it stays transparent.
    juce::Image picture (juce::Image::ARGB, (dark.getWidth() + light.getWidth()) * 2, dark.getHeight() * 2, true);
    {
        // The inner block ends the drawing context before the image is written out.
        juce::Graphics g (picture);
        g.drawImageAt (SynapseTestUi::paintToImage (dark, 2.0f), 0, 0);
        g.drawImageAt (SynapseTestUi::paintToImage (light, 2.0f), dark.getWidth() * 2, 0);
    }
    SynapseTestUi::writeToGallery (picture, "route-rows.png");
}
