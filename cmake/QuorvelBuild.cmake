# quorvel_add_test(<name> LABEL unit|qml|e2e SOURCES … LIBS …)
# One executable and one ctest per test file; the test's name carries its label as prefix.
function(quorvel_add_test name)
    cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL unit)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    add_test(NAME ${ARG_LABEL}.${name} COMMAND ${name})
    set_tests_properties(${ARG_LABEL}.${name} PROPERTIES
        LABELS ${ARG_LABEL}
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;${ARG_ENV}")
endfunction()

# quorvel_add_subdirs(): adds every folder below the current one that has a CMakeLists.txt,
# looking through folders that have none (features/<feature>/data, …), in name order.
function(quorvel_add_subdirs)
    set(dir ${ARGN})
    if(NOT dir)
        set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${dir}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        set(full ${CMAKE_CURRENT_SOURCE_DIR}/${child})
        if(NOT IS_DIRECTORY ${full})
            continue()
        endif()
        if(EXISTS ${full}/CMakeLists.txt)
            add_subdirectory(${child})
        else()
            quorvel_add_subdirs(${full})
        endif()
    endforeach()
endfunction()

# quorvel_app_library(<target>): links an area's library into the shared app library.
function(quorvel_app_library target)
    set_property(GLOBAL APPEND PROPERTY QUORVEL_APP_LIBRARIES ${target})
endfunction()

# quorvel_targets_below(<out> <dir>…): every target defined in the given directories and below.
function(quorvel_targets_below out_var)
    set(pending ${ARGN})
    set(found "")
    while(pending)
        list(POP_FRONT pending dir)
        get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
        list(APPEND pending ${subdirs})
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        list(APPEND found ${targets})
    endwhile()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# quorvel_add_app_qml_tests(<name> [SOURCES main.cpp …]): a runner tst_qml_<name> over the
# tst_*.qml files of the calling folder, each a ctest qml.<name>.<file>. Without SOURCES the
# runner is AppTestSetup alone.
function(quorvel_add_app_qml_tests name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(sources ${ARG_SOURCES})
    if(NOT sources)
        set(main ${CMAKE_CURRENT_BINARY_DIR}/tst_qml_${name}_main.cpp)
        file(CONFIGURE OUTPUT ${main} CONTENT
            "#include \"apptestservices.h\"\n#include <QtQuickTest>\nQUICK_TEST_MAIN_WITH_SETUP(${name}, quorvel::AppTestSetup)\n")
        set(sources ${main})
    endif()
    add_executable(tst_qml_${name} ${sources})
    set_target_properties(tst_qml_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON)
    target_compile_definitions(tst_qml_${name} PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(tst_qml_${name} PRIVATE quorvel_app_test_support ${ARG_LIBS})
    file(GLOB qml_tests RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.qml)
    foreach(file IN LISTS qml_tests)
        get_filename_component(test ${file} NAME_WE)
        add_test(NAME qml.${name}.${test} COMMAND tst_qml_${name} -input ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        set_tests_properties(qml.${name}.${test} PROPERTIES
            LABELS qml
            TIMEOUT 300
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false")
    endforeach()
endfunction()

# quorvel_add_application_target(): `quorvel_application` builds what scripts/run starts (the
# executable, the app library, its QML modules and quorvel-cli: every target below src/), not the
# tests or benchmarks.
function(quorvel_add_application_target)
    quorvel_targets_below(targets ${PROJECT_SOURCE_DIR}/src)
    set(wanted "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        # Utility targets that the build needs are dependencies of these; the others (qmllint,
        # lupdate) are tools.
        if(NOT type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$")
            list(APPEND wanted ${target})
        endif()
    endforeach()
    add_custom_target(quorvel_application)
    add_dependencies(quorvel_application ${wanted})
endfunction()
