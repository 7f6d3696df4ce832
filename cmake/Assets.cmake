# The placeholder art: a generator program paints every picture and skeleton the
# manifest lists into the build tree; the committed level scripts are copied beside them.

file(GLOB ZD_ASSETGEN_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp")
add_executable(zd_assetgen ${ZD_ASSETGEN_SOURCES})
# The pictures are painted with cairo: anti-aliased paths, gradients and strokes.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(zd_assetgen PRIVATE zd_warnings PkgConfig::SDL2 PkgConfig::CAIRO nlohmann_json::nlohmann_json)
target_compile_definitions(zd_assetgen PRIVATE
  ZD_ASSETGEN_FONT="/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

set(ZD_ASSET_MANIFEST "${CMAKE_SOURCE_DIR}/assets/manifest.json")
set(ZD_ASSET_STAMP "${CMAKE_BINARY_DIR}/assets.stamp")
file(GLOB_RECURSE ZD_LEVEL_SCRIPTS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/levels/*")

add_custom_command(
  OUTPUT "${ZD_ASSET_STAMP}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${ZD_ASSET_DIR}"
  # SDL keeps a few allocations until exit; they are not ours to free.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy
          $<TARGET_FILE:zd_assetgen> "${ZD_ASSET_MANIFEST}" "${ZD_ASSET_DIR}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets/levels" "${ZD_ASSET_DIR}/levels"
  COMMAND ${CMAKE_COMMAND} -E touch "${ZD_ASSET_STAMP}"
  DEPENDS zd_assetgen "${ZD_ASSET_MANIFEST}" ${ZD_LEVEL_SCRIPTS}
  COMMENT "Generating placeholder art into ${ZD_ASSET_DIR}"
  VERBATIM)
add_custom_target(zd_assets ALL DEPENDS "${ZD_ASSET_STAMP}")

# The figure and silhouette sheets in docs/, and the silhouettes' overlaps printed:
#   cmake --build --preset dev --target zd_figure_sheets
add_custom_target(zd_figure_sheets
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy
          $<TARGET_FILE:zd_assetgen> --sheets "${ZD_ASSET_MANIFEST}" "${ZD_ASSET_DIR}/skeleton" "${CMAKE_SOURCE_DIR}/docs"
  DEPENDS zd_assets
  COMMENT "Writing docs/figures.png and docs/silhouettes.png"
  VERBATIM)
include(cmake/Sound.cmake)
