# Unity builds. Most of a source's compile time here goes into the Qt,
# GoogleTest and standard headers it includes and the templates they
# instantiate, the same in every source of a target. A unity build compiles a
# target's sources in batches, one file including several, so that work is
# done once a batch. Test programs take all their sources in one batch,
# libraries eight at a time.
#
# Sources of one batch see what the ones before them declare: two file-local
# names alike do not compile, and a file-local overload or a using-declaration
# of one source could change what a later one calls. A target or a source is
# left out below where two sources declare the same file-local name; a new
# source must compile and behave alike both ways (CMAKE_UNITY_BUILD=OFF builds
# every source on its own).
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile the sources of a target in batches (unity build)")
endif()

# Targets whose sources declare the same file-local names.
set(TRELVO_UNITY_OFF_TARGETS
  RasterInbox StepRunner trelvo_ripcore
  device_rules_tests foundation_shown_text_tests paramfile_tests remote_tables_tests)

# Sources of the core library compiled on their own, for the same reason.
set(TRELVO_UNITY_ALONE_SOURCES
  app/device/InkResultScaler.cpp
  app/device/PrintEndTracker.cpp
  app/device/TrelvoPrinterClassic_connection.cpp
  app/device/TrelvoPrinterClassic_state.cpp
  app/engineer/EngineerSoftOptions.cpp
  app/foundation/DeviceSettingsTable.cpp
  app/shell/VersionInfo.cpp
  app/tasks/HistoryTaskManager.cpp
  app/tasks/TrelvoPrinterClassic_imageprints.cpp)

# A test program is one batch: its sources share most of their headers. GCC
# takes a source in a batch for a header, and warns of a class deriving from
# a fixture in an anonymous namespace as it would in a header; a test source
# does that by design (TEST_F over a file-local fixture).
function(trelvo_unity_test_program target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE 0)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_target_properties(${target} PROPERTIES UNITY_BUILD_CODE_BEFORE_INCLUDE
      "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"")
  endif()
endfunction()

# Applies the lists above; called once, after all targets are declared.
function(trelvo_unity_exceptions)
  foreach(target ${TRELVO_UNITY_OFF_TARGETS})
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
  foreach(source ${TRELVO_UNITY_ALONE_SOURCES})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${source} TARGET_DIRECTORY TrelvoPrinterCore
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
