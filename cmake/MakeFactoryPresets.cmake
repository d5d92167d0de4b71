# Makes the factory preset library (cmake -P), unless what it is made of is the same as when the
# library in FOLDER was made: the files listed in INPUTS (the recipes, the writer, the engine's
# sound, the build's settings), whose fingerprint the last making left in STAMP. The writer
# writes the same bytes from the same inputs, so a library made from them is kept, and a rebuild
# after an edit of the interface, a test or a part of the engine that makes no sound costs a
# second instead of a render of every preset.
#
#     cmake -DWRITER=<program> -DFOLDER=<library> -DREPORT=<table> -DINPUTS=<list> -DSTAMP=<file>
#           -P MakeFactoryPresets.cmake
foreach(variable WRITER FOLDER REPORT INPUTS STAMP)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "MakeFactoryPresets.cmake needs -D${variable}=...")
    endif()
endforeach()

# The fingerprint: the list itself (its first lines are the build's settings), then each
# listed file's name and contents.
file(STRINGS "${INPUTS}" lines)
set(fingerprint "")
foreach(line IN LISTS lines)
    if(line MATCHES "^file ")
        string(SUBSTRING "${line}" 5 -1 path)
        if(EXISTS "${path}")
            file(SHA256 "${path}" hash)
        else()
            set(hash "missing")
        endif()
        string(APPEND fingerprint "${path} ${hash}\n")
    else()
        string(APPEND fingerprint "${line}\n")
    endif()
endforeach()
string(SHA256 fingerprint "${fingerprint}")

set(kept "")
if(EXISTS "${STAMP}")
    file(READ "${STAMP}" kept)
    string(STRIP "${kept}" kept)
endif()
file(GLOB made "${FOLDER}/*.orlpreset")
if(kept STREQUAL fingerprint AND made AND EXISTS "${REPORT}")
    list(LENGTH made count)
    message(STATUS "The factory preset library (${count} presets) is up to date: nothing it is made of changed")
    file(TOUCH "${REPORT}")
    return()
endif()

file(REMOVE "${STAMP}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 TSAN_OPTIONS=report_bugs=0
        "${WRITER}" "${FOLDER}" "${REPORT}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The factory preset library could not be made (${result})")
endif()
file(WRITE "${STAMP}" "${fingerprint}\n")
