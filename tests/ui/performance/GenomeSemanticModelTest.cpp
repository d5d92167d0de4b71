/*
 * Drives the bridge that turns live parameters into an ordered strand of rungs, a window of at
 * most 48 of them and the value texts shown there. A model is either built from the processor by
 * makeModel or filled by hand through fillStrand, which lets window and region logic run without a
 * catalog. After a parameter change, refreshEngagedTopologyIfNeeded must run before the strand is
 * looked at again. The tests share one processor, so the setters note what they touch and TearDown
 * puts it back; otherwise one test's sound would change the next one's strand.
 */
#include "processor/PluginProcessor.h"
#include "support/InertAudioProcessor.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempFolder.h"
#include "ui/performance/GenomeSemanticModelBridge.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
class GenomeSemanticModelTest : public ::testing::Test
{
protected:
    using Bridge = orlune::performance::GenomeSemanticModelBridge;

    // The bridges made in the tests hold on to this processor's tree, so it is created before the
    // first and destroyed after the last.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void TearDown() override
    {
        // The noted values are already normalised, so they go to the parameter without conversion.
        for (const auto& [id, normalised] : changed)
            tree().getParameter (id)->setValueNotifyingHost (normalised);
        // TearDown is also called by hand between the cases of one test; emptying the map keeps
        // the later call from repeating the work.
        changed.clear();
    }

    static juce::AudioProcessorValueTreeState& tree() { return processor->getValueTreeState(); }

    // Sets a parameter in its own units, to be put back after the test.
    void setReal (const juce::String& id, float value)
    {
        auto* p = tree().getParameter (id);
        // Being fatal, this leaves the helper before the null pointer is used, but the calling
        // test goes on.
        ASSERT_NE (p, nullptr) << id;
        // What is noted is the default, not the value found, so TearDown returns the parameter to
        // its default. Setting the same id twice leaves the first note in place.
        changed.emplace (id, p->getDefaultValue());
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
    void setNormalised (const juce::String& id, float normalised)
    {
        // Takes a 0 to 1 position and skips the conversion of setReal, so 0.5 means the middle of
        // the travel whatever the units are.
        auto* p = tree().getParameter (id);
        changed.emplace (id, p->getDefaultValue());
        p->setValueNotifyingHost (normalised);
    }

    // A built model of the live processor with an empty rack unless one is scripted.
    std::unique_ptr<Bridge> makeModel (std::vector<Bridge::RackModule> rack = {})
    {
        auto model = std::make_unique<Bridge> (tree());
        // Both callbacks hold their own copy of the rack, because the argument is gone when the
        // model is used later.
        model->rackModuleCount = [rack] { return (int)rack.size(); };
        model->rackModuleAt = [rack] (int i) { return rack[(size_t)i]; };
        // Must come before capture, which builds nothing while the model is disabled.
        model->enabled = true;
        // Not fatal, so a failed build still returns a model; the message carries the reason.
        EXPECT_TRUE (model->capture()) << model->lastError;
        return model;
    }

    static bool strandHas (Bridge& model, const char* id)
    {
        // Asks the whole strand, not the window, so a rung beyond the 48 visible ones counts as
        // present.
        return model.strandIndexOf (juce::Identifier (id)) >= 0;
    }

    // A snapshot of `count` synthetic rungs named R0, R1 ... with the given regions.
    static void fillStrand (Bridge& model, const std::vector<const char*>& regions)
    {
        auto& snapshot = model.snapshot;
        // Starts from a default snapshot, which also brings the window size and start back to
        // their initial values.
        snapshot = {};
        for (size_t i = 0; i < regions.size(); ++i)
        {
            orlune::performance::GenomeParameterDescriptor d;
            d.id = "R" + juce::String ((int)i);
            // The strand refers to a descriptor by this handle, so both are made from the same id.
            d.handle = juce::Identifier (d.id);
            d.region = regions[i];
            snapshot.descriptors.push_back (d);
            snapshot.strandOrder.push_back (d.handle);
        }
        // No capture has run, so the flags are set by hand; centring is refused while the model is
        // disabled.
        model.ready = model.enabled = true;
        // Updates the window only. Region runs are not rebuilt here, and a test that reads them
        // has to do it itself.
        model.updateVisibleWindowSnapshot();
    }

    // Parameter id to normalised default, for the parameters changed since the last TearDown.
    std::map<juce::String, float> changed;
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (GenomeSemanticModelTest, TheBuildDescribesTheLiveParametersAndFailsByName)
{
    auto model = makeModel();
    const auto& snapshot = model->snapshot;
    EXPECT_TRUE (model->ready);
    // The two counters differ: one follows builds, the other follows adopted strands and rises
    // when the engaged rungs change. A first build starts both at 1.
    EXPECT_EQ (snapshot.revision, 1u);
    EXPECT_EQ (snapshot.topologyRevision, 1u);
    // That is 2139 catalog rows less 2.
    EXPECT_EQ (snapshot.descriptors.size(), 2137u) << "every catalogued parameter but the two interface ones";
    EXPECT_EQ (model->findDescriptor (juce::Identifier ("VISUALIZATION_MODE")), nullptr);
    const auto* cutoff = model->findDescriptor (juce::Identifier ("FILTER1_CUTOFF"));
    ASSERT_NE (cutoff, nullptr);
    EXPECT_EQ (cutoff->region, "FILTER");
    EXPECT_FLOAT_EQ (cutoff->rangeStart, 20.0f);
    EXPECT_FLOAT_EQ (cutoff->rangeEnd, 20000.0f);
    EXPECT_EQ (model->findDescriptor (juce::Identifier ("OSC1_ENGINE_TYPE"))->choiceCount, 3);
    EXPECT_EQ (snapshot.windowSize, 48);
    EXPECT_EQ (snapshot.windowEntries.size(), 48u);
    EXPECT_EQ (model->valueSnapshot.cells.size(), 48u);
    // Taken with the default sound: the strand opens with oscillator 1, so the first region run is
    // OSC.
    EXPECT_EQ (snapshot.strandOrder.front(), juce::Identifier ("OSC1_ENGINE_TYPE"));
    EXPECT_EQ (snapshot.regionRuns.front().region, "OSC");

    // Capture while disabled builds nothing.
    Bridge idle (tree());
    EXPECT_FALSE (idle.capture());
    // Not counting as an attempt keeps this apart from a failed build, which blocks further
    // captures.
    EXPECT_FALSE (idle.buildAttempted);

    // No ranged parameter at all.
    orlune::test::InertAudioProcessor bare ("bare");
    // The tree refers to the processor and the bridge to the tree, so the three are declared in
    // that order and destroyed in reverse.
    juce::AudioProcessorValueTreeState bareTree (bare, nullptr, "T", {});
    Bridge empty (bareTree);
    empty.enabled = true;
    EXPECT_FALSE (empty.capture());
    EXPECT_EQ (empty.lastError, "live APVTS enumeration produced zero RangedAudioParameter entries");

    // A catalog of the interface parameters alone engages nothing; a failed model stays failed
    // until it is reset, and the next build has a new revision.
    const orlune::test::TempFolder folder;
    // Both rows are valid, so the catalog itself loads; the build fails later, when no rung is
    // left for the strand.
    const auto file = folder / "ui.json";
    file.replaceWithText (R"({"parameters": [{"id": "VISUALIZATION_MODE", "region": "UI"}, {"id": "ADVANCED_VISUALIZATION", "region": "UI"}]})");
    Bridge sparse (tree());
    // An empty rack, so that no module adds a rung of its own.
    sparse.rackModuleCount = [] { return 0; };
    sparse.enabled = true;
    {
        // Limited to this block, so the capture after the reset reads the embedded catalog and not
        // ui.json.
        const orlune::test::ScopedEnvironmentVariable env ("ORLUNE_ADDRESSING_MAP_JSON", file.getFullPathName().toRawUTF8());
        EXPECT_FALSE (sparse.capture());
    }
    EXPECT_EQ (sparse.lastError, "sparse-region genome strand produced zero live mapped entries");
    EXPECT_TRUE (sparse.failed);
    // The variable is already gone and a build would now succeed, as the one after the reset does;
    // false therefore shows that the failure is held.
    EXPECT_FALSE (sparse.capture()) << "no retry before a reset";
    sparse.reset();
    EXPECT_TRUE (sparse.capture());
    // The second build gets 2, so neither the failure nor the reset takes the count back to its
    // start.
    EXPECT_EQ (sparse.snapshot.revision, 2u);
    EXPECT_TRUE (sparse.lastError.isEmpty());
}

TEST_F (GenomeSemanticModelTest, TheWindowHoldsAtMost48RungsAndCentresOnAnIndex)
{
    Bridge model (tree());
    fillStrand (model, std::vector<const char*> (100, "OSC"));
    auto& snapshot = model.snapshot;
    EXPECT_EQ (snapshot.windowSize, 48);
    EXPECT_EQ (snapshot.windowStart, 0);
    EXPECT_EQ (snapshot.visibleHandles.size(), 48u);
    // Centring puts the start at index - 24, held between 0 and 100 - 48 = 52. Index 0 gives -24,
    // held at 0, where the window already is. The result tells whether the window moved, not
    // whether the index is visible.
    EXPECT_FALSE (model.centerWindowOnIndex (0));
    // 99 - 24 = 75 is held at 52, the last start that still fills the window.
    EXPECT_TRUE (model.centerWindowOnIndex (99));
    EXPECT_EQ (snapshot.windowStart, 52);
    // 50 - 24 = 26 lies within the limits and is used as it is.
    EXPECT_TRUE (model.centerWindowOnIndex (50));
    EXPECT_EQ (snapshot.windowStart, 26);
    EXPECT_EQ (snapshot.visibleHandles.front(), juce::Identifier ("R26"));
    EXPECT_FALSE (model.centerWindowOnIndex (50));
    // Indices outside the strand are refused and leave the start at 26.
    EXPECT_FALSE (model.centerWindowOnIndex (-1));
    EXPECT_FALSE (model.centerWindowOnIndex (100));
    EXPECT_EQ (snapshot.windowStart, 26);

    // The size shrinks with the strand and does not grow back.
    snapshot.strandOrder.resize (10);
    // With ten rungs the window can only start at 0, so the earlier start of 26 is pulled back
    // too.
    model.updateVisibleWindowSnapshot();
    EXPECT_EQ (snapshot.windowSize, 10);
    EXPECT_EQ (snapshot.windowStart, 0);
    // Refilling resets the snapshot and with it the size, which is why 10 is set by hand next. The
    // update then keeps 10 although 100 rungs are there.
    fillStrand (model, std::vector<const char*> (100, "OSC"));
    snapshot.windowSize = 10;
    model.updateVisibleWindowSnapshot();
    EXPECT_EQ (snapshot.windowSize, 10);

    fillStrand (model, std::vector<const char*> (30, "OSC"));
    EXPECT_EQ (snapshot.windowSize, 30);
    // With 30 rungs the window already shows the whole strand, so there is nowhere to move.
    EXPECT_FALSE (model.centerWindowOnIndex (20));
    EXPECT_FALSE (Bridge (tree()).centerWindowOnIndex (0)) << "disabled";
}

TEST_F (GenomeSemanticModelTest, ValuesAreNamedOrWrittenOutWhenTheParameterHasNoText)
{
    // Ids match in either case and behind a lane prefix. Unison modes take an index: 2.5 and 2.6
    // get different names, so the value is rounded, and 9.0 or -1.0 still gives a name. Delay
    // rhythms take a 0 to 1 position, where 1.0 shares the name of 0.99 and does not run past the
    // list. An id without a name list gives an empty text.
    const std::tuple<const char*, float, const char*> names[] = {
        {"OSC1_UNISON_MODE", 2.6f, "Binaural"},          {"osc2_unison_mode", 9.0f, "Fifth"},
        {"OSC1_UNISON_MODE", -1.0f, "Classic"},          {"OSC1_UNISON_MODE", 2.5f, "Diffused"},
        {"zuzorudiv_3_delay_rhythm", 0.25f, "Eighth notes"}, {"DELAY_RHYTHM", 0.99f, "Gallop"},
        {"DELAY_RHYTHM", 1.0f, "Gallop"},                {"DELAY_RHYTHM", 0.0f, "Quarter notes / linear"},
        {"FILTER1_CUTOFF", 1.0f, ""}};
    for (const auto& [id, value, name] : names)
        EXPECT_EQ (Bridge::staticSelectorDisplayName (id, value), name) << id << " " << value;

    // A parameter without a text of its own; a lane header without a default text.
    orlune::test::InertAudioProcessor host ("host");
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The text function returns nothing, which forces the bridge to write the number itself.
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID ("SILENT", 1), "Silent", juce::NormalisableRange<float> (0.0f, 1000.0f), 440.0f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float, int) { return juce::String(); })));
    juce::AudioProcessorValueTreeState hostTree (host, nullptr, "T", std::move (layout));
    const orlune::test::TempFolder folder;
    const auto file = folder / "silent.json";
    // The row has no "display", so the name has to come from the parameter.
    file.replaceWithText (R"({"parameters": [{"id": "SILENT", "region": "GLOBAL"}]})");
    const orlune::test::ScopedEnvironmentVariable env ("ORLUNE_ADDRESSING_MAP_JSON", file.getFullPathName().toRawUTF8());
    Bridge model (hostTree);
    model.enabled = true;
    ASSERT_TRUE (model.capture()) << model.lastError;
    ASSERT_EQ (model.valueSnapshot.cells.size(), 1u);
    // The fallback writes the value in the parameter's units with four decimals, not the
    // normalised position.
    EXPECT_EQ (model.valueSnapshot.cells[0].text, "440.0000");
    EXPECT_EQ (model.snapshot.descriptors[0].display, "Silent") << "the parameter's own name without one in the catalog";

    const auto header = Bridge::makeZuzorudivHeaderHandle ("", 0);
    // The descriptor has to exist before the handle is published, as the cell's text is drawn from
    // it. Its default text is empty here, which gives "Loaded".
    model.ensureZuzorudivHeaderDescriptor (header, "Chorus", "");
    // Added to the visible handles directly, because the header is not part of this strand.
    model.snapshot.visibleHandles.push_back (header);
    model.publishVisibleValueSnapshot();
    ASSERT_EQ (model.valueSnapshot.cells.size(), 2u);
    EXPECT_EQ (model.valueSnapshot.cells[1].text, "Loaded");
    // Counts publications: the capture made the first, the call above the second.
    EXPECT_EQ (model.valueSnapshot.sequence, 2u);
}

TEST_F (GenomeSemanticModelTest, RouteSlotsJoinTheStrandWhenTheyHaveADestination)
{
    auto model = makeModel();
    const auto& signature = model->computeEngagedTopology().signature;
    // The signature is a text that lists the engaged rungs in strand order as "H:id;", with a
    // marker such as "MODROUTE:3;" before a slot's rungs. Slot 3 has no destination yet, so its
    // marker is missing.
    EXPECT_EQ (signature.find ("MODROUTE:3;"), std::string::npos);
    EXPECT_FALSE (strandHas (*model, "MOD3_SRC"));
    EXPECT_TRUE (strandHas (*model, "MOD1_GRAIN_DST")) << "slot 1 is empty but its selectors stay";
    EXPECT_TRUE (strandHas (*model, "MOD1_OEQ_DST"));

    setReal ("MOD3_DST", 2.0f);
    // Taken by value before the refresh, which raises the counter.
    const auto revision = model->snapshot.topologyRevision;
    model->refreshEngagedTopologyIfNeeded();
    EXPECT_EQ (model->snapshot.topologyRevision, revision + 1);
    const auto text = model->topologySignature.toStdString();
    const auto route = text.find ("MODROUTE:3;H:MOD3_SRC;H:MOD3_DST;H:MOD3_DEPTH;");
    // Fatal because npos is the largest size_t and would pass the "greater than" check that
    // follows.
    ASSERT_NE (route, std::string::npos);
    EXPECT_GT (route, text.find ("H:MOD2_RELEASE;")) << "after the modulation envelopes";
    model->refreshEngagedTopologyIfNeeded();
    EXPECT_EQ (model->snapshot.topologyRevision, revision + 1) << "the same strand is not adopted again";

    // The slot runs from 1 to 32 and may have a leading zero, so "MOD03_DST" gives 3. The prefix
    // has to be in capitals, while the field is accepted in either case and returned as written.
    // "MOD1_ATTACK" is refused because its ending is not a routing field.
    const std::tuple<const char*, bool, int, const char*> ids[] = {
        {"MOD03_DST", true, 3, "DST"}, {"MOD1_depth", true, 1, "depth"}, {"mod1_SRC", false, 0, ""},
        {"MOD33_SRC", false, 0, ""},   {"MOD0_SRC", false, 0, ""},       {"MOD_SRC", false, 0, ""},
        {"MOD1_ATTACK", false, 0, ""}, {"MOD32_SRC", true, 32, "SRC"}};
    for (const auto& [id, ok, slot, field] : ids)
    {
        // Starting from -5 and "x" shows that a refused id sets the outputs to 0 and an empty text
        // and does not leave them as they were.
        int parsedSlot = -5;
        juce::String parsedField = "x";
        EXPECT_EQ (Bridge::parseModMatrixRoutingId (id, parsedSlot, parsedField), ok) << id;
        EXPECT_EQ (parsedSlot, slot) << id;
        EXPECT_EQ (parsedField, field) << id;
    }
}

TEST_F (GenomeSemanticModelTest, TheSoundDecidesWhichRungsAreEngaged)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> real;       // parameter values in their units
        std::vector<std::pair<const char*, float>> normalised; // or normalised
        // Rungs expected on the strand and off it. Both lists are samples, so a rung in neither is
        // not checked.
        std::vector<const char*> in, out;
    };
    // A case changes just the parameters that decide its group. Some groups keep their switch on
    // the strand when closed, such as ARP_ON, SYNC_MODE and SUB_LEVEL, so it can be opened from
    // there; distortion, EQ and delay leave with their mix or gains. One EQ gain at 0.51 brings in
    // the whole EQ. Delta needs more than its amount: 0.3 with both FM depths at 0 counts as
    // silent, and a depth of 0.01 is enough to engage it.
    const Case cases[] = {
        {"oscillator 1 on samples", {{"OSC1_ENGINE_TYPE", 2.0f}}, {},
         {"OSC1_SAMPLE_START", "OSC1_ENGINE_TYPE", "OSC1_LEVEL", "OSC1_UNISON_MODE", "OSC1_GRAIN_SIZE_MS"},
         {"OSC1_WAVE", "OSC1_PW", "OSC1_WT_TABLE", "OSC1_WARP_AMOUNT", "OSC1_MUTATE_MODE", "osc1_forge_mode", "OSC1_DNAFLUX_ENABLE"}},
        {"oscillator 1 virtual analog", {{"OSC1_ENGINE_TYPE", 0.0f}}, {}, {"OSC1_WAVE", "OSC1_PW"}, {"OSC1_SAMPLE_START", "OSC1_WT_TABLE"}},
        {"flux off below a half", {{"OSC2_ENGINE_TYPE", 1.0f}}, {{"OSC2_DNAFLUX_ENABLE", 0.0f}},
         {"OSC2_DNAFLUX_ENABLE", "OSC2_WT_TABLE", "osc2_forge_mode"}, {"OSC2_DNAFLUX_AMOUNT"}},
        {"flux on", {{"OSC2_ENGINE_TYPE", 1.0f}, {"OSC2_DNAFLUX_ENABLE", 1.0f}}, {}, {"OSC2_DNAFLUX_ENABLE", "OSC2_DNAFLUX_AMOUNT"}, {}},
        {"amp envelope on MSEG", {{"AMP_MODE_SWITCH", 1.0f}}, {},
         {"AMP_MODE_SWITCH", "AMP_MSEG_TIME", "MSEG_TIME_SCALE", "AMP_MSEG_PLAY_MODE"}, {"ATTACK", "AMP_HOLD", "AMP_CURVE"}},
        {"amp envelope on DAHDSR", {{"AMP_MODE_SWITCH", 0.0f}}, {}, {"AMP_MODE_SWITCH", "ATTACK", "AMP_CURVE"}, {"AMP_MSEG_TIME", "MSEG_TIME_SCALE"}},
        {"distortion closed", {{"DIST_MIX", 0.0f}}, {}, {}, {"DIST_MIX", "DIST_DRIVE", "DIST_ALGO"}},
        {"distortion open", {{"DIST_MIX", 0.01f}}, {}, {"DIST_MIX", "DIST_DRIVE"}, {}},
        // The layout's steps of 0.01 hold the mixes and gains; the gate and the centre band are finer.
        {"EQ gains at the centre", {}, {{"EQ_LOW_GAIN", 0.5f}, {"EQ_MID_GAIN", 0.5f}, {"EQ_HIGH_GAIN", 0.5f}}, {},
         {"EQ_LOW_GAIN", "EQ_MID_FREQ", "EQ_MID_Q", "EQ_HIGH_GAIN"}},
        {"one EQ gain off centre", {}, {{"EQ_LOW_GAIN", 0.5f}, {"EQ_MID_GAIN", 0.51f}, {"EQ_HIGH_GAIN", 0.5f}},
         {"EQ_LOW_GAIN", "EQ_MID_FREQ", "EQ_MID_GAIN", "EQ_MID_Q", "EQ_HIGH_GAIN"}, {}},
        {"delay closed", {{"DELAY_MIX", 0.0f}}, {}, {}, {"DELAY_TAP_TIME_1", "DELAY_TAP_FB_8", "DELAY_TIME", "DELAY_MIX"}},
        {"delay open", {{"DELAY_MIX", 0.5f}}, {}, {"DELAY_TAP_TIME_1", "DELAY_TIME"}, {}},
        {"LFO 1 synced", {{"LFO1_SYNC", 1.0f}}, {}, {"LFO1_RATE_SYNC", "LFO1_SHAPE", "LFO1_SYNC"}, {"LFO1_RATE"}},
        {"LFO 1 free", {{"LFO1_SYNC", 0.0f}}, {}, {"LFO1_RATE"}, {"LFO1_RATE_SYNC"}},
        {"arpeggiator off", {{"ARP_ON", 0.0f}}, {}, {"ARP_ON"}, {"ARP_MODE", "ARP_SWING", "ARP_STEP_1", "arpStepProb_0"}},
        {"arpeggiator on", {{"ARP_ON", 1.0f}}, {}, {"ARP_ON", "ARP_MODE", "ARP_OCTAVES", "ARP_RATE_SYNC", "ARP_GATE", "ARP_SWING"},
         {"ARP_STEP_16", "arpStepRatchet_15", "ARP_VEL_3"}},
        {"no sync", {{"SYNC_MODE", 0.0f}}, {}, {"SYNC_MODE"}, {"SYNC_AMOUNT"}},
        {"delta silent", {{"DELTA_LEVEL", 0.0f}, {"DELTA_AMOUNT", 0.3f}, {"FM_DEPTH_D_A", 0.0f}, {"FM_DEPTH_D_B", 0.0f}}, {},
         {"DELTA_LEVEL", "DELTA_AMOUNT", "FM_AMOUNT"}, {"DELTA_WAVE", "DELTA_RATIO", "DELTA_FEEDBACK"}},
        {"delta through FM", {{"DELTA_LEVEL", 0.0f}, {"DELTA_AMOUNT", 0.3f}, {"FM_DEPTH_D_A", 0.0f}, {"FM_DEPTH_D_B", 0.01f}}, {},
         {"DELTA_WAVE", "DELTA_RATIO", "DELTA_FEEDBACK"}, {}},
        {"sub off", {{"SUB_LEVEL", 0.0f}}, {}, {"SUB_LEVEL", "MIX"}, {"SUB_WAVE"}},
    };
    // One model serves the whole table, so each refresh also has to remove what the previous case
    // had engaged.
    auto model = makeModel();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const auto& [id, value] : c.real)
            setReal (id, value);
        for (const auto& [id, value] : c.normalised)
            setNormalised (id, value);
        model->refreshEngagedTopologyIfNeeded();
        for (const auto* id : c.in)
            EXPECT_TRUE (strandHas (*model, id)) << id;
        for (const auto* id : c.out)
            EXPECT_FALSE (strandHas (*model, id)) << id;
        // Puts the defaults back now and not just at the end of the test, since the next case
        // states only its own changes.
        TearDown();
    }
    // The last case has been undone but not yet taken up; this brings the strand to the default
    // sound.
    model->refreshEngagedTopologyIfNeeded();
    EXPECT_TRUE (strandHas (*model, "MACRO8"));
    EXPECT_TRUE (strandHas (*model, "MASTER_LEVEL"));
    EXPECT_FALSE (strandHas (*model, "zuzorudiv_0_reverb_mix")) << "lane rungs only through the rack";
}

TEST_F (GenomeSemanticModelTest, RackModulesJoinWithTheirLaneRungsOrAHeader)
{
    // The reverb has a known type and lane 2, so it brings lane rungs. The chorus has lane -1 and
    // "Foo" is a type without lane rungs, so both get a header instead.
    auto model = makeModel ({{" reverb ", "Reverb_7", 2}, {"Chorus", "Chorus 2", -1}, {"Foo", "Foo_1", 0}});
    const auto& topology = model->computeEngagedTopology();
    const auto& text = topology.signature;
    // A module entry holds its position, the type as given, the type as recognised, the lane and
    // the module's id. " reverb " is thus recognised as "Reverb" despite its spaces and case.
    EXPECT_NE (text.find ("|ZUZORUDIV:3:M:0: reverb :Reverb:2:Reverb_7;H:zuzorudiv_2_reverb_"), std::string::npos) << text;
    EXPECT_NE (text.find ("M:1:Chorus:Chorus:-1:Chorus 2;H:__zuzorudiv_header_1_Chorus_2;"), std::string::npos);
    EXPECT_NE (text.find ("M:2:Foo:Foo:0:Foo_1;H:__zuzorudiv_header_2_Foo_1;"), std::string::npos);

    // The reverb's lane rungs in binding order, after the regions.
    std::vector<juce::String> reverb;
    for (const auto& handle : topology.handles)
        if (handle.toString().startsWith ("zuzorudiv_2_reverb_"))
            reverb.push_back (handle.toString());
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE (reverb.empty());
    EXPECT_EQ (reverb.front(), "zuzorudiv_2_reverb_size");

    // The handle joins the rack position and the module's id, with the space turned into an
    // underscore; the position keeps equal ids apart.
    const auto* header = model->findDescriptor (juce::Identifier ("__zuzorudiv_header_1_Chorus_2"));
    ASSERT_NE (header, nullptr);
    EXPECT_EQ (header->display, juce::String::fromUTF8 ("Zuzorudiv \xc2\xb7 Chorus"));
    EXPECT_EQ (header->defaultText, "Chorus 2");
    EXPECT_EQ (header->controlType, "header");
    EXPECT_EQ (model->findDescriptor (juce::Identifier ("__zuzorudiv_header_2_Foo_1"))->display,
               juce::String::fromUTF8 ("Zuzorudiv \xc2\xb7 Foo"));
    // Computing the strand again meets the same header handles and must find their descriptors,
    // not append new ones.
    const auto count = model->snapshot.descriptors.size();
    model->computeEngagedTopology();
    EXPECT_EQ (model->snapshot.descriptors.size(), count) << "one header descriptor per handle";
    EXPECT_EQ (Bridge::makeZuzorudivHeaderHandle ("", 0), juce::Identifier ("__zuzorudiv_header_0_unknown"));
    EXPECT_EQ (Bridge::makeZuzorudivHeaderHandle ("Reverb 1", 2), juce::Identifier ("__zuzorudiv_header_2_Reverb_1"));

    auto empty = makeModel();
    // An empty rack leaves the section out altogether and does not write a count of 0.
    EXPECT_EQ (empty->computeEngagedTopology().signature.find ("|ZUZORUDIV:"), std::string::npos);
}

TEST_F (GenomeSemanticModelTest, TheStrandIsCutIntoRunsOfOneRegion)
{
    Bridge model (tree());
    fillStrand (model, {"OSC", "osc", "FILTER", "ENV_MSEG", "ENV_MSEG", "MOD_MATRIX", "ARP", ""});
    // Needed after fillStrand, which sets up the strand and window but no runs.
    model.rebuildRegionRunsForCurrentTopology();
    const auto& runs = model.snapshot.regionRuns;
    // Fatal, as the loop below indexes the six expected rows by the number of runs.
    ASSERT_EQ (runs.size(), 6u);
    // Region, start, count and the two marks. Eight rungs make six runs because "OSC" and "osc"
    // join, as do the two ENV_MSEG rungs. A run starts where the one before ends, so FILTER at 2
    // with one rung puts ENV_MSEG at 3. A rung without a region falls under "UNKNOWN".
    const std::tuple<const char*, int, int, bool, bool> expected[] = {{"OSC", 0, 2, false, false},     {"FILTER", 2, 1, false, false},
                                                                      {"ENV_MSEG", 3, 2, false, false}, {"MOD_MATRIX", 5, 1, true, true},
                                                                      {"ARP", 6, 1, false, true},       {"UNKNOWN", 7, 1, false, false}};
    for (size_t i = 0; i < runs.size(); ++i)
    {
        const auto& [region, start, count, primary, secondary] = expected[i];
        EXPECT_EQ (runs[i].region, region);
        EXPECT_EQ (runs[i].start, start);
        EXPECT_EQ (runs[i].count, count);
        EXPECT_EQ (runs[i].activeCount, count);
        EXPECT_EQ (runs[i].primaryMark, primary);
        EXPECT_EQ (runs[i].secondaryMark, secondary);
    }
    // The red part of the FILTER colour, which shows that a run carries its region's colour.
    EXPECT_FLOAT_EQ (runs[1].r, 1.0f);

    fillStrand (model, {});
    model.rebuildRegionRunsForCurrentTopology();
    // No rungs give no runs, not a single "UNKNOWN" one.
    EXPECT_TRUE (model.snapshot.regionRuns.empty());
}
