# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages made by CPack (scripts/package): subconv, the command-line
# tool, and subconv-gui, the window, each with its manual page; Depends come
# from dpkg-shlibdeps. The two share nothing but the engine, which is linked
# into each program, so either installs alone.
set(SUBCONV_PACKAGE_MAINTAINER "subconv developers <maintainers@subconv.org>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME subconv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "subconv developers")
set(CPACK_PACKAGE_CONTACT ${SUBCONV_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL https://subconv.org/)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_COMPONENTS_ALL cli)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME subconv)
set(CPACK_COMPONENT_CLI_DESCRIPTION "convert subtitles between SAMI and SubRip
subconv converts subtitle files between SAMI (.smi, .sami) and SubRip (.srt),
in batches, with the text encoding, line ends and a time offset of your
choice. Korean files in code page 949 or UTF-8 are recognised on their own,
and SAMI output keeps the Korean style class. Every output is written whole
or not at all.
.
This package holds the command-line tool, with its manual page and
completions for bash, zsh and fish.")
if(TARGET subconv-gui)
  list(APPEND CPACK_COMPONENTS_ALL gui)
  set(CPACK_DEBIAN_GUI_PACKAGE_NAME subconv-gui)
  set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "shared-mime-info, fonts-noto-cjk")
  set(CPACK_COMPONENT_GUI_DESCRIPTION "convert subtitles between SAMI and SubRip in a window
subconv-gui converts subtitle files between SAMI (.smi, .sami) and SubRip
(.srt) with the encoding, line ends and time offset chosen in its window:
drop files on it, open them from its File menu or open them with it from
the file manager. Korean files in code page 949 or UTF-8 are recognised on
their own.
.
This package holds the window, its desktop entry (registered for
application/x-subrip and application/x-sami), AppStream metadata, icon
and manual page.")
endif()

# Each package's copyright and Debian changelog, in its own documentation folder.
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(SUBCONV_PACKAGE_NAME ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(folder ${PROJECT_BINARY_DIR}/package/${SUBCONV_PACKAGE_NAME})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package/changelog.in ${folder}/changelog @ONLY)
  add_custom_command(OUTPUT ${folder}/changelog.gz
    COMMAND gzip -9nkf ${folder}/changelog
    DEPENDS ${folder}/changelog
    VERBATIM)
  add_custom_target(${SUBCONV_PACKAGE_NAME}_changelog ALL DEPENDS ${folder}/changelog.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/copyright ${folder}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${SUBCONV_PACKAGE_NAME} COMPONENT ${component})
endforeach()

include(CPack)
