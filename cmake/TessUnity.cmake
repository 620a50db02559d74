# Unity builds (the ci preset turns CMAKE_UNITY_BUILD on): each target compiles its C++ sources
# in batches, one translation unit per batch, which saves parsing the same headers again for
# every file. Two files of one batch may not both define the same name in an anonymous namespace
# (or as a static); the files listed in unity-excluded.txt clash so with another file of their
# target and are compiled on their own. Paths are relative to the source folder.
#
# The batches are written here rather than by CMake's own unity build, whose batches include
# their sources by absolute path: a second checkout in another folder would then share nothing
# with the compiler cache. Ours include them by a path relative to the batch, so that two
# checkouts that build in the same place below themselves (build/<preset>) write the same
# batches, and the cache serves one from the other (with CCACHE_BASEDIR, which the build presets
# set, rewriting the other absolute paths of a command).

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

# Writes `content` to `file` unless it holds it already, so that a new configuration does not
# make every batch look changed.
function(_tess_write_if_changed file content)
    if(EXISTS "${file}")
        file(READ "${file}" old)
        if(old STREQUAL content)
            return()
        endif()
    endif()
    file(WRITE "${file}" "${content}")
endfunction()

# Whether `source` of `target` may join a batch: a C++ source of the source tree that is compiled
# like the target's others (no options, definitions or include folders of its own) and is not
# listed apart.
function(_tess_batchable target source full excluded out)
    set(${out} OFF PARENT_SCOPE)
    if(NOT full MATCHES "\\.(cpp|cxx|cc)$" OR full IN_LIST excluded)
        return()
    endif()
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${full}" NORMALIZE in_source)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${full}" NORMALIZE in_build)
    if(NOT in_source OR in_build)
        return()
    endif()
    foreach(property IN ITEMS SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED COMPILE_OPTIONS
                              COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(value "${full}" TARGET_DIRECTORY ${target} ${property})
        if(value AND NOT value STREQUAL "NOTFOUND")
            return()
        endif()
    endforeach()
    set(${out} ON PARENT_SCOPE)
endfunction()

# Puts the C++ sources of every target that builds in unity mode into batches of the target's
# UNITY_BUILD_BATCH_SIZE, written below the target's build folder, and compiles the batches in
# their place. Called once, when every target is defined.
function(tess_unity_batches)
    if(NOT CMAKE_UNITY_BUILD)
        return()
    endif()
    set(list "${CMAKE_SOURCE_DIR}/cmake/unity-excluded.txt")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
    file(STRINGS "${list}" listed REGEX "^[^#]")
    set(excluded "")
    foreach(relative IN LISTS listed)
        list(APPEND excluded "${CMAKE_SOURCE_DIR}/${relative}")
    endforeach()
    tess_targets_below("${CMAKE_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(unity ${target} UNITY_BUILD)
        get_target_property(type ${target} TYPE)
        if(NOT unity OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(target_dir ${target} SOURCE_DIR)
        get_target_property(binary_dir ${target} BINARY_DIR)
        get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
        if(NOT size)
            set(size 8)
        endif()
        set(batch_dir "${binary_dir}/${target}.batches")
        set(batched "")
        foreach(source IN LISTS sources)
            if(source MATCHES "^\\$<")
                continue()
            endif()
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${target_dir}" NORMALIZE OUTPUT_VARIABLE full)
            _tess_batchable(${target} "${source}" "${full}" "${excluded}" ok)
            if(ok)
                list(APPEND batched "${full}")
            endif()
        endforeach()
        list(LENGTH batched count)
        if(count LESS 2)
            set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
            continue()
        endif()
        set(batch 0)
        set(in_batch 0)
        set(content "")
        set(batches "")
        foreach(full IN LISTS batched)
            cmake_path(RELATIVE_PATH full BASE_DIRECTORY "${batch_dir}" OUTPUT_VARIABLE relative)
            string(APPEND content "#include \"${relative}\"\n")
            math(EXPR in_batch "${in_batch} + 1")
            if(in_batch EQUAL size)
                _tess_write_if_changed("${batch_dir}/batch_${batch}.cxx" "${content}")
                list(APPEND batches "${batch_dir}/batch_${batch}.cxx")
                math(EXPR batch "${batch} + 1")
                set(in_batch 0)
                set(content "")
            endif()
        endforeach()
        if(in_batch GREATER 0)
            _tess_write_if_changed("${batch_dir}/batch_${batch}.cxx" "${content}")
            list(APPEND batches "${batch_dir}/batch_${batch}.cxx")
        endif()
        set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
        target_sources(${target} PRIVATE ${batches})
        set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endforeach()
endfunction()
