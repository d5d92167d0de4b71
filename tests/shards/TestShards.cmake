# A GoogleTest program as ctest runs it: ORLUNE_TEST_SHARDS processes of many tests each
# (tests/shards/run-shard.sh), every one in an order shuffled by the run's seed, so that a test
# which passes only after another, or only alone, fails. The tests of a suite named
# "...ChildProcess" are the other side of a test or a ctest that starts them itself, and are
# left out.
#
#   orlune_add_test_shards(<target> [OWN_DISPLAY] [SHARDS <n>] [LIMIT <seconds>] [FILTER <gtest filter>]
#                          [PROPERTIES <ctest properties>...])
#
# Adds the ctests <target>.shard-<i>-of-<n>. OWN_DISPLAY starts an X display for each shard,
# so that no two shards share windows, the focus or the pointer. LIMIT is each shard's time
# (the shard names the test it stopped in).
set(ORLUNE_TEST_SHARDS 12 CACHE STRING "Processes each test program runs as in ctest")
# A sanitizer slows every test down many times: a shard's time grows with it. Under
# ThreadSanitizer the engine's shards take 55 to 80 min beside other builds (load 25 to 30),
# the heaviest nearly two hours: the limit leaves a busy machine twice that.
if(ORLUNE_SANITIZE)
    set(ORLUNE_TEST_SHARD_LIMIT 14400 CACHE STRING "Seconds a shard of tests may run")
else()
    set(ORLUNE_TEST_SHARD_LIMIT 1500 CACHE STRING "Seconds a shard of tests may run")
endif()

function(orlune_add_test_shards target)
    cmake_parse_arguments(PARSE_ARGV 1 SHARD "OWN_DISPLAY" "SHARDS;LIMIT;FILTER" "PROPERTIES")
    if(NOT SHARD_SHARDS)
        set(SHARD_SHARDS ${ORLUNE_TEST_SHARDS})
    endif()
    if(NOT SHARD_LIMIT)
        set(SHARD_LIMIT ${ORLUNE_TEST_SHARD_LIMIT})
    endif()
    if(NOT SHARD_FILTER)
        set(SHARD_FILTER "-*ChildProcess.*")
    endif()
    set(display)
    if(SHARD_OWN_DISPLAY)
        set(display --own-display)
    endif()
    math(EXPR last "${SHARD_SHARDS} - 1")
    # ctest's limit gives the shard's own time to stop and say where.
    math(EXPR ctest_limit "${SHARD_LIMIT} + 60")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        string(LENGTH "${SHARD_SHARDS}" width)
        string(LENGTH "${number}" length)
        while(length LESS width)
            string(PREPEND number "0")
            string(LENGTH "${number}" length)
        endwhile()
        set(name "${target}.shard-${number}-of-${SHARD_SHARDS}")
        add_test(NAME "${name}"
            COMMAND "${PROJECT_SOURCE_DIR}/tests/shards/run-shard.sh" ${display} --limit ${SHARD_LIMIT}
                $<TARGET_FILE:${target}> ${index} ${SHARD_SHARDS} "${SHARD_FILTER}")
        set_tests_properties("${name}" PROPERTIES TIMEOUT ${ctest_limit} ${SHARD_PROPERTIES})
    endforeach()
endfunction()
