# Test suites: one GoogleTest executable per folder, every test registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

zd_sources(SUPPORT_SOURCES tests/support)
add_library(zd_test_support STATIC ${SUPPORT_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(zd_test_support PUBLIC tests/support)
# The tests read pictures and the profile's database themselves.
target_link_libraries(zd_test_support PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,zd_game>" zd_platform zd_engine GTest::gtest
                      PkgConfig::SDL2 SQLite::SQLite3)
target_compile_definitions(zd_test_support PUBLIC
  ZD_TEST_ASSET_DIR="${ZD_ASSET_DIR}"
  ZD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZD_BINARY_DIR="${CMAKE_BINARY_DIR}"
  ZD_PROGRAM="$<TARGET_FILE:zombie-defence>")

set(ZD_TEST_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "SDL_VIDEODRIVER=dummy" "SDL_AUDIODRIVER=dummy")

function(zd_test_suite name dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT found)
    return()
  endif()
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE zd_test_support GTest::gtest_main)
  if(TARGET zd_assets)
    add_dependencies(${name} zd_assets)
  endif()
  add_dependencies(${name} zombie-defence)
  # NO_PRETTY_VALUES: a named case keeps its name; otherwise CTest's name would carry the
  # case's raw bytes, padding and pointers included, and change from build to build.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${ZD_TEST_ENV}")
endfunction()

zd_test_suite(zd_engine_tests tests/engine)
# The software blend's test switches between its eight- and four-pixel paths, which only the
# backend's own header offers.
target_include_directories(zd_engine_tests PRIVATE engine/backends)
# Interlaced picture files, which SDL_image cannot write, are written with libpng.
target_link_libraries(zd_engine_tests PRIVATE PkgConfig::PNG)
# The browser's sound decoders are plain C++ over stb_vorbis, so they are tested here on the
# generated files too.
target_sources(zd_engine_tests PRIVATE ${CMAKE_SOURCE_DIR}/engine/backends/web/SoundSamples.cpp
               ${CMAKE_SOURCE_DIR}/engine/backends/web/VorbisStream.cpp)
zd_test_suite(zd_game_tests tests/game)
zd_test_suite(zd_e2e_tests tests/e2e)
include(cmake/Gallery.cmake)

# gtest_discover_tests hands a list-valued ENVIRONMENT on as separate words, so only the first
# variable would reach the tests; this file, read by CTest after the discovered tests, sets
# the whole list on each of them.
set(ZD_TEST_ENV_FILE "${CMAKE_BINARY_DIR}/zd_test_env.cmake")
file(WRITE "${ZD_TEST_ENV_FILE}" "set(zd_env [==[${ZD_TEST_ENV}]==])
foreach(suite IN ITEMS zd_engine_tests_TESTS zd_game_tests_TESTS zd_e2e_tests_TESTS zd_gallery_tests_TESTS)
  foreach(test IN LISTS \${suite})
    set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"\${zd_env}\")
  endforeach()
endforeach()
")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${ZD_TEST_ENV_FILE}")

# What a player hears of every rendered sound: each file there, none clipping, every loop's
# seam no larger than a step the track takes anyway (tools/sound/measure.py prints the table).
add_test(NAME RenderedSounds.NoneClipsAndEveryLoopSeamIsClean
         COMMAND "${ZD_SOUND_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/sound/measure.py"
                 --manifest "${ZD_ASSET_MANIFEST}" --assets "${ZD_ASSET_DIR}")
