// The factory library the build ships (its copy beside the built app), read as the app reads it:
// every preset scans as a factory preset of "FactoryCore", loads through the preset manager and
// plays; the set covers every category, names are unique, INIT is the init state's source and
// next walks the library by name. Then the sounds themselves, played as their category is
// played: each sounds like its category, at the library's level, and no two are alike.
#include "FactoryAudition.h"
#include "FactoryLibrary.h"
#include "FactoryRecipes.h"

#include "core/OrluneDataPaths.h"
#include "core/SanitizedBuild.h"
#include "core/ZuzorudivParams.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "intent/OrluneInitStateProvider.h"
#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "processor/PluginProcessor.h"
#include "support/SeededSystemRandom.h"
#include "support/TempFolder.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace
{
using orlune::PresetInfo;
using orlune::PresetSourceType;
namespace factory = orlune::factory;

// How long a load's Dedav renders may take: about a second alone, far longer on a busy machine
// and under a sanitizer.
const int kSoundWaitMs = (int)(orlune::test::wallClockLimit (60.0) * 1000.0);

juce::File shippedLibrary()
{
    return juce::File (ORLUNE_FACTORY_PRESETS_DIR);
}

// The measures of several takes of one sound, each the takes' mean.
factory::Measures meanOf (const std::vector<factory::Measures>& takes)
{
    factory::Measures mean;
    const auto average = [&] (float factory::Measures::*field)
    {
        float sum = 0.0f;
        for (const auto& m : takes)
            sum += m.*field;
        mean.*field = sum / (float)takes.size();
    };
    for (const auto field : {&factory::Measures::peakDb, &factory::Measures::loudDb, &factory::Measures::dcDb,
                             &factory::Measures::attackMs, &factory::Measures::sustainDb, &factory::Measures::releaseMs,
                             &factory::Measures::endDb, &factory::Measures::tailDropDb, &factory::Measures::centroidHz,
                             &factory::Measures::lowShare, &factory::Measures::flatness, &factory::Measures::width,
                             &factory::Measures::movement, &factory::Measures::brightening, &factory::Measures::swellDb,
                             &factory::Measures::onsets})
        average (field);
    return mean;
}

// What an effect is heard to do: move (its spectrum's changes) or brighten or darken.
bool effectMoves (const factory::Measures& m)
{
    return m.movement >= 2.0f || std::abs (m.brightening) >= 0.5f;
}

juce::String categoryOf (const PresetInfo& preset)
{
    return preset.tags.type.empty() ? juce::String() : preset.tags.type.front();
}

// One processor whose preset manager reads the shipped library as its factory folder, as the
// installed app's does, and an empty user library.
class FactoryLibraryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = std::make_unique<orlune::test::TempFolder>();
        processor = std::make_unique<MirewhelpAudioProcessor>();
        auto& index = manager().getIndex();
        index.useLibraryFolders (root->get(), shippedLibrary());
        ASSERT_TRUE (orlune::test::runFullScan (index, 60000));
    }

    static void TearDownTestSuite()
    {
        processor.reset();
        root.reset();
    }

    static PresetManager& manager() { return processor->getPresetManager(); }
    static const std::vector<PresetInfo>& entries() { return manager().getIndex().getEntries(); }

    static const PresetInfo* find (const juce::String& name)
    {
        for (const auto& entry : entries())
            if (entry.name == name)
                return &entry;
        return nullptr;
    }

    // Loads a factory preset as the browser does and waits for its Dedav tables.
    static bool load (const PresetInfo& preset, juce::String& error)
    {
        return manager().tryLoadPreset (preset, manager().getCurrentSlot(), &error) &&
               factory::waitForSound (*processor, kSoundWaitMs);
    }

    static inline std::unique_ptr<orlune::test::TempFolder> root;
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

// The app's processor reads its factory presets from the library installed beside the program
// (<prefix>/bin/orlune and <prefix>/share/orlune/FactoryPresets), not from the user's data, which
// no install can fill; the user's own presets stay under the data root.
TEST (FactoryLibraryLocation, TheProcessorReadsTheLibraryInstalledBesideTheProgram)
{
    MirewhelpAudioProcessor fresh;
    const auto& index = fresh.getPresetManager().getIndex();
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    EXPECT_EQ (index.factoryDir, program.getParentDirectory().getSiblingFile ("share/orlune/FactoryPresets"));
    EXPECT_FALSE (index.factoryDir.isAChildOf (orlune::OrluneDataPaths::getDataRoot()));
    EXPECT_EQ (index.userDir, orlune::OrluneDataPaths::getDataRoot().getChildFile ("Presets"));
}

TEST_F (FactoryLibraryTest, EveryShippedPresetScansAsFactoryLoadsAndPlaysAHeldNote)
{
    const auto files = shippedLibrary().findChildFiles (juce::File::findFiles, false, "*.orlpreset");
    ASSERT_GE (files.size(), 51) << "the library at " << shippedLibrary().getFullPathName();
    ASSERT_EQ (entries().size(), (size_t)files.size()) << "every state file is listed once";

    for (const auto& preset : entries())
    {
        SCOPED_TRACE (preset.name.toStdString());
        EXPECT_EQ (preset.source, PresetSourceType::Factory);
        EXPECT_EQ (preset.packId, "FactoryCore");
        EXPECT_EQ (preset.scanStatus, orlune::PresetScanStatus::Ok) << preset.scanMessage;
        EXPECT_TRUE (preset.name.isNotEmpty());
        EXPECT_EQ (preset.author, factory::kFactoryAuthor);
        EXPECT_TRUE (preset.description.isNotEmpty());
        if (preset.name != "INIT")
        {
            EXPECT_TRUE (categoryOf (preset).isNotEmpty());
        }

        juce::String error;
        ASSERT_TRUE (load (preset, error)) << error;
        EXPECT_EQ (manager().getCurrentPresetName(), preset.name);
        // The first note after the load, as a user plays it.
        const auto heard = factory::measure (factory::play (*processor, factory::heldNotes ({48}, 3.0, 0.5), true));
        EXPECT_TRUE (heard.finite);
        EXPECT_GE (heard.peakDb, -30.0f);
        EXPECT_LE (heard.peakDb, -1.0f);
    }
}

TEST_F (FactoryLibraryTest, NamesAreUniqueAndEveryCategoryHoldsFourToSeven)
{
    std::set<juce::String> names;
    std::map<juce::String, int> perCategory;
    for (const auto& preset : entries())
    {
        EXPECT_TRUE (names.insert (preset.name.toLowerCase()).second) << "two presets named " << preset.name;
        ++perCategory[categoryOf (preset)];
    }
    for (const auto& category : factory::factoryCategories())
    {
        EXPECT_GE (perCategory[category], 4) << category;
        EXPECT_LE (perCategory[category], 7) << category;
    }
    EXPECT_EQ (perCategory[""], 1) << "INIT alone has no type";
}

// The sidecars speak the browser's vocabulary and carry the analysis the seed search reads; the
// set as a whole shows every engine, effects, the arpeggiator and labelled macros.
TEST_F (FactoryLibraryTest, SidecarsUseTheBrowsersWordsAndTheSetShowsTheEnginesRange)
{
    const std::set<juce::String> categories (factory::factoryCategories().begin(), factory::factoryCategories().end());
    std::map<juce::String, int> engines;
    int withMacros = 0, withEffects = 0, withArp = 0;
    for (const auto& preset : entries())
    {
        SCOPED_TRACE (preset.name.toStdString());
        if (preset.name != "INIT")
        {
            EXPECT_EQ (categories.count (categoryOf (preset)), 1u);
            EXPECT_EQ (preset.tags.type.size(), 1u);
            EXPECT_FALSE (preset.tags.genre.empty());
            EXPECT_FALSE (preset.tags.character.empty());
        }
        ASSERT_FALSE (preset.tags.engine.empty());
        for (const auto& engine : preset.tags.engine)
            ++engines[engine];
        EXPECT_GT (preset.analysis.brightness + preset.analysis.movement + preset.analysis.bassEnergy, 0.0001f)
            << "analysed";

        const auto state = orlune::PresetStorage::loadStateTree (preset.stateFile);
        const auto value = [&state] (const char* id) { return (float) state.getChildWithProperty ("id", id).getProperty ("value"); };
        const auto modules = state.getChildWithName ("ZuzorudivChain").getNumChildren();
        withEffects += modules > 0 ? 1 : 0;
        withArp += value ("ARP_ON") > 0.5f ? 1 : 0;
        EXPECT_EQ (preset.macroSnapshot.size(), preset.analysis.macroUsed.size()) << "one name per macro in use";
        for (const auto& macro : preset.macroSnapshot)
            EXPECT_TRUE (macro.name.isNotEmpty() && !macro.name.startsWith ("MACRO ")) << "a macro with its own name";
        withMacros += preset.macroSnapshot.empty() ? 0 : 1;

        if (preset.name == "INIT")
        {
            for (const auto* mode : {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"})
                EXPECT_EQ (value (mode), 0.0f) << mode << " in DAHDSR mode";
            EXPECT_EQ (modules, 0) << "no effects";
            EXPECT_EQ (value ("ARP_ON"), 0.0f) << "no arpeggio";
            EXPECT_TRUE (preset.macroSnapshot.empty());
        }
    }
    for (const auto* engine : {"VA", "Wavetable", "Dedav", "FM", "Hybrid"})
        EXPECT_GE (engines[engine], 1) << engine;
    EXPECT_GE (engines["Dedav"], 6);
    EXPECT_GE (engines["Wavetable"], 8);
    EXPECT_GE (withEffects, (int)entries().size() / 2);
    EXPECT_GE (withArp, 5);
    EXPECT_GE (withMacros, (int)entries().size() * 3 / 4);
}

// Every labelled macro is routed at a depth that is heard: moved from where it stands to the
// other end, the sound changes by more than two takes of the unchanged sound differ, and does not
// clip. The routes from the LFOs are held still for this, every take's notes draw the same random
// seeds, an arpeggio walks up and a stutter repeats every step, since free-running LFOs, fresh
// seeds and random orders and steps make no two takes alike. A sound with random parts the
// seeds do not hold (a noise, a drift, a sample and hold) still differs from take to take, about
// as much as some macros move it (Glitch Burst's two takes differed by 0.17 to 0.43, its first
// macro moved it by 0.31 to 0.56): for such a sound the average of three takes moved must lie
// away from the average of three takes as saved by more than half the farthest a single take
// strays from its average. A sanitized build, many times slower, hears every third preset.
TEST_F (FactoryLibraryTest, EveryLabelledMacroChangesTheSound)
{
    const size_t stride = orlune::kSanitizedBuild ? 3 : 1;
    const auto difference = [] (const factory::Measures& a, const factory::Measures& b)
    {
        return factory::soundDistance (a, b) + std::abs (a.loudDb - b.loudDb) / 6.0f
               + std::abs (std::log2 (a.centroidHz / b.centroidHz)) + std::abs (a.width - b.width);
    };
    // Each take's notes draw the same random seeds (oscillator phases, unison), and so does
    // the stutter's step decisions (the channels' offsets), drawn when the take prepares it.
    // The sub oscillator runs on from note to note: its phase at a note's start is where the
    // voice's notes before left it, whichever sounds and tests played them. A sound whose sub
    // is heard plays each take on a processor of its own, restored from the sound's state.
    const auto take = [] (const factory::Performance& performance)
    {
        std::unique_ptr<MirewhelpAudioProcessor> own;
        if (processor->getValueTreeState().getRawParameterValue ("SUB_LEVEL")->load() > 0.0f)
        {
            juce::MemoryBlock sound;
            processor->getStateInformation (sound);
            own = std::make_unique<MirewhelpAudioProcessor>();
            own->setStateInformation (sound.getData(), (int)sound.getSize());
            EXPECT_TRUE (factory::waitForSound (*own, kSoundWaitMs));
        }
        const orlune::test::SeededSystemRandom seeded (2718);
        return factory::measure (factory::play (own != nullptr ? *own : *processor, performance));
    };
    for (size_t index = 0; index < entries().size(); index += stride)
    {
        const auto& preset = entries()[index];
        SCOPED_TRACE (preset.name.toStdString());
        for (const auto number : preset.analysis.macroUsed)
        {
            SCOPED_TRACE ("macro " + std::to_string (number));
            juce::String error;
            ASSERT_TRUE (load (preset, error)) << error;
            auto& tree = processor->getValueTreeState();
            for (int slot = 1; slot <= 32; ++slot)
            {
                const juce::String n (slot);
                const auto source = (int)tree.getRawParameterValue ("MOD" + n + "_SRC")->load();
                if ((source >= 1 && source <= 4) || (source >= 9 && source <= 12)) // LFO 1..4, 5..8
                    factory::Patch (*processor).set (("MOD" + n + "_DEPTH").toRawUTF8(), 0.0f);
            }
            factory::Patch (*processor).choose ("ARP_MODE", "Up"); // a random order repeats no take
            // The stutter decides its steps at random: every step repeats, forwards, on time.
            const auto* rack = processor->getZuzorudivEngine();
            for (int i = 0; i < rack->getMirrorCount(); ++i)
                if (const auto& module = rack->getMirrorEntry (i); module.type == "Rerarera")
                    for (const auto& [field, value] : {std::pair{"RERARERA_CHANCE", 1.0f}, std::pair{"RERARERA_JITTER", 0.0f},
                                                       std::pair{"RERARERA_REVERSE", 0.0f}})
                        factory::Patch (*processor).set (
                            Orlune::ZuzorudivParams::resolveLaneParamId (module.lane, "Rerarera", field).toRawUTF8(), value);
            auto performance = factory::heldPerformanceFor (categoryOf (preset));
            for (auto& note : performance.notes)
                note.length = std::min (note.length, 1.5);
            performance.seconds = 2.0;
            std::vector<factory::Measures> saved{take (performance), take (performance)};
            const bool random = difference (saved[0], saved[1]) > 0.02f;
            if (random)
                saved.push_back (take (performance));
            auto& macro = *processor->getValueTreeState().getParameter ("MACRO" + juce::String (number));
            macro.setValueNotifyingHost (macro.getValue() < 0.5f ? 1.0f : 0.0f);
            std::vector<factory::Measures> moved{take (performance)};
            while (random && moved.size() < saved.size())
                moved.push_back (take (performance));
            for (const auto& m : moved)
                EXPECT_LE (m.peakDb, -1.0f) << "the macro's whole travel is clean";
            const auto lines = [&]
            {
                juce::String text;
                for (const auto& m : saved)
                    text << factory::measuresLine ("as saved", m) << "\n";
                for (const auto& m : moved)
                    text << factory::measuresLine ("moved", m) << "\n";
                return text;
            };
            if (!random)
            {
                EXPECT_GT (difference (saved[0], moved[0]), difference (saved[0], saved[1]) + 0.05f) << lines();
                continue;
            }
            const auto savedMean = meanOf (saved), movedMean = meanOf (moved);
            float spread = 0.0f;
            for (const auto& m : saved)
                spread = std::max (spread, difference (m, savedMean));
            EXPECT_GT (difference (savedMean, movedMean), 0.5f * spread + 0.05f) << lines();
        }
    }
}

TEST_F (FactoryLibraryTest, TheInitStateOfCreateIsTheFactoryInit)
{
    const auto result = orlune::intent::OrluneInitStateProvider (manager(), processor->getValueTreeState()).createInitState();
    EXPECT_TRUE (result.success);
    EXPECT_EQ (result.source, "factory_init_preset_dahdsr");
    EXPECT_TRUE (result.warnings.isEmpty()) << result.warnings.joinIntoString ("; ");
}

// From INIT, next steps through every factory preset once, A to Z ignoring case, and comes back.
TEST_F (FactoryLibraryTest, NextFromInitVisitsEveryPresetOnceByNameThenWraps)
{
    std::vector<juce::String> byName;
    for (const auto& preset : entries())
        byName.push_back (preset.name);
    std::sort (byName.begin(), byName.end(), [] (auto& a, auto& b) { return a.compareIgnoreCase (b) < 0; });
    const auto init = std::find (byName.begin(), byName.end(), "INIT");
    ASSERT_NE (init, byName.end());
    std::rotate (byName.begin(), init + 1, byName.end()); // the presets after INIT, then INIT

    manager().clearNavigationContext();
    juce::String error;
    ASSERT_TRUE (manager().tryLoadPreset (*find ("INIT"), manager().getCurrentSlot(), &error)) << error;
    std::vector<juce::String> visited;
    for (size_t step = 0; step < byName.size(); ++step)
    {
        manager().loadNextPreset();
        visited.push_back (manager().getCurrentPreset().name);
    }
    EXPECT_EQ (visited, byName);
}

// The sounds, as their categories are played: a held take (and a phrase for arps, plucks and
// stabs), measured. Printed as a table for the listener.
TEST_F (FactoryLibraryTest, EachSoundIsOfItsCategoryAtTheLibrarysLevelAndNoTwoAreAlike)
{
    struct Heard
    {
        juce::String name, category;
        factory::Measures held, phrase;
    };
    std::vector<Heard> library;
    for (const auto& preset : entries())
    {
        juce::String error;
        ASSERT_TRUE (load (preset, error)) << preset.name << ": " << error;
        Heard heard{preset.name, categoryOf (preset), {}, {}};
        heard.held = factory::measure (factory::play (*processor, factory::heldPerformanceFor (heard.category)));
        // An effect with random parts (a sample and hold, a stutter's chance) moves more in one
        // play than in the next (Glitch Burst's movement went from 1.98 to over 2 from play to
        // play): it is heard moving in one of three plays at least.
        for (int play = 1; play < 3 && heard.category == "FX" && !effectMoves (heard.held); ++play)
            if (auto again = factory::measure (factory::play (*processor, factory::heldPerformanceFor (heard.category)));
                again.movement > heard.held.movement)
                heard.held = again;
        if (const auto phrase = factory::phraseFor (heard.category); !phrase.notes.empty())
            heard.phrase = factory::measure (factory::play (*processor, phrase));
        library.push_back (heard);
    }

    juce::String table = factory::measuresHeader() + "\n";
    for (const auto& heard : library)
        table << factory::measuresLine (heard.name + " (" + heard.category + ")", heard.held) << "\n";
    std::cout << table;

    for (const auto& heard : library)
    {
        SCOPED_TRACE (factory::measuresLine (heard.name, heard.held).toStdString());
        const auto& m = heard.held;
        const auto& c = heard.category;
        // Level: within the library's range (one held C3 sets each sound's level, and the
        // category's own notes stay near it), never clipping, no offset, and every tail dies away.
        EXPECT_TRUE (m.finite);
        EXPECT_LE (m.peakDb, -3.0f);
        EXPECT_GE (m.peakDb, -22.0f);
        EXPECT_GE (m.loudDb, -28.0f);
        EXPECT_LT (m.dcDb, -40.0f);
        EXPECT_TRUE (m.tailDropDb <= -2.0f || m.endDb <= -60.0f) << "the tail dies away";

        if (c == "Bass")
        {
            EXPECT_GE (m.lowShare, 0.5f) << "most of a bass is below 250 Hz";
            EXPECT_LT (m.centroidHz, 450.0f);
        }
        else if (c == "Lead")
        {
            EXPECT_LE (m.attackMs, 80.0f) << "a lead speaks at once";
            EXPECT_GE (m.sustainDb, -10.0f) << "and holds";
            EXPECT_GE (m.centroidHz, 350.0f);
        }
        else if (c == "Pad")
        {
            EXPECT_GE (m.attackMs, 250.0f) << "a pad swells in";
            EXPECT_GE (m.releaseMs, 1000.0f) << "and fades out slowly";
            EXPECT_GE (m.width, 0.25f) << "and is wide";
        }
        else if (c == "Pluck" || c == "Stab")
        {
            EXPECT_LE (m.attackMs, 30.0f) << "struck";
            EXPECT_LE (m.sustainDb, -15.0f) << "and gone before the key is let go";
        }
        else if (c == "Keys")
        {
            EXPECT_LE (m.attackMs, 40.0f) << "struck";
        }
        else if (c == "Arp")
        {
            EXPECT_GE (heard.phrase.onsets, 3.0f) << "a held chord plays a run of notes";
        }
        else if (c == "Drone")
        {
            EXPECT_GE (m.sustainDb, -9.0f) << "a drone holds";
            EXPECT_GE (m.releaseMs, 1000.0f);
        }
        else if (c == "Riser")
        {
            EXPECT_TRUE (m.brightening >= 0.5f || m.swellDb >= 4.0f) << "a riser rises";
        }
        else if (c == "FX")
        {
            EXPECT_TRUE (effectMoves (m)) << "an effect moves";
        }
        else if (c == "Texture")
        {
            EXPECT_GE (m.movement, 1.5f) << "a texture moves";
            EXPECT_GE (m.width, 0.15f);
        }
        if (c == "Pluck" || c == "Stab")
        {
            EXPECT_GE (heard.phrase.onsets, 1.0f) << "each note of the phrase is heard";
        }
    }

    // No two sounds are near-duplicates; the closest pairs are printed with the table.
    std::vector<std::pair<float, juce::String>> pairs;
    for (size_t i = 0; i < library.size(); ++i)
        for (size_t j = i + 1; j < library.size(); ++j)
        {
            const auto distance = factory::soundDistance (library[i].held, library[j].held);
            pairs.push_back ({distance, library[i].name + " ~ " + library[j].name});
            EXPECT_GT (distance, 0.2f) << library[i].name << " and " << library[j].name << " sound alike";
        }
    std::sort (pairs.begin(), pairs.end());
    for (size_t k = 0; k < std::min<size_t> (pairs.size(), 6); ++k)
        std::cout << "closest: " << pairs[k].second << " " << pairs[k].first << "\n";
}

// Stepping through the library with one held C3, no sound jumps out of its category or drops
// away from it: each one's loudest 50 ms lies within 3 dB of its category's median. A sound whose
// plays differ at all (random parts, free-running LFOs, free phases) is heard by the loudest of
// five plays, as the library is levelled by its loudest play: the C3 of Dark Matter spread over
// 3.0 dB in eight plays, Alien Chatter's over 3.4 dB, Aurora Dedav's (under a slow free-running
// LFO) over 2.7 dB in 32.
// And every sound leaves headroom for a chord: C3 E3 G3 B3 at velocity 100 peaks under full
// scale, since nothing after the master level limits the output. Printed as a table for the
// listener. A sanitized build, many times slower, hears every third preset.
TEST_F (FactoryLibraryTest, OneHeldNoteIsAtItsCategorysLevelAndAChordLeavesHeadroom)
{
    const size_t stride = orlune::kSanitizedBuild ? 3 : 1;
    struct Heard
    {
        juce::String name, category;
        float noteDb, notePeakDb;
        factory::Measures chord;
    };
    std::vector<Heard> library;
    std::map<juce::String, std::vector<float>> levelsOf;
    for (size_t index = 0; index < entries().size(); index += stride)
    {
        const auto& preset = entries()[index];
        juce::String error;
        ASSERT_TRUE (load (preset, error)) << preset.name << ": " << error;
        const auto category = categoryOf (preset);
        std::vector<factory::Measures> notes;
        for (int play = 0; play < 2 || (play < 5 && std::abs (notes[0].loudDb - notes[1].loudDb) > 0.02f); ++play)
            notes.push_back (factory::measure (factory::play (*processor, factory::levelNoteFor (category))));
        const auto& note = *std::max_element (notes.begin(), notes.end(),
                                              [] (const auto& a, const auto& b) { return a.loudDb < b.loudDb; });
        Heard heard{preset.name, category, note.loudDb, note.peakDb,
                    factory::measure (factory::play (*processor, factory::headroomChordFor (category)))};
        EXPECT_TRUE (std::all_of (notes.begin(), notes.end(), [] (const auto& m) { return m.finite; })) << preset.name;
        levelsOf[category].push_back (heard.noteDb);
        library.push_back (heard);
    }
    std::map<juce::String, float> medians;
    for (auto& [category, levels] : levelsOf)
    {
        std::sort (levels.begin(), levels.end());
        const auto middle = levels.size() / 2;
        medians[category] = levels.size() % 2 == 1 ? levels[middle] : 0.5f * (levels[middle - 1] + levels[middle]);
    }

    const auto field = [] (float value, int width) { return juce::String (value, 1).paddedLeft (' ', width); };
    juce::String table = juce::String ("name (category)").paddedRight (' ', 32) + " C3 loud  C3 peak  median  chord peak\n";
    for (const auto& heard : library)
        table << (heard.name + " (" + heard.category + ")").paddedRight (' ', 32) << field (heard.noteDb, 8)
              << field (heard.notePeakDb, 9) << field (medians[heard.category], 8) << field (heard.chord.peakDb, 12) << "\n";
    std::cout << table;

    for (const auto& heard : library)
    {
        SCOPED_TRACE (heard.name.toStdString() + " (" + heard.category.toStdString() + ")");
        EXPECT_TRUE (heard.chord.finite);
        EXPECT_NEAR (heard.noteDb, medians[heard.category], 3.0f) << "one held C3 against its category";
        EXPECT_LT (heard.chord.peakDb, 0.0f) << "a four-note chord clips";
    }
}

namespace
{
constexpr int kBlock = factory::kAuditionBlock;

int blocksIn (double seconds)
{
    return (int)(seconds * factory::kAuditionRate / kBlock);
}

// Plays one note held for `holdSeconds` into a take of `takeSeconds`, then runs on, unrecorded,
// until the output has been silent for half a second (20 s at most), so the next note finds
// the same voice free.
juce::AudioBuffer<float> playAlone (MirewhelpAudioProcessor& processor, int note, double holdSeconds,
                                    double takeSeconds)
{
    const int holdBlocks = blocksIn (holdSeconds), takeBlocks = blocksIn (takeSeconds);
    juce::AudioBuffer<float> take (2, takeBlocks * kBlock), buffer (2, kBlock);
    take.clear();
    juce::MidiBuffer midi;
    int quietBlocks = 0;
    for (int b = 0; b < takeBlocks || (quietBlocks < blocksIn (0.5) && b < blocksIn (20.0)); ++b)
    {
        midi.clear();
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        if (b == holdBlocks)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        buffer.clear();
        processor.processBlock (buffer, midi);
        if (b < takeBlocks)
            for (int c = 0; c < 2; ++c)
                take.copyFrom (c, b * kBlock, buffer, c, 0, kBlock);
        quietBlocks = b > holdBlocks && buffer.getMagnitude (0, kBlock) < 1.0e-5f ? quietBlocks + 1 : 0;
    }
    return take;
}

// Runs the processor with no note for a while.
void rest (MirewhelpAudioProcessor& processor, double seconds)
{
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer none;
    for (int b = 0; b < blocksIn (seconds); ++b)
    {
        buffer.clear();
        processor.processBlock (buffer, none);
    }
}

// The difference of two takes over [from, to) seconds, in dB against the second's level.
float differenceDb (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, double from, double to)
{
    const int start = (int)(from * factory::kAuditionRate);
    const int end = std::min ((int)(to * factory::kAuditionRate), b.getNumSamples());
    double difference = 0.0, level = 1.0e-20;
    for (int c = 0; c < 2; ++c)
        for (int i = start; i < end; ++i)
        {
            const double d = (double)a.getSample (c, i) - b.getSample (c, i);
            difference += d * d;
            level += (double)b.getSample (c, i) * b.getSample (c, i);
        }
    return (float)(10.0 * std::log10 (std::max (difference, 1.0e-20) / level));
}
} // namespace

// A sound with random parts (a sample-and-hold, a stutter's chance) plays differently each
// time: every play of it stays at or under the library's level (its held C3) and the peak
// limits, not only the one the library was levelled by. Alien Chatter's loudest 50 ms went from
// -18.4 to -13.9 dB over a few plays. The plays draw their random parts from seeds of their own,
// none the library's, so that what they play does not hang on what the process ran before.
TEST_F (FactoryLibraryTest, EveryPlayOfASoundWithRandomPartsStaysAtTheLibrarysLevel)
{
    for (const auto* name : {"Alien Chatter", "Glitch Burst"})
    {
        SCOPED_TRACE (name);
        const auto preset = std::find_if (entries().begin(), entries().end(),
                                          [name] (const PresetInfo& p) { return p.name == name; });
        ASSERT_NE (preset, entries().end());
        float loudest = -200.0f, highestPeak = -200.0f, highestChordPeak = -200.0f;
        for (int play = 0; play < 6; ++play)
        {
            const orlune::test::SeededSystemRandom restoredAfterThePlay (0);
            processor->reseedRandomSources (juce::String (name).hashCode64() + 7919 * (play + 1));
            juce::String error;
            ASSERT_TRUE (load (*preset, error)) << error;
            const auto category = categoryOf (*preset);
            const auto heard = factory::measure (factory::play (*processor, factory::heldPerformanceFor (category)));
            const auto note = factory::measure (factory::play (*processor, factory::levelNoteFor (category)));
            const auto chord = factory::measure (factory::play (*processor, factory::headroomChordFor (category)));
            loudest = std::max (loudest, note.loudDb);
            highestPeak = std::max (highestPeak, heard.peakDb);
            highestChordPeak = std::max (highestChordPeak, chord.peakDb);
        }
        EXPECT_LE (loudest, factory::targetLoudDbFor (categoryOf (*preset)) + 1.0f) << "one held C3";
        EXPECT_LE (highestPeak, -3.0f) << "the held take";
        EXPECT_LT (highestChordPeak, 0.0f) << "the chord";
    }
}

// A sound starts as itself whatever was played before it: the first note after a load is the
// note the sound plays again, sample for sample (the same seeds, sounds without free-running
// modulation), not a note whose filter glides down from the last sound's cutoff for 50 ms.
// The load is followed by a second of silence, as a user takes to reach the keys.
TEST_F (FactoryLibraryTest, TheFirstNoteAfterALoadIsTheSoundsOwnWhateverPlayedBefore)
{
    for (const auto* before : {"INIT", "Round Sub"})
        for (const auto* sound : {"Glass Pluck", "Digital Pluck", "Laser Zap"})
        {
            SCOPED_TRACE (std::string (before) + " then " + sound);
            const auto* previous = find (before);
            const auto* loaded = find (sound);
            ASSERT_TRUE (previous != nullptr && loaded != nullptr);
            juce::String error;
            processor->prepareToPlay (factory::kAuditionRate, factory::kAuditionBlock);
            ASSERT_TRUE (load (*previous, error)) << error;
            playAlone (*processor, 60, 0.3, 0.3);
            ASSERT_TRUE (load (*loaded, error)) << error;
            rest (*processor, 1.0);

            juce::AudioBuffer<float> first, again;
            {
                const orlune::test::SeededSystemRandom seeded (99);
                first = playAlone (*processor, 60, 0.6, 0.8);
            }
            {
                const orlune::test::SeededSystemRandom seeded (99);
                again = playAlone (*processor, 60, 0.6, 0.8);
            }
            EXPECT_LT (differenceDb (first, again, 0.0, 0.06), -60.0f) << "the attack";
            EXPECT_LT (differenceDb (first, again, 0.06, 0.5), -60.0f) << "the rest";
        }
}
