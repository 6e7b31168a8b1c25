# Read by cpack once per generator (CPACK_PROJECT_CONFIG_FILE): the Debian package installs under
# /usr, the tarball holds the program's folder and share/ at its top folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
