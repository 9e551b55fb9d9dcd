# FindLpSolve
# The lp_solve 5.5 solver of the minimum-margin optimiser (Debian package
# liblpsolve55-dev, which scripts/install-deps.sh installs). Only the static
# archive is taken: the station ships as one program, and the shared library
# of the package is not installed on the desks.
#
# Result: LpSolve_FOUND and the imported target LpSolve::LpSolve, which brings
# the include folder holding <lpsolve/lp_lib.h> and links the archive with
# what it calls (colamd, dl, m).
find_path(LpSolve_INCLUDE_DIR lpsolve/lp_lib.h)
find_library(LpSolve_LIBRARY NAMES liblpsolve55.a)
find_library(LpSolve_COLAMD_LIBRARY NAMES colamd)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LpSolve REQUIRED_VARS LpSolve_LIBRARY LpSolve_INCLUDE_DIR LpSolve_COLAMD_LIBRARY)
mark_as_advanced(LpSolve_INCLUDE_DIR LpSolve_LIBRARY LpSolve_COLAMD_LIBRARY)

if(LpSolve_FOUND AND NOT TARGET LpSolve::LpSolve)
  add_library(LpSolve::LpSolve STATIC IMPORTED GLOBAL)
  set_target_properties(LpSolve::LpSolve PROPERTIES
    IMPORTED_LOCATION "${LpSolve_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LpSolve_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${LpSolve_COLAMD_LIBRARY};${CMAKE_DL_LIBS};m")
endif()
