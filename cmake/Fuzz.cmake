# The fuzz build: clang's libFuzzer with AddressSanitizer and UBSan. The engine, platform and
# game libraries get the coverage instrumentation and the sanitizers; each fuzz/*.cpp becomes a
# fuzz_<name> program. Tools that only run during the build (the art generator) stay plain, so
# the art is generated at full speed. scripts/fuzz.sh configures this tree (preset fuzz) and
# runs each target for a given time on its corpus.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZD_FUZZ needs clang (configure with the preset fuzz)")
endif()
set(ZD_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                  -fno-sanitize-recover=undefined)

function(zd_fuzz_targets)
  foreach(library IN ITEMS zd_engine zd_platform zd_game)
    target_compile_options(${library} PRIVATE ${ZD_FUZZ_FLAGS})
  endforeach()
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/fuzz/*.cpp")
  foreach(src IN LISTS FUZZ_SOURCES)
    get_filename_component(stem "${src}" NAME_WE)
    add_executable(fuzz_${stem} ${src})
    target_compile_options(fuzz_${stem} PRIVATE ${ZD_FUZZ_FLAGS})
    target_include_directories(fuzz_${stem} PRIVATE fuzz engine/src)
    target_link_libraries(fuzz_${stem} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zd_game>" zd_platform zd_engine zd_warnings)
    target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
    # The battle and the figures load the generated art.
    if(TARGET zd_assets)
      add_dependencies(fuzz_${stem} zd_assets)
    endif()
  endforeach()
endfunction()
