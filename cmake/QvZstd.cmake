# zstd: the target qvzstd, Debian's libzstd on the host; for MinGW the two
# libraries that cmake/deps.sh builds from Debian's source package, the
# size-built decoder first, so that every Windows program decodes with it and
# only the builder's compression comes from the full library (which the setup
# program never reaches). Its users: the package's block decoder
# (setup/package) and the built-in texts (support/text/BuiltInTexts.cpp).
if(WIN32)
  set(QV_DEPS_DIR "${CMAKE_BINARY_DIR}/../deps" CACHE PATH "Libraries built by cmake/deps.sh")
  set(QV_ZSTD_DIR "${QV_DEPS_DIR}/zstd-mingw")
  foreach(part zstddec zstd)
    if(NOT EXISTS "${QV_ZSTD_DIR}/lib/lib${part}.a")
      message(FATAL_ERROR "${QV_ZSTD_DIR}/lib/lib${part}.a missing: run make deps (cmake/deps.sh)")
    endif()
    add_library(qv${part}_lib STATIC IMPORTED GLOBAL)
    set_target_properties(qv${part}_lib PROPERTIES IMPORTED_LOCATION "${QV_ZSTD_DIR}/lib/lib${part}.a")
  endforeach()
  add_library(qvzstd INTERFACE IMPORTED GLOBAL)
  set_target_properties(qvzstd PROPERTIES INTERFACE_LINK_LIBRARIES "qvzstddec_lib;qvzstd_lib"
                                          INTERFACE_INCLUDE_DIRECTORIES "${QV_ZSTD_DIR}/include")
else()
  find_path(QV_ZSTD_INCLUDE zstd.h REQUIRED)
  find_library(QV_ZSTD_LIBRARY NAMES libzstd.a zstd REQUIRED)
  add_library(qvzstd UNKNOWN IMPORTED GLOBAL)
  set_target_properties(qvzstd PROPERTIES IMPORTED_LOCATION "${QV_ZSTD_LIBRARY}"
                                          INTERFACE_INCLUDE_DIRECTORIES "${QV_ZSTD_INCLUDE}")
endif()
# The command-line tool (Debian's zstd) compresses the built-in texts at build time.
find_program(QV_ZSTD_PROGRAM zstd REQUIRED)
