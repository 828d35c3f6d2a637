# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build folder makes it from what `cmake --install`
# puts under /usr. dpkg-shlibdeps finds the libraries the programs link to (the web
# engine's helper process comes with its library's dependencies); what the linker cannot
# see is named here: the SVG icon engine, for icon themes drawn in SVG.
set(CPACK_PACKAGE_NAME ${PLOVER_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Plover developers")
set(CPACK_PACKAGE_CONTACT "The Plover developers <plover@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "feed reader for Japanese readers, with a tabbed web browser")
set(CPACK_PACKAGE_DESCRIPTION
    "Plover subscribes to RSS and Atom feeds, keeps them in a tree of groups and saved\n\
searches, fetches them in the background and shows the headlines as a sortable list\n\
and as pages in a tabbed web browser built on Qt WebEngine. plover-cli works on the\n\
same data folder without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, fonts-noto-cjk | fonts-ipafont-gothic, xdg-utils, gnome-keyring | keepassxc")
# Debian's stenography engine of the same name installs /usr/bin/plover too.
set(CPACK_DEBIAN_PACKAGE_CONFLICTS "plover")
include(CPack)
