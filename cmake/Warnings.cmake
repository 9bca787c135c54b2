# plonkit_target_defaults(<target>): C++20, strict warnings and floating point as written
# on our own code.
function(plonkit_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
      -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
      -Wimplicit-fallthrough)
    # No fused multiply-add made up by the compiler: a CPU that has one (phones, newer
    # desktops) would round differently, and a seed must replay the same game everywhere.
    target_compile_options(${target} PRIVATE -ffp-contract=off)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # g++ 12 at -O2/-O3 reports -Wrestrict inside libstdc++'s string code (false positives).
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(PLONKIT_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# Adds a sub-folder when it has a CMakeLists.txt (folders fill in as pieces land).
macro(plonkit_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
