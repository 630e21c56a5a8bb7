# SPDX-License-Identifier: GPL-3.0-or-later
# The text libraries as archives, for a target that sets SUBCONV_LINK_STATIC.
# Resolving ICU's and the C++ runtime's thousands of symbols is most of what
# a short run of the tool costs when they are shared libraries; linked in,
# `subconv --version` takes about 1 ms instead of 2.4.
find_package(Threads REQUIRED)
foreach(archive icui18n icuuc icudata uchardet)
  find_library(SUBCONV_${archive}_ARCHIVE lib${archive}.a REQUIRED)
endforeach()
add_library(subconv_static_text INTERFACE)
add_library(subconv::static_text ALIAS subconv_static_text)
target_link_libraries(subconv_static_text INTERFACE
  ${SUBCONV_icui18n_ARCHIVE} ${SUBCONV_icuuc_ARCHIVE} ${SUBCONV_icudata_ARCHIVE} ${SUBCONV_uchardet_ARCHIVE}
  ${CMAKE_DL_LIBS} Threads::Threads)
target_include_directories(subconv_static_text SYSTEM INTERFACE ${ICU_INCLUDE_DIRS} ${UCHARDET_INCLUDE_DIRS})

# Links `target` with the archives above and the C++ runtime built in.
function(subconv_link_text_statically target)
  set_target_properties(${target} PROPERTIES SUBCONV_LINK_STATIC ON)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
endfunction()
