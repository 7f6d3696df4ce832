# The game as a WebAssembly page (configure with the `web` preset through emcmake or the
# emscripten toolchain file). Box2D and SQLite are compiled here from Debian's source
# packages; the pictures and sounds come from a native build's generated assets (ZD_HOST_ASSETS),
# since the generator is a native program.

set(ZD_HOST_ASSETS "" CACHE PATH "Generated assets of a native build (build/release/assets)")
if(NOT IS_DIRECTORY "${ZD_HOST_ASSETS}")
  message(FATAL_ERROR "ZD_HOST_ASSETS must name a native build's assets folder (scripts/web-build.sh makes one)")
endif()
set(ZD_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "The fallback font packed into the page")

add_library(zd_warnings INTERFACE)
target_compile_options(zd_warnings INTERFACE -Wall -Wextra)
if(ZD_WERROR)
  target_compile_options(zd_warnings INTERFACE -Werror)
endif()
# The game and the JSON reader throw and catch; emscripten only catches when told to.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

include(cmake/WebThirdParty.cmake)

function(zd_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# --- engine: the core without SDL, the shared runtime parts, the browser backend ----------
zd_sources(ENGINE_SOURCES engine/src engine/backends/web)
list(APPEND ENGINE_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/backends/headless/Runtime.cpp
  ${CMAKE_SOURCE_DIR}/engine/backends/headless/InputScript.cpp
  ${CMAKE_SOURCE_DIR}/engine/backends/headless/InputRecorder.cpp
  ${CMAKE_SOURCE_DIR}/engine/backends/headless/SceneDump.cpp
  ${CMAKE_SOURCE_DIR}/engine/backends/sdl/ModalMessageBox.cpp)
add_library(zd_engine STATIC ${ENGINE_SOURCES})
target_include_directories(zd_engine PUBLIC engine/include PRIVATE engine/src engine/backends)
target_link_libraries(zd_engine PUBLIC zd_warnings zd_box2d zd_sqlite zd_json zd_stb)
target_compile_definitions(zd_engine PUBLIC ZD_DEFAULT_ASSET_DIR="/assets"
                           ZD_FALLBACK_FONT="/fonts/DejaVuSans-Bold.ttf")

zd_sources(PLATFORM_SOURCES platform)
add_library(zd_platform STATIC ${PLATFORM_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(zd_platform PUBLIC platform/include)
target_link_libraries(zd_platform PUBLIC zd_engine)

zd_sources(GAME_SOURCES Classes)
add_library(zd_game STATIC ${GAME_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(zd_game PUBLIC Classes)
target_link_libraries(zd_game PUBLIC zd_engine zd_platform)

# --- the page ------------------------------------------------------------------------------
# The program (JS and WASM) is linked into program/; the page's tool (web/tools/make-page.mjs)
# packs the assets into two packs (the music, fetched after the game starts, and the rest),
# names every file by its content, precompresses it and writes the page, its service worker,
# its web app manifest, its icons and the list of what the server may serve (page-files.json)
# into the build's top folder.
set(ZD_WEB_LATE_SOUND_KINDS "music;fanfare;dirge" CACHE STRING
    "Kinds of sound (the asset manifest's) fetched after the game starts: the background music")
zd_sources(WEB_PROGRAM_SOURCES web)
add_executable(zombie-defence ${WEB_PROGRAM_SOURCES} ${CMAKE_SOURCE_DIR}/desktop/ProgramOptions.cpp
               ${CMAKE_SOURCE_DIR}/desktop/ProfileAssignment.cpp)
target_include_directories(zombie-defence PRIVATE desktop)
set_target_properties(zombie-defence PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/program")
# Whole archive: screens register their scene factories from static initialisers (CMake knows
# no whole-archive feature for this toolchain, so the linker is told directly).
target_link_libraries(zombie-defence PRIVATE -Wl,--whole-archive zd_game -Wl,--no-whole-archive zd_platform zd_engine)
target_link_options(zombie-defence PRIVATE
  -lopenal
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_zd_back','_zd_set_steps_per_frame','_zd_slow_down_at','_zd_resize_surface','_zd_page_covered','_zd_hand_over','_zd_late_files_arrived','_zd_profile_not_stored']")

find_program(ZD_NODE NAMES node nodejs REQUIRED)
find_program(ZD_PYTHON NAMES python3 REQUIRED)
file(GLOB_RECURSE ZD_WEB_PAGE_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*.html" "${CMAKE_SOURCE_DIR}/web/*.js"
     "${CMAKE_SOURCE_DIR}/web/*.mjs" "${CMAKE_SOURCE_DIR}/web/*.css")
file(GLOB_RECURSE ZD_WEB_ASSET_FILES CONFIGURE_DEPENDS "${ZD_HOST_ASSETS}/*")
string(REPLACE ";" "," ZD_WEB_LATE_KINDS_ARG "${ZD_WEB_LATE_SOUND_KINDS}")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/page-files.json"
  COMMAND "${ZD_NODE}" "${CMAKE_SOURCE_DIR}/web/tools/make-page.mjs"
          --program "${CMAKE_BINARY_DIR}/program" --assets "${ZD_HOST_ASSETS}" --font "${ZD_WEB_FONT}"
          --sounds "${CMAKE_SOURCE_DIR}/assets/manifest.json" --late-kinds "${ZD_WEB_LATE_KINDS_ARG}"
          --packager "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" --python "${ZD_PYTHON}"
          --source "${CMAKE_SOURCE_DIR}/web" --out "${CMAKE_BINARY_DIR}"
  DEPENDS zombie-defence ${ZD_WEB_PAGE_SOURCES} ${ZD_WEB_ASSET_FILES} "${ZD_WEB_FONT}" "${CMAKE_SOURCE_DIR}/assets/manifest.json"
  COMMENT "Making the page: packs, hashed names, compressed copies, icons, service worker"
  VERBATIM)
add_custom_target(zd_page ALL DEPENDS "${CMAKE_BINARY_DIR}/page-files.json")
