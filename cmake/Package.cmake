# The Debian package: `cpack -G DEB` in a Release build folder writes
# revororer_<version>_amd64.deb, which installs into /usr. The libraries it links (Qt 6, also
# those of the chart's module) come from dpkg-shlibdeps; what the program needs without linking to
# it is named here.
set(CPACK_PACKAGE_NAME revororer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Revororer developers")
set(CPACK_PACKAGE_CONTACT "${REVO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop astrology program for Japanese-speaking users")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${REVO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${REVO_PROJECT_URL}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a Japanese font every Japanese text is a row of boxes; documents are shown through
# xdg-open; Qt's own dialogs (file, print, the message boxes' buttons) are Japanese only with Qt's
# translations. Swiss Ephemeris is loaded when the precise sky is first used, not linked, so
# dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic, xdg-utils, qt6-translations-l10n, libswe2.0")
# The ephemeris files of the precise sky (without them the library's own, shorter ephemeris
# is used).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "swe-basic-data")
# A Japanese input method for typing the labels: only a user who types Japanese needs one, and
# it is the engine (Mozc) that makes one usable; each brings its input method framework, and
# Qt's own ibus support or fcitx5's recommended Qt 6 frontend connects it to the window.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fcitx5-mozc | ibus-mozc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description (the summary above is its first line).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Revororer♪ keeps seven birth records in one window: today's sky and six
people. A reading of one record, or a compatibility reading of two, is
written as a Japanese HTML document and opened in the browser, while a
horoscope wheel is drawn on the window. The planets come from the
program's own Keplerian model or, when chosen, from the Swiss Ephemeris.
.
Started from the menu, the program keeps its records and documents in
~/.local/share/revororer; started from a terminal, in the current folder.")

include(CPack)
