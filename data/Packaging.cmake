# The Debian package, made by CPack (scripts/package): everything `cmake --install` puts under /usr.
# Its dependencies are the shared libraries the programs link (found by dpkg-shlibdeps) and the
# packages they need at run time beside them: the PDF core's CMap and encoding data, the fonts whose
# metrics lay out slide text, and xdg-utils, through which the programs open files and addresses.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestrane")
set(CPACK_PACKAGE_CONTACT "Kestrane <support@kestrane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Converts PDF files into editable PowerPoint presentations")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessaly turns every page of a PDF file into a slide of a PowerPoint package (.pptx) whose text,\n"
    "pictures, vector art and gradients are shapes that can be edited. It comes as a desktop program,\n"
    "a command-line converter for scripts and batch jobs, and an update checker.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "poppler-data, fonts-liberation2, fonts-crosextra-carlito, fonts-crosextra-caladea, fonts-noto-cjk, fonts-urw-base35, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-impress")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  # The programs read the administrator's configuration from the configured sysconfdir.
  message(STATUS "Packaging: configure with -DCMAKE_INSTALL_PREFIX=/usr for a Debian package")
endif()
include(CPack)
