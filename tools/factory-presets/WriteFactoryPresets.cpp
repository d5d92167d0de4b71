// Writes ORLUNE's factory preset library: every sound of the recipe book (FactoryRecipes.cpp)
// made on a live processor from the init patch, saved through the preset files' own writer as
// a factory preset of the pack "FactoryCore", then loaded back, played, brought to the library's
// common level and measured for its sidecar. Prints one line of measures per preset, and writes
// them to <report file> when one is named. Refuses (exit 1) a recipe that names anything the
// synthesizer does not have, and a sound that does not load or play.
//
//     orlune_write_factory_presets <folder> [<report file> [<preset name> ...]]
//
// With names, only those presets are made (and the folder's others kept): the quick way round
// while a recipe is being voiced. It runs in a home folder of its own, so no setting or preset of
// the user's is read or written. Without names the folder's earlier presets are removed first.

#include "FactoryLibrary.h"
#include "FactoryRecipes.h"

#include "processor/PluginProcessor.h"
#include "support/IsolatedHome.h"

#include <filesystem>
#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: orlune_write_factory_presets <folder> [<report file> [<preset name> ...]]\n";
        return 2;
    }
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto report = argc >= 3 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]) : juce::File();
    juce::StringArray only;
    for (int i = 3; i < argc; ++i)
        only.add (juce::String::fromUTF8 (argv[i]));

    const auto home = orlune::test::isolateHome ("orlune-factory-presets");

    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        MirewhelpAudioProcessor processor;
        juce::StringArray lines;
        status = orlune::factory::writeFactoryLibrary (processor, folder, lines, only) ? 0 : 1;
        for (const auto& line : lines)
            std::cout << line << "\n";
        if (report != juce::File() && !report.replaceWithText (lines.joinIntoString ("\n") + "\n"))
        {
            std::cerr << "could not write " << report.getFullPathName() << "\n";
            status = 1;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return status;
}
