#include "TourPictures.h"

#include "core/OrluneDataPaths.h"
#include "core/SanitizedBuild.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/timing/ShowingTimer.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/synth/DeltaCoreComponent.h"
#include "ui/synth/DeltaRoutingComponent.h"
#include "ui/synth/SynthPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"

#include <algorithm>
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
    // The editor is drawn without a window, so no window's frames ask the sleeping panels
    // whether they have work: each pass here does, as a frame would.
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        OrluneUI::ShowingTimer::pollForWorkNow();
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    }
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

// The card shows a step's picture in an area about 876 x 178 pixels at the editor's own size
// (864 x 197 over the Dedav page): a picture of at most 1300 x 262 pixels of the page, drawn one
// to one, shows there at two thirds of its real size or more. A tall column is cut in pieces
// laid side by side.
constexpr int maxWidth = 1300, maxHeight = 262;
constexpr int margin = 6, gap = 10;

// `area` cut into `count` pieces of equal height, top to bottom.
std::vector<juce::Rectangle<int>> rowsOf (juce::Rectangle<int> area, int count)
{
    std::vector<juce::Rectangle<int>> rows;
    for (int i = 0; i < count; ++i)
    {
        const int top = area.getY() + area.getHeight() * i / count, bottom = area.getY() + area.getHeight() * (i + 1) / count;
        rows.push_back (area.withY (top).withBottom (bottom));
    }
    return rows;
}

// `height` rows of `area` centred on `centreY`, inside it.
juce::Rectangle<int> bandOf (juce::Rectangle<int> area, int centreY, int height)
{
    const int top = juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - height), centreY - height / 2);
    return area.withY (top).withHeight (juce::jmin (height, area.getHeight()));
}

// Pieces of one page laid side by side, one to one, each framed, on the tours' dark ground.
juce::Image sideBySide (const std::vector<juce::Image>& pieces, juce::Colour frame)
{
    int width = 2 * margin - gap, inner = 0;
    for (const auto& piece : pieces)
    {
        width += piece.getWidth() + gap;
        inner = juce::jmax (inner, piece.getHeight());
    }
    juce::Image board (juce::Image::RGB, juce::jmax (1, width), inner + 2 * margin, true, juce::SoftwareImageType());
    juce::Graphics g (board);
    g.fillAll (juce::Colour (0xFF07090C));
    int x = margin;
    for (const auto& piece : pieces)
    {
        const int y = margin + (inner - piece.getHeight()) / 2;
        g.drawImageAt (piece, x, y);
        g.setColour (frame);
        g.drawRect (juce::Rectangle<int> (x, y, piece.getWidth(), piece.getHeight()).expanded (1), 1);
        x += piece.getWidth() + gap;
    }
    jassert (board.getWidth() <= maxWidth + 2 * margin && board.getHeight() <= maxHeight + 2 * margin);
    return board;
}

// The pieces of a picture.
std::vector<juce::Image> cuts (const juce::Image& picture, const std::vector<juce::Rectangle<int>>& areas)
{
    std::vector<juce::Image> pieces;
    for (const auto& area : areas)
        pieces.push_back (cut (picture, area));
    return pieces;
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

    const auto frame =
        editor->getCustomLookAndFeel()->findColour (juce::Slider::thumbColourId).withAlpha ((juce::uint8)0x99);

    // The Synth tour: the page's top band from the oscillators to the macros, its oscillators
    // around the Delta router, the four shaping sections and the preset browser over the page.
    editor->setPage (0);
    auto& page = *editor->getSynthPanel();
    // The router's glow and the oscillator displays move with the clock: at a fixed moment,
    // every drawing is alike.
    const auto still = [] { return 0.0; };
    page.deltaCore->clock = still;
    page.deltaRouting->clock = still;
    for (auto& oscillator : page.oscillatorPanels)
        oscillator->setVisualizerClock (still);
    settle();
    const auto synth = painter (*editor, 1.0f);
    const auto oscillators = areaOf (*editor, page.oscillatorGroup);
    const auto macros = areaOf (*editor, *editor->getMasterMacroOverlay());
    add ("synth_overview.png",
         sideBySide ({cut (synth, juce::Rectangle<int>::leftTopRightBottom (
                                      oscillators.getX(), oscillators.getY(),
                                      juce::jmin (macros.getRight(), oscillators.getX() + maxWidth), oscillators.getY() + maxHeight - 12))},
                     frame));
    add ("synth_oscillators_delta.png", sideBySide (cuts (synth, rowsOf (oscillators, 2)), frame));
    const auto lowerRow = areaOf (*editor, *page.envelopePanels[0])
                              .getUnion (areaOf (*editor, *page.envelopePanels[1]))
                              .getUnion (areaOf (*editor, page.prismGroup))
                              .getUnion (areaOf (*editor, page.lfoGroup));
    const auto filter = areaOf (*editor, page.filterGroup);
    const auto filterKnobs = filter.withTrimmedTop (filter.getHeight() - 140).withWidth (filter.getWidth() * 2 / 5);
    add ("synth_shape_motion_composite.png",
         sideBySide ({cut (synth, lowerRow.withHeight (juce::jmin (lowerRow.getHeight(), maxHeight - 12))), cut (synth, filterKnobs)},
                     frame));

    // The browser as the tour's "Browse presets" opens it, on the factory library (the
    // build's): its sources, search, tags, the list's columns and its first rows.
    auto& index = processor.getPresetManager().getIndex();
    index.useLibraryFolders (orlune::OrluneDataPaths::getDataRoot(), juce::File (ORLUNE_FACTORY_PRESETS_DIR));
    // The entries the processor's own scan found (the user's presets) stay until this scan's
    // arrive, later under a sanitizer.
    index.startFullScan();
    const auto listsTheLibrary = [&index]
    {
        const auto& entries = index.getEntries();
        return std::any_of (entries.begin(), entries.end(),
                            [] (const orlune::PresetInfo& e) { return e.source == orlune::PresetSourceType::Factory; });
    };
    for (int wait = 0; wait < 100 * orlune::kSanitizedSlowdown && !listsTheLibrary(); ++wait)
        settle (50);
    auto& browser = *editor->getPresetBrowserOverlay();
    browser.sourceTree.selectSource (orlune::PresetSourceType::Factory, "FactoryCore", juce::dontSendNotification);
    browser.show();
    settle();
    const auto browsing = painter (*editor, 1.0f);
    const auto overlay = areaOf (*editor, browser).reduced (34, 0).withTrimmedTop (34);
    add ("preset_browser_overview.png",
         sideBySide ({cut (browsing, overlay.withHeight (maxHeight - 12).withWidth (juce::jmin (overlay.getWidth(), maxWidth)))}, frame));
    browser.hide();
    settle();

    // The Dedav tour: a band across the page's three columns, its parent bank, the incubator
    // (the puck's pad and the Z domain rail under it) and the inspector down to the send row.
    editor->setPage (5);
    auto& forge = *editor->getForgePanel();
    // The petals turn with the clock.
    for (auto* preview : childrenOfType<MandalaVisualizer> (forge)) // the corner previews
        preview->setClock (still);
    for (auto* pad : childrenOfType<XY_PadComponent> (forge))
        pad->getPuck().setClock (still);
    settle();
    const auto dedav = painter (*editor, 1.0f);
    const auto bank = areaOf (*editor, groupTitled (forge, "PARENT ZOZ BANK"));
    const auto incubator = areaOf (*editor, groupTitled (forge, "INCUBATOR"));
    const auto inspector = areaOf (*editor, groupTitled (forge, "ZOZ INSPECTOR"));
    const int band = maxHeight - 12;
    add ("forge_hero_mandala_overview.png",
         sideBySide (cuts (dedav, {bank.withHeight (band), bandOf (incubator, incubator.getCentreY(), band), inspector.withHeight (band)}),
                     frame));
    add ("forge_parent_zoz_bank.png", sideBySide (cuts (dedav, rowsOf (bank, 3)), frame));
    add ("forge_incubator_workspace.png",
         sideBySide (cuts (dedav, {bandOf (incubator, incubator.getCentreY(), band), incubator.withTrimmedTop (incubator.getHeight() - 56)}),
                     frame));
    add ("forge_controls_zoz_inspector.png", sideBySide (cuts (dedav, rowsOf (inspector, 3)), frame));

    editor.reset();
    settle (100);
    return pictures;
}
} // namespace orlune::tour
