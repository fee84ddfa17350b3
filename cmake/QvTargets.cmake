# Helpers shared by the folders' CMake files.
#
# Every unit folder builds one static library from all its .cpp files (code that
# calls Win32 is guarded by _WIN32 and compiles to nothing on the host).

# qv_unit_library(<name> [FOLDERS <folder>...] [EXCLUDE <file>...] [DEPENDS
# <library>...]): the library of this folder's .cpp files, or of those of its
# FOLDERS (one library in folders that say what they hold); each folder is an
# include folder of the library and of what links it.
function(qv_unit_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;DEPENDS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_FOLDERS)
    list(TRANSFORM ARG_FOLDERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE dirs)
  endif()
  set(srcs)
  foreach(dir ${dirs})
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${dirs})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  if(WIN32)
    target_link_libraries(${name} PUBLIC ${QV_WIN_LIBS})
    target_compile_options(${name} PRIVATE ${QV_PRODUCT_OPTIMIZE})
  endif()
endfunction()

# A Windows GUI program (-mwindows) with an optional resource script, built
# as it ships, with the programs' own pieces of the C++ runtime
# (support/runtime, built like the programs' libraries: ending at once where
# the library would throw, guards for one thread, std::string's functions):
# sections nothing refers to are dropped at link time, the link map goes
# into NAME.map beside the program (where its bytes come from: make size), and the
# debugging information goes into NAME.dbg beside the program, which keeps
# only a link to it (.gnu_debuglink: gdb finds the symbols for a crash dump).
# The programs format numbers with their own digits (TxtAppendDecimal): a
# call of the C library's printf family (std::snprintf is MinGW's own, with
# its floating-point conversions: 28 KB) fails the link with "undefined
# reference to __wrap___mingw_pformat", the formatter every variant calls.
function(qv_gui_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(runtime QuietTerminate QuietFaults QuietNew NoUnwind OneThreadStatics StringCode)
  list(TRANSFORM runtime PREPEND ${CMAKE_SOURCE_DIR}/support/runtime/)
  list(TRANSFORM runtime APPEND .cpp)
  set_source_files_properties(${runtime} PROPERTIES COMPILE_OPTIONS "${QV_PRODUCT_OPTIMIZE}")
  add_executable(${name} WIN32 ${ARG_SOURCES} ${runtime})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--gc-sections -Wl,--wrap=__mingw_pformat -Wl,-Map=$<TARGET_FILE_DIR:${name}>/${name}.map)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${name}> ${name}.dbg
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${name}.dbg $<TARGET_FILE_NAME:${name}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>
    VERBATIM)
endfunction()

# The system DLLS of the Windows program name are loaded when the program
# first calls one of their functions, not before it starts (delay-loaded,
# through the loader of the MinGW runtime, which finds them by name in the
# system folder: the program's first act restricts the search to it). LIBS:
# the program's libraries whose calls are delayed (cmake/delay-imports.sh).
function(qv_delay_load name)
  cmake_parse_arguments(ARG "" "" "DLLS;LIBS" ${ARGN})
  set(script ${CMAKE_SOURCE_DIR}/cmake/delay-imports.sh)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}-delay)
  file(MAKE_DIRECTORY ${dir})
  set(delay_libs)
  foreach(dll ${ARG_DLLS})
    find_library(QV_IMPORT_LIB_${dll} NAMES lib${dll}.a REQUIRED)
    set(out ${dir}/lib${dll}_delay.a)
    add_custom_command(OUTPUT ${out}
      COMMAND sh ${script} lib ${CMAKE_NM} ${CMAKE_DLLTOOL} ${QV_IMPORT_LIB_${dll}} ${dll}.dll ${out}
      DEPENDS ${script} ${QV_IMPORT_LIB_${dll}} VERBATIM)
    list(APPEND delay_libs ${out})
  endforeach()
  set(archives)
  foreach(lib ${ARG_LIBS})
    list(APPEND archives $<TARGET_FILE:${lib}>)
  endforeach()
  set(refs ${dir}/stubs.rsp)
  add_custom_command(OUTPUT ${refs}
    COMMAND sh ${script} refs ${CMAKE_NM} ${refs} ${delay_libs} -- ${archives}
    DEPENDS ${script} ${delay_libs} ${ARG_LIBS} VERBATIM)
  add_custom_target(${name}_delay_imports DEPENDS ${refs} ${delay_libs})
  add_dependencies(${name} ${name}_delay_imports)
  # Ahead of the objects: the stubs are taken from these libraries before
  # the system's import libraries are searched.
  target_link_options(${name} PRIVATE @${refs} ${delay_libs})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${refs} ${delay_libs})
endfunction()
