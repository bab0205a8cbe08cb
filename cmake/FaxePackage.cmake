# The Debian package "faxe". Its Depends are worked out by dpkg-shlibdeps
# from the libraries the programs link, never typed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME faxe)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Faxe maintainers <maintainers@users.noreply.c-seed-0564d639.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "break the key reused for six visual-cryptography faxes")
# The synopsis above is the first line; CPack indents these lines and marks
# the empty one as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Six faxes were encrypted as visual-cryptography shares, plain bitmap files
(PBM) of 2 x 2 diagonal blocks, all with one key. Faxe shows the six shares
side by side, marks the blocks in which they differ from a reference share
and combines those differences into a foil, an approximation of the key
that makes a share's message readable when laid on it.

faxkey runs the same analysis on the command line and draws it as
pictures.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FAXE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
