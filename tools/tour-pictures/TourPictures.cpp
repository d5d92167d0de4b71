#include "TourPictures.h"

#include "core/OrluneDataPaths.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/CustomLookAndFeel.h"
#include "ui/foundation/XY_PadComponent.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/synth/SynthPanel.h"

#include <memory>
#include <vector>

namespace juce
{
// JUCE's step of its Linux message loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace orlune::tour
{
namespace
{
using Editor = MirewhelpAudioProcessorEditor;

constexpr const char* firstRunTheme = "orlune.foundry_steel";

// Lets fades, deferred layouts and first ticks finish.
void settle (int milliseconds = 400)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

juce::Image cut (const juce::Image& picture, juce::Rectangle<int> area)
{
    return picture.getClippedImage (area.getIntersection (picture.getBounds())).createCopy();
}

// Where a component of the editor lies in the editor's picture.
juce::Rectangle<int> areaOf (Editor& editor, juce::Component& component)
{
    return editor.getLocalArea (&component, component.getLocalBounds());
}

// The page's own children of one kind.
template <typename Child> std::vector<Child*> childrenOfType (juce::Component& page)
{
    std::vector<Child*> found;
    for (auto* child : page.getChildren())
        if (auto* typed = dynamic_cast<Child*> (child))
            found.push_back (typed);
    return found;
}

// The page's framed column of that title; the page itself when it has none.
juce::Component& groupTitled (juce::Component& page, const juce::String& title)
{
    for (auto* group : childrenOfType<juce::GroupComponent> (page))
        if (group->getText() == title)
            return *group;
    return page;
}

// Four panels of the synth page framed on a dark ground, two by two: the order a sound is
// shaped in, left to right and top to bottom.
juce::Image composite (const std::vector<juce::Image>& panels, juce::Colour frame)
{
    constexpr int width = 1280, height = 720, margin = 24;
    juce::Image board (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (board);
    g.fillAll (juce::Colour (0xFF07090C));
    const int cellWidth = (width - 3 * margin) / 2, cellHeight = (height - 3 * margin) / 2;
    for (size_t i = 0; i < panels.size() && i < 4; ++i)
    {
        const juce::Rectangle<int> cell (margin + (int)(i % 2) * (cellWidth + margin),
                                         margin + (int)(i / 2) * (cellHeight + margin), cellWidth, cellHeight);
        const auto& panel = panels[i];
        const float fit = juce::jmin ((float)(cell.getWidth() - 16) / (float)panel.getWidth(),
                                      (float)(cell.getHeight() - 16) / (float)panel.getHeight(), 1.0f);
        const auto placed = juce::Rectangle<float> ((float)panel.getWidth() * fit, (float)panel.getHeight() * fit)
                                .withCentre (cell.toFloat().getCentre());
        g.setColour (juce::Colour (0xFF10141A));
        g.fillRoundedRectangle (cell.toFloat(), 10.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (panel, placed);
        g.setColour (frame);
        g.drawRoundedRectangle (cell.toFloat().reduced (0.5f), 10.0f, 1.5f);
    }
    return board;
}
} // namespace

juce::Image paintWithSoftwareRenderer (juce::Component& component, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float)component.getWidth() * scale),
                       juce::roundToInt ((float)component.getHeight() * scale), false, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colours::black);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

std::vector<Picture> renderTourPictures (const Painter& painter)
{
    MirewhelpAudioProcessor processor;
    std::unique_ptr<Editor> editor (dynamic_cast<Editor*> (processor.createEditor()));
    if (editor == nullptr)
        return {};
    editor->applyThemeByKey (firstRunTheme, Editor::ThemeApplyReason::StartUp, false);
    editor->setUiScale (1.0f);
    settle();

    std::vector<Picture> pictures;
    const auto add = [&pictures] (const char* name, juce::Image image)
    { pictures.push_back ({name, std::move (image)}); };

    // The Synth tour: the page, its oscillators around the Delta router, the four shaping
    // sections and the preset browser over the page.
    editor->setPage (0);
    settle();
    const auto synth = painter (*editor, 1.0f);
    auto& page = *editor->synthPanel;
    add ("synth_overview.png", synth);
    add ("synth_oscillators_delta.png", cut (synth, areaOf (*editor, page.oscillatorGroup)));
    const auto envelopes = areaOf (*editor, *page.envelopePanels[0]).getUnion (areaOf (*editor, *page.envelopePanels[1]));
    add ("synth_shape_motion_composite.png",
         composite ({cut (synth, areaOf (*editor, page.prismGroup)), cut (synth, areaOf (*editor, page.filterGroup)),
                     cut (synth, envelopes), cut (synth, areaOf (*editor, page.lfoGroup))},
                    editor->lookAndFeel->findColour (juce::Slider::thumbColourId).withAlpha ((juce::uint8)0x99)));
    // The browser as the tour's "Browse presets" opens it: on the factory library (the build's).
    auto& index = processor.getPresetManager().getIndex();
    index.useLibraryFolders (orlune::OrluneDataPaths::getDataRoot(), juce::File (ORLUNE_FACTORY_PRESETS_DIR));
    index.startFullScan();
    for (int wait = 0; wait < 100 && index.getEntries().empty(); ++wait)
        settle (50);
    auto& browser = *editor->presetBrowserOverlay;
    browser.sourceTree.selectSource (orlune::PresetSourceType::Factory, "FactoryCore", juce::dontSendNotification);
    browser.show();
    settle();
    add ("preset_browser_overview.png", painter (*editor, 1.0f));
    browser.hide();
    settle();

    // The Dedav tour: the page, its parent bank, the incubator (the puck's pad over the
    // Z domain rail) and the inspector down to the send row.
    editor->setPage (5);
    auto& forge = *editor->forgePanel;
    // The petals turn with the clock: at a fixed moment, every drawing is alike.
    const auto still = [] { return 0.0; };
    for (auto* preview : childrenOfType<MandalaVisualizer> (forge)) // the corner previews
        preview->setClock (still);
    for (auto* pad : childrenOfType<XY_PadComponent> (forge))
        pad->getPuck().setClock (still);
    settle();
    const auto dedav = painter (*editor, 1.0f);
    add ("forge_hero_mandala_overview.png", cut (dedav, areaOf (*editor, forge)));
    add ("forge_parent_zoz_bank.png", cut (dedav, areaOf (*editor, groupTitled (forge, "PARENT ZOZ BANK"))));
    add ("forge_incubator_workspace.png", cut (dedav, areaOf (*editor, groupTitled (forge, "INCUBATOR"))));
    add ("forge_controls_zoz_inspector.png", cut (dedav, areaOf (*editor, groupTitled (forge, "ZOZ INSPECTOR"))));

    editor.reset();
    settle (100);
    return pictures;
}
} // namespace orlune::tour
