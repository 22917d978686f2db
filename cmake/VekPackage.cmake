# The Debian package (cpack -G DEB) and what the installation gives it beside the programs and
# their data: the manual pages of both programs in share/man/man1, and the copyright (the
# project's LICENSE) and the changelog in share/doc/vek, each compressed as Debian keeps them.
# The maintainer and the release come from cmake/VekVersion.cmake.
set(VEK_PACKAGE_DIR ${PROJECT_BINARY_DIR}/package)
set(VEK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vek)

# The licence as the copyright file's license paragraph: each line indented, blank lines as ".".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE VEK_LICENSE_TEXT)
string(STRIP "${VEK_LICENSE_TEXT}" VEK_LICENSE_TEXT)
string(REGEX REPLACE "\n\n" "\n.\n" VEK_LICENSE_TEXT "${VEK_LICENSE_TEXT}")
string(REGEX REPLACE "\n" "\n " VEK_LICENSE_TEXT " ${VEK_LICENSE_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${VEK_PACKAGE_DIR}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${VEK_PACKAGE_DIR}/changelog @ONLY)
foreach(page vek contour-plotter)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${VEK_PACKAGE_DIR}/${page}.1 @ONLY)
endforeach()

set(VEK_COMPRESSED)
foreach(file changelog vek.1 contour-plotter.1)
  add_custom_command(OUTPUT ${VEK_PACKAGE_DIR}/${file}.gz
                     COMMAND gzip -9nkf ${VEK_PACKAGE_DIR}/${file}
                     DEPENDS ${VEK_PACKAGE_DIR}/${file} VERBATIM)
  list(APPEND VEK_COMPRESSED ${VEK_PACKAGE_DIR}/${file}.gz)
endforeach()
add_custom_target(vek_package_docs ALL DEPENDS ${VEK_COMPRESSED})
install(FILES ${VEK_PACKAGE_DIR}/copyright ${VEK_PACKAGE_DIR}/changelog.gz DESTINATION ${VEK_DOC_DIR})
install(FILES ${VEK_PACKAGE_DIR}/vek.1.gz ${VEK_PACKAGE_DIR}/contour-plotter.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's dependencies are the Debian packages of the libraries the programs link (found
# by dpkg-shlibdeps; Qt's platform plugins come with its GUI library) and the font the dialogs
# are measured with.
set(CPACK_PACKAGE_NAME vek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VEK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Highway traffic noise prediction and noise barrier design")
string(STRIP [=[
VEK predicts the noise of highway traffic and helps design noise barriers.
A noise analyst describes one study area as a run: roadways with their
traffic, receivers, walls and berms, building rows, terrain lines and ground,
tree and contour zones. VEK computes A-weighted sound levels at every
receiver in 24 one-third-octave bands, evaluates and compares barrier
designs, analyses parallel barriers and draws sound level, noise reduction
and level difference contours with its own contour plotter. Each run is kept
in a directory of its own. Tables of the input and the results print and
export as CSV.
]=] CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_STRIP_FILES ON)
include(CPack)
