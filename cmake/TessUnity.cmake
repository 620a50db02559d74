# Unity builds (the ci preset turns CMAKE_UNITY_BUILD on): each target compiles its sources in
# batches, one translation unit per batch, which saves parsing the same headers again for every
# file. Two files of one batch may not both define the same name in an anonymous namespace (or
# as a static); the files listed in unity-excluded.txt clash so with another file of their
# target and are compiled on their own. Paths are relative to the source folder.

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC warns of a class with a member or base whose type lies in an anonymous namespace unless
    # both stand in the main file (a test's fixture and its TEST_F cases); in a batch every
    # source is an included file.
    add_compile_options($<$<AND:$<BOOL:${CMAKE_UNITY_BUILD}>,$<COMPILE_LANGUAGE:CXX>>:-Wno-subobject-linkage>)
endif()

# Every target defined in `dir` and the folders below it.
function(tess_targets_below dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        tess_targets_below("${sub}" more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Marks the listed files of every target to stay out of the batches.
function(tess_unity_exclude_listed)
    if(NOT CMAKE_UNITY_BUILD)
        return()
    endif()
    set(list "${CMAKE_SOURCE_DIR}/cmake/unity-excluded.txt")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
    file(STRINGS "${list}" excluded REGEX "^[^#]")
    tess_targets_below("${CMAKE_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(sources ${target} SOURCES)
        get_target_property(target_dir ${target} SOURCE_DIR)
        foreach(source IN LISTS sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${target_dir}" NORMALIZE OUTPUT_VARIABLE full)
            cmake_path(RELATIVE_PATH full BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE relative)
            if(relative IN_LIST excluded)
                set_source_files_properties("${full}" TARGET_DIRECTORY ${target}
                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
    endforeach()
endfunction()
