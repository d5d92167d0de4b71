# The factory preset library, made at build time by a tool (tools/factory-presets) that builds
# each sound of its recipe book on a live processor, plays it and writes it with the preset
# files' own writer. The build's copy sits where the app looks for its library, beside the
# folder of the built app: <products>/share/orlune/FactoryPresets, as <prefix>/share/orlune/
# FactoryPresets sits beside <prefix>/bin once installed (cmake/DesktopInstall.cmake). So
# `make run` plays the build's copy, and the tests that need the library read it there
# (ORLUNE_FACTORY_PRESETS_DIR).

# The recipe book, the way a sound is played and measured, and the writer of the library, which
# the tool runs and the tests check the library with.
add_library(orlune_factory_recipes OBJECT
    "${PROJECT_SOURCE_DIR}/tools/factory-presets/FactoryAudition.cpp"
    "${PROJECT_SOURCE_DIR}/tools/factory-presets/FactoryLibrary.cpp"
    "${PROJECT_SOURCE_DIR}/tools/factory-presets/FactoryPatch.cpp"
    "${PROJECT_SOURCE_DIR}/tools/factory-presets/FactoryRecipes.cpp")
target_include_directories(orlune_factory_recipes PUBLIC "${PROJECT_SOURCE_DIR}/tools/factory-presets")
target_link_libraries(orlune_factory_recipes PUBLIC OrluneEngine)

add_executable(orlune_write_factory_presets "${PROJECT_SOURCE_DIR}/tools/factory-presets/WriteFactoryPresets.cpp")
target_link_libraries(orlune_write_factory_presets PRIVATE orlune_factory_recipes OrluneEngine)
# Its home folder of its own, set up as the tests set up theirs.
target_include_directories(orlune_write_factory_presets PRIVATE "${PROJECT_SOURCE_DIR}/tests")

set(ORLUNE_FACTORY_PRESETS_DIR "${CMAKE_BINARY_DIR}/Orlune_artefacts/$<CONFIG>/share/orlune/FactoryPresets")
# The table of every preset's measures, written with the library; it stands for the library in
# the build's rules.
set(ORLUNE_FACTORY_PRESETS_REPORT "${CMAKE_BINARY_DIR}/factory-presets.txt")
# A build under a sanitizer (`make test-asan`, `make test-tsan`) copies the library of a plain
# build instead, which it brings up to date first: the same files, where its own instrumented
# writer would take many times as long to make them.
set(ORLUNE_FACTORY_PRESETS_FROM "" CACHE PATH "A plain build folder whose factory library this build copies")
if(ORLUNE_FACTORY_PRESETS_FROM)
    load_cache("${ORLUNE_FACTORY_PRESETS_FROM}" READ_WITH_PREFIX FROM_ CMAKE_BUILD_TYPE ORLUNE_SANITIZE)
    if(NOT FROM_CMAKE_BUILD_TYPE OR FROM_ORLUNE_SANITIZE)
        message(FATAL_ERROR "ORLUNE_FACTORY_PRESETS_FROM is no configured plain build: ${ORLUNE_FACTORY_PRESETS_FROM}")
    endif()
    set(from_library "${ORLUNE_FACTORY_PRESETS_FROM}/Orlune_artefacts/${FROM_CMAKE_BUILD_TYPE}/share/orlune/FactoryPresets")
    add_custom_target(OrluneFactoryPresets ALL
        COMMAND ${CMAKE_COMMAND} --build "${ORLUNE_FACTORY_PRESETS_FROM}" --target OrluneFactoryPresets
        COMMAND ${CMAKE_COMMAND} -E rm -rf "${ORLUNE_FACTORY_PRESETS_DIR}"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${from_library}" "${ORLUNE_FACTORY_PRESETS_DIR}"
        COMMAND ${CMAKE_COMMAND} -E copy "${ORLUNE_FACTORY_PRESETS_FROM}/factory-presets.txt" "${ORLUNE_FACTORY_PRESETS_REPORT}"
        COMMENT "Copying the factory preset library of ${ORLUNE_FACTORY_PRESETS_FROM}"
        VERBATIM)
else()
    # What the library is made of: the recipes and their writer, the engine that plays and saves
    # the sounds (the interface, the Community and intent code and the updater make no sound)
    # and the data it plays, the JUCE it is built on, and the compiler and its settings. The
    # writer relinks after any change of the engine; the library is made again only when one
    # of these changed (cmake/MakeFactoryPresets.cmake).
    file(GLOB_RECURSE factory_inputs CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/tools/factory-presets/*"
        "${PROJECT_SOURCE_DIR}/src/core/*" "${PROJECT_SOURCE_DIR}/src/dsp/*" "${PROJECT_SOURCE_DIR}/src/processor/*"
        "${PROJECT_SOURCE_DIR}/src/presets/*" "${PROJECT_SOURCE_DIR}/src/keyseal/*"
        "${PROJECT_SOURCE_DIR}/resources/wavetables/*")
    list(SORT factory_inputs)
    list(APPEND factory_inputs "${PROJECT_SOURCE_DIR}/tests/support/IsolatedHome.h"
        "${PROJECT_SOURCE_DIR}/cmake/FactoryPresets.cmake" "${PROJECT_SOURCE_DIR}/cmake/MakeFactoryPresets.cmake")
    list(TRANSFORM factory_inputs PREPEND "file ")
    string(JOIN "\n" factory_inputs_text ${factory_inputs})
    set(ORLUNE_FACTORY_PRESETS_INPUTS "${CMAKE_BINARY_DIR}/factory-presets-inputs.txt")
    string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
    get_target_property(engine_options Orlune COMPILE_OPTIONS)
    get_target_property(engine_definitions Orlune COMPILE_DEFINITIONS)
    # Written only when it changes (file(CONFIGURE) keeps an unchanged file as it is).
    file(CONFIGURE OUTPUT "${ORLUNE_FACTORY_PRESETS_INPUTS}" CONTENT
"compiler ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}
build ${CMAKE_BUILD_TYPE} ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}
options ${engine_options}
definitions ${engine_definitions}
juce ${JUCE_VERSION} ${JUCE_MODULES_DIR}
${factory_inputs_text}
" @ONLY)
    add_custom_command(OUTPUT "${ORLUNE_FACTORY_PRESETS_REPORT}"
        COMMAND ${CMAKE_COMMAND} -DWRITER=$<TARGET_FILE:orlune_write_factory_presets> -DFOLDER=${ORLUNE_FACTORY_PRESETS_DIR}
            -DREPORT=${ORLUNE_FACTORY_PRESETS_REPORT} -DINPUTS=${ORLUNE_FACTORY_PRESETS_INPUTS}
            -DSTAMP=${CMAKE_BINARY_DIR}/factory-presets.fingerprint -P "${PROJECT_SOURCE_DIR}/cmake/MakeFactoryPresets.cmake"
        DEPENDS orlune_write_factory_presets "${ORLUNE_FACTORY_PRESETS_INPUTS}" "${PROJECT_SOURCE_DIR}/cmake/MakeFactoryPresets.cmake"
        COMMENT "Making the factory preset library (when what it is made of changed)"
        VERBATIM)
    add_custom_target(OrluneFactoryPresets ALL DEPENDS "${ORLUNE_FACTORY_PRESETS_REPORT}")
endif()
