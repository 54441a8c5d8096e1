# Windows-only parts of the host: console, COM, command line, title bar, version resource, icon
# and manifest. Included from src/host/CMakeLists.txt, so paths are relative to src/host.
set(QUORVEL_COMPANY_NAME "Quorvel" CACHE STRING "Company name in the executable's version information")
set(QUORVEL_LEGAL_COPYRIGHT "Copyright (C) 2025 Quorvel. All rights reserved." CACHE STRING
    "Legal notice in the executable's version information")

set(QUORVEL_ICON_FILE ${PROJECT_SOURCE_DIR}/assets/icon/app_icon.ico)
set(QUORVEL_MANIFEST_FILE ${CMAKE_CURRENT_SOURCE_DIR}/windows/Quorvel.manifest)
set(QUORVEL_RESOURCE_HEADER ${CMAKE_CURRENT_BINARY_DIR}/windows/quorvelresource.h)
configure_file(windows/quorvelresource.h.in ${QUORVEL_RESOURCE_HEADER} @ONLY)

target_sources(quorvel PRIVATE
    windows/comapartment.cpp windows/comapartment.h
    windows/commandline.cpp windows/commandline.h
    windows/console.cpp windows/console.h
    windows/mainwindowplacement.cpp windows/mainwindowplacement.h
    windows/titlebarthemefilter.cpp windows/titlebarthemefilter.h
    windows/versionresource.cpp windows/versionresource.h
    windows/windowdecoration.cpp windows/windowdecoration.h
    windows/Quorvel.rc
)
# The resource compiler does not see the icon and the manifest as dependencies by itself.
set_source_files_properties(windows/Quorvel.rc PROPERTIES
    OBJECT_DEPENDS "${QUORVEL_ICON_FILE};${QUORVEL_MANIFEST_FILE};${QUORVEL_RESOURCE_HEADER}")
target_include_directories(quorvel PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/windows)
target_compile_definitions(quorvel PRIVATE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
target_link_libraries(quorvel PRIVATE ole32 shell32 advapi32 user32 dwmapi version shcore)
set_target_properties(quorvel PROPERTIES OUTPUT_NAME Quorvel)
if(MSVC)
    # The manifest comes from Quorvel.rc; the linker must not add a second one.
    target_link_options(quorvel PRIVATE /MANIFEST:NO)
endif()
