# What an install puts in place beside the program: its desktop entry, AppStream metadata, D-Bus
# activation file, icons and the MIME types it opens that the desktop may not know. Refreshing the
# desktop's caches (update-desktop-database, the icon cache, update-mime-database) is left to the
# packaging tools, as usual.
include(GNUInstallDirs)

set(resources ${PROJECT_SOURCE_DIR}/resources)
set(appId org.tervane.Tervane)

install(FILES ${resources}/${appId}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${resources}/${appId}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${resources}/${appId}.service.in ${PROJECT_BINARY_DIR}/${appId}.service @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${appId}.service DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services)
install(FILES ${resources}/${appId}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${appId}.xml)

set(icons ${resources}/icons)
install(FILES ${icons}/${appId}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${icons}/${appId}-symbolic.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps)
install(FILES ${icons}/${appId}-document.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
install(DIRECTORY ${icons}/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor FILES_MATCHING PATTERN "*.png")

# The package's own documents: its copyright, and its change log and manual page compressed as
# Debian wants them.
function(tervane_install_gzipped source destination)
    get_filename_component(name ${source} NAME)
    set(gzipped ${PROJECT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${gzipped} COMMAND gzip -9nc ${source} > ${gzipped} DEPENDS ${source} VERBATIM)
    add_custom_target(tervane_gzip_${name} ALL DEPENDS ${gzipped})
    install(FILES ${gzipped} DESTINATION ${destination})
endfunction()
install(FILES ${resources}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tervane)
tervane_install_gzipped(${resources}/debian/changelog ${CMAKE_INSTALL_DATADIR}/doc/tervane)
tervane_install_gzipped(${resources}/debian/tervane.1 ${CMAKE_INSTALL_MANDIR}/man1)
