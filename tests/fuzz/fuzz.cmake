# The fuzz targets of tests/fuzz/, two ways.
#
# Normal build: tests/fuzz/ is one of the test folders, so its sources (every target and the
# replay test) already make the test program test_fuzz; here it only learns where the
# corpora live.
#
# VEXMOOR_FUZZ=ON (scripts/fuzz, with clang++ and -fsanitize=fuzzer-no-link,address,undefined
# in CMAKE_CXX_FLAGS so the engine and the game are instrumented too): one libFuzzer program
# per target, fuzz_<Target>, from tests/fuzz/<Target>Fuzz.cpp.
set(VEXMOOR_FUZZ_CORPUS ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus)

if(TARGET test_fuzz)
  vexmoor_path_definitions(test_fuzz VEXMOOR_FUZZ_CORPUS="${VEXMOOR_FUZZ_CORPUS}")
endif()

if(VEXMOOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VEXMOOR_FUZZ needs clang++ (libFuzzer); scripts/fuzz sets it up")
  endif()
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
  foreach(src ${FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" name ${name})
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE vexmoor_game)
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(fuzz_${name} PRIVATE VEXFUZZ_LIBFUZZER=1)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()
