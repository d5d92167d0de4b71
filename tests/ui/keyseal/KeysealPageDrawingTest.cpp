#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/keyseal/KeysealPageFixture.h"
#include "ui/support/ContrastCensus.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class KeysealPageDrawing : public KeysealPageFixture
{
protected:
    orlune::test::ui::RecordedText drawnText()
    {
        return orlune::test::ui::recordText (page().getWidth(), page().getHeight(),
                                             [this] (juce::Graphics& g) { page().paintUncached (g); });
    }

    std::vector<orlune::test::ui::RecordedFill> drawnFills()
    {
        return orlune::test::ui::recordFills (page().getWidth(), page().getHeight(),
                                              [this] (juce::Graphics& g) { page().paintUncached (g); });
    }

    static bool hasFill (const std::vector<orlune::test::ui::RecordedFill>& fills, juce::Colour colour)
    {
        for (const auto& fill : fills)
            if (fill.isColour (colour))
                return true;
        return false;
    }

    // Note 60 with a REL lock (offset 0.125), an ABS lock, a lock of a retired target and a
    // discrete lock, the REL one selected.
    void lockFourKinds()
    {
        ASSERT_TRUE (controller().setLock (60, target ("OSC1_LEVEL"), Mode::Relative, 0.125f));
        ASSERT_TRUE (controller().setLock (60, target ("FILTER1_CUTOFF"), Mode::Absolute, 0.6f));
        addLegacyLock (60, "RETIRED_TARGET");
        ASSERT_TRUE (controller().setDiscreteLock (60, target ("OSC1_WAVE"), 2));
        showLocks();
        ASSERT_EQ (page().locks.size(), 4u);
        ASSERT_EQ (page().selectedTargetId, "OSC1_LEVEL");
    }

    static const juce::String dot;
};

const juce::String KeysealPageDrawing::dot = juce::String::fromUTF8 ("\xc2\xb7");

TEST_F (KeysealPageDrawing, TheNoteBarListAndInspectorShowTheNotesLocks)
{
    lockFourKinds();
    const auto text = drawnText();
    for (const auto& wanted : {juce::String ("KEY SEAL"), juce::String ("PER-NOTE SOUND STATES"),
                               juce::String::fromUTF8 ("VALUE / \xe2\x88\x86"), juce::String ("SELECTED LOCK"),
                               "4 / 16 LOCKS " + dot + " MIDI 60", juce::String ("C4"), juce::String ("C4 DIFFERENCES"),
                               juce::String ("4 STORED LOCKS"), juce::String ("1 / 128 NOTES WITH KEY SEAL"),
                               juce::String ("+12.5%"), juce::String::fromUTF8 ("RETIRED_TARGET ABS LEGACY \xe2\x80\x94 LEGACY"), juce::String ("Arm, then touch a ORLUNE control"),
                               juce::String ("REL follows parent changes."),
                               "ACTIVE " + dot + " SOUNDING HERE " + dot + juce::String::fromUTF8 (" \xe2\x88\x86 +12.5%"),
                               juce::String ("JUMP TO CONTROL"), juce::String ("REMOVE LOCK"), juce::String ("+ ADD LOCK"),
                               juce::String ("CLEAR NOTE")})
    {
        EXPECT_TRUE (text.contains (wanted)) << wanted;
    }
    EXPECT_FALSE (text.contains ("DISARM"));
    EXPECT_FALSE (text.contains ("NO LOCK SELECTED"));

    // The legacy row's name is dimmer than a known target's; RELATIVE is the active segment.
    const auto& ink = page().materials.control;
    EXPECT_EQ (text.find ("RETIRED_TARGET")->colour, ink.valueText.withAlpha ((juce::uint8)0xad));
    EXPECT_EQ (text.find ("Osc 1 Level")->colour, ink.valueText.withAlpha ((juce::uint8)0xf0));
    EXPECT_EQ (text.find ("RELATIVE")->colour, juce::Colour (Page::kSealAmberHot).withAlpha ((juce::uint8)0xf0));

    // One lock: no plural.
    ASSERT_TRUE (controller().clearAllLocks());
    lockTargets (60, {"OSC1_LEVEL"});
    const auto single = drawnText();
    EXPECT_TRUE (single.contains ("1 STORED LOCK"));
    EXPECT_FALSE (single.contains ("1 STORED LOCKS"));
    EXPECT_TRUE (single.contains ("ABS keeps a fixed note-local value."));
}

TEST_F (KeysealPageDrawing, AnEmptyNoteShowsItsEmptyStatesAndNoInspectorButtons)
{
    service->selectNoteFromUi (61);
    showLocks();
    const auto text = drawnText();
    EXPECT_TRUE (text.contains ("NO LOCKS ON C#4"));
    EXPECT_TRUE (text.contains ("0 STORED LOCKS"));
    EXPECT_TRUE (text.contains ("NO LOCK SELECTED"));
    for (const char* absent : {"REMOVE LOCK", "JUMP TO CONTROL", "RELATIVE", "ABSOLUTE"})
        EXPECT_FALSE (text.contains (absent)) << absent;

    // CLEAR NOTE is drawn disabled, ADD LOCK enabled.
    const auto& ink = page().materials.control;
    EXPECT_EQ (text.find ("CLEAR NOTE")->colour, ink.valueTextFaint.withAlpha ((juce::uint8)0x75));
    EXPECT_EQ (text.find ("+ ADD LOCK")->colour, juce::Colour (Page::kSealAmberHot).withAlpha ((juce::uint8)0xf0));
}

TEST_F (KeysealPageDrawing, TheWriteBlockShowsArmingAndCapture)
{
    service->writeState = Service::Capturing;
    const auto text = drawnText();
    EXPECT_TRUE (text.contains ("DISARM"));
    EXPECT_TRUE (text.contains ("Capturing local Lock"));
    EXPECT_EQ (text.find ("WRITE")->colour, juce::Colour (Page::kSealAmberHot).withAlpha ((juce::uint8)0xfc));
    // The amber stripe inside the WRITE block (the pulsing note marker can take the same
    // colour at some moments, so only fills inside the block count).
    const auto stripeIn = [this] (const std::vector<orlune::test::ui::RecordedFill>& fills)
    {
        const auto block = page().computeLayout().writeBlock;
        for (const auto& fill : fills)
            if (fill.isColour (juce::Colour (0xe0ffc75cu)) && block.contains (fill.bounds))
                return true;
        return false;
    };
    EXPECT_TRUE (stripeIn (drawnFills())) << "the amber stripe";

    service->writeState = Service::NoteSelected;
    EXPECT_TRUE (drawnText().contains ("Armed " + dot + " selected note follows authoring"));
    service->writeState = Service::Off;
    EXPECT_FALSE (stripeIn (drawnFills()));
}

TEST_F (KeysealPageDrawing, ErrorsAreRedAndNoticesCyanInBothThemes)
{
    for (const size_t row : {size_t{0}, size_t{8}})
    {
        page().applyThemeDescriptor (registry().at (row));
        const int alpha = row == 8 ? 0x14 : 0x1f;
        page().showOperationError ("PASTE NOTE", "No Key Seal note has been copied.");
        auto fills = drawnFills();
        EXPECT_TRUE (hasFill (fills, juce::Colour (Page::kSealRed).withAlpha ((juce::uint8)alpha))) << row;
        const auto text = drawnText();
        // The toast's text reads on the light theme's surfaces too.
        const auto ink = text.find ("PASTE NOTE " + dot)->colour;
        EXPECT_EQ (ink, page().accentInk (juce::Colour (Page::kSealRed).withAlpha ((juce::uint8)0xe6)));
        EXPECT_EQ (ink.getBrightness() < juce::Colour (Page::kSealRed).getBrightness(), row == 8);

        page().statusText = "NOTE COPIED";
        page().statusIsError = false;
        fills = drawnFills();
        EXPECT_TRUE (hasFill (fills, juce::Colour (Page::kSealCyan).withAlpha ((juce::uint8)alpha))) << row;
        EXPECT_FALSE (hasFill (fills, juce::Colour (Page::kSealRed).withAlpha ((juce::uint8)alpha))) << row;
    }
}

TEST_F (KeysealPageDrawing, TheInspectorShowsLegacyAndDiscreteLocks)
{
    lockFourKinds();

    selectLock ("RETIRED_TARGET");
    auto text = drawnText();
    EXPECT_TRUE (text.contains ("UNKNOWN LEGACY TARGET"));
    EXPECT_TRUE (text.contains ("C4 NOTE STATE " + dot + " LEGACY TARGET"));
    EXPECT_FALSE (text.contains ("JUMP TO CONTROL"));
    const auto buttons = page().computeLayout().inspectorButtons;
    const auto* remove = text.find ("REMOVE LOCK");
    ASSERT_NE (remove, nullptr);
    EXPECT_GT (remove->origin.x, buttons.getX() + buttons.getWidth() * 0.52f) << "on the right 48 %";
    EXPECT_TRUE (hasFill (drawnFills(), juce::Colour (Page::kSealRed).withAlpha ((juce::uint8)0x1c))) << "the red box";
    const auto disabled = page().materials.control.valueTextDim.withAlpha ((juce::uint8)0x5c);
    EXPECT_EQ (text.find ("RELATIVE")->colour, disabled);
    EXPECT_EQ (text.find ("ABSOLUTE")->colour, juce::Colour (Page::kSealAmberHot).withAlpha ((juce::uint8)0x5c));

    selectLock ("OSC1_WAVE");
    text = drawnText();
    EXPECT_TRUE (text.contains ("ABS CHOICE " + dot + " CLICK TO SELECT"));
    EXPECT_TRUE (text.contains ("Discrete state is ABS-only. Click the choice field to select a named value."));
    EXPECT_TRUE (text.contains ("C4 NOTE STATE " + dot + " OSC 1"));
    EXPECT_EQ (text.find ("RELATIVE")->colour, disabled);
    EXPECT_EQ (text.find ("ABSOLUTE")->colour, juce::Colour (Page::kSealAmberHot).withAlpha ((juce::uint8)0xf0));
    EXPECT_TRUE (text.contains ("LOCAL / EFFECTIVE"));

    selectLock ("FILTER1_CUTOFF");
    text = drawnText();
    EXPECT_TRUE (text.contains ("ABS keeps a fixed note-local value."));
    EXPECT_TRUE (text.contains ("ACTIVE " + dot + " SOUNDING HERE"));
    EXPECT_FALSE (text.contains (juce::String::fromUTF8 ("\xe2\x88\x86 +")));
    EXPECT_TRUE (text.contains ("LOCAL"));
    EXPECT_TRUE (text.contains ("PARENT"));
}

TEST_F (KeysealPageDrawing, TheKeptLayersShowWhatTheDrawingDraws)
{
    lockFourKinds();
    const auto direct = [this]
    {
        juce::Image image (juce::Image::ARGB, page().getWidth(), page().getHeight(), true);
        juce::Graphics g (image);
        page().paintUncached (g);
        return image;
    };
    // The list's target to effective columns and the inspector's header and segments: no pulsing marks there.
    const juce::Rectangle<int> areas[] = {{29, 253, 620, 359}, {835, 200, 347, 110}, {82, 86, 128, 60}};
    const auto largestDifference = [&] (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;
        for (const auto& area : areas)
            for (int y = area.getY(); y < area.getBottom(); y += 2)
                for (int x = area.getX(); x < area.getRight(); x += 2)
                    largest = juce::jmax (largest, orlune::test::ui::colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)));
        return largest;
    };

    const auto first = orlune::test::ui::paintToImage (page());
    EXPECT_LE (largestDifference (first, direct()), 6);

    // A lock written and a row selected: the next paint shows both.
    ASSERT_TRUE (controller().setLock (60, target ("OSC1_LEVEL"), Mode::Relative, -0.5f));
    showLocks();
    selectLock ("FILTER1_CUTOFF");
    const auto second = orlune::test::ui::paintToImage (page());
    EXPECT_GT (largestDifference (first, second), 60);
    EXPECT_LE (largestDifference (second, direct()), 6);
}

// Each change redraws only the parts it touches; after every one the whole page still shows
// what the direct drawing draws (the pulsing marks aside), at both scales.
TEST_F (KeysealPageDrawing, EachChangeRedrawsWhatItShows)
{
    page().millisecondClock = [] { return 785398u; }; // the marks at their middle pulse
    lockFirstTargets (60, 7);
    controller().setLock (60, target ("OSC1_WAVE"), Mode::Absolute, 0.0f);
    ASSERT_TRUE (controller().setDiscreteLock (60, target ("OSC1_WAVE"), 2));
    showLocks();
    for (const int scale : {1, 2})
    {
        SCOPED_TRACE (scale);
        page().setBounds (0, 0, 1217 * scale, 770 * scale);
        service->selectNoteFromUi (60);
        showLocks();
        const auto l = page().computeLayout();
        // The note map (its marker), the rows' state column (their dots) and the range bar (its markers) pulse.
        const juce::Rectangle<float> pulsing[] = {l.noteMap, l.listRows.withTrimmedLeft (l.listRows.getWidth() * 0.86f),
                                                  l.rangeBar};
        const auto check = [&] (const char* change)
        {
            SCOPED_TRACE (change);
            const auto kept = orlune::test::ui::paintToImage (page());
            juce::Image direct (juce::Image::ARGB, page().getWidth(), page().getHeight(), true);
            {
                juce::Graphics g (direct);
                page().paintUncached (g);
            }
            int largest = 0;
            juce::Point<int> where;
            for (int y = 0; y < direct.getHeight(); ++y)
                for (int x = 0; x < direct.getWidth(); ++x)
                {
                    const juce::Point<float> p ((float)x + 0.5f, (float)y + 0.5f);
                    if (std::any_of (std::begin (pulsing), std::end (pulsing), [&] (auto area) { return area.contains (p); }))
                        continue;
                    const auto d = orlune::test::ui::colourDistance (kept.getPixelAt (x, y), direct.getPixelAt (x, y));
                    if (d > largest)
                        largest = d, where = {x, y};
                }
            EXPECT_LE (largest, 6) << "at " << where.toString();
        };

        check ("first paint");
        page().showOperationError ("PASTE NOTE", "No Key Seal note has been copied.");
        check ("status");
        selectLock ("OSC1_WAVE");
        check ("selection");
        service->writeState = Service::Capturing;
        check ("write armed");
        page().listScroll = 2;
        check ("scrolled");
        ASSERT_TRUE (controller().setDiscreteLock (60, target ("OSC1_WAVE"), 3));
        showLocks();
        check ("value");
        service->selectNoteFromUi (61);
        showLocks();
        check ("empty note");
        service->selectNoteFromUi (60);
        showLocks();
        service->writeState = Service::Off;
        page().statusText.clear();
        check ("back");
    }
}

// The page's rim is not opaque: its kept background is drawn on black each time, so a theme
// switched back shows nothing of the one before (and a new layer, nothing of the memory it got).
TEST_F (KeysealPageDrawing, TheKeptBackgroundHoldsNothingOfTheThemeBefore)
{
    page().millisecondClock = [] { return 785398u; };
    lockFourKinds();
    for (const size_t row : {size_t{8}, size_t{0}})
    {
        page().applyThemeDescriptor (registry().at (row));
        orlune::test::ui::paintToImage (page());
    }
    juce::Image onBlack (juce::Image::RGB, page().getWidth(), page().getHeight(), true);
    {
        juce::Graphics g (onBlack);
        page().paintUncached (g);
    }
    EXPECT_LE (orlune::test::ui::largestChannelDifference (orlune::test::ui::paintToImage (page()), onBlack), 6);
}

TEST_F (KeysealPageDrawing, GalleryOfThePageInTwoThemes)
{
    lockFourKinds();
    for (const size_t row : {size_t{0}, size_t{8}})
    {
        const auto& descriptor = registry().at (row);
        SCOPED_TRACE (descriptor.key.toStdString());
        page().applyThemeDescriptor (descriptor);

        std::vector<juce::Image> shots;
        service->selectNoteFromUi (60);
        showLocks();
        selectLock ("OSC1_LEVEL");
        page().statusText.clear();
        shots.push_back (orlune::test::ui::paintToImage (page()));

        selectLock ("OSC1_WAVE");
        service->writeState = Service::Capturing;
        page().showOperationError ("VALUE EDIT", "This choice is unavailable for the current product/context.");
        shots.push_back (orlune::test::ui::paintToImage (page()));
        service->writeState = Service::Off;

        selectLock ("RETIRED_TARGET");
        page().statusText = "LOCK ADDED";
        page().statusIsError = false;
        shots.push_back (orlune::test::ui::paintToImage (page()));

        page().statusText.clear();
        service->selectNoteFromUi (61);
        showLocks();
        shots.push_back (orlune::test::ui::paintToImage (page()));

        // Text is drawn in every shot: the title band differs from the background.
        for (const auto& shot : shots)
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (shot, {70, 10, 200, 30},
                                                                   shot.getPixelAt (2, 2)),
                       150);

        const int w = shots[0].getWidth(), h = shots[0].getHeight();
        juce::Image sheet (juce::Image::ARGB, 2 * w, 2 * h, true);
        {
            juce::Graphics g (sheet);
            for (int i = 0; i < 4; ++i)
                g.drawImageAt (shots[(size_t)i], (i % 2) * w, (i / 2) * h);
        }
        orlune::test::ui::writeToGallery (sheet, "keyseal-page-" + descriptor.key + ".png");
    }
}
} // namespace

// At the editor's default window the page is smaller than its design: its layout shrinks, its
// type keeps its size, and every text of it, the inspector's and a status toast's too, reads at
// 10 px or more, each drawn whole.
TEST_F (KeysealPageDrawing, AtTheDefaultWindowEveryTextIsTenPixelsOrMore)
{
    editor->resized(); // the page where the editor lays it out
    ASSERT_LT (page().computeLayout().scale, 1.0f) << page().getBounds().toString();
    const auto expectReadable = [this] (int shot, const juce::StringArray& wanted)
    {
        SCOPED_TRACE ("shot " + juce::String (shot));
        juce::Image picture;
        const auto texts = orlune::test::ui::measureTexts (page(), &picture);
        orlune::test::ui::writeToGallery (picture, "keyseal-default-window-" + juce::String (shot) + ".png");
        juce::String all;
        for (const auto& text : texts)
        {
            EXPECT_GE (text.height, 10.0f) << text.describe();
            all << text.text << "|";
        }
        // The census leaves out the narrower blanks.
        for (const auto& text : wanted)
            EXPECT_TRUE (all.removeCharacters (" ").contains (text.removeCharacters (" "))) << text << " in " << all;
    };

    expectReadable (0, {"NOTE MAP", "0 / 16 LOCKS " + dot + " MIDI 60", "TARGET", "SELECTED LOCK", "NO LOCKS ON C4"});
    lockFourKinds();
    page().statusText = "LOCK ADDED";
    page().statusIsError = false;
    expectReadable (1, {"4 / 16 LOCKS " + dot + " MIDI 60", "LOCAL / EFFECTIVE", "LOCK ADDED"});
}

namespace
{
// A text of capitals: no small letter and two capitals or more.
bool inCapitals (const juce::String& text)
{
    int capitals = 0;
    for (const auto c : text)
    {
        if (juce::CharacterFunctions::isLowerCase (c))
            return false;
        capitals += juce::CharacterFunctions::isUpperCase (c) ? 1 : 0;
    }
    return capitals >= 2;
}

// The capital height of a face as a share of its font height: its H's outline.
float capitalShare (const juce::String& family, bool bold)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (family, 100.0f, bold ? juce::Font::bold : juce::Font::plain), "H", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return outline.getBounds().getHeight() / 100.0f;
}
} // namespace

// A text in capitals is judged by its capitals: at the editor's default window, at the design
// size and above it, every one the page draws ("0 / 16 LOCKS · MIDI 60", "NOTE MAP", "SELECTED
// LOCK", the column labels, the buttons, the inspector's captions) has capitals 7 px tall or
// more (more with the page above its size), as the picture shows them, and is drawn whole in
// its place (keyseal-capitals-*.png).
TEST_F (KeysealPageDrawing, TextInCapitalsHasCapitalsSevenPixelsTall)
{
    struct Size
    {
        const char* name;
        std::function<void()> apply;
        float capitals;
    };
    const Size sizes[] = {
        {"default window", [this] { editor->resized(); }, 7.0f},
        {"design size", [this] { page().setBounds (0, 0, 1217, 770); }, 7.0f},
        {"one and a half", [this] { page().setBounds (0, 0, 1826, 1155); }, 10.5f},
    };
    int shot = 0;
    for (const bool locked : {false, true})
    {
        if (locked)
            lockFourKinds();
        for (const auto& size : sizes)
        {
            SCOPED_TRACE (juce::String (size.name) + (locked ? ", four locks" : ", no lock"));
            size.apply();
            juce::Image picture;
            const auto texts = orlune::test::ui::measureTexts (page(), &picture);
            orlune::test::ui::writeToGallery (picture, "keyseal-capitals-" + juce::String (++shot) + ".png");
            int inCapitalsCount = 0;
            juce::String all;
            for (const auto& text : texts)
            {
                all << text.text << "|";
                if (!inCapitals (text.text))
                    continue;
                ++inCapitalsCount;
                EXPECT_GE (text.height * capitalShare (text.family, text.bold), size.capitals - 0.05f) << text.describe();
                // Letters alone: the ink's rows are the capitals (the census takes a pixel more
                // on each side).
                if (text.text.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ "))
                {
                    EXPECT_GE (text.area.getHeight() - 2, juce::roundToInt (size.capitals) - 1) << text.describe();
                }
                EXPECT_FALSE (text.text.containsChar (0x2026) || text.text.contains ("...")) << "cut: " << text.describe();
            }
            EXPECT_GT (inCapitalsCount, 10);
            for (const auto& wanted : {"NOTE MAP", "SELECTED LOCK", "TARGET", "EFFECTIVE", "ADD LOCK", "COPY NOTE"})
                EXPECT_TRUE (all.removeCharacters (" ").contains (juce::String (wanted).removeCharacters (" "))) << wanted;
            EXPECT_TRUE (all.removeCharacters (" ").contains (
                (juce::String (locked ? "4" : "0") + " / 16 LOCKS " + dot + " MIDI 60").removeCharacters (" ")));
        }
    }
}
