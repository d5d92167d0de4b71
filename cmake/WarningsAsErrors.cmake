# orlune_warnings_are_errors(<folder>): every target that compiles code under <folder> and its
# subfolders stops on a compiler warning, so that the project's own files (src, tests, bench,
# tools) stay free of them. JUCE's module sources, which JUCE compiles into the targets that
# link its modules (and the OpenGL module's own target), keep reporting theirs as warnings:
# they are not ours to mend. ORLUNE_WARNINGS_AS_ERRORS=OFF builds with a compiler that warns
# about more than the one the project is built with.
option(ORLUNE_WARNINGS_AS_ERRORS "Treat compiler warnings in the project's own sources as errors" ON)

function(orlune_warnings_are_errors folder)
    if(NOT ORLUNE_WARNINGS_AS_ERRORS)
        return()
    endif()
    file(GLOB juce_module_sources "${JUCE_MODULES_DIR}/*/*.cpp")
    set(folders "${folder}")
    while(folders)
        list(POP_FRONT folders current)
        get_property(subfolders DIRECTORY "${current}" PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(targets DIRECTORY "${current}" PROPERTY BUILDSYSTEM_TARGETS)
        set(compiles FALSE)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
                target_compile_options(${target} PRIVATE -Werror)
                set(compiles TRUE)
            endif()
        endforeach()
        # Source properties belong to the folder that defines the targets.
        if(compiles)
            set_property(SOURCE ${juce_module_sources} DIRECTORY "${current}"
                APPEND PROPERTY COMPILE_OPTIONS -Wno-error)
        endif()
    endwhile()
endfunction()
