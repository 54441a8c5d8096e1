# Translations: the Chinese texts in assets/translations, compiled by core/l10n. lupdate reads every
# target's sources, so `cmake --build build --target update_translations` adds each new qsTr/tr text
# to the .ts files (and drops texts that vanished); the translation check (cmake/QuorvelChecks.cmake)
# runs the same extraction into a copy.

set(QUORVEL_TS_FILES ${PROJECT_SOURCE_DIR}/assets/translations/quorvel_zh_CN.ts)

# Texts the interface kit gallery shows in the screenshots, whether or not the tools are configured.
set(QUORVEL_TRANSLATED_TOOL_DIRS ${PROJECT_SOURCE_DIR}/bench/shell)

# quorvel_collect_translated_sources(<sources-var> <include-dirs-var> <dir>…): the existing QML,
# JavaScript and C++ sources of every target defined in the given directories and below, and the
# plain include directories of those targets.
function(quorvel_collect_translated_sources sources_var includes_var)
    quorvel_targets_below(targets ${ARGN})
    set(sources "")
    set(includes "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(source_dir ${target} SOURCE_DIR)
        get_target_property(target_sources ${target} SOURCES)
        foreach(source IN LISTS target_sources)
            if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|h|hpp|qml|js|mjs)$")
                continue()
            endif()
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
            cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} generated)
            if(EXISTS ${source} AND NOT generated)
                list(APPEND sources ${source})
            endif()
        endforeach()
        get_target_property(target_includes ${target} INCLUDE_DIRECTORIES)
        foreach(include IN LISTS target_includes)
            if(include AND NOT include MATCHES "\\$<" AND IS_DIRECTORY ${include})
                list(APPEND includes ${include})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES sources)
    list(REMOVE_DUPLICATES includes)
    list(SORT sources)
    set(${sources_var} ${sources} PARENT_SCOPE)
    set(${includes_var} ${includes} PARENT_SCOPE)
endfunction()

function(_quorvel_json_array out_var)
    set(items "")
    foreach(item IN LISTS ARGN)
        string(REPLACE "\\" "\\\\" item "${item}")
        string(REPLACE "\"" "\\\"" item "${item}")
        list(APPEND items "\"${item}\"")
    endforeach()
    list(JOIN items ",\n    " joined)
    set(${out_var} "[\n    ${joined}\n  ]" PARENT_SCOPE)
endfunction()

# quorvel_setup_translations(): after every target exists.
function(quorvel_setup_translations)
    quorvel_collect_translated_sources(sources includes ${PROJECT_SOURCE_DIR}/src)
    foreach(dir IN LISTS QUORVEL_TRANSLATED_TOOL_DIRS)
        file(GLOB tool_sources ${dir}/*.qml ${dir}/*.js ${dir}/*.cpp ${dir}/*.h)
        list(APPEND sources ${tool_sources})
        list(APPEND includes ${dir})
    endforeach()
    list(REMOVE_DUPLICATES sources)

    # -locations none: line numbers in the committed file would change with every edit.
    qt_add_lupdate(quorvel_l10n
        TS_FILES ${QUORVEL_TS_FILES}
        SOURCES ${sources}
        INCLUDE_DIRECTORIES ${includes}
        OPTIONS -no-obsolete -locations none)

    # The same extraction as an lupdate project file, for the translation check.
    _quorvel_json_array(json_sources ${sources})
    _quorvel_json_array(json_includes ${includes})
    _quorvel_json_array(json_translations ${QUORVEL_TS_FILES})
    set(QUORVEL_LUPDATE_PROJECT ${CMAKE_BINARY_DIR}/translations/lupdate-project.json PARENT_SCOPE)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/translations/lupdate-project.json
        CONTENT "{\n  \"projectFile\": \"${CMAKE_CURRENT_LIST_FILE}\",\n  \"includePaths\": ${json_includes},\n  \"sources\": ${json_sources},\n  \"translations\": ${json_translations}\n}\n"
        @ONLY)
endfunction()
