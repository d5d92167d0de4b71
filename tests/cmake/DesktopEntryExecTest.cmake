# Run with `cmake -P`: the installed binary's path written as a desktop entry's Exec value.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/DesktopEntryExec.cmake")

function(expect_exec path expected)
    orlune_desktop_exec(exec error "${path}")
    if(NOT exec STREQUAL expected OR NOT error STREQUAL "")
        message(SEND_ERROR "[${path}] gave [${exec}] (error [${error}]), expected [${expected}]")
    endif()
endfunction()

expect_exec("/usr/local/bin/orlune" "/usr/local/bin/orlune")
expect_exec("/opt/orlune-0.1+b/bin/orlune" "/opt/orlune-0.1+b/bin/orlune")
expect_exec("/opt/100%/bin/orlune" "/opt/100%%/bin/orlune")
expect_exec("/home/a b/bin/orlune" "\"/home/a b/bin/orlune\"")
expect_exec("/home/x;rm -rf ~/bin/orlune" "\"/home/x;rm -rf ~/bin/orlune\"")
# '$', '`' and '"' get one backslash for the quoting, which the string escaping doubles.
expect_exec("/opt/$HOME/bin/orlune" "\"/opt/\\\\$HOME/bin/orlune\"")
expect_exec("/opt/`id`/bin/orlune" "\"/opt/\\\\`id\\\\`/bin/orlune\"")
expect_exec("/opt/\"q\"/bin/orlune" "\"/opt/\\\\\"q\\\\\"/bin/orlune\"")
# A literal backslash takes four.
expect_exec("/opt/a\\b/orlune" "\"/opt/a\\\\\\\\b/orlune\"")

foreach(broken "/opt/a\nb/orlune" "/opt/a\tb/orlune" "/opt/a\rb/orlune")
    orlune_desktop_exec(exec error "${broken}")
    if(NOT exec STREQUAL "" OR error STREQUAL "")
        message(SEND_ERROR "a control character was not refused: [${exec}]")
    endif()
endforeach()
