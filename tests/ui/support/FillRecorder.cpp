/*
 * Runs a drawing through JUCE's software renderer while keeping a list of the fills it asked for,
 * so one pass gives both the list and the picture. The renderer writes into a vector owned by
 * recordFills, which therefore has to outlive it.
 */
#include "ui/support/FillRecorder.h"

namespace orlune::test::ui
{
namespace
{
// A software renderer that notes each fill before drawing it.
class RecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    RecordingRenderer (const juce::Image& image, std::vector<RecordedFill>& fillsToRecord)
        : LowLevelGraphicsSoftwareRenderer (image)
        , fills (fillsToRecord)
    {
    }

    void setFill (const juce::FillType& newFill) override
    {
        // The fill calls carry only geometry, so the last fill set is kept here to be stored with
        // each of them.
        current = newFill;
        LowLevelGraphicsSoftwareRenderer::setFill (newFill);
    }

    void fillRect (const juce::Rectangle<int>& area, bool replace) override
    {
        fills.push_back ({area.toFloat(), current});
        LowLevelGraphicsSoftwareRenderer::fillRect (area, replace);
    }

    void fillRect (const juce::Rectangle<float>& area) override
    {
        fills.push_back ({area, current});
        LowLevelGraphicsSoftwareRenderer::fillRect (area);
    }

    void fillRectList (const juce::RectangleList<float>& list) override
    {
        // A list of three rectangles gives three records, each with the default single shape.
        for (const auto& area : list)
            fills.push_back ({area, current});
        LowLevelGraphicsSoftwareRenderer::fillRectList (list);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
    {
        int shapes = 0;
        // Each sub-path starts with one such element: a path holding two separate ellipses is one
        // record with two shapes, and an empty path counts none.
        for (juce::Path::Iterator element (path); element.next();)
            shapes += element.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
        fills.push_back ({path.getBoundsTransformed (transform), current, shapes});
        LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
    }

private:
    std::vector<RecordedFill>& fills;
    juce::FillType current;
};
} // namespace

std::vector<RecordedFill> recordFills (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                                       juce::Image* picture)
{
    std::vector<RecordedFill> fills;
    // A zero or negative size becomes one pixel, since an image needs at least that. The software
    // image type keeps the pixels in memory the renderer can write to directly.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true,
                       juce::SoftwareImageType());
    {
        // The inner block ends the context and its renderer before the image is handed out.
        RecordingRenderer renderer (image, fills);
        juce::Graphics g (renderer);
        draw (g);
    }
    if (picture != nullptr)
        *picture = image;
    return fills;
}
} // namespace orlune::test::ui
