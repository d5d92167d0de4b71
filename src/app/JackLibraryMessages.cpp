#include "app/JackLibraryMessages.h"

#include <dlfcn.h>
#include <initializer_list>

namespace orlune::app
{
namespace
{
void dropJackMessage (const char*) {}
} // namespace

void quietJackLibraryMessages()
{
    // The names JUCE's JACK device type opens, in its order. The handle stays open: JUCE's own
    // dlopen then finds the same library with the handlers set.
    void* library = ::dlopen ("libjack.so.0", RTLD_LAZY);
    if (library == nullptr)
        library = ::dlopen ("libjack.so", RTLD_LAZY);
    if (library == nullptr)
        return;
    using SetHandler = void (*) (void (*) (const char*));
    for (const char* setter : {"jack_set_error_function", "jack_set_info_function"})
        if (auto set = reinterpret_cast<SetHandler> (::dlsym (library, setter)))
            set (dropJackMessage);
}
} // namespace orlune::app
