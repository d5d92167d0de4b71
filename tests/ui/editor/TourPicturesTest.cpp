// The tours' pictures that ship are the real pages as they draw now: drawn again (as make
// tour-pictures draws them, every animation of the pages held at one moment), each equals its
// stored picture within a trace of blending round-off at every pixel, no two are alike, and
// none shows a placeholder's caption. A caption relabelled or a text recoloured is a different
// picture.
#include "core/GlobalUiProps.h"
#include "tour-pictures/TourPictures.h"
#include "ui/editor/OnboardingCard.h"
#include "ui/editor/PluginEditor.h"
#include "ui/forge/ForgePanel.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <typeinfo>

namespace
{
// What a picture drawn again may differ by in a channel at any pixel: a label drawn directly
// (through a renderer other than JUCE's own) rather than copied from the image of its text
// differs by a step or two of blending round-off where glyphs overlap.
constexpr int trace = 4;

// The shipped picture of each name.
std::map<juce::String, juce::Image> shippedPictures (const std::vector<orlune::tour::Picture>& pictures)
{
    std::map<juce::String, juce::Image> shipped;
    for (const auto& picture : pictures)
        shipped[picture.fileName] =
            OnboardingCard::makeBinaryImage ({picture.fileName.replaceCharacter ('.', '_').toRawUTF8()}).image;
    return shipped;
}

// Whether a picture drawn now matches the shipped one: its size, and every pixel within the trace.
bool matches (const juce::Image& drawn, const juce::Image& shipped)
{
    return shipped.isValid() && shipped.getBounds() == drawn.getBounds() &&
           orlune::test::ui::largestChannelDifference (shipped, drawn.convertedToFormat (shipped.getFormat())) <= trace;
}

void clearInterfaceSettings()
{
    auto& settings = orlune::ui::getGlobalUiProps();
    for (const char* key : {"uiThemeKey", "uiScaleGlobal", "uiScaleToMonitor"})
        settings.removeValue (key);
}
} // namespace

TEST (TourPictures, TheStoredPicturesAreTheRealPagesAsTheyDrawNow)
{
    clearInterfaceSettings();

    // Drawn as the tool draws them, on the software renderer, reading the texts on the way.
    juce::String texts;
    const auto pictures = orlune::tour::renderTourPictures (
        [&texts] (juce::Component& component, float)
        {
            juce::Image picture;
            const auto drawn = orlune::test::ui::recordText (
                component.getWidth(), component.getHeight(),
                [&component] (juce::Graphics& g)
                {
                    g.fillAll (juce::Colours::black);
                    component.paintEntireComponent (g, true);
                },
                &picture);
            texts << drawn.all() << "\n";
            return picture;
        });
    ASSERT_EQ (pictures.size(), 8u);

    // What a placeholder page printed on itself (the texts come without blanks).
    for (const char* placeholder : {"(page", "Panel(", "OrluneKeyboard", "Placeholder", "placeholder"})
        EXPECT_FALSE (texts.contains (placeholder)) << placeholder;
    EXPECT_TRUE (texts.contains ("SYNTH") && texts.contains ("PARENTZOZBANK")) << "the pages' own texts were drawn";
    EXPECT_TRUE (texts.contains ("ORLUNEFactory")) << "the preset browser's picture lists factory presets";

    const auto shipped = shippedPictures (pictures);
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE (picture.fileName);
        const auto& stored = shipped.at (picture.fileName);
        ASSERT_TRUE (stored.isValid()) << "shipped as " << picture.fileName.replaceCharacter ('.', '_');
        ASSERT_EQ (stored.getBounds(), picture.image.getBounds()) << "run make tour-pictures";
        EXPECT_LE (orlune::test::ui::largestChannelDifference (stored, picture.image.convertedToFormat (stored.getFormat())),
                   trace)
            << "run make tour-pictures";
        orlune::test::ui::writeToGallery (picture.image, "tour-picture-" + picture.fileName);
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_FALSE (orlune::test::ui::sameImages (shipped.at (pictures[i].fileName), shipped.at (pictures[j].fileName)))
                << pictures[i].fileName << " and " << pictures[j].fileName;
}

// The comparison is strict enough to see one caption of a page relabelled, or one text
// recoloured by a little, in the pictures that show them, and nothing in the others.
TEST (TourPictures, ARelabelledCaptionOrARecolouredTextIsADifferentPicture)
{
    clearInterfaceSettings();
    const auto pictures = orlune::tour::renderTourPictures (
        [] (juce::Component& component, float scale)
        {
            auto* editor = dynamic_cast<MirewhelpAudioProcessorEditor*> (&component);
            if (editor == nullptr)
                return orlune::tour::paintWithSoftwareRenderer (component, scale);
            // The first oscillator's "Volume" as "Volune"; the Dedav page's "Mutation Amount:" a
            // little fainter.
            auto& volume = OscillatorPanelTestAccess::levelLabel (
                *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[0]);
            const auto caption = volume.getText();
            volume.setText ("Volune", juce::dontSendNotification);
            juce::Label* amount = nullptr;
            for (auto* child : PluginEditorTestAccess::forgePanel (*editor)->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText().startsWith ("Mutation"))
                    amount = label;
            const auto ink = amount != nullptr ? amount->findColour (juce::Label::textColourId) : juce::Colour();
            if (amount != nullptr)
                amount->setColour (juce::Label::textColourId, ink.withMultipliedAlpha (0.85f));
            auto picture = orlune::tour::paintWithSoftwareRenderer (component, scale);
            volume.setText (caption, juce::dontSendNotification);
            if (amount != nullptr)
                amount->setColour (juce::Label::textColourId, ink);
            return picture;
        });
    ASSERT_EQ (pictures.size(), 8u);
    const auto shipped = shippedPictures (pictures);
    const juce::StringArray changed{"synth_overview.png", "synth_oscillators_delta.png", "forge_parent_zoz_bank.png"};
    for (const auto& picture : pictures)
        EXPECT_EQ (matches (picture.image, shipped.at (picture.fileName)), !changed.contains (picture.fileName))
            << picture.fileName;
}

namespace
{
// Where a component lies in the editor's picture.
juce::Rectangle<int> inEditor (juce::Component& editor, juce::Component& component)
{
    return editor.getLocalArea (&component, component.getLocalBounds());
}

// Every visible control (knob, button, box) and display below `root`, with the captions when
// `captions` is set.
void visiblePartsBelow (juce::Component& root, bool captions, std::vector<juce::Component*>& found)
{
    for (auto* child : root.getChildren())
    {
        if (!child->isVisible())
            continue;
        if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr
            || dynamic_cast<juce::ComboBox*> (child) != nullptr || dynamic_cast<MandalaVisualizer*> (child) != nullptr
            || (captions && dynamic_cast<juce::Label*> (child) != nullptr))
            found.push_back (child);
        visiblePartsBelow (*child, captions, found);
    }
}

// Every visible control and display below `root` that lies in `area`, by name.
void controlsWithin (juce::Component& editor, juce::Component& root, juce::Rectangle<int> area,
                     std::vector<std::pair<juce::String, juce::Rectangle<int>>>& parts)
{
    std::vector<juce::Component*> found;
    visiblePartsBelow (root, false, found);
    for (auto* part : found)
        if (const auto bounds = inEditor (editor, *part); area.contains (bounds))
            parts.emplace_back (part->getName().isNotEmpty() ? part->getName() : juce::String (typeid (*part).name()),
                                bounds);
}

// Draws the pictures as the tool does and hands them, with the editor they were drawn from, to
// `inspect` before the editor goes.
void inspectTourPictures (
    const std::function<void (MirewhelpAudioProcessorEditor&, const std::vector<orlune::tour::Picture>&)>& inspect)
{
    clearInterfaceSettings();
    bool inspected = false;
    orlune::tour::renderTourPictures (
        orlune::tour::paintWithSoftwareRenderer,
        [&] (juce::Component& component, const std::vector<orlune::tour::Picture>& pictures)
        {
            inspect (dynamic_cast<MirewhelpAudioProcessorEditor&> (component), pictures);
            inspected = true;
        });
    EXPECT_TRUE (inspected) << "the pictures were drawn";
}
} // namespace

// A picture in pieces shows each display, knob, box and button of its column whole in one of
// them, none cut across in all; the overview shows the whole Synth page its step names, down to
// the keyboard.
TEST (TourPictures, EveryPartShowsWholeInAPieceAndTheOverviewShowsTheWholePage)
{
    inspectTourPictures (
        [] (MirewhelpAudioProcessorEditor& editor, const std::vector<orlune::tour::Picture>& pictures)
        {
            auto& synth = *editor.getSynthPanel();
            std::map<juce::String, const orlune::tour::Picture*> byName;
            for (const auto& picture : pictures)
                byName[picture.fileName] = &picture;
            ASSERT_EQ (byName.size(), 8u);

            for (const auto& [name, page] :
                 {std::pair{"synth_oscillators_delta.png", 0}, std::pair{"forge_parent_zoz_bank.png", 5},
                  std::pair{"forge_controls_zoz_inspector.png", 5}})
            {
                SCOPED_TRACE (name);
                editor.setPage (page);
                const auto& areas = byName.at (name)->areas;
                ASSERT_GE (areas.size(), 2u);
                auto column = areas.front();
                for (const auto& area : areas)
                    column = column.getUnion (area);
                // The oscillator displays (their picture frames) and every control of the column.
                std::vector<std::pair<juce::String, juce::Rectangle<int>>> here;
                if (page == 0)
                    for (auto& oscillator : synth.oscillatorPanels)
                        here.emplace_back ("oscillator display", oscillator->opaqueVisualizerArea() +
                                                                     inEditor (editor, *oscillator).getPosition());
                controlsWithin (editor, editor, column, here);
                for (size_t i = 1; i < areas.size(); ++i)
                    EXPECT_LE (areas[i].getY(), areas[i - 1].getBottom())
                        << "the pieces leave out nothing between them";
                for (const auto& [part, bounds] : here)
                    EXPECT_TRUE (std::any_of (areas.begin(), areas.end(),
                                              [&] (const auto& area) { return area.contains (bounds); }))
                        << part << " " << bounds.toString() << " is shown whole in no piece";
            }

            juce::RectangleList<int> overview;
            for (const auto& area : byName.at ("synth_overview.png")->areas)
                overview.add (area);
            std::function<juce::Component*(juce::Component&)> keyboardUnder =
                [&] (juce::Component& root) -> juce::Component*
            {
                for (auto* child : root.getChildren())
                    if (auto* found = dynamic_cast<OrluneKeyboard*> (child) != nullptr ? child : keyboardUnder (*child))
                        return found;
                return nullptr;
            };
            auto* keyboard = keyboardUnder (editor);
            ASSERT_NE (keyboard, nullptr);
            for (auto* shown :
                 {(juce::Component*)&synth.oscillatorGroup, (juce::Component*)&synth.filterGroup,
                  (juce::Component*)synth.envelopePanels[0].get(), (juce::Component*)synth.envelopePanels[1].get(),
                  (juce::Component*)&synth.lfoGroup, (juce::Component*)editor.getMasterMacroOverlay(), keyboard})
                EXPECT_TRUE (overview.containsRectangle (inEditor (editor, *shown)))
                    << typeid (*shown).name() << " " << inEditor (editor, *shown).toString();
        });
}

// No piece of a picture in pieces ends or begins through a knob, box, button, caption or
// display that another piece shows more of: where an edge of the piece cuts across one, the
// piece shows the page without it (as the page draws with it hidden), so a knob cut at the end
// of the first piece shows only in the next, whole, with its caption.
TEST (TourPictures, NoPieceShowsAPartCutAcrossThatAnotherPieceShows)
{
    inspectTourPictures (
        [] (MirewhelpAudioProcessorEditor& editor, const std::vector<orlune::tour::Picture>& pictures)
        {
            for (const auto& [name, page] :
                 {std::pair{"synth_oscillators_delta.png", 0}, std::pair{"forge_parent_zoz_bank.png", 5},
                  std::pair{"forge_controls_zoz_inspector.png", 5}})
            {
                SCOPED_TRACE (name);
                const auto picture = std::find_if (pictures.begin(), pictures.end(),
                                                   [name = name] (const auto& p) { return p.fileName == name; });
                ASSERT_NE (picture, pictures.end());
                ASSERT_EQ (picture->placed.size(), picture->areas.size());
                editor.setPage (page);
                int cutAcross = 0;
                for (size_t i = 0; i < picture->areas.size(); ++i)
                {
                    SCOPED_TRACE ("piece " + juce::String ((int)i));
                    const auto piece = picture->areas[i];
                    const auto& leftOut = i < picture->leftOut.size() ? picture->leftOut[i] : std::vector<juce::Component*>();
                    // The page as it draws with the piece's left-out components, and without them and
                    // one more.
                    const auto with = orlune::tour::paintWithSoftwareRenderer (editor, 1.0f);
                    const auto paintedWithout = [&editor, &leftOut] (juce::Component* also)
                    {
                        for (auto* part : leftOut)
                            part->setVisible (false);
                        also->setVisible (false);
                        auto image = orlune::tour::paintWithSoftwareRenderer (editor, 1.0f);
                        also->setVisible (true);
                        for (auto* part : leftOut)
                            part->setVisible (true);
                        return image;
                    };

                    std::vector<juce::Component*> parts;
                    visiblePartsBelow (editor, true, parts);
                    for (auto* part : parts)
                    {
                        const auto bounds = inEditor (editor, *part);
                        if (!bounds.intersects (piece))
                            continue;
                        const auto here = piece.getIntersection (bounds);
                        const bool shownMoreElsewhere = !piece.contains (bounds) && std::any_of (
                            picture->areas.begin(), picture->areas.end(),
                            [&] (const auto& other)
                            {
                                const auto there = other.getIntersection (bounds);
                                return there.getWidth() * there.getHeight() > here.getWidth() * here.getHeight();
                            });
                        if (!shownMoreElsewhere)
                            continue;
                        ++cutAcross;
                        const auto description = juce::String (typeid (*part).name()) + " " + bounds.toString()
                                                 + " cut across by " + piece.toString();
                        EXPECT_NE (std::find (leftOut.begin(), leftOut.end(), part), leftOut.end()) << description;
                        // Where it draws, the piece shows the page as it draws without it.
                        const auto without = paintedWithout (part);
                        int ink = 0, drawn = 0;
                        for (int y = here.getY(); y < here.getBottom(); ++y)
                            for (int x = here.getX(); x < here.getRight(); ++x)
                            {
                                const auto a = with.getPixelAt (x, y), b = without.getPixelAt (x, y);
                                if (orlune::test::ui::colourDistance (a, b) < 40)
                                    continue;
                                ++ink;
                                const auto p = picture->image.getPixelAt (x - piece.getX() + picture->placed[i].getX(),
                                                                           y - piece.getY() + picture->placed[i].getY());
                                drawn += orlune::test::ui::colourDistance (p, a) < orlune::test::ui::colourDistance (p, b) ? 1 : 0;
                            }
                        EXPECT_LE (drawn, ink / 20) << description << ": " << drawn << " of its " << ink << " pixels shown";
                    }
                }
                if (juce::String (name) == "synth_oscillators_delta.png")
                {
                    EXPECT_GT (cutAcross, 0) << "the Mix and Pan knobs are left out of the first piece";
                }
            }
        });
}
