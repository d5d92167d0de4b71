/*
 * Paints a row of seven knobs in different modulation states, pastes the grabbed knob's readout
 * beside them and probes the picture pixel by pixel. A bare picture is taken before the routes,
 * locks and gestures are applied, and several probes compare the same pixel in both. The test
 * writes routes to the processor, has the sheet pass them on to its knobs, arms the Key Seal write
 * and only then starts the drag and the drop hover. Scope guards undo the parameter and lock
 * changes, also when an assertion ends the test early.
 */
#include "ui/panels/KnobRouteFixture.h"

#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"

#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/support/ManualReadoutClock.h"
#include "ui/support/PluginEditorTestAccess.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
using juce::Colour;
using namespace orlune::test::ui;

constexpr float kScale = 2.0f; // the picture is drawn at twice the size, for looking at
// Sizes the tables below and the knob array, which share one index: entry i describes knob i.
constexpr int kKnobs = 7;

// A row of 54 px knobs in a theme, each captioned: an LFO route, a bipolar LFO, a velocity
// route, Key Seal marks, three routes on three rings, a drop hover and a grabbed handle whose
// depth readout stands beside it.
class RoutesSheet : public HeadlessWindow
{
public:
    static constexpr int pitch = 86, top = 16, side = 54;
    static inline const std::array<const char*, kKnobs> captions{"LFO1 +50%", "LFO4 bipolar", "Velocity",
                                                                  "Key Seal lock", "3 routes", "Drop hover",
                                                                  "Grabbed"};
    // Knob i: its destination and parameter.
    static inline const std::array<int, kKnobs> destinations{9, 12, 15, 17, 65, 66, 16};
    static inline const std::array<const char*, kKnobs> parameters{"FILTER1_RESONANCE", "FILTER2_RESONANCE", "", "OSC2_PW",
                                                                   "", "", "OSC1_PW"};
    static inline const std::array<const char*, kKnobs> names{"Reso 1", "Reso 2", "Mix", "PW2", "Reverb Size",
                                                              "Reverb Mix", "PW1"};

    RoutesSheet (const ThemeDescriptor& descriptor, MirewhelpAudioProcessorEditor& editor)
    {
        look.loadTheme (descriptor);
        setLookAndFeel (&look);
        for (int i = 0; i < kKnobs; ++i)
        {
            auto& knob = knobs[(size_t)i];
            knob = std::make_unique<ModulatableKnob> (editor, destinations[(size_t)i], -1, parameters[(size_t)i],
                                                      names[(size_t)i], 0);
            knob->setRange (0.0, 1.0);
            knob->setValue (i == 4 ? 0.45 : 0.5, juce::dontSendNotification);
            knob->setBounds (knobArea (i));
            addAndMakeVisible (*knob);
        }
        // Leaves room on the right for the readout: the last knob ends at 590 and the readout
        // starts at 604, so its 190 px end at 794 in a sheet 810 wide.
        setBounds (0, 0, knobArea (kKnobs - 1).getRight() + readoutWidth + 30, top + side + 34);
        addToDesktop (0);
        setVisible (true);
    }

    ~RoutesSheet() override
    {
        // The knobs are destroyed while the look is still attached and alive; the look is detached
        // after them.
        for (auto& knob : knobs)
            knob.reset();
        setLookAndFeel (nullptr);
    }

    static juce::Rectangle<int> knobArea (int i) { return {20 + i * pitch, top, side, side}; }
    // 54 + 32 = 86 px wide, exactly the pitch, so neighbouring captions touch but don't overlap.
    static juce::Rectangle<int> captionArea (int i) { return knobArea (i).translated (-16, side + 6).withSize (side + 32, 16); }
    static juce::Point<int> readoutPosition() { return knobArea (kKnobs - 1).getTopRight().translated (14, -6); }
    static constexpr int readoutWidth = 190;

    void paint (juce::Graphics& g) override
    {
        g.fillAll (look.theme.background);
        g.setColour (look.theme.text);
        g.setFont (juce::Font (13.0f));
        for (int i = 0; i < kKnobs; ++i)
            g.drawText (captions[(size_t)i], captionArea (i), juce::Justification::centred);
    }

    void refreshRoutes (ModulationManager& manager)
    {
        // The manager is rebuilt first, then the knobs' listeners are called directly, because a
        // change message would arrive only once the message loop runs.
        manager.rebuildNowForUi();
        for (auto& knob : knobs)
            knob->changeListenerCallback (&manager);
    }

    CustomLookAndFeel look; // before the knobs that use it
    std::array<std::unique_ptr<ModulatableKnob>, kKnobs> knobs;
};

class KnobRoutesGallery : public KnobRouteFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P (KnobRoutesGallery, RoutesDrawOnTheirRingsWithTheGrabbedRoutesReadout)
{
    // Theme rows count from 1.
    const auto& descriptor = registry().at ((size_t)GetParam() - 1);
    ManualReadoutClock clock;
    // OSC2_PW off the centre, so its faint global tick leaves the lock's diamond clear.
    auto& pulseWidth = *processor->getValueTreeState().getParameter ("OSC2_PW");
    // The host side takes a normalised 0 to 1 value, so 0.25 is converted from the parameter's own
    // range first.
    pulseWidth.setValueNotifyingHost (pulseWidth.convertTo0to1 (0.25f));
    // Made before the sheet, so it runs after the sheet is gone.
    const juce::ScopeGuard restorePulseWidth{[&pulseWidth]
                                             { pulseWidth.setValueNotifyingHost (pulseWidth.getDefaultValue()); }};
    RoutesSheet sheet (descriptor, *editor);
    // Has to come before the routes are set, as it is the baseline the probes compare against.
    const auto bare = paintToImage (sheet, kScale);

    // Routes: LFO1 and LFO4 (bipolar) at +50%, velocity at +50%, three on "ReverbSize", LFO1
    // on the grabbed knob.
    setBipolar (4, true);
    // Knob is an index into the sheet, not a destination. Slots 3 to 5 all go to knob 4, one of
    // them with a negative depth; knobs 3 and 5 get no route, since they show the lock and the
    // drop.
    const struct
    {
        int slot, source, knob;
        float depth;
    } routes[] = {{0, 1, 0, 0.5f}, {1, 4, 1, 0.5f}, {2, 13, 2, 0.5f}, {3, 3, 4, 0.6f},
                  {4, 5, 4, -0.4f}, {5, 16, 4, 0.3f}, {6, 1, 6, 0.5f}};
    for (const auto& r : routes)
        setRoute (*processor, r.slot, r.source, RoutesSheet::destinations[(size_t)r.knob], 0, 0, r.depth);
    sheet.refreshRoutes (*PluginEditorTestAccess::modulationManager (*editor));

    // WRITE on note 60, which locks OSC2_PW.
    auto& controller = processor->getKeySealController();
    // Leftover locks would draw marks of their own, so they go before the one lock is set.
    ASSERT_TRUE (controller.clearAllLocks());
    ASSERT_TRUE (controller.setLock (60, ORLUNE::KeySeal::TargetRegistry::findByPersistentId ("OSC2_PW")->id,
                                     ORLUNE::KeySeal::LockMode::Absolute, 0.75f));
    auto& service = *PluginEditorTestAccess::keysealService (*editor);
    // Declared after the sheet, so it disarms and clears the locks while the knobs still exist.
    const juce::ScopeGuard leave{[&service, &controller]
                                 {
                                     service.disarm();
                                     controller.clearAllLocks();
                                 }};
    service.toggleWrite (nullptr);
    service.selectNoteFromUi (60);

    // The grabbed knob holds the readout for its drag, so the drop hover only lights its ring.
    auto& grabbed = *sheet.knobs[6];
    // Valid only after refreshRoutes(), which gives the knob its handle.
    const auto handle = handleOf (grabbed, 0);
    grabbed.mouseDown (mouseEventAt (grabbed, handle, juce::ModifierKeys::leftButtonModifier));
    auto& drop = *sheet.knobs[5];
    drop.itemDragEnter ({juce::var (4), nullptr, {20, 20}});
    ASSERT_EQ (grabbed.grabbedHandle, 0);
    ASSERT_NE (grabbed.readoutOverlay, nullptr);
    ASSERT_TRUE (grabbed.readoutOverlay->isVisible());

    auto image = paintToImage (sheet, kScale);
    // The readout is painted as a picture of its own and drawn into the sheet's image, with its
    // position scaled to match.
    const auto readout = paintToImage (*grabbed.readoutOverlay, kScale);
    {
        juce::Graphics g (image);
        const auto at = RoutesSheet::readoutPosition().toFloat() * kScale;
        g.drawImageAt (readout, (int)at.x, (int)at.y);
    }
    writeToGallery (image, GetParam() == 1 ? juce::String ("knob-routes.png")
                                           : "knob-routes-" + descriptor.key + ".png");

    // Probes, in the knobs' own coordinates.
    const auto pixel = [&] (const juce::Image& of, int knob, juce::Point<float> p)
    {
        // Knob coordinates are shifted by the knob's place and doubled: 27, 7 on knob 1 is (106 +
        // 27, 16 + 7) * 2 = 266, 46 in the image.
        const auto q = (p + RoutesSheet::knobArea (knob).getPosition().toFloat()) * kScale;
        return of.getPixelAt ((int)q.x, (int)q.y);
    };
    const auto ring0 = [] (float p)
    {
        // Maps a value from 0 to 1 to a point on the 20 px ring, clockwise from the top. 0.5 gives
        // a whole turn and so the top, 27, 7; 0.75 gives 2.4 pi, about 46, 20.8, the point probed
        // for LFO1's handle.
        const float angle = juce::MathConstants<float>::pi * (1.2f + 1.6f * p);
        return juce::Point<float> (27.0f + 20.0f * std::sin (angle), 27.0f - 20.0f * std::cos (angle));
    };
    EXPECT_LT (colourDistance (pixel (image, 0, {46.0f, 20.8f}), Colour (0xffff4500)), 30) << "LFO1's handle";
    // 0.62 lies between the value 0.5 and the handle at 0.75, so it falls on the arc and on
    // neither end.
    EXPECT_GT (colourDistance (pixel (image, 0, ring0 (0.62f)), pixel (bare, 0, ring0 (0.62f))), 60) << "its arc";
    // The lower band of the bipolar LFO adds cyan, not its pink, over the knob's value arc.
    const auto lowerBand = pixel (image, 1, ring0 (0.375f)), under = pixel (bare, 1, ring0 (0.375f));
    // Compared as a change from the bare picture, because the band is drawn over the knob's value
    // arc and its absolute colour would mix both.
    EXPECT_GT ((int)lowerBand.getBlue() - (int)under.getBlue(), 30);
    EXPECT_LE ((int)lowerBand.getRed(), (int)under.getRed());
    const auto dot = pixel (image, 2, {27.0f, 7.0f});
    EXPECT_GT (dot.getGreen(), 200) << "velocity's live dot at the value";
    const juce::Point<float> diamond (27.0f, 52.6f);
    // The diamond is translucent, so the expected colour is blended over the bare pixel at the
    // same spot.
    EXPECT_LT (colourDistance (pixel (image, 3, diamond), pixel (bare, 3, diamond).overlaidWith (Colour (0xb8f2ac40))), 12)
        << "the lock's diamond";

    // In slot order: sources 3, 5 and 16, whose handles are numbered 0 to 2 from there.
    const std::array<Colour, 3> threeRoutes{Colour (0xff32cd32), Colour (0xff4169e1), Colour (0xff00e0ff)};
    for (int k = 0; k < 3; ++k)
        EXPECT_LT (colourDistance (pixel (image, 4, handleOf (*sheet.knobs[4], k)), threeRoutes[(size_t)k]), 40)
            << "route " << k << "'s handle on ring " << k;
    const auto thumb = sheet.look.findColour (juce::Slider::thumbColourId);
    // Asks only that the pixel moved closer to the thumb colour, not that it equals it.
    EXPECT_LT (colourDistance (pixel (image, 5, {27.0f, 5.9f}), thumb), colourDistance (pixel (bare, 5, {27.0f, 5.9f}), thumb))
        << "the drop ring";
    EXPECT_LT (colourDistance (pixel (image, 6, handle), Colour (0xffff4500)), 30) << "the grabbed handle";

    // The readout: its texts, and ink in its title and value rows.
    const auto& payload = grabbed.readoutOverlay->getPayload();
    EXPECT_TRUE (payload.title.startsWith ("LFO1 -> ")) << payload.title;
    EXPECT_TRUE (payload.value.startsWith ("+50% / ")) << payload.value;
    EXPECT_EQ (payload.badge, "+50%");
    // A spot near the lower edge stands for the readout's plain background, against which ink is
    // counted.
    const auto body = readout.getPixelAt (readout.getWidth() / 2, readout.getHeight() - 6);
    const int w = readout.getWidth();
    // These areas are in the readout's doubled pixels. The title and value rows are counted in the
    // left half, the badge within the right-hand 90 pixels, so the badge can't pass for a title.
    EXPECT_GT (countPixelsDifferingFrom (readout, {16, 8, w / 2 - 16, 26}, body), 40) << "title row";
    EXPECT_GT (countPixelsDifferingFrom (readout, {16, 42, w / 2 - 16, 30}, body), 40) << "value row";
    EXPECT_GT (countPixelsDifferingFrom (readout, {w - 90, 8, 80, 26}, body), 20) << "badge";
    for (int i = 0; i < kKnobs; ++i)
        EXPECT_GT (countPixelsDifferingFrom (image, (RoutesSheet::captionArea (i).toFloat() * kScale).toNearestInt(),
                                             sheet.look.theme.background),
                   40)
            << RoutesSheet::captions[(size_t)i];

    // Ends both gestures while the sheet, its knobs and the clock are still alive.
    grabbed.mouseUp (mouseEventAt (grabbed, handle, {}));
    drop.itemDragExit ({juce::var (4), nullptr, {20, 20}});
}

INSTANTIATE_TEST_SUITE_P (Rows, KnobRoutesGallery, ::testing::Values (1, 9));
} // namespace
