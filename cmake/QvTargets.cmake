# Helpers shared by the folders' CMake files.
#
# Every unit folder builds one static library from all its .cpp files (code that
# calls Win32 is guarded by _WIN32 and compiles to nothing on the host).

function(qv_unit_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPENDS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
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
# sections nothing refers to are dropped at link time, and the
# debugging information goes into NAME.dbg beside the program, which keeps
# only a link to it (.gnu_debuglink: gdb finds the symbols for a crash dump).
function(qv_gui_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(runtime QuietTerminate QuietFaults QuietNew NoUnwind OneThreadStatics StringCode)
  list(TRANSFORM runtime PREPEND ${CMAKE_SOURCE_DIR}/support/runtime/)
  list(TRANSFORM runtime APPEND .cpp)
  set_source_files_properties(${runtime} PROPERTIES COMPILE_OPTIONS "${QV_PRODUCT_OPTIMIZE}")
  add_executable(${name} WIN32 ${ARG_SOURCES} ${runtime})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--gc-sections)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${name}> ${name}.dbg
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${name}.dbg $<TARGET_FILE_NAME:${name}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>
    VERBATIM)
endfunction()
