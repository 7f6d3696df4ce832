# The sounds: tools/sound/render.py writes each score of the manifest as MIDI, plays it through
# FluidSynth with Debian's General MIDI soundfont and encodes OGG Vorbis into the asset tree.
# Rendered once per change of its inputs; other build trees of the same checkout copy the set
# from the shared cache instead of rendering again (CI builds three trees).

# Debian's own interpreter, which has numpy and mido from scripts/setup.sh (a python3 of a
# version manager earlier on the PATH has neither).
find_program(ZD_SOUND_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
find_program(ZD_FLUIDSYNTH fluidsynth REQUIRED)
find_program(ZD_OGGENC oggenc REQUIRED)
find_program(ZD_OGGDEC oggdec REQUIRED)
execute_process(COMMAND "${ZD_SOUND_PYTHON}" -c "import numpy, mido" RESULT_VARIABLE zd_sound_modules
                OUTPUT_QUIET ERROR_QUIET)
if(NOT zd_sound_modules EQUAL 0 OR NOT EXISTS "/usr/share/sounds/sf2/FluidR3_GM.sf2")
  message(FATAL_ERROR "the sound renderer needs python3-numpy, python3-mido and fluid-soundfont-gm (scripts/setup.sh)")
endif()

set(ZD_SOUND_CACHE "${CMAKE_SOURCE_DIR}/build/sound-cache" CACHE PATH "Rendered sound sets, by their inputs")
file(GLOB ZD_SOUND_SCRIPTS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/sound/*.py")
set(ZD_SOUND_STAMP "${CMAKE_BINARY_DIR}/sounds.stamp")

add_custom_command(
  OUTPUT "${ZD_SOUND_STAMP}"
  COMMAND "${ZD_SOUND_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/sound/render.py"
          --manifest "${ZD_ASSET_MANIFEST}" --out "${ZD_ASSET_DIR}" --cache "${ZD_SOUND_CACHE}"
  COMMAND ${CMAKE_COMMAND} -E touch "${ZD_SOUND_STAMP}"
  DEPENDS ${ZD_SOUND_SCRIPTS} "${ZD_ASSET_MANIFEST}"
  COMMENT "Rendering the music and effects into ${ZD_ASSET_DIR}/audios"
  VERBATIM)
add_custom_target(zd_sounds DEPENDS "${ZD_SOUND_STAMP}")
add_dependencies(zd_assets zd_sounds)

# The table of every sound (length, level, peak, loop seams); fails on a clip or a bad seam.
add_custom_target(zd_sound_table
  COMMAND "${ZD_SOUND_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/sound/measure.py"
          --manifest "${ZD_ASSET_MANIFEST}" --assets "${ZD_ASSET_DIR}"
  DEPENDS zd_sounds
  VERBATIM)
