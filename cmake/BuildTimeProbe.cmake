# Included after project() by cmake/build-time.sh (CMAKE_PROJECT_INCLUDE): every compile runs
# through unit-time.sh, which appends its CPU and wall time to ORLUNE_UNIT_TIME_LOG.
if(ORLUNE_UNIT_TIME_LOG)
    set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE
        "${CMAKE_CURRENT_LIST_DIR}/unit-time.sh ${ORLUNE_UNIT_TIME_LOG}")
endif()
