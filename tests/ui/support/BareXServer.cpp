#include "ui/support/BareXServer.h"

#include <dlfcn.h>

namespace orlune::test::ui
{
namespace
{
using XErrorHandler = int (*) (void* display, void* event);
using XSetErrorHandlerFunction = XErrorHandler (*) (XErrorHandler);

int ignoreError (void*, void*)
{
    return 0;
}
} // namespace

void ignoreXErrorsOnABareServer()
{
    // The process-wide Xlib that JUCE loads by the same name.
    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto* setHandler = reinterpret_cast<XSetErrorHandlerFunction> (dlsym (library, "XSetErrorHandler")))
            setHandler (&ignoreError);
}
} // namespace orlune::test::ui
