// The Key Seal page's inspector card: the selected lock and what it does to the page note.
#include "ui/keyseal/KeysealPanel.h"

#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "keyseal/ValueCodec.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"
#include "ui/keyseal/KeysealPanelColours.h"

#include <cmath>

namespace
{
namespace KSI = ORLUNE::KeySeal;
using namespace KeysealPanelColours;

// JUCE measures these angles clockwise from twelve o'clock. The sweep starts at 225 degrees (lower
// left) and covers 270, so a unit value of 0.5 lands on 360 degrees, straight up, and 1 on 495,
// which is 135 degrees at the lower right.
constexpr float sweepStart = juce::MathConstants<float>::pi * 1.25f;
constexpr float sweepLength = juce::MathConstants<float>::pi * 1.5f;

juce::PathStrokeType roundStroke (float width)
{
    return {width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded};
}

juce::Path dialArc (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path arc;
    // The final true opens a new sub-path at the arc's first point, so a stroke covers the arc
    // alone with no line leading to it.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return arc;
}

// The words must be plain ASCII, since they go through juce::String's const char* constructor; the
// separator comes from spacedMiddleDot instead of being typed into them.
juce::String middleDotted (std::initializer_list<const char*> words)
{
    juce::StringArray parts;
    for (const auto* word : words)
        parts.add (word);
    return parts.joinIntoString (KeysealPanel::spacedMiddleDot());
}
} // namespace

// Handles three cases in turn: no selected lock (a hint card, then return), a lock whose target is
// unknown (header, segments and a notice, then return), and a known target, whose middle part is
// left to the discrete or the continuous painter. The range bar's markers are not painted from
// here but by drawRangeMarkers.
void KeysealPanel::drawInspector (juce::Graphics& g, const Layout& l) const
{
    const auto& s = materials.shell;
    const auto& c = materials.control;
    const auto u = l.scale;
    const auto* lock = selectedLock();
    if (lock == nullptr)
    {
        const auto panel = l.design (835, 214, 347, 215);
        g.setColour (times (s.surfaceRaised, lightOr (0.48f, 0.34f)));
        g.fillRoundedRectangle (panel, 6.0f);
        g.setColour (times (s.highlightStrong, lightOr (0.30f, 0.48f)));
        g.drawRoundedRectangle (panel.reduced (0.5f), 6.0f, 0.7f);
        drawText (g, "NO LOCK SELECTED", panel.withHeight (panel.getHeight() * 0.45f), 16.0f, true, hintInk(),
                  juce::Justification::centred);
        drawText (g, "Select a stored Lock or add a new target to edit its per-note state.",
                  panel.withTrimmedTop (panel.getHeight() * 0.5f).reduced (24 * u, 0), 10.0f, hintsBold(),
                  hintInk(), juce::Justification::centredTop, 4);
        return;
    }

    // Stays null for a lock on an unknown target, whose targetId is then never looked up in the
    // registry. Everything down to the early return for that case has to test d before using it.
    const auto* d = lock->targetKnown ? &KSI::TargetRegistry::definitionFor (lock->targetId) : nullptr;

    // Header.
    const auto iconCentre = l.design (851, 224, 0, 0).getPosition();
    g.setColour (at (kSealAmberHot, 0xf0));
    g.drawEllipse (juce::Rectangle<float> (18 * u, 18 * u).withCentre (iconCentre), 1.7f * u);
    g.setColour (at (kSealAmberHot, 0xfa));
    g.fillEllipse (juce::Rectangle<float> (4.6f * u, 4.6f * u).withCentre (iconCentre));
    // Without a definition there is no display name, so the stored persistent id serves as the
    // title.
    drawText (g, d != nullptr ? juce::String (d->displayName) : lock->persistentTargetId, l.design (872, 207, 310, 32),
              17.0f, true, at (c.valueText, 0xfc), juce::Justification::centredLeft, 1);
    drawText (g,
              selectedNoteName() + " NOTE STATE" + spacedMiddleDot()
                  + (d != nullptr ? KSI::TargetRegistry::groupCaption (d->group) : juce::String ("LEGACY TARGET")),
              l.design (872, 234, 310, 17), 9.0f, true, at (c.valueTextFaint, 0xb2), juce::Justification::centredLeft);
    // A design rectangle of zero height is used only to map the line's two ends and its y into
    // panel coordinates.
    const auto separator = l.design (835, 249, 347, 0);
    g.setColour (times (s.border, lightOr (0.28f, 0.46f)));
    g.drawLine (separator.getX(), separator.getY(), separator.getRight(), separator.getY(), 0.7f * u);

    // Mode segments and hint.
    const bool relative = lock->mode == KSI::LockMode::Relative;
    // A discrete target never offers RELATIVE, even when its definition has allowsRelative set.
    // With no definition both segments are disabled, though the stored mode still shows as the
    // chosen one.
    const bool relativeEnabled = d != nullptr && !d->isDiscrete && d->allowsRelative;
    const bool absoluteEnabled = d != nullptr && d->allowsAbsolute;
    // The two halves touch, so they are kept as one; each draws inside itself but for its shadow.
    const auto halves = l.modeHalf (false).getUnion (l.modeHalf (true));
    // The key spells out the three flags the segments are drawn from: a relative lock with both
    // modes allowed gives "segments rRA", an absolute lock on a discrete target "segments aA".
    // Anything else that comes to change this picture belongs in the key too. The area reaches 3
    // below the halves but only 1 past the other sides, to leave room for the shadow.
    drawKept (g,
              juce::String ("segments ") + (relative ? "r" : "a") + (relativeEnabled ? "R" : "") + (absoluteEnabled ? "A" : ""),
              juce::Rectangle<float>::leftTopRightBottom (halves.getX() - 1.0f, halves.getY() - 1.0f, halves.getRight() + 1.0f,
                                                          halves.getBottom() + 3.0f)
                  .getSmallestIntegerContainer(),
              [&] (juce::Graphics& into)
              {
                  drawSegment (into, l.modeHalf (false), "RELATIVE", relative, relativeEnabled);
                  drawSegment (into, l.modeHalf (true), "ABSOLUTE", !relative, absoluteEnabled);
              });
    // Discreteness is tested before the mode, so a discrete target gets its own sentence. An
    // unknown target falls through to the sentence for its stored mode.
    const auto hint = d != nullptr && d->isDiscrete
                          ? "Discrete state is ABS-only. Click the choice field to select a named value."
                          : (relative ? "REL follows parent changes." : "ABS keeps a fixed note-local value.");
    drawText (g, hint, l.design (835, 308, 346, 18), 8.8f, false, at (c.valueTextFaint, 0xb2),
              juce::Justification::centredLeft);

    // The notice takes the dial's place, and the return keeps the painters below, which take the
    // definition by reference, from being reached with a null d.
    if (d == nullptr)
    {
        const auto box = l.valueDial;
        g.setColour (times (s.shadow, lightOr (0.34f, 0.12f)));
        g.fillRoundedRectangle (box.translated (0, 1.5f), 5.5f);
        g.setColour (at (kSealRed, light() ? 0x0f : 0x1c));
        g.fillRoundedRectangle (box, 5.0f);
        g.setColour (at (kSealRed, 0xb2));
        g.drawRoundedRectangle (box.reduced (0.5f), 5.0f, 0.8f);
        drawText (g, "UNKNOWN LEGACY TARGET\nStored identity is preserved. It can be removed safely.",
                  box.reduced (20 * u), 12.0f, true, accentInk (at (kSealRed, 0xdb)), juce::Justification::centred, 4);
        // Only removal is offered here, in the right 48 percent of the button row: on a row 100
        // wide the button starts at 52. There is no jump button, as no known control belongs to
        // the lock.
        const auto buttons = l.inspectorButtons;
        drawKeptButton (g, buttons.withTrimmedLeft (buttons.getWidth() * 0.52f), "REMOVE LOCK", true, false, true);
        return;
    }

    if (d->isDiscrete)
        drawDiscreteInspector (g, l, *d, *lock);
    else
        drawContinuousInspector (g, l, *d, *lock);

    // The button is painted even when no jump is possible; isJumpToControlAvailable only changes
    // its state, so the row keeps its layout.
    drawKeptButton (g, l.inspectorButton (false), "JUMP TO CONTROL", isJumpToControlAvailable(), false, false);
    drawKeptButton (g, l.inspectorButton (true), "REMOVE LOCK", true, false, true);
}

// Works with three native values of one target: the parent, the local value decoded from the lock
// against that parent, and the effective value reported by the controller. What depends on them is
// painted directly on each call, while the dial's body and the range bar's box go through drawKept
// under fixed keys and so must not depend on the lock.
void KeysealPanel::drawContinuousInspector (juce::Graphics& g, const Layout& l,
                                            const ORLUNE::KeySeal::TargetDefinition& d,
                                            const ORLUNE::KeySeal::LockInfo& lock) const
{
    const auto& s = materials.shell;
    const auto& c = materials.control;
    const auto u = l.scale;
    const int note = pageNote();
    const auto parent = parentValueOf (d);
    // lock.value is in the lock's own encoding, not in native units, and has to be decoded
    // together with its mode and the parent. Use local wherever a native value is wanted.
    const auto local = KSI::ValueCodec::decodeNative (d, parent, lock.mode, lock.value);
    const auto effective = controller.readEffectiveNoteBase (note, d.id);
    const bool eligible = controller.isTargetEligible (d.persistentId, note);
    const bool relative = lock.mode == KSI::LockMode::Relative;

    // The dial.
    const auto diameter = 0.8f * juce::jmin (l.valueDial.getWidth(), l.valueDial.getHeight());
    // The centre is a fixed design point and is not taken from l.valueDial, which gives only the
    // diameter. Moving the dial in the layout therefore means changing both.
    const auto centre = l.design (1009, 414, 0, 0).getPosition();
    const auto dialBox = juce::Rectangle<float> (diameter, diameter).withCentre (centre);
    const auto angle = sweepStart + KSI::ValueCodec::nativeToUnit (d, local) * sweepLength;

    // The dial's body and track: the same for every value.
    const auto trackRadius = 0.44f * diameter;
    // The margin has to hold the outer shadow, which is 3u larger than the dial in radius and
    // shifted down by 3u, so it reaches 6u below it. With u = 1 that is 6 pixels against a margin
    // of 10.
    drawKept (g, "dial", dialBox.expanded (8 * u + 2.0f).getSmallestIntegerContainer(),
              [&] (juce::Graphics& into)
              {
                  into.setColour (times (s.shadow, lightOr (0.72f, 0.26f)));
                  into.fillEllipse (juce::Rectangle<float> (diameter + 6 * u, diameter + 6 * u)
                                        .withCentre (centre.translated (0, 3 * u)));
                  into.setColour (times (s.shadow, lightOr (0.36f, 0.12f)));
                  into.fillEllipse (juce::Rectangle<float> (diameter + 2.8f * u, diameter + 2.8f * u).withCentre (centre));
                  into.setGradientFill ({mix (c.body, s.highlightFaint, lightOr (0.16f, 0.10f)), dialBox.getTopLeft(),
                                         mix (c.body, s.shadow, lightOr (0.26f, 0.05f)), dialBox.getBottomRight(), false});
                  into.fillEllipse (dialBox);
                  into.setColour (times (c.rim, lightOr (0.72f, 0.58f)));
                  into.drawEllipse (dialBox, 1.15f * u);
                  into.setColour (times (s.highlightFaint, lightOr (0.48f, 0.72f)));
                  into.drawEllipse (dialBox.reduced (3 * u), 0.8f * u);
                  into.setColour (times (s.shadow, lightOr (0.52f, 0.18f)));
                  into.drawEllipse (dialBox.reduced (5 * u), u);

                  const auto track = dialArc (centre, trackRadius, sweepStart, sweepStart + sweepLength);
                  // The groove is two strokes on one path: the 3.8u channel lies on a 6.2u one,
                  // which leaves an edge of 1.2u showing on either side.
                  into.setColour (times (s.shadow, lightOr (0.70f, 0.20f)));
                  into.strokePath (track, roundStroke (6.2f * u));
                  into.setColour (at (c.shadow, light() ? 0x7a : 0xc2));
                  into.strokePath (track, roundStroke (3.8f * u));
              });

    const auto arcColour = juce::Colour (eligible ? kSealAmberHot : kSealAmber);
    // Shares the track's radius and start angle, so it fills the groove from the lower left up to
    // the value. It stays outside the kept picture because its end moves with the value.
    const auto valueArc = dialArc (centre, trackRadius, sweepStart, angle);
    g.setColour (at (arcColour, light() ? 0x29 : 0x3d));
    // The translucent glow goes first and is wider than the arc: 7u against 3.8u, so 1.6u shows on
    // either side. The arc over it has the width of the track's channel and fills it exactly.
    g.strokePath (valueArc, roundStroke (7 * u));
    g.setColour (at (arcColour, eligible ? 0xfa : 0xad));
    g.strokePath (valueArc, roundStroke (3.8f * u));
    // getPointOnCircumference counts its angle clockwise from the top, as addCentredArc does, so
    // the same angle makes the pointer line up with the end of the value arc.
    const auto along = [&] (float distance)
    { return centre.getPointOnCircumference (distance, angle); };
    g.setColour (at (arcColour, 0xeb));
    // The pointer stops before the groove: on a dial 100 wide it runs from 30 to 39 out from the
    // centre, while the track's middle lies at 44.
    g.drawLine ({along (0.30f * diameter), along (0.39f * diameter)}, 2 * u);

    // A relative lock shows its stored offset as a signed percentage, an absolute one its native
    // value. The native local value of a relative lock therefore appears only in the readout below
    // the dial.
    drawText (g, relative ? OrluneParameterReadouts::formatSignedPercent (lock.value, 1) : formatNative (d, local),
              dialBox.reduced (14 * u), 13.8f, true, at (c.valueText, 0xfa), juce::Justification::centred, 2);
    drawText (g, "LOCAL", dialBox.withTrimmedTop (dialBox.getHeight() * 0.68f), 8.5f, true, at (c.valueTextFaint, 0xa3),
              juce::Justification::centred);

    // Value texts.
    const auto readout = l.valueReadout;
    const auto left = readout.withWidth (readout.getWidth() * 0.5f);
    const auto right = readout.withTrimmedLeft (readout.getWidth() * 0.5f);
    const auto labelHeight = readout.getHeight() * 0.38f;
    drawText (g, "LOCAL / EFFECTIVE", left.withHeight (labelHeight), 8.8f, true, at (c.valueTextFaint, 0xb2),
              juce::Justification::centredLeft);
    drawText (g, "PARENT", right.withHeight (labelHeight), 8.8f, true, at (c.valueTextFaint, 0xb2),
              juce::Justification::centredRight);
    // The second figure is the controller's reading, not something computed from local, so the two
    // can differ.
    drawText (g, formatNative (d, local) + " / " + formatNative (d, effective), left.withTrimmedTop (labelHeight), 11.5f,
              true, at (c.valueText, 0xf5), juce::Justification::centredLeft, 1);
    drawText (g, formatNative (d, parent), right.withTrimmedTop (labelHeight), 11.5f, true, at (c.valueTextDim, 0xe0),
              juce::Justification::centredRight, 1);

    // Range bar.
    // The range bar's box and track: the same for every value (its markers pulse, drawPulsing).
    const auto box = l.rangeBar.reduced (0, 4.0f);
    drawKept (g, "range",
              juce::Rectangle<float>::leftTopRightBottom (box.getX() - 2.0f, box.getY() - 1.0f, box.getRight() + 2.0f,
                                                          box.getBottom() + 3.0f)
                  .getSmallestIntegerContainer(),
              [&] (juce::Graphics& into)
              {
                  into.setColour (times (s.shadow, lightOr (0.42f, 0.14f)));
                  into.fillRoundedRectangle (box.translated (0, 1.5f), 4.5f);
                  into.setGradientFill (juce::ColourGradient::vertical (
                      mix (s.surfaceRaised, s.shadow, lightOr (0.14f, 0.01f)), box.getY(),
                      mix (s.surfaceRaised, s.surface, lightOr (0.04f, 0.20f)), box.getBottom()));
                  into.fillRoundedRectangle (box, 4.0f);
                  into.setColour (times (s.highlightStrong, lightOr (0.36f, 0.62f)));
                  into.drawRoundedRectangle (box.reduced (0.5f), 4.0f, 0.7f);

                  // The track comes from the same helper that drawRangeMarkers uses; a rectangle
                  // worked out separately here could drift away from the markers.
                  const auto trackBox = rangeTrackOf (l);
                  into.setColour (times (s.shadow, lightOr (0.56f, 0.16f)));
                  // The corner radius grows by the same u as the box, which keeps the rim even
                  // around the rounded ends: a track 5u high has a radius of 2.5u, its rim 3.5u.
                  into.fillRoundedRectangle (trackBox.expanded (u), trackBox.getHeight() * 0.5f + u);
                  into.setColour (times (s.textPrimary, lightOr (0.17f, 0.13f)));
                  into.fillRoundedRectangle (trackBox, trackBox.getHeight() * 0.5f);
                  into.setColour (times (s.highlightFaint, lightOr (0.16f, 0.32f)));
                  into.drawLine (trackBox.getX() + 2 * u, trackBox.getY() + 0.5f * u, trackBox.getRight() - 2 * u,
                                 trackBox.getY() + 0.5f * u, 0.6f);
              });

    auto status = eligible ? middleDotted ({"ACTIVE", "SOUNDING HERE"}) : middleDotted ({"DORMANT", "STORED", "INACTIVE HERE"});
    // The offset is added to dormant locks as well, since it describes the stored lock and not
    // what sounds. The text holds UTF-8 bytes beyond ASCII, hence fromUTF8.
    if (relative)
        status += juce::String::fromUTF8 ("  \xc2\xb7  \xce\x94 ") + OrluneParameterReadouts::formatSignedPercent (lock.value, 0);
    // Set at the bottom of the box because rangeTrackOf places the track above the middle.
    drawText (g, status, box.reduced (10 * u, 4 * u), 8.8f, true,
              accentInk (at (eligible ? kSealGreen : kSealAmber, 0xe6)), juce::Justification::centredBottom, 1);
}

// The counterpart of the continuous painter for targets that take choice indices. It decodes no
// native value and draws neither dial nor track: the choice field fills the dial's place and a
// plain status pill the range bar's.
void KeysealPanel::drawDiscreteInspector (juce::Graphics& g, const Layout& l, const ORLUNE::KeySeal::TargetDefinition& d,
                                          const ORLUNE::KeySeal::LockInfo& lock) const
{
    const auto& s = materials.shell;
    const auto& c = materials.control;
    const auto u = l.scale;
    const int note = pageNote();
    const bool eligible = controller.isTargetEligible (d.persistentId, note);
    const bool nextNote = d.applyTiming == KSI::ApplyTiming::NextNote;
    const int index = lockIndexOf (d, lock);

    const auto field = l.valueDial.reduced (18 * u);
    g.setColour (times (s.shadow, lightOr (0.46f, 0.16f)));
    g.fillRoundedRectangle (field.translated (0, 2 * u), 6 * u);
    g.setColour (at (c.body, 0xfa));
    g.fillRoundedRectangle (field, 6 * u);
    g.setColour (eligible ? at (kSealAmberHot, 0xd6) : at (kSealAmber, 0x8a));
    g.drawRoundedRectangle (field.reduced (0.5f * u), 6 * u, u);
    const auto inset = field.reduced (12 * u, 0);
    drawText (g, juce::String::fromUTF8 ("ABS CHOICE  \xc2\xb7  CLICK TO SELECT"), inset.withHeight (field.getHeight() * 0.34f),
              8.8f, true, at (c.valueTextFaint, 0xb8), juce::Justification::centred);
    // The field is split by height into three bands: the caption in the top 34 percent, the choice
    // from 30 to 78, the footnote below that. The first two overlap by 4 percent, so larger type
    // in either can make them collide.
    drawText (g, formatDiscreteIndex (d, index),
              field.withTrimmedTop (field.getHeight() * 0.30f).withHeight (field.getHeight() * 0.48f), 15.0f, true,
              at (c.valueText, 0xfa), juce::Justification::centred, 2);
    drawText (g, "Stored as native structural identity, not continuous travel",
              field.withTrimmedTop (field.getHeight() * 0.78f).reduced (10 * u, 0), 8.2f, false, at (c.valueTextFaint, 0x9e),
              juce::Justification::centredTop, 1);

    const auto readout = l.valueReadout;
    const auto left = readout.withWidth (readout.getWidth() * 0.5f);
    const auto right = readout.withTrimmedLeft (readout.getWidth() * 0.5f);
    const auto labelHeight = readout.getHeight() * 0.38f;
    // Only the caption changes with the timing; the figure under it is the controller's effective
    // index in both cases.
    drawText (g, nextNote ? "LOCAL / NEXT NOTE" : "LOCAL / EFFECTIVE", left.withHeight (labelHeight), 8.8f, true,
              at (c.valueTextFaint, 0xb2), juce::Justification::centredLeft);
    drawText (g, "PARENT", right.withHeight (labelHeight), 8.8f, true, at (c.valueTextFaint, 0xb2),
              juce::Justification::centredRight);
    drawText (g,
              formatDiscreteIndex (d, index) + " / "
                  + formatDiscreteIndex (d, controller.readEffectiveDiscreteIndex (note, d.id)),
              left.withTrimmedTop (labelHeight), 11.0f, true, at (c.valueText, 0xf5), juce::Justification::centredLeft, 1);
    // The parent of a discrete target is read as the global index, where the continuous painter
    // uses parentValueOf.
    drawText (g, formatDiscreteIndex (d, controller.readGlobalDiscreteIndex (d.id)), right.withTrimmedTop (labelHeight),
              11.0f, true, at (c.valueTextDim, 0xe0), juce::Justification::centredRight, 1);

    const auto pill = l.rangeBar.reduced (0, 4.0f);
    g.setColour (at (s.surfaceRaised, 0xf0));
    g.fillRoundedRectangle (pill, 4.0f);
    g.setColour (times (s.highlightStrong, lightOr (0.36f, 0.62f)));
    g.drawRoundedRectangle (pill.reduced (0.5f), 4.0f, 0.7f);
    // Dormancy is tested before timing, so a dormant target that applies on the next note reads as
    // DORMANT and promises nothing for that note.
    const auto status = !eligible  ? middleDotted ({"DORMANT", "STORED", "INACTIVE HERE"})
                        : nextNote ? middleDotted ({"ACTIVE", "APPLIES ON NEXT NOTE"})
                                   : middleDotted ({"ACTIVE", "SOUNDING HERE"});
    drawText (g, status, pill, 8.8f, true, accentInk (at (eligible ? kSealGreen : kSealAmber, 0xe6)),
              juce::Justification::centred, 1);
}

// The one source of the track's geometry, for the bar's painting and for its markers. With u = 1,
// a bar 300 wide and 40 high at the origin gives a track at x = 15, y = 13.5, 270 wide and 5 high.
// Its middle is at 16, 4 above the bar's, which leaves the space below for the status line. The
// 4.0f inset must match the box in drawContinuousInspector.
juce::Rectangle<float> KeysealPanel::rangeTrackOf (const Layout& l)
{
    const auto u = l.scale;
    const auto box = l.rangeBar.reduced (0, 4.0f);
    return {box.getX() + 15 * u, box.getCentreY() - 4 * u - 2.5f * u, box.getWidth() - 30 * u, 5 * u};
}

// Paints the two moving marks over the bar, with p as the pulse's phase. It looks up the selection
// and reads the values again, relying on nothing left behind by drawInspector.
void KeysealPanel::drawRangeMarkers (juce::Graphics& g, const Layout& l, float p) const
{
    // Nothing is drawn without a definition or for a discrete target, whose pill has no track to
    // carry markers.
    const auto* definition = selectedDefinition();
    if (definition == nullptr || definition->isDiscrete)
        return;
    const auto& d = *definition;
    const auto& s = materials.shell;
    const auto u = l.scale;
    const int note = pageNote();
    const auto parent = parentValueOf (d);
    const auto effective = controller.readEffectiveNoteBase (note, d.id);
    const bool eligible = controller.isTargetEligible (d.persistentId, note);
    const auto trackBox = rangeTrackOf (l);

    // Stacks glow, core and highlight on one spot, in that order, so that each smaller layer stays
    // visible on the larger. Sizes are in design units and scaled by u here.
    const auto marker = [&] (float value, juce::Colour colour, juce::Point<float> glowSize, float glowAlpha,
                             juce::Point<float> coreSize, float coreAlpha, juce::Point<float> highlightSize,
                             float highlightRadius, juce::Colour highlight)
    {
        // The unit value is a share of the track's width: on a track starting at 15 and 270 wide,
        // 0.25 puts the marker's centre at 82.5.
        const juce::Point<float> spot (trackBox.getX() + KSI::ValueCodec::nativeToUnit (d, value) * trackBox.getWidth(),
                                     trackBox.getCentreY());
        g.setColour (colour.withAlpha (glowAlpha));
        g.fillRoundedRectangle (juce::Rectangle<float> (glowSize.x * u, glowSize.y * u).withCentre (spot), 2 * u);
        g.setColour (colour.withAlpha (coreAlpha));
        g.fillRoundedRectangle (juce::Rectangle<float> (coreSize.x * u, coreSize.y * u).withCentre (spot), u);
        g.setColour (highlight);
        g.fillRoundedRectangle (juce::Rectangle<float> (highlightSize.x * u, highlightSize.y * u).withCentre (spot),
                                highlightRadius * u);
    };
    const auto cyan = juce::Colour (kSealCyan);
    // p enters only for an eligible target, so a dormant lock's marker keeps a steady colour.
    const auto effectiveColour = eligible ? mix (cyan, s.highlightFaint, lightOr (0.05f + 0.06f * p, 0.015f + 0.025f * p))
                                          : mix (cyan, s.highlightFaint, lightOr (0.05f, 0.015f));
    // For an eligible target the first glow alpha rises from 0.055 at p = 0 to 0.18 at p = 1; a
    // dormant one stays at 0.095.
    marker (effective, effectiveColour, {6, 22},
            eligible ? lightOr (0.055f + 0.125f * p, 0.04f + 0.08f * p) : lightOr (0.095f, 0.055f), {2.4f, 18},
            eligible ? lightOr (0.86f + 0.12f * p, 0.87f + 0.09f * p) : 0.9f, {0.9f, 15}, 0.45f,
            times (s.highlightFaint, lightOr (0.30f, 0.38f)));
    const auto parentColour = mix (juce::Colour (kSealAmber), s.highlightFaint, lightOr (0.055f, 0.015f));
    // Drawn second, and with a larger core (2.8 by 20 against 2.4 by 18), so where both values
    // coincide the parent's mark covers the effective one's core and only its glow can still show.
    // It never pulses. The float casts matter: byte alphas divided as integers would give 0, while
    // 0xf0 / 255 should come out near 0.94.
    marker (parent, parentColour, {6.8f, 24}, (float)(light() ? 0x13 : 0x24) / 255.0f, {2.8f, 20}, (float)0xf0 / 255.0f,
            {1, 16.4f}, 0.5f, times (s.highlightFaint, lightOr (0.26f, 0.34f)));

}
