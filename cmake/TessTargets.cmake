# One helper per kind of target. Each takes named arguments, rejects unknown ones, builds with
# hidden visibility and puts its output in a fixed folder:
#   build/<preset>/lib      common layers (shared libraries, run path $ORIGIN)
#   build/<preset>/bin      programs, service modules and shared deliverables (the module folder)
#   build/<preset>/tests    test executables
#
# Layers: a library states its LEVEL; it may depend only on libraries of a lower level.

# The level of what sits above every layer: modules, programs and the parts of programs.
set(TESS_TOP_LEVEL 100)

include(GenerateExportHeader)

set(TESS_EXPORT_INCLUDE_DIR "${CMAKE_BINARY_DIR}/include")

function(_tess_reject_unparsed fn)
    if(ARGN)
        message(FATAL_ERROR "${fn}: unknown arguments: ${ARGN}")
    endif()
endfunction()

function(_tess_check_levels target level)
    foreach(dep IN LISTS ARGN)
        if(NOT TARGET ${dep})
            message(FATAL_ERROR "${target}: dependency '${dep}' is not a target (is it declared earlier in src/CMakeLists.txt?)")
        endif()
        get_target_property(dep_level ${dep} TESS_LEVEL)
        if(dep_level STREQUAL "dep_level-NOTFOUND")
            message(FATAL_ERROR "${target}: dependency '${dep}' is not a library of this project")
        endif()
        if(NOT level STREQUAL "" AND NOT dep_level LESS level)
            message(FATAL_ERROR "${target} (level ${level}) may not depend on ${dep} (level ${dep_level})")
        endif()
    endforeach()
endfunction()

# Qt's own headers are the heaviest part of most translation units, so every target that uses
# Qt includes them precompiled. The header is compiled once per level (and once for all modules,
# once for all executables), by a small host target, and the other targets of that level reuse
# it: a compiler accepts a precompiled header only under the same code-generation flags, and
# shared libraries (-fPIC) and executables (-fPIE) differ there.
set(TESS_PCH_HEADERS <QtCore/QObject> <QtCore/QString>)

function(_tess_pch_host kind)
    set(host tess_pch_${kind})
    if(TARGET ${host})
        return()
    endif()
    set(source "${CMAKE_BINARY_DIR}/pch/${kind}.cpp")
    if(kind STREQUAL "program")
        file(CONFIGURE OUTPUT "${source}" CONTENT "int main() { return 0; }\n")
        add_executable(${host} EXCLUDE_FROM_ALL "${source}")
        set_target_properties(${host} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/pch")
    else()
        file(CONFIGURE OUTPUT "${source}" CONTENT "// Hosts the precompiled header of its level.\n")
        add_library(${host} OBJECT EXCLUDE_FROM_ALL "${source}")
        set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    set_target_properties(${host} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${host} PRIVATE Qt6::Core)
    target_precompile_headers(${host} PRIVATE ${TESS_PCH_HEADERS})
endfunction()

# kind: the level of a library, "module" or "program" (every executable).
function(_tess_link_qt target scope kind)
    foreach(component IN LISTS ARGN)
        target_link_libraries(${target} ${scope} Qt6::${component})
    endforeach()
    if(ARGN)
        _tess_pch_host(${kind})
        target_precompile_headers(${target} REUSE_FROM tess_pch_${kind})
    endif()
endfunction()

# Shared libraries and modules resolve every symbol at link time, so a missing dependency
# fails the build of the library that lacks it, not a program that loads it later.
function(_tess_no_undefined target)
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
endfunction()

function(_tess_common target)
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${target} PUBLIC
        "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/src/platform" "${TESS_EXPORT_INCLUDE_DIR}")
endfunction()

# tess_add_library(<name> LEVEL <n> SOURCES ... [DEPENDS <project libs>] [QT <components>]
#                  [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A common layer: a shared library linked by the launcher and every module (one copy in the
# process). Its export macro is <NAME>_EXPORT from "<name>/<name>_export.h".
#
# tess_add_library(<name> LEVEL top STATIC SOURCES ... ) is the part of a program above every
# layer that its tests link too (the launcher's parts); only programs and tests may link it.
function(tess_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "STATIC" "LEVEL" "SOURCES;DEPENDS;QT;PUBLIC_LIBS;PRIVATE_LIBS")
    _tess_reject_unparsed(tess_add_library ${ARG_UNPARSED_ARGUMENTS})
    if(ARG_LEVEL STREQUAL "")
        message(FATAL_ERROR "tess_add_library(${name}): LEVEL is required")
    endif()
    if(ARG_STATIC AND NOT ARG_LEVEL STREQUAL "top")
        message(FATAL_ERROR "tess_add_library(${name}): a common layer is a shared library; STATIC is for LEVEL top")
    endif()
    set(level ${ARG_LEVEL})
    if(level STREQUAL "top")
        set(level ${TESS_TOP_LEVEL})
    endif()
    _tess_check_levels(${name} ${level} ${ARG_DEPENDS})
    if(ARG_STATIC)
        add_library(${name} STATIC ${ARG_SOURCES})
        _tess_common(${name})
        set_target_properties(${name} PROPERTIES TESS_LEVEL ${level} POSITION_INDEPENDENT_CODE OFF)
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
        _tess_link_qt(${name} PUBLIC program ${ARG_QT})
        return()
    endif()
    add_library(${name} SHARED ${ARG_SOURCES})
    _tess_common(${name})
    _tess_no_undefined(${name})
    set_target_properties(${name} PROPERTIES
        OUTPUT_NAME "tess_${name}"
        TESS_LEVEL ${level}
        BUILD_RPATH "$ORIGIN")
    string(TOUPPER ${name} upper)
    generate_export_header(${name}
        BASE_NAME ${upper}
        EXPORT_FILE_NAME "${TESS_EXPORT_INCLUDE_DIR}/${name}/${name}_export.h")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    _tess_link_qt(${name} PUBLIC ${level} ${ARG_QT})
endfunction()

# tess_add_template(<Workbook> [FOLDER <folder>] SOURCES <sheet sources>...)
# Builds build/<preset>/bin/[<folder>/]<Workbook>.xlsx, in the module folder (or the folder below
# it: report data modules look in ReportTemplates), from the sheet sources (see
# templates/README.md), in their order; the target template_<Workbook> stands for it.
function(tess_add_template name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "FOLDER" "SOURCES")
    _tess_reject_unparsed(tess_add_template ${ARG_UNPARSED_ARGUMENTS})
    list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    set(folder "${CMAKE_BINARY_DIR}/bin")
    if(ARG_FOLDER)
        set(folder "${folder}/${ARG_FOLDER}")
    endif()
    set(output "${folder}/${name}.xlsx")
    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
        COMMAND templatebuild "${output}" ${ARG_SOURCES}
        DEPENDS templatebuild ${ARG_SOURCES}
        COMMENT "Building template ${name}.xlsx"
        VERBATIM)
    add_custom_target(template_${name} ALL DEPENDS "${output}")
endfunction()

# tess_add_module(<FileName> SOURCES ... [DEPENDS ...] [QT ...] [PRIVATE_LIBS ...] [VERSION a.b.c.d]
#                 [TEMPLATES <Workbook>.xlsx <sheet source>... [<Workbook>.xlsx <sheet source>...]])
# A service module or shared deliverable: <FileName>.so without the "lib" prefix in the module
# folder, since the database stores module file names. Its id and version come from here.
# TEMPLATES: the module's report templates, each workbook built from the sheet sources that
# follow its name and placed beside the module, where its reports find them.
function(tess_add_module name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "VERSION" "SOURCES;DEPENDS;QT;PRIVATE_LIBS;TEMPLATES")
    _tess_reject_unparsed(tess_add_module ${ARG_UNPARSED_ARGUMENTS})
    _tess_check_levels(${name} "" ${ARG_DEPENDS})
    if(NOT ARG_VERSION)
        set(ARG_VERSION "${PROJECT_VERSION}.0")
    endif()
    add_library(${name} MODULE ${ARG_SOURCES})
    set_property(GLOBAL APPEND PROPERTY TESS_MODULES ${name})
    _tess_common(${name})
    set_target_properties(${name} PROPERTIES
        PREFIX "" SUFFIX ".so"
        LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin"
        BUILD_RPATH "$ORIGIN/../lib")
    target_compile_definitions(${name} PRIVATE
        TESS_MODULE_NAME="${name}" TESS_MODULE_VERSION="${ARG_VERSION}")
    _tess_no_undefined(${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} ${ARG_PRIVATE_LIBS})
    _tess_link_qt(${name} PRIVATE module ${ARG_QT})
    set(workbook "")
    set(sheets "")
    foreach(item IN LISTS ARG_TEMPLATES ITEMS "<end>.xlsx")
        if(item MATCHES "^(.+)\\.xlsx$")
            if(workbook)
                if(NOT sheets)
                    message(FATAL_ERROR "tess_add_module(${name}): template ${workbook}.xlsx has no sheet sources")
                endif()
                tess_add_template(${workbook} SOURCES ${sheets})
                add_dependencies(${name} template_${workbook})
            endif()
            set(workbook "${CMAKE_MATCH_1}")
            set(sheets "")
        elseif(NOT workbook)
            message(FATAL_ERROR "tess_add_module(${name}): TEMPLATES begins with a workbook name (<Name>.xlsx), not ${item}")
        else()
            list(APPEND sheets "${item}")
        endif()
    endforeach()
endfunction()

# tess_add_program(<Name> SOURCES ... [DEPENDS ...] [QT ...] [PRIVATE_LIBS ...])
function(tess_add_program name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;DEPENDS;QT;PRIVATE_LIBS")
    _tess_reject_unparsed(tess_add_program ${ARG_UNPARSED_ARGUMENTS})
    _tess_check_levels(${name} "" ${ARG_DEPENDS})
    add_executable(${name} ${ARG_SOURCES})
    _tess_common(${name})
    set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN/../lib")
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} ${ARG_PRIVATE_LIBS})
    _tess_link_qt(${name} PRIVATE program ${ARG_QT})
endfunction()

# tess_add_test(<name> [WIDGETS] SOURCES ... [DEPENDS ...] [QT ...] [PRIVATE_LIBS ...]
#               [POSTGRES <gtest filter>])
# One GoogleTest executable per library; every test case becomes a CTest test. Tests find their
# fixtures through TESS_TEST_SOURCE_DIR and write below TESS_TEST_BINARY_DIR. WIDGETS gives the
# executable a main that creates a QApplication on the offscreen platform. POSTGRES runs the
# cases that match the filter a second time on PostgreSQL ("<case>.postgresql",
# TESS_TEST_BACKEND=postgresql, see tests/support/TestServer.h), one at a time, since the
# cluster's logins are shared.
function(tess_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "WIDGETS" "POSTGRES" "SOURCES;DEPENDS;QT;PRIVATE_LIBS")
    _tess_reject_unparsed(tess_add_test ${ARG_UNPARSED_ARGUMENTS})
    add_executable(${name} ${ARG_SOURCES})
    _tess_common(${name})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
        BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
    target_compile_definitions(${name} PRIVATE
        TESS_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        TESS_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
        TESS_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    if(ARG_WIDGETS)
        set(test_main tess_qt_test_main)
    else()
        set(test_main GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} ${ARG_PRIVATE_LIBS} GTest::gtest ${test_main})
    _tess_link_qt(${name} PRIVATE program ${ARG_QT})
    include(GoogleTest)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(ARG_POSTGRES)
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
            TEST_FILTER "${ARG_POSTGRES}"
            TEST_SUFFIX ".postgresql"
            PROPERTIES ENVIRONMENT "TESS_TEST_BACKEND=postgresql"
                ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen"
                RESOURCE_LOCK tess_postgres)
    endif()
endfunction()

# tess_add_module_test(<name> MODULE <Module> SOURCES ... [DEPENDS ...])
# A test of a service module through its windows (tests/support/ModuleHarness.h): a WIDGETS test
# linked with the harness, built after the module and its templates.
function(tess_add_module_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "MODULE" "SOURCES;DEPENDS")
    _tess_reject_unparsed(tess_add_module_test ${ARG_UNPARSED_ARGUMENTS})
    if(NOT ARG_MODULE)
        message(FATAL_ERROR "tess_add_module_test(${name}): MODULE is required")
    endif()
    tess_add_test(${name} WIDGETS
        SOURCES ${ARG_SOURCES}
        DEPENDS core data db host framework ${ARG_DEPENDS}
        PRIVATE_LIBS tess_module_harness
        QT Core Gui Widgets Test)
    add_dependencies(${name} ${ARG_MODULE})
endfunction()

# tess_add_benchmark(<name> SOURCES ... [DEPENDS ...] [QT ...] [PRIVATE_LIBS ...])
function(tess_add_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;DEPENDS;QT;PRIVATE_LIBS")
    _tess_reject_unparsed(tess_add_benchmark ${ARG_UNPARSED_ARGUMENTS})
    add_executable(${name} ${ARG_SOURCES})
    _tess_common(${name})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
        BUILD_RPATH "${CMAKE_BINARY_DIR}/lib")
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} ${ARG_PRIVATE_LIBS} benchmark::benchmark)
    _tess_link_qt(${name} PRIVATE program ${ARG_QT})
endfunction()

# Adds the listed subdirectories that exist; a layer that is not written yet is skipped.
function(tess_add_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()
