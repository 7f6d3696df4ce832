# The soak: level 1 played for game hours with memory sampled (tests/soak). Release build only;
# CI runs a short one, scripts/soak.sh the long one.
add_executable(zd_soak tests/soak/Soak.cpp)
target_include_directories(zd_soak PRIVATE bench tests/support)
target_link_libraries(zd_soak PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zd_game>" zd_platform zd_engine)
