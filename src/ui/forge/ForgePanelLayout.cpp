#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/forge/ForgePanel.h"
#include "ui/forge/ForgeVisualizerSlot.h"
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

// Integer pixels throughout. Slices are cut with removeFrom..., which never takes more than
// is left, so a small panel loses its last slices first.
using juce::jmax;
using juce::jmin;
using Bounds = juce::Rectangle<int>;

void ForgePanel::resized()
{
    const int innerWidth = jmax (getWidth() - 20, 0);
    const int innerHeight = jmax (getHeight() - 20, 0);
    const int leftWidth = innerWidth / 4;
    const int rightWidth = (innerWidth - leftWidth) / 3;
    const int middleWidth = innerWidth - leftWidth - rightWidth;

    parentBankGroup.setBounds (10, 10, leftWidth, innerHeight);
    incubatorGroup.setBounds (10 + leftWidth, 10, middleWidth, innerHeight);
    inspectorGroup.setBounds (10 + innerWidth - rightWidth, 10, rightWidth, innerHeight);

    helpHotspot->setBounds (innerWidth - 20, 10, 24, 24);
    if (helpModeActive)
        helpHotspot->toFront (false);

    // Below each group's 25 px title band.
    const int columnHeight = jmax (getHeight() - 20, 20) - 20;
    const int headerHeight = jmin (columnHeight, 25);
    const int contentTop = 20 + headerHeight;
    const int contentHeight = columnHeight - headerHeight;

    layoutParentBank (leftWidth, contentTop, contentHeight);
    layoutIncubator (leftWidth, middleWidth, contentTop, contentHeight);
    layoutInspector (10 + innerWidth - rightWidth + 15, jmax (rightWidth, 30) - 30, contentTop, contentHeight);
    layoutInspectorContent();
}

void ForgePanel::layoutParentBank (int leftWidth, int contentTop, int contentHeight)
{
    const int paddedWidth = jmax (leftWidth, 30);
    Bounds area (25, contentTop, paddedWidth - 30, contentHeight);

    mutateAllButton.setBounds (area.removeFromBottom (40));
    area.removeFromBottom (15);
    // The caption takes the width of its text (and its border), the slider the rest.
    auto mutationRow = area.removeFromBottom (30);
    auto& label = mutationAmountLabel;
    const int captionWidth = juce::roundToInt (label.getLookAndFeel().getLabelFont (label).getStringWidthFloat (label.getText()))
                             + label.getBorderSize().getLeftAndRight() + 2;
    mutationAmountLabel.setBounds (mutationRow.removeFromLeft (jmin (area.getWidth(), captionWidth, 120)));
    mutationAmountSlider.setBounds (mutationRow);

    // Row 0 takes a quarter, row 1 a third of the rest, row 2 half of what is then left,
    // row 3 the remainder.
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        const int rowHeight = area.getHeight() / (4 - (int)corner);
        const auto row = area.removeFromTop (rowHeight);
        cornerBounds[corner] = row;

        const int side = jmin (row.getWidth(), row.getHeight());
        parentPreviews[corner]->setBounds (row.withWidth (side));
        parentSelectors[corner]->setBounds (side + 30, row.getY() + 5, jmax (paddedWidth - 40 - side, 0),
                                            jmax (row.getHeight() - 10, 0));
    }
}

void ForgePanel::layoutIncubator (int leftWidth, int middleWidth, int contentTop, int contentHeight)
{
    // The rail owns the bottom 34 px, the pad what lies above less a 10 px gap.
    zDomainRail->setBounds (leftWidth + 29, contentTop + contentHeight - 34 + 1, jmax (middleWidth - 30, 8) - 8, 32);
    xyPad->setBounds (leftWidth + 25, contentTop, jmax (middleWidth - 30, 0), jmax (contentHeight - 34 - 10, 0));
}

void ForgePanel::layoutInspector (int x, int width, int contentTop, int contentHeight)
{
    Bounds area (x, contentTop, width, contentHeight);

    visualizerSlot->setBounds (area.removeFromTop (width / 2));
    area.removeFromTop (15);
    if (subPresetSelector.isVisible())
    {
        subPresetSelector.setBounds (area.removeFromTop (26));
        area.removeFromTop (15);
    }
    else
    {
        subPresetSelector.setBounds ({});
    }

    // The command rows keep their 253 px; the parameter rows take what lies above them.
    const auto block = area.removeFromBottom (253);
    inspectorViewport.setBounds (area);
    layoutInspectorCommandRows (block);
}

void ForgePanel::layoutInspectorCommandRows (Bounds block)
{
    const int x = block.getX();
    const int width = block.getWidth();
    const auto nextRow = [&block] (int height)
    {
        const auto row = block.removeFromBottom (height);
        block.removeFromBottom (15);
        return row;
    };

    // Send row: status, RESET, send.
    auto sendRow = nextRow (40);
    sendStatusLabel.setBounds (sendRow.removeFromLeft (76).reduced (2));
    sendRow.removeFromLeft (4);
    resetButton.setBounds (sendRow.removeFromLeft (42).reduced (0, 8));
    sendRow.removeFromLeft (6);
    sendButton.setBounds (sendRow);
    sendButton.setVisible (true);

    // Auto-send row: the caption and the two toggles sharing the rest.
    const auto autoRow = nextRow (24);
    const int autoLabelWidth = jmin (width, 90);
    autoSendLabel.setBounds (autoRow.withWidth (autoLabelWidth));
    const int toggleSpace = jmax (width - autoLabelWidth - 4, 0);
    const int puckWidth = jmax ((toggleSpace - 4) / 2, 0);
    const auto toggleBand = autoRow.reduced (0, 2);
    autoSendLastPuckButton.setBounds (toggleBand.withX (x + autoLabelWidth + 2).withWidth (puckWidth));
    autoSendLastEditButton.setBounds (
        toggleBand.withX (x + autoLabelWidth + 2 + puckWidth + 4).withWidth (jmax (toggleSpace - puckWidth - 4, 0)));

    // Finish row: the caption, then the selector at the left of a centred slot.
    const auto finishRow = nextRow (24);
    const int finishLabelWidth = jmin (width, 68);
    finishLabel.setBounds (finishRow.withWidth (finishLabelWidth));
    const int finishSpace = width - finishLabelWidth;
    const int finishSlot = jmin (finishSpace, 170);
    finishSelector.setBounds (finishRow.reduced (0, 1)
                                  .withX (x + finishLabelWidth + (finishSpace - finishSlot) / 2)
                                  .withWidth (jmin (finishSlot, 118)));

    // Target row: the two OSC toggles in a centred group.
    const auto targetRow = nextRow (25).reduced (0, 2);
    const int targetGroup = jmin (width, 162);
    const int targetLeft = x + (width - targetGroup) / 2;
    const int firstSlot = jmin (width, 78);
    osc1TargetButton.setBounds (targetRow.withX (targetLeft + 2).withWidth (jmax (firstSlot - 4, 0)));
    const int secondLeft = targetLeft + firstSlot + 8;
    osc2TargetButton.setBounds (
        targetRow.withX (secondLeft).withWidth (jmax (jmin (74, targetLeft + targetGroup - secondLeft), 0)));

    // Export row: SAVE TO LIBRARY and EXPORT in a centred group.
    const auto exportRow = nextRow (35).reduced (0, 2);
    const int exportGroup = jmin (width, 270);
    const int exportLeft = x + (width - exportGroup) / 2;
    const int exportWidth = jmin (width, 84);
    exportButton.setBounds (exportRow.withX (exportLeft + exportGroup - exportWidth).withWidth (exportWidth));
    saveToLibraryButton.setBounds (exportRow.withX (exportLeft).withWidth (jmax (exportGroup - exportWidth - 6, 0)));

    // Preset row: the name, SAVE and LOAD.
    auto presetRow = nextRow (30).reduced (0, 1);
    loadButton.setBounds (presetRow.removeFromRight (jmin (width, 58)));
    presetRow.removeFromRight (4);
    saveButton.setBounds (presetRow.removeFromRight (58));
    presetRow.removeFromRight (4);
    presetNameEditor.setBounds (presetRow.withTrimmedLeft (1).withWidth (jmax (presetRow.getWidth() - 2, 0)));
}

void ForgePanel::layoutInspectorContent()
{
    if (inspectorContent == nullptr)
        return;

    const int viewportWidth = inspectorViewport.getWidth();
    const int narrowed = viewportWidth - inspectorViewport.getScrollBarThickness();
    const int width = narrowed > 0 ? narrowed : viewportWidth;
    const int rows = (int)inspectorSliders.size();
    const int height = rows == 0 ? 20 : 35 * rows + 20;
    inspectorContent->setSize (width, height);

    const int labelWidth = jmin (width, 80);
    int y = 0;
    for (auto& [slider, label] : inspectorSliders)
    {
        const int rowHeight = jmax (jmin (height - y, 30), 0);
        label->setBounds (0, y, labelWidth, rowHeight);
        slider->setBounds (labelWidth, y, width - labelWidth, rowHeight);
        y = jmin (y + rowHeight + 5, height);
    }
}
