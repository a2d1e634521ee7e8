# Every library of the game is built for the fuzz targets with coverage feedback for libFuzzer
# and with AddressSanitizer + UBSan; the targets in fuzz/CMakeLists.txt link libFuzzer itself.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz targets need clang (the fuzz preset uses clang++-14)")
endif()
set(TARVOLO_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
add_compile_options(${TARVOLO_FUZZ_FLAGS})
add_link_options(-fsanitize=address,undefined)
