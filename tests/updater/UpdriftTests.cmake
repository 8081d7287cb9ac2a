# The updater's tests, included from tests/CMakeLists.txt with UPDRIFT_CORE_TESTS set: the core's
# unit suite with its test support (in every build, so the sanitizer build runs it too), then, with
# the window programs, the test that runs the built `updrift` and the display tests (label "gui"),
# which start their own Xvfb and save screenshots under test-artifacts/updater/.
set(UPDRIFT_TEST_SUPPORT
  ${CMAKE_CURRENT_LIST_DIR}/support/LocalHttpServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/LoopbackListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/SelfSignedTlsServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/StandInProgram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/TestInstallation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/TestSigningKey.cpp
)
pkg_check_modules(UPDRIFT_TEST_LIBSSL REQUIRED IMPORTED_TARGET libssl)  # the test's own HTTPS server
tessaly_test_suite(updater LIBS updrift_core PkgConfig::UPDRIFT_TEST_LIBSSL SOURCES ${UPDRIFT_CORE_TESTS}
                   ${UPDRIFT_TEST_SUPPORT})
if(NOT TESSALY_BUILD_GUI)
  return()
endif()

target_sources(tests_updater PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UpdriftProgramTest.cpp)
target_compile_definitions(tests_updater PRIVATE UPDRIFT_EXE="$<TARGET_FILE:updrift>")
add_dependencies(tests_updater updrift)

add_executable(tests_updater_gui
  ${CMAKE_CURRENT_LIST_DIR}/gui/DisplayEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gui/UpdateDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gui/UpdriftWindowTest.cpp
  ${UPDRIFT_TEST_SUPPORT}
  ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/XSession.cpp)
target_link_libraries(tests_updater_gui PRIVATE updrift_dialog tessaly_test_fixtures PkgConfig::UPDRIFT_TEST_LIBSSL
                      PkgConfig::X11 PkgConfig::CAIRO
                      GTest::gtest_main)
target_compile_definitions(tests_updater_gui PRIVATE
  UPDRIFT_EXE="$<TARGET_FILE:updrift>"
  UPDRIFT_RES_DIR="${TESSALY_BUILD_DATA_DIR}/Res/Updrift/"
  UPDRIFT_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/test-artifacts/updater")
add_dependencies(tests_updater_gui updrift)
gtest_discover_tests(tests_updater_gui TEST_PREFIX "updater." DISCOVERY_TIMEOUT 60 PROPERTIES LABELS gui TIMEOUT 120)
