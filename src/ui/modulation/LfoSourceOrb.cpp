/*
 * Shows one LFO's rate and wave shape on an orb and edits them through four parameters: free rate,
 * division, sync and shape. The parameters are the source of truth, and value is the normalised
 * copy the orb holds of the rate. Turns arrive in onMacroChanged and menu picks in
 * handleContextMenuResult, which write the parameters; the watches made in the constructor bring
 * changes back through followParameters. rateInForce picks which of the two rates counts.
 * Parameters are looked up at each use and may be missing, so they are tested for null before
 * being read.
 */
#include "ui/modulation/LfoSourceOrb.h"

#include "ui/foundation/edit/SoundEdit.h"
#include "ui/modulation/HolographicPath.h"
#include "ui/modulation/SourceOrbParameters.h"

namespace
{
constexpr juce::uint32 kPreviewArgb = 0xff20a0e0;

std::array<float, 8> sampleHoldLevelsFor (int seed)
{
    // nextFloat stays below 1, so a held level can sit on the preview's bottom edge but not quite
    // reach the top.
    juce::Random random (seed);
    std::array<float, 8> levels{};
    for (auto& level : levels)
        level = random.nextFloat();
    return levels;
}
} // namespace

LfoSourceOrb::LfoSourceOrb (juce::AudioProcessorValueTreeState& parameters, int id, juce::Colour sourceColour,
                            juce::String name, int index, juce::String rateId, juce::String rateSyncId,
                            juce::String syncId, juce::String shapeId)
    : SourceOrb (parameters, id, sourceColour, std::move (name), SourceDetailRequest::Lfo, index, {})
    , lfoIndex (index)
    , rateParamId (std::move (rateId))
    , rateSyncParamId (std::move (rateSyncId))
    , syncParamId (std::move (syncId))
    , shapeParamId (std::move (shapeId))
    , sampleHoldLevels (sampleHoldLevelsFor (index))
{
    // rateInForce looks parameters up by the id members, so it can run only once the initialiser
    // list has set them.
    value = rateInForce();
    // The callback captures this. watches is the last member declared, so it is destroyed first,
    // while the ids that followParameters needs still exist.
    watches = SourceOrbParameters::watch (valueTreeState, {rateParamId, rateSyncParamId, syncParamId, shapeParamId},
                                          [this] { followParameters(); });
}

float LfoSourceOrb::rateInForce() const
{
    // With no sync switch, or when the rate that the switch selects is missing, value comes back
    // unchanged; the other rate is not used in its place.
    if (auto* sync = findSync())
    {
        if (SourceOrbParameters::isOn (*sync))
        {
            if (auto* rateSync = findRateSync())
                return SourceOrbParameters::positionOf (*rateSync);
        }
        else if (auto* rate = findRate())
        {
            return SourceOrbParameters::positionOf (*rate);
        }
    }
    return value;
}

void LfoSourceOrb::followParameters()
{
    // The preview draws the shape (in the standard style).
    if (!compactStyle)
        repaint();
    // Runs for a change to any of the four parameters, so a new shape also passes the unchanged
    // rate through here.
    showParameterValue (rateInForce());
}

juce::AudioParameterFloat* LfoSourceOrb::findRate() const
{
    return SourceOrbParameters::find<juce::AudioParameterFloat> (valueTreeState, rateParamId);
}

juce::AudioParameterChoice* LfoSourceOrb::findRateSync() const
{
    return SourceOrbParameters::find<juce::AudioParameterChoice> (valueTreeState, rateSyncParamId);
}

juce::AudioParameterBool* LfoSourceOrb::findSync() const
{
    return SourceOrbParameters::find<juce::AudioParameterBool> (valueTreeState, syncParamId);
}

juce::AudioParameterChoice* LfoSourceOrb::findShape() const
{
    return SourceOrbParameters::find<juce::AudioParameterChoice> (valueTreeState, shapeParamId);
}

bool LfoSourceOrb::isSynced() const
{
    auto* sync = findSync();
    return sync != nullptr && SourceOrbParameters::isOn (*sync);
}

void LfoSourceOrb::onMacroChanged (float newValue)
{
    // Plain writes (no host gesture), in the ring's edit.
    const orlune::ui::SoundEdit edit (valueTreeState, "LFO Rate");
    // The switch is read on each call, so if sync flips during a turn, later steps go to the other
    // rate.
    if (isSynced())
        edit.setNormalised (findRateSync(), newValue);
    else
        edit.setNormalised (findRate(), newValue);
}

void LfoSourceOrb::onMacroGestureEnd()
{
    // Reads the parameter back instead of keeping the last newValue: with five divisions, a ring
    // position of 0.3 lands on index 1 (0.3 * 4 = 1.2, rounded).
    value = rateInForce();
    repaint();
}

juce::Path LfoSourceOrb::makeShapePath (int shapeIndex, juce::Rectangle<float> area) const
{
    const auto x = area.getX(), w = area.getWidth(), h = area.getHeight();
    const auto top = area.getY(), bottom = area.getBottom(), middle = area.getY() + h * 0.5f;
    juce::Path path;
    switch (shapeIndex)
    {
        case 0: // sine: one cycle that rises first
            path.startNewSubPath (x, middle);
            for (int i = 0; i <= 48; ++i)
            {
                const auto t = (float)i / 48.0f;
                // y grows downward, so the negated sine rises first: at i = 12, t is 0.25, the
                // sine is -1 and the point lies on the top edge.
                path.lineTo (x + w * t, middle + h * 0.5f * std::sin (-juce::MathConstants<float>::twoPi * t));
            }
            break;
        case 1: // saw
            path.startNewSubPath (x, bottom);
            path.lineTo (x + w, top);
            break;
        case 2: // square
            path.startNewSubPath (x, top);
            path.lineTo (x + w * 0.5f, top);
            path.lineTo (x + w * 0.5f, bottom);
            path.lineTo (x + w, bottom);
            break;
        case 3: // triangle
            path.startNewSubPath (x, middle);
            path.lineTo (x + w * 0.25f, top);
            path.lineTo (x + w * 0.75f, bottom);
            path.lineTo (x + w, middle);
            break;
        case 4: // sample and hold: eight held levels
            path.startNewSubPath (x, middle);
            for (int k = 0; k < 8; ++k)
            {
                // Level 0 maps to the bottom and 1 to the top: in an area from y 0 to 40, a level
                // of 0.25 lies at y 30. The two points of a step share this y, and the line to the
                // next step draws the vertical jump.
                const auto level = bottom + sampleHoldLevels[(size_t)k] * (top - bottom);
                path.lineTo (x + (float)k * w / 8.0f, level);
                path.lineTo (x + (float)(k + 1) * w / 8.0f, level);
            }
            break;
        // Any index outside 0 to 4 also ends here and gets a flat line through the middle.
        default: // sample and glide
            path.startNewSubPath (x, middle);
            path.lineTo (x + w, middle);
            break;
    }
    return path;
}

void LfoSourceOrb::paintPreview (juce::Graphics& g, juce::Rectangle<float> area)
{
    if (auto* shape = findShape())
        drawHolographicPath (*this, g, makeShapePath (shape->getIndex(), area), area, juce::Colour (kPreviewArgb));
}

void LfoSourceOrb::buildContextMenu (juce::PopupMenu& menu)
{
    const bool synced = isSynced();
    menu.addSectionHeader (label);
    // handleContextMenuResult repeats this test before it calls onDetailRequest.
    if (onDetailRequest && detailIndex >= 0)
    {
        menu.addItem (openEditorItem, "Open LFO editor...");
        menu.addSeparator();
    }

    menu.addSectionHeader ("Sync");
    menu.addItem (freeRunItem, "Free-run (Hz)", true, !synced);
    menu.addItem (beatLockedItem, "Beat-locked (Sync)", true, synced);

    if (auto* rateSync = findRateSync())
    {
        juce::PopupMenu divisions;
        const auto texts = rateSync->getAllValueStrings();
        // Divisions have the ids 1100 to 1199 before the shape ids begin, which is room for 100.
        // The tick needs sync on: in free run no division is ticked, though the parameter still
        // holds one.
        for (int i = 0; i < texts.size(); ++i)
            divisions.addItem (firstDivisionItem + i, texts[i], true, synced && i == rateSync->getIndex());
        if (divisions.getNumItems() > 0)
            menu.addSubMenu ("Sync timing", divisions);
    }

    if (auto* rate = findRate())
        menu.addItem (freeRateItem, "Free rate: " + juce::String (rate->get(), 2) + " Hz", !synced, false);

    if (auto* shape = findShape())
    {
        menu.addSeparator();
        menu.addSectionHeader ("Shape");
        for (int i = 0; i < shape->choices.size(); ++i)
            menu.addItem (firstShapeItem + i, shape->choices[i], true, i == shape->getIndex());
    }
}

void LfoSourceOrb::handleContextMenuResult (int itemId)
{
    // JUCE menus return 0 when they are dismissed without a choice.
    if (itemId < 1)
        return;

    if (itemId == openEditorItem)
    {
        if (onDetailRequest && detailIndex >= 0)
            onDetailRequest ({SourceDetailRequest::Lfo, lfoIndex});
        return;
    }

    if (itemId == freeRunItem || itemId == beatLockedItem)
    {
        auto* sync = findSync();
        if (sync == nullptr)
            return;
        const bool lock = itemId == beatLockedItem;
        orlune::ui::writeNormalised (valueTreeState, "LFO Sync", sync, lock ? 1.0f : 0.0f);
        // value takes the position of the rate that the new switch state puts in force, so the
        // ring jumps to it at once.
        if (lock)
        {
            if (auto* rateSync = findRateSync())
                value = SourceOrbParameters::positionOf (*rateSync);
        }
        else if (auto* rate = findRate())
        {
            value = SourceOrbParameters::positionOf (*rate);
        }
        repaint();
        return;
    }

    // The upper bound keeps shape ids out of this branch: 1103 is division 3, while 1203 falls
    // through to shape 3.
    if (itemId >= firstDivisionItem && itemId < firstShapeItem)
    {
        auto* rateSync = findRateSync();
        if (rateSync == nullptr)
            return;
        const int i = itemId - firstDivisionItem;
        const int n = rateSync->getAllValueStrings().size();
        if (i >= n)
            return;
        const auto position = SourceOrbParameters::choicePosition (i, n);
        // The division is written before sync goes on, so the LFO does not start its locked run on
        // the old division.
        orlune::ui::writeNormalised (valueTreeState, "LFO Division", rateSync, position);
        // Choosing a division turns sync on.
        if (auto* sync = findSync(); sync != nullptr && !SourceOrbParameters::isOn (*sync))
            orlune::ui::writeNormalised (valueTreeState, "LFO Sync", sync, 1.0f);
        value = position;
        repaint();
        return;
    }

    if (itemId >= firstShapeItem)
    {
        auto* shape = findShape();
        if (shape == nullptr)
            return;
        const int i = itemId - firstShapeItem;
        // No repaint is needed here: shapeParamId is watched, and followParameters redraws the
        // preview.
        if (i < shape->choices.size())
            orlune::ui::writeNormalised (valueTreeState, "LFO Shape", shape,
                                         SourceOrbParameters::choicePosition (i, shape->choices.size()));
    }
}
