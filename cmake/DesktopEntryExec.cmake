# orlune_desktop_exec(<out> <error> <path>)
#
# Sets <out> to <path> written as the Exec value of a freedesktop desktop entry that starts the
# program at <path> with no arguments. A path with a character the entry's command-line syntax
# reserves (a space, a quote, "$", "\" ...) is written inside double quotes, with '"', '`', '$'
# and '\' escaped by a backslash, and then every backslash doubled, as the value's string
# escaping asks; "%" is written "%%" so that it is not read as a field code. A path with a
# control character (a line break, a tab) cannot be written: <out> is then empty and <error>
# says why. <error> is empty otherwise.
function(orlune_desktop_exec out error path)
    foreach(code RANGE 1 31)
        string(ASCII ${code} control)
        string(FIND "${path}" "${control}" at)
        if(at GREATER_EQUAL 0)
            set(${out} "" PARENT_SCOPE)
            set(${error} "holds a control character" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    string(REPLACE "%" "%%" value "${path}")
    set(quote FALSE)
    foreach(reserved " " "\"" "'" "\\" ">" "<" "~" "|" "&" ";" "$" "*" "?" "#" "(" ")" "`")
        string(FIND "${value}" "${reserved}" at)
        if(at GREATER_EQUAL 0)
            set(quote TRUE)
        endif()
    endforeach()
    if(quote)
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(REPLACE "`" "\\`" value "${value}")
        string(REPLACE "$" "\\$" value "${value}")
        set(value "\"${value}\"")
        string(REPLACE "\\" "\\\\" value "${value}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
    set(${error} "" PARENT_SCOPE)
endfunction()
