# SPDX-License-Identifier: MIT
# What `cmake --install` puts under the prefix besides the two programs: the desktop
# entry, the AppStream metadata, the icons, the manual pages and the documents. The
# package (cmake/Package.cmake) is made from the same.
include(GNUInstallDirs)

set(PLOVER_PACKAGE_NAME plover-reader)
set(desktop_data ${PROJECT_SOURCE_DIR}/data/desktop)
set(generated ${PROJECT_BINARY_DIR}/desktop)

configure_file(${desktop_data}/plover.desktop.in ${generated}/${PLOVER_APP_ID}.desktop @ONLY)
configure_file(${desktop_data}/plover.metainfo.xml.in ${generated}/${PLOVER_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${PLOVER_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${PLOVER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons tools/make-icons drew, under the name the desktop entry gives.
set(icons ${PROJECT_SOURCE_DIR}/data/icons/apps)
install(FILES ${icons}/plover.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PLOVER_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${icons}/${size}/plover.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PLOVER_APP_ID}.png)
endforeach()

set(docs ${CMAKE_INSTALL_DATADIR}/doc/${PLOVER_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/data/plover.txt ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${docs})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${docs} RENAME copyright)

# The manual pages come from the programs' own --help and --version.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(HELP2MAN AND GZIP)
  set(pages)
  foreach(page plover plover-cli)
    if(page STREQUAL "plover")
      set(name_line "plover \\- 日本語で読むためのフィードリーダー")
      set(see_also plover-cli)
      set(commands OFF)
    else()
      set(name_line "plover-cli \\- Plover のデータフォルダをウィンドウなしで扱うコマンド")
      set(see_also plover)
      set(commands ON)
    endif()
    set(out ${PROJECT_BINARY_DIR}/man/${page}.1)
    add_custom_command(
      OUTPUT ${out}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${page}> -DOUTPUT=${out} "-DNAME_LINE=${name_line}"
              -DSEE_ALSO=${see_also} -DCOMMANDS=${commands} -DHELP2MAN=${HELP2MAN}
              -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      COMMAND ${GZIP} -9nf ${out}
      DEPENDS ${page} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      COMMENT "Manual page ${page}(1)"
      VERBATIM)
    list(APPEND pages ${out}.gz)
  endforeach()
  add_custom_target(manpages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man or gzip is missing (tools/setup installs them): no manual pages")
endif()
