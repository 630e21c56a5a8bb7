# SPDX-License-Identifier: GPL-3.0-or-later
# Manual pages made at build time by help2man from the programs' own --help and
# --version, so that every option the parser learns appears in them by itself.
find_program(SUBCONV_HELP2MAN help2man REQUIRED)
find_program(SUBCONV_GZIP gzip REQUIRED)
find_program(SUBCONV_SED sed REQUIRED)

# subconv_add_manual(TARGET NAME "one-line summary" INCLUDE file.h2m COMPONENT component)
# Builds <build>/man/TARGET.1.gz from the built TARGET and installs it into man1.
function(subconv_add_manual target)
  cmake_parse_arguments(ARG "" "NAME;INCLUDE;COMPONENT" "" ${ARGN})
  set(page ${PROJECT_BINARY_DIR}/man/${target}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0
            ${SUBCONV_HELP2MAN} --no-info --section=1 --name=${ARG_NAME} --include=${ARG_INCLUDE}
            --output=${page} $<TARGET_FILE:${target}>
    # Every entry's description below its option or example, as for the
    # long ones, rather than beside a short one: a break after each tag.
    COMMAND ${SUBCONV_SED} -i "/^\\.TP\$/{n;s/\$/\\n.br/}" ${page}
    COMMAND ${SUBCONV_GZIP} -9nf ${page}
    DEPENDS ${target} ${ARG_INCLUDE}
    COMMENT "Writing the manual page ${target}(1)"
    VERBATIM)
  add_custom_target(${target}_manual ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${ARG_COMPONENT})
endfunction()

# subconv_add_translated_manual(TARGET LANGUAGE ko LOCALE ko_KR INCLUDE file.h2m COMPONENT component)
# Builds <build>/man/LANGUAGE/TARGET.1.gz from the built TARGET's --help in
# LOCALE.UTF-8, with the catalogue the target finds beside itself, and
# installs it into the LANGUAGE manual folder. The locale is compiled into
# the build folder (LOCPATH), so the page needs no locale installed on the
# build machine, only the locales package's sources.
find_program(SUBCONV_LOCALEDEF localedef REQUIRED)
function(subconv_add_translated_manual target)
  cmake_parse_arguments(ARG "" "LANGUAGE;LOCALE;INCLUDE;COMPONENT" "" ${ARGN})
  set(locales ${PROJECT_BINARY_DIR}/locale)
  set(locale ${locales}/${ARG_LOCALE}.UTF-8)
  add_custom_command(
    OUTPUT ${locale}/LC_MESSAGES/SYS_LC_MESSAGES
    COMMAND ${CMAKE_COMMAND} -E make_directory ${locales}
    COMMAND ${SUBCONV_LOCALEDEF} -i ${ARG_LOCALE} -f UTF-8 ${locale}
    COMMENT "Compiling the ${ARG_LOCALE}.UTF-8 locale for the ${ARG_LANGUAGE} manual pages"
    VERBATIM)
  set(page ${PROJECT_BINARY_DIR}/man/${ARG_LANGUAGE}/${target}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man/${ARG_LANGUAGE}
    COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${locales} LANG=${ARG_LOCALE}.UTF-8 LC_ALL=${ARG_LOCALE}.UTF-8
            ASAN_OPTIONS=detect_leaks=0
            ${SUBCONV_HELP2MAN} --locale=${ARG_LOCALE}.UTF-8 --no-info --section=1 --include=${ARG_INCLUDE}
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND ${SUBCONV_SED} -i "/^\\.TP\$/{n;s/\$/\\n.br/}" ${page}
    COMMAND ${SUBCONV_GZIP} -9nf ${page}
    DEPENDS ${target} ${ARG_INCLUDE} ${locale}/LC_MESSAGES/SYS_LC_MESSAGES
            ${PROJECT_BINARY_DIR}/share/locale/${ARG_LANGUAGE}/LC_MESSAGES/${target}.mo
    COMMENT "Writing the ${ARG_LANGUAGE} manual page ${target}(1)"
    VERBATIM)
  add_custom_target(${target}_manual_${ARG_LANGUAGE} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${ARG_LANGUAGE}/man1 COMPONENT ${ARG_COMPONENT})
endfunction()
