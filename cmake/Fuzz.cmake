# The fuzz build: clang's libFuzzer with AddressSanitizer and UBSan. Every library gets the
# coverage instrumentation; each fuzz/*.cpp becomes a fuzz_<name> program. scripts/fuzz.sh
# configures this tree (preset fuzz) and runs each target for a given time on its corpus.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZD_FUZZ needs clang (configure with the preset fuzz)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)

function(zd_fuzz_targets)
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/fuzz/*.cpp")
  foreach(src IN LISTS FUZZ_SOURCES)
    get_filename_component(stem "${src}" NAME_WE)
    add_executable(fuzz_${stem} ${src})
    target_include_directories(fuzz_${stem} PRIVATE fuzz engine/src)
    target_link_libraries(fuzz_${stem} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zd_game>" zd_platform zd_engine zd_warnings)
    target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()
