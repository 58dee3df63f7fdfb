# The two client libraries TrelvoLink and PassBlendEx are 32-bit on the
# target. Every build makes them for the host and, with -m32, into bin/x86,
# and tests the 32-bit builds against the host side. The 32-bit compiler
# and libraries come from g++-multilib (scripts/install-deps.sh installs it).
# Builds whose flags cannot go with -m32 (ThreadSanitizer, the fuzzers) turn
# it off.
option(TRELVO_BUILD_M32 "Build and test the 32-bit client libraries" ON)

if(TRELVO_BUILD_M32)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -m32)
  set(CMAKE_REQUIRED_LINK_OPTIONS -m32)
  check_cxx_source_compiles("
#include <random>
#include <string>
#include <thread>
int main() { std::minstd_rand r(1); std::string s(\"x\"); std::thread t([] {}); t.join(); return int(r() % 1) + int(s.size()) - 1; }"
    TRELVO_M32_WORKS)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT TRELVO_M32_WORKS)
    unset(TRELVO_M32_WORKS CACHE) # looked at again once the packages are there
    message(FATAL_ERROR "The 32-bit builds need g++-multilib: run scripts/install-deps.sh, "
                        "or configure with -DTRELVO_BUILD_M32=OFF")
  endif()
endif()

# Makes target a 32-bit one; libraries land in bin/x86 beside each other.
function(trelvo_m32 target)
  target_compile_options(${target} PRIVATE -m32)
  target_link_options(${target} PRIVATE -m32)
  target_compile_definitions(${target} PRIVATE _FILE_OFFSET_BITS=64)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${TRELVO_BIN_DIR}/x86
    BUILD_RPATH ${TRELVO_BIN_DIR}/x86
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
