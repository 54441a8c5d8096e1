# One precompiled header shared by every C++ target: Qt's core and QML headers, QCoro,
# nlohmann::json and the standard library are parsed once instead of in every translation unit.
#
# GCC uses a precompiled header only when the macros it saw are defined the same way, so every
# target gets the usage requirements (include folders and definitions) of the libraries in the
# header, without linking them. A target that cannot use it sets QUORVEL_NO_PCH. Qt Gui stays out:
# its QT_GUI_LIB makes QTEST_MAIN build a QGuiApplication, which a test without Gui cannot link.

option(QUORVEL_PCH "Share one precompiled header of the heavy third-party headers" ON)

set(QUORVEL_PCH_LIBRARIES Qt6::Core Qt6::Qml Qt6::QmlIntegration QCoro6::Core
    nlohmann_json::nlohmann_json)

function(quorvel_setup_pch)
    if(NOT QUORVEL_PCH)
        return()
    endif()
    add_library(quorvel_pch_usage INTERFACE)
    foreach(library IN LISTS QUORVEL_PCH_LIBRARIES)
        target_include_directories(quorvel_pch_usage SYSTEM INTERFACE
            $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(quorvel_pch_usage INTERFACE
            $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_DEFINITIONS>)
    endforeach()

    add_library(quorvel_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/pch.cpp)
    target_link_libraries(quorvel_pch PRIVATE ${QUORVEL_PCH_LIBRARIES})
    target_precompile_headers(quorvel_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/quorvel_pch.h)

    quorvel_targets_below(targets ${ARGN})
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(imported ${target} IMPORTED)
        get_target_property(opt_out ${target} QUORVEL_NO_PCH)
        if(imported OR opt_out OR target STREQUAL "quorvel_pch"
                OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        target_include_directories(${target} SYSTEM PRIVATE
            $<TARGET_PROPERTY:quorvel_pch_usage,INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${target} PRIVATE
            $<TARGET_PROPERTY:quorvel_pch_usage,INTERFACE_COMPILE_DEFINITIONS>)
        target_precompile_headers(${target} REUSE_FROM quorvel_pch)
        # A program's moc output is mostly included by its own source file, which leaves its
        # mocs_compilation.cpp empty: loading the header there would cost more than it saves.
        if(type STREQUAL "EXECUTABLE")
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()
