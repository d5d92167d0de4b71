/*
 * Checks which theme the editor ends up with, what it saves, and whether its panels and drawn text
 * follow. The tests open editors over the suite's processor, pick a theme by key, by id or through
 * the start-up values, and read the outcome back through PluginEditorTestAccess, the settings,
 * captured stderr or painted pixels. Expected colours come from the theme registry or from
 * materials built from its rows, so the editor is not measured against itself alone. Settings and
 * state tree outlive a single editor, so tests that loop over cases put the theme values back to a
 * known start before each one.
 */
#include "ui/editor/EditorTestFixture.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/widgets/LogoPanel.h"
#include "ui/header/GlobalPanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/support/ForgePanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/synth/SynthPanel.h"
#include "ui/support/UiTestSupport.h"

#include <optional>
#include <vector>

namespace
{
using Editor = MirewhelpAudioProcessorEditor;
using Reason = Editor::ThemeApplyReason;

class EditorThemeTest : public EditorTestFixture
{
};

// Records every whole-component repaint of the component it is given to, as "<name>.repaint"
// in `calls`, and keeps repaints from travelling further. `calls` outlives the component.
struct RepaintRecorder : juce::CachedComponentImage
{
    RepaintRecorder (juce::StringArray& callList, juce::String componentName)
        : calls (callList)
        , name (std::move (componentName))
    {
    }
    void paint (juce::Graphics&) override {}
    // JUCE calls this for repaint() without an area, and only while the component's own visible
    // flag is set, so a hidden component leaves no entry.
    bool invalidateAll() override
    {
        calls.add (name + ".repaint");
        // False tells JUCE to stop here, so the repaint is not passed on to the parent.
        return false;
    }
    // Repaints of a part, which include those a child passes up to its parent, are swallowed
    // without an entry. The list therefore holds direct whole repaints only.
    bool invalidate (const juce::Rectangle<int>&) override { return false; }
    void releaseResources() override {}
    juce::StringArray& calls;
    juce::String name;
};

// The registry row for `key`. An unknown key fails the test but still yields a valid reference,
// the first row, so the caller can go on to its other checks; this needs a registry that is not
// empty.
const ThemeDescriptor& row (const char* key)
{
    const auto* found = ThemeManager::findThemeByKey (key);
    EXPECT_NE (found, nullptr) << key;
    return found != nullptr ? *found : registry().front();
}
} // namespace

TEST_F (EditorThemeTest, AppliesResolvedKeysAndFallsBackToTheDefaultRowWithoutPersisting)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);

    // Stored before each case, so that a save that was skipped is told apart from one that wrote
    // or removed the key.
    const char* const sentinel = "left.alone";
    struct Case
    {
        const char* key;
        Reason reason;
        bool persist;
        const char* applied;
        const char* requested; // the previous request is orlune.plum_shadow
        // Whether the key is expected to be reported on stderr as replaced by the default theme.
        bool fallbackLine;
        const char* saved; // "uiThemeKey" afterwards
    };
    // Blanks around a key and its letter case do not matter, and the clean key is what gets saved.
    // An empty key is a valid choice of the default, ember_night, and is saved without a message.
    // A key that cannot be applied also shows ember_night, but nothing is saved. The request then
    // depends on the reason: after UserChoice it stays at plum_shadow, after StartUp it becomes
    // ember_night. "plum" shows that the beginning of a key is not enough to match it.
    const Case cases[] = {
        {"  orlune.harbor_dusk ", Reason::UserChoice, true, "orlune.harbor_dusk", "orlune.harbor_dusk", false,
         "orlune.harbor_dusk"},
        {"", Reason::UserChoice, true, "orlune.ember_night", "orlune.ember_night", false, "orlune.ember_night"},
        {"ORLUNE.Amber_Ink", Reason::ByThemeId, true, "orlune.amber_ink", "orlune.amber_ink", false,
         "orlune.amber_ink"},
        {"orlune.silk_grain", Reason::UserChoice, true, "orlune.ember_night", "orlune.plum_shadow", true, sentinel},
        {"plum", Reason::UserChoice, true, "orlune.ember_night", "orlune.plum_shadow", true, sentinel},
        {"plum", Reason::StartUp, false, "orlune.ember_night", "orlune.ember_night", true, sentinel},
        {"orlune.glacier_drift", Reason::StartUp, false, "orlune.glacier_drift", "orlune.glacier_drift", false,
         sentinel},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("key \"") + c.key + "\" reason " + juce::String ((int)c.reason));
        // No case ends in plum_shadow, so a call that changes nothing is caught. Not persisting
        // here keeps the reset out of the settings.
        editor->applyThemeByKey ("orlune.plum_shadow", Reason::UserChoice, false);
        settings().setValue ("uiThemeKey", sentinel);

        // Capturing starts after the reset, so only messages of the call under test are counted.
        testing::internal::CaptureStderr();
        editor->applyThemeByKey (c.key, c.reason, c.persist);
        const juce::String errors (testing::internal::GetCapturedStderr());

        EXPECT_EQ (editor->currentThemeKey(), c.applied);
        EXPECT_EQ (PluginEditorTestAccess::activeThemeKey (*editor), c.applied);
        EXPECT_EQ (PluginEditorTestAccess::requestedThemeKey (*editor), c.requested);
        EXPECT_EQ (PluginEditorTestAccess::lookAndFeel (*editor)->theme.background, row (c.applied).theme.background);
        EXPECT_EQ (settings().getValue ("uiThemeKey"), c.saved);

        // Without trimEnd the final line break would add an empty last line and upset the count
        // below.
        const auto lines = juce::StringArray::fromLines (errors.trimEnd());
        const auto trimmedKey = juce::String (c.key).trim();
        if (!c.fallbackLine)
        {
            EXPECT_TRUE (errors.isEmpty()) << errors;
            continue;
        }
        // The second line belongs to the skipped save, so it appears only when saving was asked
        // for: "plum" gives two lines as a persisted UserChoice and one at StartUp.
        ASSERT_EQ (lines.size(), c.persist ? 2 : 1) << errors;
        EXPECT_TRUE (lines[0].endsWith (": " + trimmedKey)) << lines[0];
        EXPECT_TRUE (lines[0].containsIgnoreCase ("default theme")) << lines[0];
        if (c.persist)
        {
            EXPECT_EQ (lines[1], "Skipped persisting unavailable theme selection: " + trimmedKey);
        }
    }

    // By id: the first base row with the id; an id no base row has gives the default row.
    struct IdCase
    {
        int id;
        const char* applied;
    };
    // The key is saved, not the id, and the default row is saved too. The order makes each save
    // visible: the stored value goes from the sentinel to ember_night, paper_lantern, ember_night
    // and foundry_steel, changing every time.
    for (const auto& c : {IdCase{2, "orlune.ember_night"}, IdCase{8, "orlune.paper_lantern"},
                          IdCase{0, "orlune.ember_night"}, IdCase{6, "orlune.foundry_steel"}})
    {
        SCOPED_TRACE (c.id);
        editor->applyThemeByKey ("orlune.plum_shadow", Reason::UserChoice, false);
        PluginEditorTestAccess::applyThemeByLegacyId (*editor, (ThemeID)c.id, Reason::ByThemeId, true);
        EXPECT_EQ (editor->currentThemeKey(), c.applied);
        EXPECT_EQ (settings().getValue ("uiThemeKey"), c.applied);
    }
}

TEST_F (EditorThemeTest, ReThemesEveryTargetInOrderWithTheLookAndFeelsMaterialsThenRepaintsOnce)
{
    juce::StringArray repaints; // outlives the editor and its recorders
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    // JUCE drops repaints of a component that is not visible before asking its cached image, so
    // the editor's recorder would stay silent without this.
    editor->setVisible (true);
    // The component takes ownership of its recorder and deletes it.
    editor->setCachedComponentImage (new RepaintRecorder (repaints, "editor"));
    PluginEditorTestAccess::headerPanel (*editor)->setCachedComponentImage (
        new RepaintRecorder (repaints, "headerPanel"));
    PluginEditorTestAccess::masterReactorPanel (*editor)->setCachedComponentImage (
        new RepaintRecorder (repaints, "masterReactorPanel"));
    // The macro overlay draws from a cached picture, which a theme change must renew.
    PluginEditorTestAccess::masterMacroOverlay (*editor)->setCachedComponentImage (
        new RepaintRecorder (repaints, "masterMacroOverlay"));

    // Made visible for the same reason as the editor; otherwise its line would be absent from the
    // list.
    PluginEditorTestAccess::presetBrowserOverlay (*editor)->setVisible (true);
    PluginEditorTestAccess::presetBrowserOverlay (*editor)->setCachedComponentImage (
        new RepaintRecorder (repaints, "presetBrowserOverlay"));

    // A copy taken under the starting theme, to show further down that the materials really
    // changed.
    const auto before = ForgePanelTestAccess::materials (*PluginEditorTestAccess::forgePanel (*editor));
    // Drops whatever the preparations recorded, leaving only the repaints of the theme change.
    repaints.clear();
    editor->applyThemeByKey ("orlune.glacier_drift", Reason::UserChoice, false);

    // The comparison is exact: a missing repaint, a second one or a different order fails. The
    // editor comes last, after the targets have been given the new theme.
    const juce::StringArray expected{
        "headerPanel.repaint",
        "masterReactorPanel.repaint",
        "presetBrowserOverlay.repaint",
        "masterMacroOverlay.repaint",
        "editor.repaint",
    };
    EXPECT_EQ (repaints.joinIntoString ("\n"), expected.joinIntoString ("\n"));
    // The FX rack and its bay paint in the new theme's rack colours.
    const auto& rack = *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel;
    // Built here from the registry row, so the rack and its first bay card are held against a
    // value that neither of them supplied.
    const auto rackColours = Zuzorudiv::rackColoursFor (buildMaterialsForDescriptor (row ("orlune.glacier_drift")));
    EXPECT_EQ (rack.rackColours, rackColours);
    EXPECT_EQ (rack.bayCards[0]->rackColours, rackColours);
    // The Key Seal page repaints with the new theme's materials.
    EXPECT_EQ (PluginEditorTestAccess::keysealPanel (*editor)->theme.key, "orlune.glacier_drift");
    EXPECT_TRUE (PluginEditorTestAccess::keysealPanel (*editor)->materials.shell ==
                 ForgePanelTestAccess::materials (*PluginEditorTestAccess::forgePanel (*editor)).shell);

    // What the targets hold afterwards: the editor's look first, then one material set,
    // taken from it, for the shared menu look and the Dedav page.
    const auto& glacier = row ("orlune.glacier_drift");
    EXPECT_EQ (PluginEditorTestAccess::lookAndFeel (*editor)->theme.background, glacier.theme.background);
    EXPECT_TRUE (ForgePanelTestAccess::materials (*PluginEditorTestAccess::forgePanel (*editor)) ==
                 PluginEditorTestAccess::lookAndFeel (*editor)->materials);
    EXPECT_TRUE (PluginEditorTestAccess::presetBrowserOverlay (*editor)->browserLookAndFeel.materials ==
                 PluginEditorTestAccess::lookAndFeel (*editor)->materials)
        << "the browser re-themed from the editor's look";
    // Agreeing with the editor's look is not enough, as both could be stale; this ties the set to
    // the chosen theme's row.
    EXPECT_TRUE (ForgePanelTestAccess::materials (*PluginEditorTestAccess::forgePanel (*editor)) ==
                 buildMaterialsForDescriptor (glacier));
    EXPECT_FALSE (ForgePanelTestAccess::materials (*PluginEditorTestAccess::forgePanel (*editor)) == before);
    EXPECT_EQ (OrluneUI::canonicalMenuLnF().findColour (juce::PopupMenu::backgroundColourId),
               PluginEditorTestAccess::lookAndFeel (*editor)->materials.menu.popupBackground);
    EXPECT_EQ (PluginEditorTestAccess::globalPanel (*editor)->oversamplingLookAndFeel.theme.background,
               glacier.theme.background);
    EXPECT_EQ (PluginEditorTestAccess::headerPanel (*editor)->themeDescriptor.key, "orlune.glacier_drift");
    // Every envelope panel, the synth page's two and the envelope page's four, took the palette.
    std::vector<AdvancedEnvelopePanel*> envelopes;
    for (auto& envelope : PluginEditorTestAccess::synthPanel (*editor)->envelopePanels)
        envelopes.push_back (envelope.get());
    for (auto& envelope : PluginEditorTestAccess::envelopePage (*editor)->envelopePanels)
        envelopes.push_back (envelope.get());
    for (auto* envelope : envelopes)
    {
        // Reading an empty optional is undefined, so a panel without a palette has to end the test
        // here.
        ASSERT_TRUE (envelope->themeOverride.has_value()) << envelope->getName();
        EXPECT_EQ (envelope->themeOverride->background, glacier.theme.background) << envelope->getName();
    }
    EXPECT_EQ (PluginEditorTestAccess::masterReactorPanel (*editor)->currentThemeKey, "orlune.glacier_drift");
    EXPECT_EQ (PluginEditorTestAccess::masterReactorPanel (*editor)->menuLookAndFeel.theme.background,
               glacier.theme.background);
    EXPECT_EQ (editor->currentThemeKey(), "orlune.glacier_drift");
}

TEST_F (EditorThemeTest, StartsWithTheSettingsKeyThenTheStateKeyThenFoundrySteelAndSavesNothing)
{
    struct Case
    {
        std::optional<const char*> settingsKey, stateKey;
        const char* applied;
    };
    // A blank settings key counts as none and lets the state key decide. An unknown one does not:
    // "no.such.theme" gives the default ember_night although the state names amber_ink. The
    // fallback for an unavailable key thus differs from foundry_steel, the theme used when neither
    // place names one.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "orlune.foundry_steel"},
        {"   ", "orlune.amber_ink", "orlune.amber_ink"},
        {"orlune.harbor_dusk", "orlune.amber_ink", "orlune.harbor_dusk"},
        {"orlune.harbor_dusk ", std::nullopt, "orlune.harbor_dusk"},
        {"no.such.theme", "orlune.amber_ink", "orlune.ember_night"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.settingsKey.value_or ("<absent>")) + " / " + c.stateKey.value_or ("<absent>"));
        // Removes the keys the previous case stored; the absent cases depend on it.
        SetUp();
        if (c.settingsKey)
            settings().setValue ("uiThemeKey", *c.settingsKey);
        if (c.stateKey)
            uiState().setProperty ("uiThemeKey", *c.stateKey, nullptr);

        // Keeps the expected message about the unknown key out of the test output. The capture is
        // closed before the ASSERT, which could otherwise leave the test with it still open.
        testing::internal::CaptureStderr();
        const auto editor = makeEditor();
        testing::internal::GetCapturedStderr();
        ASSERT_NE (editor, nullptr);

        EXPECT_EQ (editor->currentThemeKey(), c.applied);
        EXPECT_EQ (PluginEditorTestAccess::requestedThemeKey (*editor), c.applied);
        EXPECT_EQ (PluginEditorTestAccess::lookAndFeel (*editor)->theme.background, row (c.applied).theme.background);
        EXPECT_EQ (PluginEditorTestAccess::keysealPanel (*editor)->theme.key, c.applied);
        EXPECT_EQ (settings().containsKey ("uiThemeKey"), c.settingsKey.has_value());
        if (c.settingsKey)
        {
            // The stored text stays exactly as it was, the trailing blank of "orlune.harbor_dusk "
            // included, even though the theme was applied from the trimmed key.
            EXPECT_EQ (settings().getValue ("uiThemeKey"), *c.settingsKey);
        }
    }
}

// Text typed under one theme takes the next theme's colour with it.
TEST_F (EditorThemeTest, TextAlreadyInTextEditorsTakesTheNewThemesColour)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    // A text editor with no colours of its own under the editor's look-and-feel.
    juce::TextEditor details;
    editor->addChildComponent (details);
    // Locals end in reverse order, so this runs while both components still exist, also when an
    // ASSERT leaves the test early.
    const juce::ScopeGuard detach{[&] { editor->removeChildComponent (&details); }};
    details.setSize (300, 60);
    // The ink as it shows on the editor's field.
    const auto ink = [&editor]
    {
        const auto& lookAndFeel = *PluginEditorTestAccess::lookAndFeel (*editor);
        return lookAndFeel.findColour (juce::TextEditor::backgroundColourId)
            .overlaidWith (lookAndFeel.findColour (juce::TextEditor::textColourId));
    };

    editor->applyThemeByKey ("orlune.ember_night", Reason::UserChoice, false);
    // The font applies to text added afterwards, so it is set first. Large bold letters leave
    // pixels fully covered by ink, where thin strokes would show mostly blended edges.
    details.setFont (juce::Font (28.0f, juce::Font::bold));
    details.setText ("WWWW MMMM", false);
    const auto ember = ink();
    // The first ink has to be found here, or its absence after the change would prove nothing.
    // JUCE stores a colour with the text as it is inserted, so a new look-and-feel does not by
    // itself recolour it.
    ASSERT_LT (orlune::test::ui::nearestDistance (orlune::test::ui::paintToImage (details), details.getLocalBounds(),
                                                  ember),
               24)
        << "typed in the first theme's colour";

    editor->applyThemeByKey ("orlune.glacier_drift", Reason::UserChoice, false);
    const auto picture = orlune::test::ui::paintToImage (details);
    EXPECT_GT (orlune::test::ui::nearestDistance (picture, details.getLocalBounds(), ember), 80);
    EXPECT_LT (orlune::test::ui::nearestDistance (picture, details.getLocalBounds(), ink()), 24);
    // A colour set on the component itself would pass the pixel checks but hide the colours of
    // later themes.
    EXPECT_FALSE (details.isColourSpecified (juce::TextEditor::textColourId)) << "it keeps following the theme";
}

// The global page's logo is drawn in an ink that stands out from every base theme's
// background; the light theme's page goes to the gallery as global-page-light.png.
TEST_F (EditorThemeTest, TheLogoReadsOnEveryBaseTheme)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& page = *PluginEditorTestAccess::globalPanel (*editor);
    page.setBounds (0, 0, 1060, 670);
    for (const auto& theme : registry())
    {
        if (theme.overlaySkin)
            continue;
        SCOPED_TRACE (theme.key);
        editor->applyThemeByKey (theme.key, Reason::UserChoice, false);
        const auto picture = orlune::test::ui::paintToImage (page);
        if (theme.id == ThemeID::paperLantern)
            orlune::test::ui::writeToGallery (picture, "global-page-light.png");

        // The title's box in the logo image, scaled to the panel's bounds.
        const auto logo = page.logo->getBounds();
        // Multiplying before dividing matters in whole numbers, since 75 / 400 alone would be 0. A
        // logo 400 wide and 100 high at (0, 0) gives x from 75 to 325 and y from 20 to 65.
        const juce::Rectangle<int> title (logo.getX() + logo.getWidth() * 75 / 400, logo.getY() + logo.getHeight() / 5,
                                          logo.getWidth() * 250 / 400, logo.getHeight() * 45 / 100);
        // Taken just outside the logo at half its height. The logo must end short of the page's
        // right edge for this pixel to lie in the picture.
        const auto background = picture.getPixelAt (logo.getRight() + 2, logo.getCentreY());
        // 1 is the ratio of two equal colours, the lowest possible. The best pixel counts because
        // the box also holds bare background and blended letter edges, which would drag down an
        // average.
        float best = 1.0f;
        for (int y = title.getY(); y < title.getBottom(); ++y)
            for (int x = title.getX(); x < title.getRight(); ++x)
                best = juce::jmax (best, OrluneUI::contrastRatio (picture.getPixelAt (x, y), background));
        EXPECT_GE (best, 3.0f);
    }
}
