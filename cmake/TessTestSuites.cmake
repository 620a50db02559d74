# Run by ctest (not by the build): registers a GoogleTest program's cases, one ctest test per
# suite. A process of its own for every case spent a fifth of the tests' CPU on starting the
# program, Qt and the first database copy again; the cases of one suite share a fixture and
# already run one after another in a developer's run of the whole program. A LONG program's
# cases (the launcher's, each a sign-in and its own main window) keep a process each: they take
# seconds, and a process is what the launcher runs in once.
#
# The program's own script (tess_add_test) sets:
#   TESS_CMAKE          cmake, which runs the program with the listing's environment
#   TESS_PROGRAM        the test program
#   TESS_PROGRAM_NAME   its target name, which names its tests ("test_schema.StandInTest")
#   TESS_WORKING_DIR    the folder its cases run in
#   TESS_LONG           ON for a program whose every case is a test of its own, started first
#   TESS_REPORT_DIR     where each test leaves GoogleTest's report of its cases
#                       (scripts/check-skips reads the skipped cases from there)
#   TESS_POSTGRES       gtest filters of the PostgreSQL lane, one per lane group
#   TESS_POSTGRES_LANES the cluster lane of each of those filters
#   TESS_POSTGRES_LANE_COUNT how many lanes there are
#   TESS_GENERATED      the file that keeps the tests until the program is built again
#
# The PostgreSQL tests get the suffix ".postgresql", the backend and the lane in their
# environment, and the lock of the lane's cluster: a cluster's logins are shared by all its
# databases.

# ctest reads this with the policies of an old CMake.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

function(_tess_listed_cases filter out_suites)
    execute_process(
        COMMAND "${TESS_CMAKE}" -E env QT_QPA_PLATFORM=offscreen
                "${TESS_PROGRAM}" --gtest_list_tests "--gtest_filter=${filter}"
        WORKING_DIRECTORY "${TESS_WORKING_DIR}"
        TIMEOUT 120
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${TESS_PROGRAM} --gtest_list_tests failed (${result}):\n${output}\n${errors}")
    endif()
    string(REPLACE ";" "\\;" output "${output}")
    string(REGEX REPLACE "\r?\n" ";" lines "${output}")
    set(suites "")
    set(suite "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ #][^ ]*)\\.(  #.*)?$")
            set(suite "${CMAKE_MATCH_1}")
            list(APPEND suites "${suite}")
            set(cases_${suite} "")
        elseif(line MATCHES "^  ([^ #]+)" AND NOT suite STREQUAL "")
            list(APPEND cases_${suite} "${suite}.${CMAKE_MATCH_1}")
        endif()
    endforeach()
    foreach(suite IN LISTS suites)
        set(cases_${suite} "${cases_${suite}}" PARENT_SCOPE)
    endforeach()
    set(${out_suites} "${suites}" PARENT_SCOPE)
endfunction()

# One add_test with its properties, as text for the generated file.
function(_tess_suite_test name filter environment lock cost out)
    string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" report "${name}")
    string(CONCAT text "add_test([==[${name}]==] [==[${TESS_PROGRAM}]==] [==[--gtest_filter=${filter}]==]"
             " --gtest_also_run_disabled_tests"
             " [==[--gtest_output=json:${TESS_REPORT_DIR}/${report}.json]==])\n"
             "set_tests_properties([==[${name}]==] PROPERTIES"
             " WORKING_DIRECTORY [==[${TESS_WORKING_DIR}]==]"
             " ENVIRONMENT [==[${environment}]==] COST ${cost}")
    if(lock)
        string(APPEND text " RESOURCE_LOCK ${lock}")
    endif()
    set(${out} "${${out}}${text})\n" PARENT_SCOPE)
endfunction()

# The tests of one lane: a suite's cases (`cases`, or `suite`.* where they are all of it) in one
# test, or each case in its own for a LONG program.
function(_tess_lane_tests suite cases whole suffix environment lock out)
    if(TESS_LONG)
        foreach(case IN LISTS cases)
            _tess_suite_test("${TESS_PROGRAM_NAME}.${case}${suffix}" "${case}" "${environment}"
                "${lock}" 1000 ${out})
        endforeach()
    else()
        if(whole)
            set(filter "${suite}.*")
        else()
            string(REPLACE ";" ":" filter "${cases}")
        endif()
        list(LENGTH cases cost)
        _tess_suite_test("${TESS_PROGRAM_NAME}.${suite}${suffix}" "${filter}" "${environment}"
            "${lock}" ${cost} ${out})
    endif()
    set(${out} "${${out}}" PARENT_SCOPE)
endfunction()

# A program that is not built yet (a developer built only the targets of one module) is one
# failing test that says so, and the others' tests run.
if(NOT EXISTS "${TESS_PROGRAM}")
    add_test([==[${TESS_PROGRAM_NAME}.NOT_BUILT]==] "${TESS_CMAKE}" -E echo
        "${TESS_PROGRAM_NAME} is not built: cmake --build --preset <preset> --target ${TESS_PROGRAM_NAME}")
    set_tests_properties([==[${TESS_PROGRAM_NAME}.NOT_BUILT]==] PROPERTIES WILL_FAIL ON)
    cmake_policy(POP)
    return()
endif()
if(NOT EXISTS "${TESS_GENERATED}" OR "${TESS_PROGRAM}" IS_NEWER_THAN "${TESS_GENERATED}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${TESS_GENERATED}"
   OR "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${TESS_GENERATED}")
    set(tests "")
    _tess_listed_cases("*" suites)
    foreach(suite IN LISTS suites)
        set(all_${suite} "${cases_${suite}}")
        _tess_lane_tests("${suite}" "${cases_${suite}}" ON "" "QT_QPA_PLATFORM=offscreen" "" tests)
    endforeach()
    # A suite split over several lane groups: its later parts are numbered.
    set(named "")
    foreach(filter lane IN ZIP_LISTS TESS_POSTGRES TESS_POSTGRES_LANES)
        _tess_listed_cases("${filter}" suites)
        foreach(suite IN LISTS suites)
            set(suffix ".postgresql")
            if(suite IN_LIST named AND NOT TESS_LONG)
                set(suffix ".${lane}.postgresql")
            endif()
            list(APPEND named "${suite}")
            set(whole OFF)
            if(cases_${suite} STREQUAL all_${suite})
                set(whole ON)
            endif()
            _tess_lane_tests("${suite}" "${cases_${suite}}" ${whole} "${suffix}"
                "QT_QPA_PLATFORM=offscreen;TESS_TEST_BACKEND=postgresql;TESS_TEST_POSTGRES_LANE=${lane}"
                "tess_postgres_\${tess_cluster_of_lane_${lane}}" tests)
        endforeach()
    endforeach()
    file(WRITE "${TESS_GENERATED}" "${tests}")
endif()
# scripts/with-postgres may start fewer clusters than there are lanes (TESS_POSTGRES_CLUSTERS):
# lane k then runs on cluster k modulo their number, and the lanes of one cluster share its lock.
set(clusters "$ENV{TESS_POSTGRES_CLUSTERS}")
if(NOT clusters MATCHES "^[1-9][0-9]*$")
    set(clusters ${TESS_POSTGRES_LANE_COUNT})
endif()
math(EXPR last_lane "${TESS_POSTGRES_LANE_COUNT} - 1")
foreach(lane RANGE ${last_lane})
    math(EXPR tess_cluster_of_lane_${lane} "${lane} % ${clusters}")
endforeach()
include("${TESS_GENERATED}")
cmake_policy(POP)
