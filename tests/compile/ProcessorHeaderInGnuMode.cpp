// Compiled with the GNU dialect (-std=gnu++20, g++'s and CMake's default), which predefines
// "linux" and "unix" as macros: code that includes the processor's header must build there
// too, not only with the extensions this project turns off. Building this file is the test.
#include "processor/PluginProcessor.h"

static_assert (linux == 1, "this file must be compiled in a GNU dialect");
