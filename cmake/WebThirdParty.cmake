# Box2D, SQLite, the JSON reader and the stb headers for the browser build. Box2D and SQLite
# are compiled from Debian's source packages, unpacked at configure time by
# cmake/web/fetch-sources.sh at the versions it pins.

set(ZD_WEB_SOURCES "${CMAKE_BINARY_DIR}/third-party" CACHE PATH "Where Debian's sources are unpacked")
execute_process(COMMAND "${CMAKE_SOURCE_DIR}/cmake/web/fetch-sources.sh" "${ZD_WEB_SOURCES}"
                RESULT_VARIABLE fetched)
if(NOT fetched EQUAL 0)
  message(FATAL_ERROR "cannot unpack the Box2D and SQLite sources (cmake/web/fetch-sources.sh)")
endif()

# --- Box2D ------------------------------------------------------------------------------
file(GLOB_RECURSE ZD_BOX2D_SOURCES "${ZD_WEB_SOURCES}/box2d/src/*.cpp")
add_library(zd_box2d STATIC ${ZD_BOX2D_SOURCES})
target_include_directories(zd_box2d SYSTEM PUBLIC "${ZD_WEB_SOURCES}/box2d/include")
target_include_directories(zd_box2d PRIVATE "${ZD_WEB_SOURCES}/box2d/src")
target_compile_options(zd_box2d PRIVATE -w)

# --- SQLite: the amalgamation is made natively once (it needs tclsh), then compiled -------
set(ZD_SQLITE_AMALGAMATION "${ZD_WEB_SOURCES}/sqlite3-amalgamation")
if(NOT EXISTS "${ZD_SQLITE_AMALGAMATION}/sqlite3.c")
  file(MAKE_DIRECTORY "${ZD_SQLITE_AMALGAMATION}")
  execute_process(COMMAND env -u CC -u CXX -u CFLAGS "${ZD_WEB_SOURCES}/sqlite3/configure" --disable-tcl
                  WORKING_DIRECTORY "${ZD_SQLITE_AMALGAMATION}" OUTPUT_QUIET RESULT_VARIABLE configured)
  execute_process(COMMAND make sqlite3.c WORKING_DIRECTORY "${ZD_SQLITE_AMALGAMATION}" OUTPUT_QUIET
                  RESULT_VARIABLE made)
  if(NOT configured EQUAL 0 OR NOT made EQUAL 0)
    message(FATAL_ERROR "cannot make the SQLite amalgamation (needs gcc, make and tclsh)")
  endif()
endif()
add_library(zd_sqlite STATIC "${ZD_SQLITE_AMALGAMATION}/sqlite3.c")
target_include_directories(zd_sqlite SYSTEM PUBLIC "${ZD_SQLITE_AMALGAMATION}")
# One thread, no extensions; no WAL: the browser's file system has no shared memory, so the
# store keeps a rollback journal there and every write still commits at once.
target_compile_definitions(zd_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_WAL
                           SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(zd_sqlite PRIVATE -w)

# --- header-only: the JSON reader and stb, taken from the system without the rest of /usr/include
set(ZD_WEB_HEADERS "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${ZD_WEB_HEADERS}")
if(NOT EXISTS "${ZD_WEB_HEADERS}/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${ZD_WEB_HEADERS}/nlohmann" SYMBOLIC)
endif()
if(NOT EXISTS "${ZD_WEB_HEADERS}/stb")
  file(CREATE_LINK /usr/include/stb "${ZD_WEB_HEADERS}/stb" SYMBOLIC)
endif()
add_library(zd_json INTERFACE)
target_include_directories(zd_json SYSTEM INTERFACE "${ZD_WEB_HEADERS}")
add_library(zd_stb INTERFACE)
target_include_directories(zd_stb SYSTEM INTERFACE "${ZD_WEB_HEADERS}")
