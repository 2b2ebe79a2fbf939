# A Debian package of the installed program (scripts/package builds it). Its dependencies are
# computed from the shared libraries the program links (dpkg-shlibdeps); what it only loads at run
# time is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tervane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tervane developers")
set(CPACK_PACKAGE_CONTACT "The Tervane developers <support@tervane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fast editor for plain text and source code")
# The synopsis comes first, from the summary; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tervane is a document-based editor for plain text and source code. It opens
text files in any encoding, colours their syntax, folds lines, shows
invisible characters, and finds and replaces across open documents or a
folder, with regular expressions. Snippets and shell commands, an HTML
preview, a side-by-side comparison and printing are built in.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tervane.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plug-ins or data at run time, so no library link names them: the SVG icon engine, and
# the English dictionary the spell checker and word completion read.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5svg5")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us | hunspell-dictionary, fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
