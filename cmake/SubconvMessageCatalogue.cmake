# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line tool's translations: po/LANG.po compiled by msgfmt into
# <build>/share/locale/LANG/LC_MESSAGES/DOMAIN.mo, the same place relative
# to the built program as the installed catalogue is to the installed one,
# so that the program finds its catalogue in both.
find_program(SUBCONV_MSGFMT msgfmt REQUIRED)

# subconv_add_message_catalogues(DOMAIN LANGUAGES ko ... COMPONENT component)
function(subconv_add_message_catalogues domain)
  cmake_parse_arguments(ARG "" "COMPONENT" "LANGUAGES" ${ARGN})
  set(catalogues)
  foreach(language IN LISTS ARG_LANGUAGES)
    set(po ${PROJECT_SOURCE_DIR}/po/${language}.po)
    set(folder ${PROJECT_BINARY_DIR}/share/locale/${language}/LC_MESSAGES)
    add_custom_command(
      OUTPUT ${folder}/${domain}.mo
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      # --check refuses a translation whose format or header is broken.
      COMMAND ${SUBCONV_MSGFMT} --check --output-file=${folder}/${domain}.mo ${po}
      DEPENDS ${po}
      COMMENT "Compiling the ${language} messages of ${domain}"
      VERBATIM)
    list(APPEND catalogues ${folder}/${domain}.mo)
    install(FILES ${folder}/${domain}.mo DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES
            COMPONENT ${ARG_COMPONENT})
  endforeach()
  add_custom_target(${domain}_messages ALL DEPENDS ${catalogues})
endfunction()

# `ninja subconv_pot`: the template of every text a translation gives, from
# the tool's sources and the engine's reasons it translates when printing
# them (with the one other text of that file, a compile-time check's, which
# needs no translation); msgmerge brings a po/LANG.po up to it.
find_program(SUBCONV_XGETTEXT xgettext)
if(SUBCONV_XGETTEXT)
  file(GLOB subconv_cli_sources ${PROJECT_SOURCE_DIR}/cli/*.cpp)
  set(pot ${PROJECT_BINARY_DIR}/po/subconv.pot)
  add_custom_target(subconv_pot
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/po
    COMMAND ${SUBCONV_XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=tr --keyword=trFormat --keyword=N_
            --package-name=subconv --sort-output --output=${pot} ${subconv_cli_sources}
    COMMAND ${SUBCONV_XGETTEXT} --language=C++ --from-code=UTF-8 --extract-all --join-existing --sort-output
            --output=${pot} ${PROJECT_SOURCE_DIR}/converter/SaveResult.cpp
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Extracting the tool's messages into ${pot}"
    VERBATIM)
endif()
