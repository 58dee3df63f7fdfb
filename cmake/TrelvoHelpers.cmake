# Adds the sub-folders of the current folder that have a CMakeLists.txt, in the given order.
function(trelvo_add_subdirs)
  foreach(sub ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endfunction()

# trelvo_add_test(NAME <name> SOURCES <files...> LIBS <libs...> [QT] [PLATFORM <qpa>])
# One GoogleTest executable, discovered by CTest. QT gives it a QApplication
# on the offscreen platform (PLATFORM names another, such as minimal, which
# runs a drag loop); every test gets its own temporary folder through the
# TRELVO_TEST_TMP environment variable.
function(trelvo_add_test)
  if(NOT TRELVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "QT" "NAME;TIMEOUT;PLATFORM" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  trelvo_unity_test_program(${T_NAME})
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE trelvo_testmain_qt)
  else()
    target_link_libraries(${T_NAME} PRIVATE trelvo_testmain)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${T_NAME} PROPERTIES BUILD_RPATH "${TRELVO_BIN_DIR};${TRELVO_BIN_DIR}/RIP")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(NOT T_PLATFORM)
    set(T_PLATFORM offscreen)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=${T_PLATFORM}")
  add_dependencies(${T_NAME} stage_data)
endfunction()
