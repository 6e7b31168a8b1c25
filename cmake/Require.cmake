# What an enabled part of the build needs must be there: configuration stops with the Debian package
# to install (scripts/install-deps.sh installs them all) instead of leaving the part, and its tests,
# out of the build without a word.

# hs_require(FOUND WHAT PACKAGE OPTION): stops unless FOUND is true.
function(hs_require found what package option)
  if(NOT found)
    message(FATAL_ERROR "${what} not found: install ${package} (scripts/install-deps.sh --desktop), "
                        "or configure with -D${option}=OFF to build without it")
  endif()
endfunction()

# hs_require_file(DIR FILE WHAT PACKAGE OPTION): stops unless DIR/FILE exists; DIR is usually the
# result of find_path, which keeps a stale folder in the cache when the package is removed later.
function(hs_require_file dir file what package option)
  if(NOT dir OR NOT EXISTS "${dir}/${file}")
    hs_require(FALSE "${what} (${file})" "${package}" "${option}")
  endif()
endfunction()
