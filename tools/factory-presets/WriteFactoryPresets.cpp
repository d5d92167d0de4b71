// Writes ORLUNE's factory preset library: every sound of the recipe book (FactoryRecipes.cpp)
// made on a live processor from the init patch, saved through the preset files' own writer as
// a factory preset of the pack "FactoryCore", then loaded back, played, brought to the library's
// common level and measured for its sidecar. Prints one line of measures per preset, and writes
// them to <report file> when one is named. Refuses (exit 1) a recipe that names anything the
// synthesizer does not have, and a sound that does not load or play.
//
//     orlune_write_factory_presets <folder> [<report file> [<preset name> ...]]
//
// The book is shared among four processes (each started as this program with "--part <i>/<n>"),
// whose lines are put back in the book's order. With names, only those presets are made, in this
// process, and the folder's others are kept: the quick way round while a recipe is being voiced.
// Without names the folder's earlier presets are removed first. Every process runs in a home
// folder of its own, so no setting or preset of the user's is read or written.

#include "FactoryLibrary.h"

#include "processor/PluginProcessor.h"
#include "support/IsolatedHome.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

namespace
{
constexpr int kParts = 4;

// Makes the selected recipes here; false on any problem.
bool writeHere (const juce::File& folder, const orlune::factory::RecipeSelection& selection,
                std::vector<orlune::factory::TableLine>& lines)
{
    const auto home = orlune::test::isolateHome ("orlune-factory-presets");
    bool ok = false;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        MirewhelpAudioProcessor processor;
        ok = orlune::factory::writeFactoryLibrary (processor, folder, selection, lines);
    }
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return ok;
}

// Runs the parts as processes of their own; each prints its lines as "<recipe>\t<text>".
bool writeInParts (const juce::File& folder, std::vector<orlune::factory::TableLine>& lines)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    std::vector<std::unique_ptr<juce::ChildProcess>> parts;
    for (int part = 0; part < kParts; ++part)
    {
        parts.push_back (std::make_unique<juce::ChildProcess>());
        const juce::StringArray arguments{program, folder.getFullPathName(), "--part",
                                          juce::String (part) + "/" + juce::String (kParts)};
        if (!parts.back()->start (arguments, juce::ChildProcess::wantStdOut))
        {
            lines.push_back ({-1, "could not start " + arguments.joinIntoString (" ")});
            return false;
        }
    }
    bool ok = true;
    for (auto& part : parts)
    {
        for (const auto& line : juce::StringArray::fromLines (part->readAllProcessOutput()))
            if (line.containsChar ('\t'))
                lines.push_back ({line.upToFirstOccurrenceOf ("\t", false, false).getIntValue(),
                                  line.fromFirstOccurrenceOf ("\t", false, false)});
        part->waitForProcessToFinish (-1);
        ok = ok && part->getExitCode() == 0;
    }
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
    std::vector<orlune::factory::TableLine> lines;

    // A part: its lines go to the process that started it.
    if (argc == 4 && juce::String (argv[2]) == "--part")
    {
        orlune::factory::RecipeSelection selection;
        selection.part = juce::String (argv[3]).upToFirstOccurrenceOf ("/", false, false).getIntValue();
        selection.parts = std::max (1, juce::String (argv[3]).fromFirstOccurrenceOf ("/", false, false).getIntValue());
        const bool ok = writeHere (folder, selection, lines);
        for (const auto& line : lines)
            std::cout << line.recipe << "\t" << line.text << "\n";
        return ok ? 0 : 1;
    }

    const auto report = argc >= 3 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]) : juce::File();
    orlune::factory::RecipeSelection selection;
    for (int i = 3; i < argc; ++i)
        selection.names.add (juce::String::fromUTF8 (argv[i]));

    bool ok = false;
    if (selection.names.isEmpty())
    {
        if (folder.createDirectory())
            orlune::factory::removeFactoryPresets (folder);
        ok = writeInParts (folder, lines);
    }
    else
        ok = writeHere (folder, selection, lines);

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
    return ok ? 0 : 1;
}
