# What `cmake --install` places, the checks of those files, and the Debian
# package that scripts/package builds from them.
include(GNUInstallDirs)

# Where the project is published: the AppStream metainfo links to it and to
# the README's screenshot there.
set(DIHENG_HOMEPAGE "https://github.com/diheng/diheng")
set(DIHENG_SCREENSHOT_URL "https://raw.githubusercontent.com/diheng/diheng/main/docs/screenshot.png")

set(DIHENG_DATA ${PROJECT_SOURCE_DIR}/data)
set(DIHENG_DATA_BUILD ${PROJECT_BINARY_DIR}/data)
set(DIHENG_DESKTOP_FILE ${DIHENG_DATA_BUILD}/${DIHENG_APP_ID}.desktop)
set(DIHENG_METAINFO_FILE ${DIHENG_DATA_BUILD}/${DIHENG_APP_ID}.metainfo.xml)
# The second entry, 滴衡批改, starts the grading window.
set(DIHENG_GRADING_DESKTOP_FILE ${DIHENG_DATA_BUILD}/${DIHENG_APP_ID}.grading.desktop)
configure_file(${DIHENG_DATA}/diheng.desktop.in ${DIHENG_DESKTOP_FILE} @ONLY)
configure_file(${DIHENG_DATA}/diheng-grading.desktop.in ${DIHENG_GRADING_DESKTOP_FILE} @ONLY)
configure_file(${DIHENG_DATA}/diheng.metainfo.xml.in ${DIHENG_METAINFO_FILE} @ONLY)
configure_file(${DIHENG_DATA}/diheng.1 ${DIHENG_DATA_BUILD}/diheng.1 @ONLY)

# The manual page and the Debian changelog are installed compressed, as
# Debian's policy asks; -n keeps the result the same from build to build.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(DIHENG_COMPRESSED ${DIHENG_DATA_BUILD}/diheng.1.gz ${DIHENG_DATA_BUILD}/changelog.gz)
add_custom_command(
    OUTPUT ${DIHENG_COMPRESSED}
    COMMAND ${GZIP_PROGRAM} -9nc ${DIHENG_DATA_BUILD}/diheng.1 > ${DIHENG_DATA_BUILD}/diheng.1.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${DIHENG_DATA}/debian/changelog > ${DIHENG_DATA_BUILD}/changelog.gz
    DEPENDS ${DIHENG_DATA_BUILD}/diheng.1 ${DIHENG_DATA}/debian/changelog
    VERBATIM)
add_custom_target(diheng_compressed_docs ALL DEPENDS ${DIHENG_COMPRESSED})

install(TARGETS diheng RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
get_target_property(DIHENG_GRADING_MODULE_DESTINATION
    diheng_grading_module DIHENG_INSTALL_DESTINATION)
install(TARGETS diheng_grading_module LIBRARY DESTINATION ${DIHENG_GRADING_MODULE_DESTINATION})
install(FILES ${DIHENG_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(DIHENG_GRADING_WINDOW)
    install(FILES ${DIHENG_GRADING_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
install(FILES ${DIHENG_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DIHENG_DATA}/icons/diheng.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${DIHENG_APP_ID}.svg)
foreach(size 16 32 48 64 128 256)
    install(FILES ${DIHENG_DATA}/icons/${size}x${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${DIHENG_APP_ID}.png)
endforeach()
install(FILES ${DIHENG_DATA_BUILD}/diheng.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${DIHENG_DATA_BUILD}/changelog.gz ${DIHENG_DATA}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(BUILD_TESTING)
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
    find_program(APPSTREAMCLI appstreamcli REQUIRED)
    add_test(NAME desktop_entry_valid COMMAND ${DESKTOP_FILE_VALIDATE} ${DIHENG_DESKTOP_FILE})
    add_test(NAME grading_desktop_entry_valid
             COMMAND ${DESKTOP_FILE_VALIDATE} ${DIHENG_GRADING_DESKTOP_FILE})
    add_test(NAME metainfo_valid
             COMMAND ${APPSTREAMCLI} validate --no-net --explain ${DIHENG_METAINFO_FILE})
    add_test(NAME install_places_expected_files
             COMMAND ${CMAKE_COMMAND}
                 -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -DDESTDIR=${PROJECT_BINARY_DIR}/install-check
                 -DAPP_ID=${DIHENG_APP_ID}
                 -DGRADING_MODULE=${DIHENG_GRADING_MODULE_DESTINATION}/diheng-grading${CMAKE_SHARED_MODULE_SUFFIX}
                 -P ${PROJECT_SOURCE_DIR}/tests/install/check_install.cmake)
endif()

# The Debian package: scripts/package configures with the /usr prefix and
# runs `cpack -G DEB`.
set(CPACK_PACKAGE_NAME diheng)
set(CPACK_PACKAGE_VENDOR "滴衡 developers")
set(CPACK_PACKAGE_CONTACT "滴衡 developers <dev@diheng.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "results of quantitative chemical analysis lab experiments")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${DIHENG_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the forms are drawn with (Noto Serif CJK for the Song face, AR
# PL UKai for the Kai face, DejaVu Sans for the Latin one, the others where
# one of them lacks a character) are found by name at run time,
# so the linker cannot know them; so is Qt's own Chinese translation, which
# makes the texts of Qt's standard buttons and menus Chinese. The grading
# window's Qt Charts and Qt SVG libraries are named too, although the linker
# finds them: a package built without them would start the bench window and
# fail on `diheng grade --window` only. MPFR, which the number core loads by
# name on first use where long double is the extended format, is named for the
# same reason.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk, fonts-arphic-ukai, fonts-arphic-uming, fonts-dejavu-core, fonts-wqy-microhei, qt6-translations-l10n, libqt6charts6, libqt6svg6, libmpfr6")
# CPack puts the summary above this as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "滴衡 (Diheng) is a desktop tool for a teaching laboratory in quantitative
chemical analysis. For one of six standard experiments (five titrations and
a gravimetric determination of nickel) a student types the balance and
burette readings; each reading is checked while it is typed. The program
reports the concentrations and contents to a fixed number of significant
digits and, given the instructor's standard value, the relative error in
parts per thousand. Its user interface is in Chinese.")
include(CPack)
