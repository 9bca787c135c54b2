# The web build: the game as a WebAssembly module for a browser page, configured with
# cmake/web/Toolchain.cmake (scripts/web/build.sh does all of it). The game's data is
# made by the desktop build's tools, which run on this machine:
#   -DPLONKIT_WEB_DATA_DIR=<desktop build>/StreamingAssets
# The page lands in ${CMAKE_BINARY_DIR}/site: index.html, plonkit.js, plonkit.wasm and
# plonkit.data (the data, preloaded into the module's file system at /StreamingAssets).

# Tests, benchmarks, fuzzers and sanitizers run on the desktop only.
set(PLONKIT_BUILD_TESTS OFF)
set(PLONKIT_BUILD_BENCHMARKS OFF)
set(PLONKIT_FUZZ OFF)
set(PLONKIT_SANITIZE OFF)
set(PLONKIT_TSAN OFF)

set(PLONKIT_WEB_DATA_DIR "" CACHE PATH "StreamingAssets folder of a desktop build, packed into the page")
if(NOT IS_DIRECTORY "${PLONKIT_WEB_DATA_DIR}/Data")
  message(FATAL_ERROR "PLONKIT_WEB_DATA_DIR (${PLONKIT_WEB_DATA_DIR}) is not a built "
                      "StreamingAssets folder; build the desktop target plonkit_content first")
endif()
set(PLONKIT_STREAMING_DIR ${PLONKIT_WEB_DATA_DIR})
# The data is made elsewhere; the target exists for the targets that wait on it.
add_custom_target(plonkit_content)

# Every library is static here: pkg-config must name what they need in turn (libzip: zlib),
# and SDL's libraries name their static targets <name>-static, which the plain names the
# project links stand for.
set(PKG_CONFIG_ARGN --static)
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED CONFIG)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# libc++ 13 has coroutines under std::experimental only, and says so on every coroutine.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# plonkit_web_exceptions(): this emscripten has no WebAssembly exception handling, and
# code compiled without -fexceptions never catches. Every C++ file of the project that
# has a try block, or a coroutine (whose body catches for its promise), gets -fexceptions
# (JavaScript-based, slower, so not everything); call once, after all targets exist. A
# file that gains its first one is seen at the next configure, which any change of a C++
# file brings about here.
function(plonkit_web_exceptions)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(seen)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(source ${sources})
        if(NOT source MATCHES "\\.(cpp|cc)$")
          continue()
        endif()
        if(NOT IS_ABSOLUTE ${source})
          set(source ${source_dir}/${source})
        endif()
        set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
        file(READ ${source} text)
        if(text MATCHES "(^|[^A-Za-z0-9_])(try[ \t\r\n]*{|co_await|co_yield|co_return)")
          set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY
                       COMPILE_OPTIONS -fexceptions)
          list(APPEND seen ${source})
        endif()
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES seen)
  list(LENGTH seen count)
  message(STATUS "Web build: ${count} C++ files with try blocks or coroutines get -fexceptions")
endfunction()

# plonkit_web_page(<executable>): links the game as the page's module with its data.
function(plonkit_web_page target)
  set(site ${CMAKE_BINARY_DIR}/site)
  file(WRITE ${CMAKE_BINARY_DIR}/sdl_js_functions.json "[\"\$autoResumeAudioContext\", \"\$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX ".js")
  file(GLOB_RECURSE data CONFIGURE_DEPENDS ${PLONKIT_STREAMING_DIR}/*)
  target_link_options(${target} PRIVATE
    -fexceptions  # the runtime that lets the files above catch
    --closure=0
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    # The page's script and its tests read texts out of the module.
    "-sEXPORTED_RUNTIME_METHODS=[UTF8ToString]"
    # SDL's audio calls these from JavaScript (emscripten's own SDL port adds them the
    # same way); a file, because the shell would read the $ in their names.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_js_functions.json"
    "SHELL:--preload-file ${PLONKIT_STREAMING_DIR}@/StreamingAssets")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data})
  configure_file(${CMAKE_SOURCE_DIR}/scripts/web/index.html ${site}/index.html COPYONLY)
endfunction()
