/*
 * Shows popup menus through one replaceable function object and works out where on screen they
 * open.
 */
#include "ui/foundation/menus/MenuPresenter.h"

namespace orlune::ui
{
namespace
{
void showPopupAsync (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult)
{
    // An empty callback takes the overload without one; the items' own actions still run.
    if (onResult)
        menu.showMenuAsync (options, std::move (onResult));
    else
        menu.showMenuAsync (options);
}
} // namespace

MenuPresenter& menuPresenter()
{
    // Assigning to the returned reference changes how later showMenu calls behave; an empty
    // function there would throw when called.
    static MenuPresenter presenter = showPopupAsync;
    return presenter;
}

void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult)
{
    menuPresenter() (std::move (menu), options, std::move (onResult));
}

void showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult)
{
    showMenu (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&target), std::move (onResult));
}

juce::PopupMenu::Options menuOptionsAtPress (juce::Component& target)
{
    auto options = juce::PopupMenu::Options().withTargetComponent (&target);
    const auto press = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownPosition().roundToInt();
    // This must follow withTargetComponent, which sets the area to the component's bounds. If the
    // last press was elsewhere, that area stays.
    if (target.getScreenBounds().contains (press))
        options = options.withTargetScreenArea ({press.x, press.y, 1, 1});
    return options;
}

juce::PopupMenu::Options menuOptionsAtPointer (juce::Component& target)
{
    const auto at = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    return juce::PopupMenu::Options().withTargetComponent (&target).withTargetScreenArea ({at.x, at.y, 1, 1});
}
} // namespace orlune::ui
