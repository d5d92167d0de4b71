# orlune_c_string_literal_body(<out> <error> <value>)
#
# Sets <out> to <value> written for the inside of a C++ string literal: every backslash and
# double quote gets a backslash before it, so a configured value can never end the literal
# early or change what follows it. A line break cannot be written that way (the literal would
# end at it); for such a value <out> is empty and <error> says why. <error> is empty otherwise.
function(orlune_c_string_literal_body out error value)
    if(value MATCHES "[\r\n]")
        set(${out} "" PARENT_SCOPE)
        set(${error} "holds a line break" PARENT_SCOPE)
        return()
    endif()
    string(REPLACE "\\" "\\\\" escaped "${value}")
    string(REPLACE "\"" "\\\"" escaped "${escaped}")
    set(${out} "${escaped}" PARENT_SCOPE)
    set(${error} "" PARENT_SCOPE)
endfunction()
