#pragma once

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zuzorudiv
{
// The visual language of the six-band dynamic EQ panel: Rajdhani at a few weights, text
// centred on its capital height, the canonical knob, stroked chevrons and the band-type
// icons, plus a look-and-feel that draws the panel's buttons, combo boxes, labels and knobs
// by the role each control carries in its properties. Every colour comes from the theme's
// EQ material. Message thread.
class OrluneEQVisuals
{
public:
    enum class Weight
    {
        Regular = 0,
        Medium = 1,
        SemiBold = 2,
        Bold = 3,
    };

    // Control properties the look-and-feel reads; missing ones read as "", 0 or false.
    static const juce::Identifier roleProperty;    // "oeqRole", string
    static const juce::Identifier bandProperty;    // "oeqBand", int 0..5 (rail buttons)
    static const juce::Identifier bandOnProperty;  // "oeqBandOn", bool
    static const juce::Identifier compactProperty; // "oeqCompact", bool
    static const juce::Identifier accentProperty;  // "oeqAccent", bool (shell buttons)
    static const juce::Identifier notApplicableProperty; // "oeqNA", bool

    // The fixed rectangles of the compact (rack card) view, in panel pixels.
    struct CompactGeometry
    {
        static inline const juce::Rectangle<int> chassis{3, 7, 214, 301};
        static inline const juce::Rectangle<int> bandRail{6, 40, 208, 20};
        static inline const juce::Rectangle<int> graphChamber{6, 61, 208, 147};
        static inline const juce::Rectangle<int> controlDeck{6, 210, 208, 70};
        static inline const juce::Rectangle<int> footer{6, 284, 208, 24};
        static inline const juce::Rectangle<int> opticalBleed{3, 308, 214, 12};
        static inline const juce::Rectangle<float> glyph{12.5f, 14.0f, 20.0f, 22.0f};
        static inline const juce::Rectangle<float> wordmark{40.0f, 17.0f, 94.0f, 9.0f};
        static inline const juce::Rectangle<int> shellBypass{154, 19, 16, 16};
        static inline const juce::Rectangle<int> shellFocus{174, 19, 16, 16};
        static inline const juce::Rectangle<int> shellDelete{194, 19, 16, 16};
        static inline const juce::Rectangle<int> bandSelector{12, 225, 62, 16};
        static inline const juce::Rectangle<int> typeBox{26, 248, 51, 15};
        static inline const juce::Rectangle<int> enableToggle{45, 266, 32, 12};
        static inline const juce::Rectangle<int> analyzerSegments{40, 288, 45, 12};
        static inline const juce::Rectangle<float> rangeCluster{126.0f, 288.0f, 81.0f, 12.0f};
    };

    // The style names of the interface's Rajdhani faces, read once per process.
    static const juce::StringArray& installedRajdhaniStyles();
    // Rajdhani at a height (0.1..10000) and weight: Medium takes the lightest face of
    // Medium, SemiBold, Regular; the heavier weights the heaviest of SemiBold, Medium, Bold.
    static juce::Font font (float height, Weight weight, float kerning = 0.0f);

    // Where drawTextCapCentred puts a text: the font after shrinking to fit, the horizontal
    // squeeze, the left edge and the baseline. `drawn` is false when nothing is drawn.
    struct CapCentredLayout
    {
        bool drawn = false;
        juce::Font font;
        float squeeze = 1.0f;
        float x = 0.0f;
        float baseline = 0.0f;
    };
    static CapCentredLayout layoutTextCapCentred (const juce::String& text, float x, float width, float centreY,
                                                  juce::Font font, juce::Justification justification,
                                                  float minimumHorizontalScale);
    // One line of text whose capitals are centred on `centreY`, shrunk (to 72 % at most)
    // and then squeezed (to 0.82 x `minimumHorizontalScale` at most) to fit `width`.
    // Nothing for a width of 1 or less or an empty text.
    static void drawTextCapCentred (juce::Graphics& g, const juce::String& text, float x, float width, float centreY,
                                    juce::Font font, juce::Colour colour, juce::Justification justification,
                                    float minimumHorizontalScale);

    // The panel's knob, `scale` = knob size / 76; angles clockwise from 12 o'clock.
    static void drawCanonicalKnob (juce::Graphics& g, juce::Point<float> centre, float scale, float proportion,
                                   float startAngle, float endAngle, bool disabled, bool hovered,
                                   const OrluneUI::OrluneEQMaterial& material);
    // A stroked chevron: direction -1 left, +1 right, 0 down.
    static void drawChevron (juce::Graphics& g, juce::Point<float> centre, float size, int direction,
                             juce::Colour colour, float thickness);
    // The open path of a band type's icon (0 LowPass .. 6 BandPass) in `box`; any other
    // index draws the Peak icon.
    static juce::Path typeIconPath (int typeIndex, juce::Rectangle<float> box);

    // The module's identity: a hexagonal ring around a faceted peak.
    static void drawIdentityGlyph (juce::Graphics& g, juce::Rectangle<float> area,
                                   const OrluneUI::OrluneEQMaterial& material);
    // "ORLUNE EQ" in stroked letterforms filling `area`'s height.
    static void drawWordmark (juce::Graphics& g, juce::Rectangle<float> area,
                              const OrluneUI::OrluneEQMaterial& material);
    // A compact deck section's title (row y 214..220): a gem in `colour` and the title.
    static void drawSectionTitle (juce::Graphics& g, float x, const juce::String& title, juce::Colour colour,
                                  const OrluneUI::OrluneEQMaterial& material);
    // A 1 px vertical rule that fades out towards both ends.
    static void drawVerticalDivider (juce::Graphics& g, float x, float top, float bottom, juce::Colour colour);

    // `colour` with its alpha multiplied by k (at most 255).
    static juce::Colour alphaScaled (juce::Colour colour, float k);

    // The panel's look-and-feel: the role-tagged buttons, combo boxes (and their labels) and
    // the rotary knobs; every other control and every untagged one as the themed look draws
    // it. loadTheme re-themes it.
    class LookAndFeel : public CustomLookAndFeel
    {
    public:
        LookAndFeel() = default;

        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                   bool highlighted, bool down) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                           int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
        void drawLabel (juce::Graphics&, juce::Label&) override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float proportion,
                               float startAngle, float endAngle, juce::Slider&) override;

    private:
        void drawRailText (juce::Graphics&, juce::TextButton&, bool highlighted, bool compact);
        void drawStatusText (juce::Graphics&, juce::TextButton&);
    };
};
} // namespace Zuzorudiv
