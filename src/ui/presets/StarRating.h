#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune
{
// Five stars in a row, the first `rating` filled. A press or drag picks the star under the
// pointer (at least one); only a drag a fifth of the width past the left edge gives none.
// Message thread.
class StarRating : public juce::Component
{
public:
    StarRating() = default;
    ~StarRating() override = default;

    // Stores the rating (clamped to 0..5) and repaints; `onRatingChanged` is not called.
    void setRating (int newRating);
    int getRating() const noexcept { return rating; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void (int)> onRatingChanged;

private:
    void pickAt (float x);

    int rating = 0;

    JUCE_DECLARE_NON_COPYABLE (StarRating)
};
} // namespace orlune
