# Installs the build into an empty DESTDIR and compares the files placed
# there with the list the program is meant to install, no more and no less.
#   cmake -DBUILD_DIR=... -DDESTDIR=... -DAPP_ID=... -P check_install.cmake
file(REMOVE_RECURSE ${DESTDIR})
set(ENV{DESTDIR} ${DESTDIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
    usr/bin/diheng
    usr/${GRADING_MODULE}
    usr/share/applications/${APP_ID}.desktop
    usr/share/applications/${APP_ID}.grading.desktop
    usr/share/doc/diheng/changelog.gz
    usr/share/doc/diheng/copyright
    usr/share/icons/hicolor/128x128/apps/${APP_ID}.png
    usr/share/icons/hicolor/16x16/apps/${APP_ID}.png
    usr/share/icons/hicolor/256x256/apps/${APP_ID}.png
    usr/share/icons/hicolor/32x32/apps/${APP_ID}.png
    usr/share/icons/hicolor/48x48/apps/${APP_ID}.png
    usr/share/icons/hicolor/64x64/apps/${APP_ID}.png
    usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
    usr/share/man/man1/diheng.1.gz
    usr/share/metainfo/${APP_ID}.metainfo.xml)
file(GLOB_RECURSE placed LIST_DIRECTORIES false RELATIVE ${DESTDIR} ${DESTDIR}/*)
list(SORT placed)
list(SORT expected)
if(NOT placed STREQUAL expected)
    list(JOIN placed "\n  " placed_text)
    list(JOIN expected "\n  " expected_text)
    message(FATAL_ERROR "installed files differ\nplaced:\n  ${placed_text}\nexpected:\n  ${expected_text}")
endif()

file(REMOVE_RECURSE ${DESTDIR})
