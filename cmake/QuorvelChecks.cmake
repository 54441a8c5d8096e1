# Checks of the source tree that the test suite runs (ctest label `check`): translations complete,
# C++ formatted by .clang-format, includes and QML imports within their layers, no editor backups or
# untranslated texts and a current singleton list (check-tree), and (behind QUORVEL_CHECK_QMLLINT)
# qmllint over every QML module.

option(QUORVEL_CHECK_QMLLINT "Run qmllint over every QML module as part of the test suite" ON)

find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(quorvel_add_check name)
    add_test(NAME check.${name} COMMAND ${ARGN} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(check.${name} PROPERTIES LABELS check TIMEOUT 300)
endfunction()

# All QML module targets defined in the given directories and below.
function(quorvel_collect_qml_modules out_var)
    quorvel_targets_below(targets ${ARGN})
    set(modules "")
    foreach(target IN LISTS targets)
        get_target_property(uri ${target} QT_QML_MODULE_URI)
        if(uri)
            list(APPEND modules ${target})
        endif()
    endforeach()
    set(${out_var} ${modules} PARENT_SCOPE)
endfunction()

function(quorvel_setup_checks)
    quorvel_add_check(translations ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-translations
        --lupdate $<TARGET_FILE:Qt6::lupdate> --project ${QUORVEL_LUPDATE_PROJECT})
    quorvel_add_check(translations_fixtures ${Python3_EXECUTABLE}
        ${PROJECT_SOURCE_DIR}/tests/checks/test_check_translations.py)
    set_tests_properties(check.translations_fixtures PROPERTIES
        ENVIRONMENT "QUORVEL_LUPDATE=$<TARGET_FILE:Qt6::lupdate>")
    quorvel_add_check(format ${PROJECT_SOURCE_DIR}/scripts/check-format)
    quorvel_add_check(layers ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-layers)
    quorvel_add_check(layers_fixtures ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/checks/test_check_layers.py)
    quorvel_add_check(tree ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-tree)
    quorvel_add_check(tree_fixtures ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/checks/test_check_tree.py)

    # One line per QML module: URI, target, its QML files, its resource files, its output folder,
    # its own import paths (lists ';'-separated, fields tab-separated), as qt_add_qml_module's
    # <target>_qmllint targets use them.
    quorvel_collect_qml_modules(modules ${PROJECT_SOURCE_DIR})
    set(manifest "")
    foreach(target IN LISTS modules)
        get_target_property(uri ${target} QT_QML_MODULE_URI)
        string(APPEND manifest "${uri}\t${target}\t$<TARGET_PROPERTY:${target},QT_QML_LINT_FILES>\t"
            "$<TARGET_PROPERTY:${target},_qt_generated_qrc_files>\t"
            "$<TARGET_PROPERTY:${target},QT_QML_MODULE_OUTPUT_DIRECTORY>\t"
            "$<TARGET_PROPERTY:${target},QT_QML_IMPORT_PATH>\n")
    endforeach()
    set(manifest_file ${CMAKE_BINARY_DIR}/checks/qml-modules.tsv)
    file(GENERATE OUTPUT ${manifest_file} CONTENT "${manifest}")
    set(qmllint_command ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-qmllint
        --qmllint $<TARGET_FILE:Qt6::qmllint> --modules ${manifest_file}
        --import-path ${QUORVEL_QML_OUTPUT} --import-path ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML})
    # Runs by hand whatever the option: cmake --build build --target check_qmllint
    add_custom_target(check_qmllint COMMAND ${qmllint_command} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        USES_TERMINAL VERBATIM)
    if(QUORVEL_CHECK_QMLLINT)
        quorvel_add_check(qmllint ${qmllint_command})
        # A failing module is linted again per category to name the categories.
        set_tests_properties(check.qmllint PROPERTIES TIMEOUT 900)
    endif()
endfunction()
