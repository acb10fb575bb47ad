# The Debian package of the program: `cpack -G DEB` in the build folder of the release preset.
# The files are those of `cmake --install` under /usr; the libraries the program links come from
# dpkg-shlibdeps, the rest of what it loads at run time is named here.
set(CPACK_PACKAGE_NAME orvello)
set(CPACK_PACKAGE_VENDOR Quarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "measurement points of electromagnetic fields around emitter sites")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quarnel <biuro@quarnel.pl>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.quarnel.pl/")
# The extended description under the summary; CPack indents it as the control file needs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Orvello plans and documents the measurement points of an electromagnetic-field
survey around a base station or a transmitter. A web map is centred on the
site and locked into a picture; measurement points are placed on it by azimuth
and distance or by clicking, and the program gives their coordinates, an
annotated picture, a measurement-report workbook (.xls or .xlsx) and a project
file (.velm). Batch commands print the points, draw the sheet and write the
report without a window. The user interface is in Polish.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the SVG icon engine (the program's own
# icons are SVG) and Qt's Polish texts for the standard dialogs. The browser's helper process
# comes with the browser library's own dependencies.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)
