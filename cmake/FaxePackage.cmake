# The Debian package "faxe" is built from debian/ (scripts/package). Its
# version is the first line of debian/changelog, which Debian's tools read
# before anything is configured; it has to be the project's version, which
# both programs print and the manual pages and metainfo carry.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog FAXE_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT FAXE_CHANGELOG_HEAD MATCHES "^faxe \\(([^)]+)\\) ")
    message(FATAL_ERROR "debian/changelog does not begin with a faxe entry: ${FAXE_CHANGELOG_HEAD}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog is at version ${CMAKE_MATCH_1}, the project at ${PROJECT_VERSION}: "
                        "add a changelog entry (dch -v ${PROJECT_VERSION}) or correct project(VERSION)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog)
