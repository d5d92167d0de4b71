// Draws the guided tours' pictures from the real pages and writes them as PNG files into a
// folder (make tour-pictures: resources/onboarding), under the names the tours look up. It runs
// in a home folder of its own, so the first-run settings it meets are a fresh install's and no
// setting or preset of the user's is read or written.
//
//     orlune_tour_pictures <folder>

#include "TourPictures.h"

#include "core/GlobalUiProps.h"
#include "ui/editor/EditorFactory.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <utility>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: orlune_tour_pictures <folder>\n";
        return 2;
    }
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    const auto home = std::filesystem::temp_directory_path() / ("orlune-tour-pictures-" + std::to_string (::getpid()));
    ::setenv ("HOME", home.c_str(), 1);
    for (const auto& [variable, subfolder] : {std::pair{"XDG_CONFIG_HOME", ".config"}, std::pair{"XDG_DATA_HOME", ".local/share"},
                                           std::pair{"XDG_CACHE_HOME", ".cache"}})
    {
        std::filesystem::create_directories (home / subfolder);
        ::setenv (variable, (home / subfolder).c_str(), 1);
    }

    int failures = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        orlune::ui::installEditorFactory();
        const auto pictures = orlune::tour::renderTourPictures();
        if (pictures.empty())
            ++failures;
        for (const auto& picture : pictures)
        {
            const auto file = folder.getChildFile (picture.fileName);
            juce::PNGImageFormat png;
            file.deleteFile();
            juce::FileOutputStream out (file);
            if (!out.openedOk() || !png.writeImageToStream (picture.image, out))
            {
                std::cerr << "could not write " << file.getFullPathName() << "\n";
                ++failures;
                continue;
            }
            std::cout << file.getFullPathName() << " " << picture.image.getWidth() << " x " << picture.image.getHeight()
                      << "\n";
        }
        orlune::ui::releaseGlobalUiProps();
    }
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return failures == 0 ? 0 : 1;
}
