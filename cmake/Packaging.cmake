# Installation layout and packages: `cpack` in the build folder.
#
# Linux (Debian package): the programs keep their build layout under /usr/lib/quorvel (the app
# library and the optional installation.json in data/ beside them), and /usr/bin holds links to
# them: both programs find data/ through their own resolved path.
# Windows (NSIS installer, not built on this project's machines): Quorvel.exe and quorvel-cli.exe
# at the top, app.dll in data/, Qt's run-time files beside them by windeployqt.

set(QUORVEL_PACKAGED_PROGRAMS quorvel)
if(TARGET quorvel-cli)
    list(APPEND QUORVEL_PACKAGED_PROGRAMS quorvel-cli)
endif()

set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR Quorvel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop prompt optimizer for large language models")
set(CPACK_PACKAGE_CONTACT "Quorvel <support@quorvel.app>")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    install(TARGETS ${QUORVEL_PACKAGED_PROGRAMS} RUNTIME DESTINATION .)
    install(TARGETS app RUNTIME DESTINATION data LIBRARY DESTINATION data)
    # The vcpkg libraries (SQLiteCpp, OpenSSL, zlib, QCoro) beside the program, where Windows looks
    # for the DLLs of data/app.dll too.
    install(FILES $<TARGET_RUNTIME_DLLS:app> $<TARGET_RUNTIME_DLLS:quorvel> DESTINATION .)
    # windeployqt on the staged files: Qt's DLLs, plugins and the QML modules the screens import.
    find_program(QUORVEL_WINDEPLOYQT windeployqt HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
    install(CODE "execute_process(COMMAND \"${QUORVEL_WINDEPLOYQT}\" --qmldir \"${PROJECT_SOURCE_DIR}/src/app\"
        --dir \"\${CMAKE_INSTALL_PREFIX}\" \"\${CMAKE_INSTALL_PREFIX}/data/app.dll\" COMMAND_ERROR_IS_FATAL ANY)")
    set(CPACK_GENERATOR NSIS)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY Quorvel)
    set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/icon/app_icon.ico)
    set(CPACK_NSIS_INSTALLED_ICON_NAME Quorvel.exe)
    set(CPACK_PACKAGE_EXECUTABLES Quorvel Quorvel)
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    include(CPack)
    return()
endif()

set(QUORVEL_INSTALL_DIR lib/quorvel)
install(TARGETS ${QUORVEL_PACKAGED_PROGRAMS} RUNTIME DESTINATION ${QUORVEL_INSTALL_DIR})
install(TARGETS app LIBRARY DESTINATION ${QUORVEL_INSTALL_DIR}/data NAMELINK_SKIP)

set(links_dir ${CMAKE_BINARY_DIR}/packaging/bin)
file(MAKE_DIRECTORY ${links_dir})
foreach(program IN LISTS QUORVEL_PACKAGED_PROGRAMS)
    file(CREATE_LINK ../${QUORVEL_INSTALL_DIR}/${program} ${links_dir}/${program} SYMBOLIC)
    install(FILES ${links_dir}/${program} DESTINATION bin)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/src/host/linux/quorvel.desktop DESTINATION share/applications)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icon/hicolor/${size}x${size}/apps/quorvel.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/licenses/ DESTINATION share/doc/quorvel/licenses)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DESCRIPTION "Quorvel rewrites prompts written for large language models into clearer,
 more complete ones through any OpenAI-compatible endpoint, and keeps a history of the runs.
 quorvel-cli works on the same data from a terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_VERSION ${QUORVEL_VERSION_TEXT})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quorvel.app)
# Libraries the programs link come from dpkg-shlibdeps; what Qt loads at run time has to be named:
# the QML modules the screens import (and those the modules import in turn: Controls needs
# Templates, Dialogs needs FolderListModel), the SVG image format and the CJK font. The X11
# platform plugin comes with libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(QUORVEL_RUNTIME_PACKAGES
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-templates
    qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-dialogs
    qml6-module-qt-labs-folderlistmodel qml6-module-qtquick-shapes qml6-module-qt5compat-graphicaleffects
    libqt6svg6 fonts-noto-cjk)
list(JOIN QUORVEL_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji, libgl1-mesa-dri, qt6-wayland")
include(CPack)
