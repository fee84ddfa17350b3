# Builds the C++ source of the built-in texts from the language files
# (support/languages/*.lang, English first): their lines without comments,
# one after the other, compressed by zstd and written as a byte array.
# The programs decompress and read it once (support/text/BuiltInTexts.cpp).
#
#   cmake -DLANG_DIR=<folder> -DOUT=<file.cpp> -DZSTD=<zstd program> -P gen-texts.cmake
file(GLOB files "${LANG_DIR}/*.lang")
list(SORT files)
list(REMOVE_ITEM files "${LANG_DIR}/en.lang")
list(PREPEND files "${LANG_DIR}/en.lang")

set(all "")
foreach(f ${files})
  file(READ "${f}" content)
  string(REPLACE "\r" "" content "\n${content}\n")
  string(REGEX REPLACE "\n#[^\n]*" "\n" content "${content}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n" content "${content}")
  string(REGEX REPLACE "\n\n+" "\n" content "${content}")
  string(REGEX REPLACE "^\n" "" content "${content}")
  string(APPEND all "${content}")
endforeach()

set(raw "${OUT}.txt")
file(WRITE "${raw}" "${all}")
file(SIZE "${raw}" raw_size)
execute_process(COMMAND "${ZSTD}" -19 -q -f --no-check "${raw}" -o "${raw}.zst"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zstd failed on ${raw}")
endif()
file(READ "${raw}.zst" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR packed_size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")

set(source "// Made by cmake/gen-texts.cmake from support/languages/*.lang: edit those.
#include <cstddef>
#include <cstdint>

extern const uint8_t kBuiltInTextsPacked[] = {
${bytes}
};
extern const size_t kBuiltInTextsPackedSize = ${packed_size};
extern const size_t kBuiltInTextsSize = ${raw_size};
")
file(WRITE "${OUT}.new" "${source}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUT}.new" "${OUT}")
message(STATUS "built-in texts: ${raw_size} bytes, ${packed_size} packed")
