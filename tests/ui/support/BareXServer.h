#pragma once

namespace orlune::test::ui
{
// Tests that put a component on the desktop as a real window run on a bare X server, where
// the atoms a window manager would have made do not exist yet. JUCE asks only for atoms that
// exist and, outside an application object, leaves X errors to Xlib's default handler,
// which ends the process. This installs a handler that ignores X errors, as JUCE's own does
// in the app. Message thread.
void ignoreXErrorsOnABareServer();
} // namespace orlune::test::ui
