/*
 * Checks how the genome bridge loads its parameter catalog, and how the embedded catalog agrees
 * with the parameters of a live processor. The fixture holds one processor for the suite and lends
 * its value tree to a fresh bridge for each load. A load sets two environment variables, runs the
 * loader and copies the outcome out before the bridge is destroyed. The catalog tests first pin
 * the embedded content, then feed replacement files that are read, passed over or rejected. The
 * colour test at the end needs no processor.
 */
#include "processor/PluginProcessor.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempFolder.h"
#include "ui/performance/GenomeSemanticModelBridge.h"

#include <OrluneAddressingMapData.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
class GenomeCatalogTest : public ::testing::Test
{
protected:
    // loadWith dereferences this pointer, so loads are possible only between suite set-up and
    // tear-down.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    // A bridge that reads the catalog the variables name (null leaves one unset).
    struct Load
    {
        bool ok = false;
        juce::String source, path, error;
        std::unordered_map<std::string, orlune::performance::GenomeSemanticModelBridge::AddressingMetadata> rows;
    };
    static Load loadWith (const char* mapJson, const char* livingDir)
    {
        // Both variables are locals, so they are still set while the bridge loads below and are
        // gone once the function returns, before the next load.
        const orlune::test::ScopedEnvironmentVariable direct ("ORLUNE_ADDRESSING_MAP_JSON", mapJson);
        const orlune::test::ScopedEnvironmentVariable dir ("ORLUNE_LIVING_GENOME_DIR", livingDir);
        orlune::performance::GenomeSemanticModelBridge bridge (processor->getValueTreeState());
        Load load;
        load.ok = bridge.loadAddressingMap();
        load.source = bridge.addressingSource;
        load.path = bridge.addressingPath;
        load.error = bridge.lastError;
        // The rows are copied because the bridge that holds them dies at the return.
        load.rows = bridge.addressing;
        // Checked on each load made through this helper: the failed flag must be the opposite of
        // the returned result.
        EXPECT_EQ (bridge.failed, ! load.ok);
        return load;
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (GenomeCatalogTest, TheEmbeddedCatalogDescribesEveryParameterOfTheLayout)
{
    int size = 0;
    const auto* data = OrluneAddressingMapData::getNamedResource ("ADDRESSING_MAP_json", size);
    ASSERT_NE (data, nullptr);
    // The size passed here bounds the read, so the text does not depend on a terminating zero in
    // the resource.
    const auto root = juce::JSON::parse (juce::String::fromUTF8 (data, size));
    // A missing validation block reads as a void var, which converts to false and fails here as
    // well.
    EXPECT_TRUE ((bool)root["validation"]["PASS"]);
    const auto* rows = root["parameters"].getArray();
    ASSERT_NE (rows, nullptr);

    // The sets fold duplicates, so comparing ids with live cannot show a doubled row; the row
    // counts below do that.
    std::set<juce::String> ids, live;
    std::map<juce::String, int> types, controls, regions;
    for (const auto& row : *rows)
    {
        // The exact count makes a row with a field added or dropped fail.
        EXPECT_EQ (row.getDynamicObject()->getProperties().size(), 11);
        ids.insert (row["id"].toString());
        ++types[row["type"].toString()];
        ++controls[row["control_type"].toString()];
        ++regions[row["region"].toString()];
        if (row["id"].toString() == "OSC1_ENGINE_TYPE")
        {
            EXPECT_EQ (row["display"].toString(), "Osc1 Engine");
            EXPECT_EQ (row["region"].toString(), "OSC");
            EXPECT_EQ (row["control_type"].toString(), "stepped_enum");
            EXPECT_EQ (row["default"].toString(), "1");
        }
        if (row["id"].toString() == "MASTER_LEVEL")
        {
            EXPECT_EQ (row["control_type"].toString(), "level_db");
        }
    }
    // The identifier is read from RangedAudioParameter, so a parameter of another kind is left out
    // of the comparison.
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            live.insert (ranged->getParameterID());
    // The array holds 2139 elements and the loaded map, keyed by id, holds 2139 too (checked
    // further down), so no id occurs twice.
    EXPECT_EQ (rows->size(), 2139);
    EXPECT_EQ (ids, live);
    // The four types add up to the whole catalog: 1522 + 366 + 209 + 42 = 2139.
    EXPECT_EQ (types, (std::map<juce::String, int>{{"Float", 1522}, {"Choice", 366}, {"Bool", 209}, {"Int", 42}}));
    // The control types refine the parameter types: 1118 unipolar, 307 bipolar and 97 level_db
    // make up the 1522 Float rows, while the three others match Choice, Int and Bool one to one. A
    // changed count here normally means a changed count above.
    EXPECT_EQ (controls, (std::map<juce::String, int>{{"unipolar", 1118}, {"bipolar", 307}, {"level_db", 97},
                                                     {"stepped_enum", 366}, {"stepped_int", 42}, {"toggle", 209}}));
    // These five regions cover 1910 rows; the other 229 lie in regions that are not counted here.
    // An absent region would read as 0, since operator[] inserts it.
    EXPECT_EQ (regions["ZUZORUDIV"], 1480);
    EXPECT_EQ (regions["MOD_MATRIX"], 186);
    EXPECT_EQ (regions["ARP"], 134);
    EXPECT_EQ (regions["OSC"], 108);
    EXPECT_EQ (regions["UI"], 2);
    // A row without a region would be counted under the empty text, so zero means that each row
    // names one.
    EXPECT_EQ (regions.count (""), 0u);

    // With both variables unset the embedded resource is the source, and there is no file path to
    // report.
    const auto embedded = loadWith (nullptr, nullptr);
    EXPECT_TRUE (embedded.ok);
    EXPECT_EQ (embedded.source, "BinaryData::ADDRESSING_MAP_json");
    EXPECT_TRUE (embedded.path.isEmpty());
    EXPECT_EQ (embedded.rows.size(), 2139u);
    EXPECT_EQ (embedded.rows.at ("OSC1_SEMITONE").controlType, "bipolar");
}

TEST_F (GenomeCatalogTest, AReplacementCatalogIsReadByItsRulesAndItsFailuresAreNamed)
{
    const orlune::test::TempFolder folder;
    const auto write = [&folder] (const juce::String& name, const juce::String& text)
    {
        auto file = folder / name;
        // Makes the folders in between, which names such as the one under "living" need.
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file.getFullPathName();
    };
    const auto oneRow = juce::String (R"({"parameters": [{"id": "X", "display": "Ex", "region": "GLOBAL"}]})");
    // Five elements of which two are usable, and those two share the id "A", so a single entry is
    // left.
    const auto rowsFile = write ("rows.json", R"({"validation": {"PASS": "false"}, "parameters": [
        {"display": "no id"}, {"id": "", "display": "empty"}, 7,
        {"id": "A", "display": "first", "region": "OSC", "control_type": "unipolar", "range_or_choices": "0..1", "default": 0.5},
        {"id": "A", "display": "second", "region": "FILTER"}]})");
    const auto emptyFile = write ("empty.json", "");
    const auto arrayFile = write ("array.json", "[1, 2]");
    const auto passFalse = write ("pass.json", R"({"validation": {"PASS": false}, "parameters": []})");
    const auto noArray = write ("noarray.json", R"({"parameters": {}})");
    const auto noRows = write ("norows.json", R"({"parameters": [{"display": "x"}]})");
    // The brackets balance, so the text is well formed; its depth must end in the ordinary parse
    // message and not in a stack overflow.
    const auto deepFile = write ("deep.json", juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000));
    // The literal is split after \x84 because a hex escape takes in the hex digits that follow,
    // and the D would be one of them.
    const auto nonAscii = write (juce::String::fromUTF8 ("\xc3\x84" "DDRESSING/map.json"), oneRow);
    const auto living = write ("living/01_PROGRAM_current_spine/contracts/ADDRESSING_MAP.json", oneRow);
    const auto livingDir = (folder / "living").getFullPathName();
    const auto bareDir = (folder / "bare").getFullPathName();
    (folder / "bare").createDirectory();

    // Files that are read.
    const auto rows = loadWith (rowsFile.toRawUTF8(), nullptr);
    EXPECT_TRUE (rows.ok) << "a PASS given as a string passes";
    EXPECT_EQ (rows.source, rowsFile);
    EXPECT_EQ (rows.path, rowsFile);
    ASSERT_EQ (rows.rows.size(), 1u) << "elements without an id, with an empty one or not objects are skipped";
    EXPECT_EQ (rows.rows.at ("A").display, "second") << "the later row's texts win";
    EXPECT_EQ (rows.rows.at ("A").region, "FILTER");
    // The later row replaces the entry as a whole: the 0.5 default of the first "A" row does not
    // survive.
    EXPECT_TRUE (rows.rows.at ("A").defaultText.isEmpty());

    // Both variables lead to the same file, which must still be reported by its path.
    const auto both = loadWith (living.toRawUTF8(), livingDir.toRawUTF8());
    EXPECT_TRUE (both.ok);
    EXPECT_EQ (both.source, living);
    EXPECT_EQ (loadWith (nullptr, livingDir.toRawUTF8()).source, living);
    EXPECT_EQ (loadWith (nullptr, living.toRawUTF8()).source, living) << "a value that is no directory names the file";
    const auto accented = loadWith (nonAscii.toRawUTF8(), nullptr);
    EXPECT_TRUE (accented.ok);
    EXPECT_EQ (accented.source, nonAscii);
    EXPECT_EQ (accented.rows.count ("X"), 1u);

    // Candidates that count as absent: the embedded catalog is read.
    for (const auto& [what, direct, dir] : {std::tuple{"a directory lacking the file", (const char*)nullptr, bareDir.toRawUTF8()},
                                            std::tuple{"a directory named as the file", bareDir.toRawUTF8(), (const char*)nullptr},
                                            std::tuple{"a device", "/dev/zero", (const char*)nullptr},
                                            std::tuple{"a missing file", "/nonexistent/ADDRESSING_MAP.json", (const char*)nullptr}})
    {
        SCOPED_TRACE (what);
        // The device case needs the loader to refuse before reading, since /dev/zero has no end.
        const auto load = loadWith (direct, dir);
        EXPECT_TRUE (load.ok);
        EXPECT_EQ (load.source, "BinaryData::ADDRESSING_MAP_json");
        EXPECT_EQ (load.rows.size(), 2139u);
    }

    // Files that fail, and their messages.
    const auto failing = {std::pair{arrayFile, "ADDRESSING_MAP.json did not parse as an object: " + arrayFile},
                          std::pair{deepFile, "ADDRESSING_MAP.json did not parse as an object: " + deepFile},
                          std::pair{passFalse, juce::String ("ADDRESSING_MAP.json validation.PASS is false")},
                          std::pair{noArray, juce::String ("ADDRESSING_MAP.json has no parameters array")},
                          std::pair{noRows, juce::String ("ADDRESSING_MAP.json produced zero metadata entries")}};
    for (const auto& [file, message] : failing)
    {
        SCOPED_TRACE (file.toStdString());
        const auto load = loadWith (file.toRawUTF8(), nullptr);
        EXPECT_FALSE (load.ok);
        EXPECT_EQ (load.error, message);
        EXPECT_TRUE (load.rows.empty());
    }
    // An empty file is not treated as absent: the load fails and the embedded catalog does not
    // step in. Only the start of the message is pinned.
    const auto empty = loadWith (emptyFile.toRawUTF8(), nullptr);
    EXPECT_FALSE (empty.ok);
    EXPECT_TRUE (empty.error.startsWith ("ADDRESSING_MAP.json BinaryData resource not found; ")) << empty.error;
}

TEST (GenomeRegionColour, EachRegionHasItsColourWhateverItsCase)
{
    using Bridge = orlune::performance::GenomeSemanticModelBridge;
    // Mixed case in the names shows that case is ignored. OSC and MIXER share a colour, and the
    // empty name gets the same one as UI.
    const std::pair<const char*, std::array<float, 3>> cases[] = {
        {"osc", {0.0f, 0.78f, 1.0f}},       {"MIXER", {0.0f, 0.78f, 1.0f}},    {"Filter", {1.0f, 0.5f, 0.035f}},
        {"ENV_MSEG", {0.78f, 0.22f, 1.0f}}, {"macro", {0.035f, 0.82f, 0.26f}}, {"DELAY", {1.0f, 0.18f, 0.035f}},
        {"GLOBAL", {0.0f, 0.58f, 0.70f}},   {"arp", {0.16f, 0.32f, 0.36f}},    {"UI", {0.04f, 0.72f, 0.86f}},
        {"", {0.04f, 0.72f, 0.86f}}};
    for (const auto& [region, colour] : cases)
    {
        SCOPED_TRACE (region);
        const auto c = Bridge::regionColorFor (region);
        EXPECT_FLOAT_EQ (c.r, colour[0]);
        EXPECT_FLOAT_EQ (c.g, colour[1]);
        EXPECT_FLOAT_EQ (c.b, colour[2]);
    }
}
