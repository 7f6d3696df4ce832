# Speed is measured here, never asserted in tests. Each bench/*.cpp is its own program.
find_package(benchmark REQUIRED)
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/bench/*.cpp")
foreach(src IN LISTS BENCH_SOURCES)
  get_filename_component(stem "${src}" NAME_WE)
  add_executable(bench_${stem} ${src})
  target_include_directories(bench_${stem} PRIVATE tests/support)
  target_link_libraries(bench_${stem} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zd_game>" zd_platform zd_engine benchmark::benchmark_main)
endforeach()
# The window benchmark opens its own SDL window.
if(TARGET bench_window_frame)
  target_link_libraries(bench_window_frame PRIVATE PkgConfig::SDL2)
  # The round trip to the X server in the present's physical limit.
  pkg_check_modules(X11 IMPORTED_TARGET x11)
  if(X11_FOUND)
    target_link_libraries(bench_window_frame PRIVATE PkgConfig::X11)
    target_compile_definitions(bench_window_frame PRIVATE ZD_BENCH_X11)
  endif()
endif()
# The browser's sound decoders are plain C++; measured natively on the generated files.
if(TARGET bench_music_decode)
  target_sources(bench_music_decode PRIVATE ${CMAKE_SOURCE_DIR}/engine/backends/web/SoundSamples.cpp
                 ${CMAKE_SOURCE_DIR}/engine/backends/web/VorbisStream.cpp)
  target_include_directories(bench_music_decode PRIVATE engine/backends)
  add_dependencies(bench_music_decode zd_assets)
endif()
