// Writes the app's icon, the logo's hexagon mark, as PNG files in the layout of the freedesktop
// hicolor theme: <folder>/<size>x<size>/apps/<name>.png for each size given. The build runs it;
// `make install` and the Debian package install its output.
//
//     orlune_write_app_icons <folder> <name> <size>...

#include "ui/foundation/widgets/LogoPanel.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
// Writes `image` to `target` through a temporary file beside it, so a failed run never leaves
// a half-written icon behind.
bool writePng (const juce::Image& image, const juce::File& target)
{
    if (! target.getParentDirectory().createDirectory())
        return false;
    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
            return false;
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: orlune_write_app_icons <folder> <name> <size>...\n";
        return 2;
    }
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const juce::String name (argv[2]);
    for (int i = 3; i < argc; ++i)
    {
        const juce::String sizeText (argv[i]);
        const auto size = sizeText.getIntValue();
        if (! sizeText.containsOnly ("0123456789") || size < 1 || size > 4096)
        {
            std::cerr << "not an icon size: " << argv[i] << "\n";
            return 2;
        }
        const auto target = folder.getChildFile (sizeText + "x" + sizeText).getChildFile ("apps").getChildFile (name + ".png");
        if (! writePng (makeLogoMarkImage (size), target))
        {
            std::cerr << "cannot write " << target.getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
