// Writes ORLUNE's factory preset library: every sound of the recipe book (FactoryRecipes.cpp)
// made on a live processor from the init patch, saved through the preset files' own writer as
// a factory preset of the pack "FactoryCore", then loaded back, played, brought to the library's
// common level and measured for its sidecar. Prints one line of measures per preset, and writes
// them to <report file> when one is named. Refuses (exit 1) a recipe that names anything the
// synthesizer does not have, and a sound that does not load or play.
//
//     orlune_write_factory_presets <folder> [<report file> [<preset name> ...]]
//
// Each preset is made by a process of its own (this program with "--recipe <index>"), on a
// fresh processor whose random sources it seeds from the preset's name: a preset's files depend
// on its recipe and the build alone, never on which presets were made before it or how many at
// once, so two runs write the same bytes. As many processes run at once as the machine has
// cores (ORLUNE_FACTORY_JOBS says how many otherwise), the slowest first: how long each took
// last time is kept beside the report (<report file>.seconds). Their lines are put back in the
// book's order. With names, only those presets are made and the folder's others are kept: the
// quick way round while a recipe is being voiced. Without names the folder's earlier presets
// are removed first. Every process runs in a home folder of its own, so no setting or preset
// of the user's is read or written.

#include "FactoryLibrary.h"
#include "FactoryRecipes.h"

#include "processor/PluginProcessor.h"
#include "support/IsolatedHome.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

namespace
{
// Makes one recipe of the book here; false on any problem.
bool writeHere (const juce::File& folder, int recipe, std::vector<orlune::factory::TableLine>& lines)
{
    const auto home = orlune::test::isolateHome ("orlune-factory-presets");
    bool ok = false;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        MirewhelpAudioProcessor processor;
        orlune::factory::RecipeSelection selection;
        selection.names.add (orlune::factory::factoryRecipes()[(size_t)recipe].name);
        ok = orlune::factory::writeFactoryLibrary (processor, folder, selection, lines);
    }
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return ok;
}

// How long each preset took last time, by name ("<seconds>\t<name>" a line).
std::map<juce::String, double> readSeconds (const juce::File& file)
{
    std::map<juce::String, double> seconds;
    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
        if (line.containsChar ('\t'))
            seconds[line.fromFirstOccurrenceOf ("\t", false, false)] = line.upToFirstOccurrenceOf ("\t", false, false).getDoubleValue();
    return seconds;
}

int jobCount()
{
    const auto asked = juce::SystemStats::getEnvironmentVariable ("ORLUNE_FACTORY_JOBS", {}).getIntValue();
    return asked > 0 ? asked : std::max (1, juce::SystemStats::getNumCpus());
}

// Makes the recipes, each by a process of its own that prints its lines as "<recipe>\t<text>",
// several at once; `seconds` holds how long each took (wall clock) on return.
bool writeInProcesses (const juce::File& folder, const std::vector<int>& recipes,
                       std::vector<orlune::factory::TableLine>& lines, std::map<juce::String, double>& seconds)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const auto& book = orlune::factory::factoryRecipes();
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex results;
    const auto work = [&]
    {
        for (auto i = next++; i < recipes.size(); i = next++)
        {
            const auto recipe = recipes[i];
            const juce::StringArray arguments{program, folder.getFullPathName(), "--recipe", juce::String (recipe)};
            const auto started = juce::Time::getMillisecondCounterHiRes();
            juce::ChildProcess child;
            std::vector<orlune::factory::TableLine> made;
            bool madeOk = child.start (arguments, juce::ChildProcess::wantStdOut);
            if (!madeOk)
                made.push_back ({recipe, "could not start " + arguments.joinIntoString (" ")});
            else
            {
                for (const auto& line : juce::StringArray::fromLines (child.readAllProcessOutput()))
                    if (line.containsChar ('\t'))
                        made.push_back ({line.upToFirstOccurrenceOf ("\t", false, false).getIntValue(),
                                         line.fromFirstOccurrenceOf ("\t", false, false)});
                child.waitForProcessToFinish (-1);
                madeOk = child.getExitCode() == 0;
                if (!madeOk && made.empty())
                    made.push_back ({recipe, juce::String (book[(size_t)recipe].name) + ": its process failed"});
            }
            const std::lock_guard<std::mutex> lock (results);
            lines.insert (lines.end(), made.begin(), made.end());
            seconds[book[(size_t)recipe].name] = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
            ok = ok && madeOk;
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < std::min (jobCount(), (int)recipes.size()); ++j)
        workers.emplace_back (work);
    for (auto& worker : workers)
        worker.join();
    return ok;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: orlune_write_factory_presets <folder> [<report file> [<preset name> ...]]\n";
        return 2;
    }
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto& book = orlune::factory::factoryRecipes();
    std::vector<orlune::factory::TableLine> lines;

    // One recipe: its lines go to the process that started it.
    if (argc == 4 && juce::String (argv[2]) == "--recipe")
    {
        const auto recipe = juce::String (argv[3]).getIntValue();
        if (recipe < 0 || recipe >= (int)book.size())
        {
            std::cerr << "no recipe " << argv[3] << "\n";
            return 2;
        }
        const bool ok = writeHere (folder, recipe, lines);
        for (const auto& line : lines)
            std::cout << line.recipe << "\t" << line.text << "\n";
        return ok ? 0 : 1;
    }

    const auto report = argc >= 3 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]) : juce::File();
    juce::StringArray names;
    for (int i = 3; i < argc; ++i)
        names.add (juce::String::fromUTF8 (argv[i]));

    bool ok = true;
    for (const auto& name : names)
        if (std::none_of (book.begin(), book.end(), [&] (const auto& r) { return name == r.name; }))
        {
            lines.push_back ({-1, "no recipe named " + name});
            ok = false;
        }
    std::vector<int> recipes;
    for (int i = 0; i < (int)book.size(); ++i)
        if (names.isEmpty() || names.contains (book[(size_t)i].name))
            recipes.push_back (i);

    const auto secondsFile = report != juce::File() ? report.getSiblingFile (report.getFileName() + ".seconds") : juce::File();
    auto seconds = secondsFile != juce::File() ? readSeconds (secondsFile) : std::map<juce::String, double>{};
    const auto lastTime = [&] (int recipe)
    {
        const auto found = seconds.find (book[(size_t)recipe].name);
        return found != seconds.end() ? found->second : 0.0;
    };
    std::stable_sort (recipes.begin(), recipes.end(), [&] (int a, int b) { return lastTime (a) > lastTime (b); });

    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }
    if (names.isEmpty())
        orlune::factory::removeFactoryPresets (folder);
    ok = writeInProcesses (folder, recipes, lines, seconds) && ok;

    std::stable_sort (lines.begin(), lines.end(), [] (const auto& a, const auto& b) { return a.recipe < b.recipe; });
    juce::StringArray table{orlune::factory::tableHeader()};
    for (const auto& line : lines)
        table.add (line.text);
    std::cout << table.joinIntoString ("\n") << "\n";
    if (report != juce::File() && !report.replaceWithText (table.joinIntoString ("\n") + "\n"))
    {
        std::cerr << "could not write " << report.getFullPathName() << "\n";
        ok = false;
    }
    if (secondsFile != juce::File())
    {
        juce::StringArray kept;
        for (const auto& [name, taken] : seconds)
            if (taken > 0.0)
                kept.add (juce::String (taken, 1) + "\t" + name);
        secondsFile.replaceWithText (kept.joinIntoString ("\n") + "\n");
    }
    return ok ? 0 : 1;
}
