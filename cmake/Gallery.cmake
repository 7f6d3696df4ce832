# The screen gallery: every state in tools/gallery/states.json at every listed size, with the
# layout check. zd_gallery renders it into a folder; zd_gallery_tests checks it in the suite.
file(GLOB ZD_GALLERY_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/gallery/*.cpp")
list(REMOVE_ITEM ZD_GALLERY_SOURCES "${CMAKE_SOURCE_DIR}/tools/gallery/main.cpp")
add_library(zd_gallery_lib STATIC ${ZD_GALLERY_SOURCES})
target_include_directories(zd_gallery_lib PUBLIC tools/gallery)
target_link_libraries(zd_gallery_lib PUBLIC zd_test_support)

add_executable(zd_gallery "${CMAKE_SOURCE_DIR}/tools/gallery/main.cpp")
target_link_libraries(zd_gallery PRIVATE zd_gallery_lib)
if(TARGET zd_assets)
  add_dependencies(zd_gallery zd_assets)
endif()

file(GLOB ZD_GALLERY_TESTS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/gallery/*.cpp")
if(ZD_GALLERY_TESTS)
  add_executable(zd_gallery_tests ${ZD_GALLERY_TESTS})
  target_link_libraries(zd_gallery_tests PRIVATE zd_gallery_lib GTest::gtest_main)
  if(TARGET zd_assets)
    add_dependencies(zd_gallery_tests zd_assets)
  endif()
  gtest_discover_tests(zd_gallery_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${ZD_TEST_ENV}")
endif()
