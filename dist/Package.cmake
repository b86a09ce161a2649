# The Debian package "orvane": both programs from the install rules above. Library dependencies
# come from dpkg-shlibdeps; the soundfont is named here, because the synthesizer loads it by
# path at run time and no linker sees it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music suite: piano-roll step composer and sound recorder")
# Debian shows the description as written: lines of at most 79 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Orvane Tarnello draws songs of eight tracks on a piano-roll board, plays\n"
    "them through a General MIDI synthesizer or a MIDI port and exports them as\n"
    "Standard MIDI Files. Orvane Quenlo records sound, plays it back, saves WAV\n"
    "files and runs programmed recordings that can turn a MIDI file into a wave\n"
    "file.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(ORVANE_PACKAGE_MAINTAINER "Orvane developers <maintainers@orvane.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ORVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The recorder's settings window is laid out for Liberation Sans: in another face its captions
# would not fit their places.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fluid-soundfont-gm | timgm6mb-soundfont, fonts-liberation")

include(CPack)
