# orlune_unity_groups(<target> <batch>): compiles the target's .cpp files in unity batches of up
# to <batch> files, packed so that no file of a batch sees a name another file of the batch
# defines at file level.
#
# A source file keeps its helpers at file level in an anonymous namespace (kRate, N, makeTable...).
# In one translation unit, two such helpers of the same name clash, and a helper hides any
# function or constant of that name the files after it reach through a using-directive or from
# the global namespace, which may change a call without an error. The names a file defines are
# read from its lines that start in column 0: struct, class, enum and union names, aliases,
# macros, and the declarator of a function or variable definition. A file goes into the first
# batch that has room where none of its names occurs in the other files (as a word, comments
# included) and none of theirs occurs in it. A using-declaration ("using a::b;") only names what
# a header already declares: it may share a batch with the same declaration, not with another
# "b" declared or defined at file level.
#
# A using-directive at file level ("using namespace x;" in column 0) stays in force for the files
# that follow it in the batch, where it could change what an unqualified name means. So the
# directive sets of a batch's files must nest (a file without directives fits anywhere), and the
# target's files are reordered by their number of directives: in every batch, the files before
# a file have none of the directives it lacks.
#
# Files that cannot share a translation unit stay on their own: those with their own compile
# options, definitions, flags or include folders, those without the target's precompiled header,
# and those marked SKIP_UNITY_BUILD_INCLUSION. JUCE's module sources never join (they are not in
# the target's SOURCES when this runs).
function(orlune_unity_groups target batch)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(id "[A-Za-z_][A-Za-z0-9_]*")
    set(group_count 0)
    set(file_count 0)
    set(max_directives 0)
    set(by_directives_0 "")
    foreach(source IN LISTS sources)
        list(APPEND by_directives_0 "${source}")
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        set(own_settings FALSE)
        foreach(property SKIP_UNITY_BUILD_INCLUSION SKIP_PRECOMPILE_HEADERS COMPILE_OPTIONS
                COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
            get_property(value SOURCE "${source}" TARGET_DIRECTORY ${target} PROPERTY ${property})
            if(value)
                set(own_settings TRUE)
            endif()
        endforeach()
        if(own_settings)
            continue()
        endif()
        if(IS_ABSOLUTE "${source}")
            set(path "${source}")
        else()
            set(path "${source_dir}/${source}")
        endif()

        file(STRINGS "${path}" lines REGEX "^(#define|[A-Za-z_])")
        set(names "")
        set(declarations "")
        set(directives "")
        foreach(line IN LISTS lines)
            if(line MATCHES "^#define +(${id})")
                list(APPEND names "${CMAKE_MATCH_1}")
            elseif(line MATCHES "^using +namespace +([A-Za-z0-9_:]+) *;")
                list(APPEND directives "${CMAKE_MATCH_1}")
            elseif(line MATCHES "^(namespace|return|TEST|TEST_F|TEST_P|TYPED_TEST|INSTANTIATE_TEST_SUITE_P|if|for|while|switch|case|default|public|private|protected)[ (:;]")
                continue()
            elseif(line MATCHES "^(.* )?(struct|class|union|enum|enum class|enum struct) +(${id})")
                list(APPEND names "${CMAKE_MATCH_3}")
            elseif(line MATCHES "^using +(${id}) *=")
                list(APPEND names "${CMAKE_MATCH_1}")
            elseif(line MATCHES "^using +([A-Za-z0-9_:]*::(${id})) *;")
                list(APPEND declarations "${CMAKE_MATCH_2}=${CMAKE_MATCH_1}")
            elseif(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&](${id}) *(\\(|=|\\{|\\[|;)")
                list(APPEND names "${CMAKE_MATCH_1}")
            endif()
        endforeach()
        list(REMOVE_DUPLICATES names)
        list(REMOVE_DUPLICATES declarations)
        list(REMOVE_DUPLICATES directives)
        list(LENGTH directives directive_count)
        if(directive_count GREATER 0)
            list(POP_BACK by_directives_0)
            list(APPEND by_directives_${directive_count} "${source}")
            if(directive_count GREATER max_directives)
                set(max_directives ${directive_count})
            endif()
        endif()

        # Every word of the file, as a set of variables (file_<n>_<word>) for quick look-ups.
        file(READ "${path}" text)
        string(REGEX MATCHALL "${id}" words "${text}")
        list(REMOVE_DUPLICATES words)
        math(EXPR file_count "${file_count} + 1")
        foreach(word IN LISTS words)
            set(file_${file_count}_${word} TRUE)
        endforeach()

        set(chosen -1)
        foreach(g RANGE ${group_count})
            if(g EQUAL group_count)
                break()
            endif()
            list(LENGTH group_${g}_files size)
            if(size GREATER_EQUAL batch)
                continue()
            endif()
            # The directive sets must nest, no defined name may occur in the other side's
            # words, and a using-declaration only meets the same declaration.
            set(fits TRUE)
            foreach(other IN LISTS group_${g}_directive_sets)
                string(REPLACE " " ";" other "${other}")
                orlune_unity_all_in(other_in_this other directives)
                orlune_unity_all_in(this_in_other directives other)
                if(NOT other_in_this AND NOT this_in_other)
                    set(fits FALSE)
                    break()
                endif()
            endforeach()
            foreach(check "group_${g}_word_:names" "file_${file_count}_:group_${g}_names"
                    "group_${g}_declared_:names")
                if(fits)
                    string(REPLACE ":" ";" check "${check}")
                    orlune_unity_any_defined(clash ${check})
                    if(clash)
                        set(fits FALSE)
                    endif()
                endif()
            endforeach()
            foreach(declaration IN LISTS declarations)
                if(NOT fits)
                    break()
                endif()
                string(REGEX REPLACE "=.*" "" name "${declaration}")
                if(name IN_LIST group_${g}_names OR (DEFINED group_${g}_declared_${name}
                        AND NOT group_${g}_declared_${name} STREQUAL declaration))
                    set(fits FALSE)
                endif()
            endforeach()
            if(fits)
                set(chosen ${g})
                break()
            endif()
        endforeach()
        if(chosen EQUAL -1)
            set(chosen ${group_count})
            math(EXPR group_count "${group_count} + 1")
            set(group_${chosen}_files "")
            set(group_${chosen}_names "")
            set(group_${chosen}_directive_sets "")
        endif()
        list(APPEND group_${chosen}_files "${source}")
        list(APPEND group_${chosen}_names ${names})
        foreach(word IN LISTS words)
            set(group_${chosen}_word_${word} TRUE)
        endforeach()
        foreach(declaration IN LISTS declarations)
            string(REGEX REPLACE "=.*" "" name "${declaration}")
            set(group_${chosen}_declared_${name} "${declaration}")
        endforeach()
        if(directive_count GREATER 0)
            string(REPLACE ";" " " directive_set "${directives}")
            list(APPEND group_${chosen}_directive_sets "${directive_set}")
        endif()
        set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP "${target}_${chosen}")
    endforeach()
    set(ordered "")
    foreach(count RANGE ${max_directives})
        list(APPEND ordered ${by_directives_${count}})
    endforeach()
    set_target_properties(${target} PROPERTIES SOURCES "${ordered}" UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# orlune_unity_all_in(<result> <items> <list>): TRUE when every item of the list variable
# <items> is in the list variable <list>.
function(orlune_unity_all_in _result _items _list)
    set(_all TRUE)
    foreach(_item IN LISTS ${_items})
        if(NOT _item IN_LIST ${_list})
            set(_all FALSE)
            break()
        endif()
    endforeach()
    set(${_result} ${_all} PARENT_SCOPE)
endfunction()

# orlune_unity_any_defined(<result> <prefix> <names>): TRUE when a variable <prefix><name> is
# defined for a name of the list variable <names>.
function(orlune_unity_any_defined _result _prefix _names)
    set(_any FALSE)
    foreach(_name IN LISTS ${_names})
        if(DEFINED ${_prefix}${_name})
            set(_any TRUE)
            break()
        endif()
    endforeach()
    set(${_result} ${_any} PARENT_SCOPE)
endfunction()
