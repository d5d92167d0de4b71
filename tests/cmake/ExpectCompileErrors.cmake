# Run with `cmake -P`: builds TARGET in the build folder BUILD_DIR with make's keep-going, so every
# file of the target is compiled, and passes only when the build fails and, for each entry
# "<file name>:<message>" of EXPECTED ("|" between entries), the compiler reported an error in
# that file holding that message: each file must be refused for its own reason.
foreach(variable BUILD_DIR TARGET EXPECTED)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "ExpectCompileErrors.cmake needs -D${variable}=...")
    endif()
endforeach()

execute_process(
    COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}" -- -k
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} was built, but every file of it must be refused:\n${output}")
endif()
string(REPLACE "|" ";" entries "${EXPECTED}")
string(REPLACE ";" "," flat "${output}")
string(REPLACE "\n" ";" lines "${flat}")
foreach(entry IN LISTS entries)
    string(FIND "${entry}" ":" colon)
    string(SUBSTRING "${entry}" 0 ${colon} file)
    math(EXPR after "${colon} + 1")
    string(SUBSTRING "${entry}" ${after} -1 message)
    set(found FALSE)
    foreach(line IN LISTS lines)
        string(FIND "${line}" "/${file}:" in_file)
        string(FIND "${line}" "error: " is_error)
        string(FIND "${line}" "${message}" has_message)
        if(NOT in_file EQUAL -1 AND NOT is_error EQUAL -1 AND NOT has_message EQUAL -1)
            set(found TRUE)
            break()
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "${TARGET}: no error \"${message}\" in ${file}:\n${output}")
    endif()
endforeach()
