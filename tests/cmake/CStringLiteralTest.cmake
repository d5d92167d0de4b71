# Run with `cmake -P`: the configured manual addresses' escaping, case by case.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/CStringLiteral.cmake")

set(failures 0)
function(expect_body value expected)
    orlune_c_string_literal_body(body error "${value}")
    if(NOT body STREQUAL expected OR NOT error STREQUAL "")
        message(SEND_ERROR "[${value}] gave [${body}] (error [${error}]), expected [${expected}]")
    endif()
endfunction()

expect_body("" "")
expect_body("https://example.org/manual#synth" "https://example.org/manual#synth")
expect_body("https://x/\"); system(\"rm" "https://x/\\\"); system(\\\"rm")
expect_body("https://x/a\\b" "https://x/a\\\\b")
expect_body("https://x/end\\" "https://x/end\\\\")
expect_body("a;b" "a;b")

foreach(broken "https://x/\n#define X" "https://x/\r")
    orlune_c_string_literal_body(body error "${broken}")
    if(NOT body STREQUAL "" OR error STREQUAL "")
        message(SEND_ERROR "a line break was not refused: [${body}]")
    endif()
endforeach()
