# The native library the phone's platform side loads: the entry points in jni/ with the game,
# the desktop-independent platform code and the engine inside it. Skipped (with a message)
# where no JDK provides jni.h.

set(JAVA_HOME "$ENV{JAVA_HOME}")
if(NOT JAVA_HOME AND EXISTS "/usr/lib/jvm/java-17-openjdk-amd64")
  set(JAVA_HOME "/usr/lib/jvm/java-17-openjdk-amd64")
endif()
find_package(JNI QUIET COMPONENTS JVM)
find_program(ZD_JAVAC javac HINTS "${JAVA_HOME}/bin" NO_CACHE)

if(JNI_FOUND)
  file(GLOB ZD_JNI_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/jni/*.cpp")
  add_library(zd_jni SHARED ${ZD_JNI_SOURCES})
  # Users of the library see the headers only: linking the archives again beside it would
  # give a second copy of every singleton.
  target_include_directories(zd_jni PUBLIC jni Classes engine/include platform/include)
  target_include_directories(zd_jni SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
  # Whole archive: the screens register their scenes from static initialisers.
  target_link_libraries(zd_jni PRIVATE zd_warnings "$<LINK_LIBRARY:WHOLE_ARCHIVE,zd_game>" zd_platform zd_engine)
else()
  message(STATUS "No JDK with jni.h found: the native library for the phone is not built")
endif()

# The JNI test runs a real Java virtual machine inside a test program that links the native
# library. The program itself is built with the sanitizers, so the library's runtime is already
# in place when the machine loads the library (no LD_PRELOAD needed). The machine's own
# allocations that live until exit are suppressed, and its SIGSEGV-based null checks are left
# to it (handle_segv=0): the test program sets both itself (see JniBridgeTest.cpp), so they
# hold however it is started. Defined at the end of the top directory, once GoogleTest is found.
function(zd_jni_tests)
  if(NOT ZD_BUILD_TESTS OR NOT TARGET GTest::gtest)
    return()
  endif()
  add_executable(zd_jni_tests "${CMAKE_SOURCE_DIR}/tests/jni/JniBridgeTest.cpp")
  target_link_libraries(zd_jni_tests PRIVATE zd_warnings GTest::gtest_main)
  if(JNI_FOUND)
    target_link_libraries(zd_jni_tests PRIVATE zd_jni ${JAVA_JVM_LIBRARY})
    get_filename_component(jvm_dir "${JAVA_JVM_LIBRARY}" DIRECTORY)
    set_target_properties(zd_jni_tests PROPERTIES BUILD_RPATH "${jvm_dir};$<TARGET_FILE_DIR:zd_jni>")
    target_compile_definitions(zd_jni_tests PRIVATE ZD_HAVE_JNI=1
      ZD_JNI_LIBRARY="$<TARGET_FILE:zd_jni>"
      ZD_JAVAC="${ZD_JAVAC}"
      ZD_JAVA_SOURCES="${CMAKE_SOURCE_DIR}/tests/jni/java"
      ZD_JNI_WORK_DIR="${CMAKE_BINARY_DIR}/jni-test")
  else()
    target_include_directories(zd_jni_tests PRIVATE Classes engine/include platform/include)
    target_compile_definitions(zd_jni_tests PRIVATE ZD_HAVE_JNI=0)
  endif()
  gtest_discover_tests(zd_jni_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${ZD_TEST_ENV}")
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL zd_jni_tests)
