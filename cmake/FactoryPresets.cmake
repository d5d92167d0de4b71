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
    add_custom_command(OUTPUT "${ORLUNE_FACTORY_PRESETS_REPORT}"
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 TSAN_OPTIONS=report_bugs=0
            $<TARGET_FILE:orlune_write_factory_presets> "${ORLUNE_FACTORY_PRESETS_DIR}" "${ORLUNE_FACTORY_PRESETS_REPORT}"
        DEPENDS orlune_write_factory_presets
        COMMENT "Making the factory preset library"
        VERBATIM)
    add_custom_target(OrluneFactoryPresets ALL DEPENDS "${ORLUNE_FACTORY_PRESETS_REPORT}")
endif()
