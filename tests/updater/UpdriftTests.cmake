# The updater's tests, included from tests/CMakeLists.txt after tessaly_test_suite(updater ...):
# shared test support for the unit suite, and the display tests (label "gui"), which start their own
# Xvfb and save screenshots under test-artifacts/updater/.
file(GLOB UPDRIFT_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/support/*.cpp)
pkg_check_modules(UPDRIFT_TEST_LIBSSL REQUIRED IMPORTED_TARGET libssl)  # the test's own HTTPS server
target_sources(tests_updater PRIVATE ${UPDRIFT_TEST_SUPPORT})
target_link_libraries(tests_updater PRIVATE PkgConfig::UPDRIFT_TEST_LIBSSL)
target_compile_definitions(tests_updater PRIVATE UPDRIFT_EXE="$<TARGET_FILE:updrift>")
add_dependencies(tests_updater updrift)

file(GLOB UPDRIFT_GUI_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gui/*.cpp)
add_executable(tests_updater_gui ${UPDRIFT_GUI_SOURCES} ${UPDRIFT_TEST_SUPPORT}
               ${CMAKE_CURRENT_SOURCE_DIR}/app/gui/XSession.cpp)
target_include_directories(tests_updater_gui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/gui)
target_link_libraries(tests_updater_gui PRIVATE updrift_dialog tessaly_test_fixtures PkgConfig::UPDRIFT_TEST_LIBSSL
                      PkgConfig::X11 PkgConfig::CAIRO
                      GTest::gtest_main)
target_compile_definitions(tests_updater_gui PRIVATE
  UPDRIFT_EXE="$<TARGET_FILE:updrift>"
  UPDRIFT_RES_DIR="${TESSALY_BUILD_DATA_DIR}/Res/Updrift/"
  UPDRIFT_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts/updater")
add_dependencies(tests_updater_gui updrift)
gtest_discover_tests(tests_updater_gui TEST_PREFIX "updater." DISCOVERY_TIMEOUT 60 PROPERTIES LABELS gui TIMEOUT 120)
