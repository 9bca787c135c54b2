# The web build: Debian's emscripten, with the libraries that scripts/web/deps.sh built
# into PLONKIT_WEB_PREFIX. Used for those libraries and for the game alike:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/web/Toolchain.cmake -DPLONKIT_WEB_PREFIX=<prefix> ...
set(PLONKIT_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Debian's emscripten")
include(${PLONKIT_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

if(NOT PLONKIT_WEB_PREFIX)
  message(FATAL_ERROR "PLONKIT_WEB_PREFIX must name the folder of the web libraries (scripts/web/deps.sh)")
endif()
# try_compile projects read this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PLONKIT_WEB_PREFIX PLONKIT_EMSCRIPTEN_ROOT)

# Our libraries first, then emscripten's own system libraries; never the machine's.
list(PREPEND CMAKE_FIND_ROOT_PATH ${PLONKIT_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} "${PLONKIT_WEB_PREFIX}/lib/pkgconfig:${PLONKIT_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR NOT CMAKE_INSTALL_PREFIX)
  # Emscripten's default is its shared system folder, which must stay untouched.
  set(CMAKE_INSTALL_PREFIX ${PLONKIT_WEB_PREFIX} CACHE PATH "Install folder" FORCE)
endif()

# Debian's emscripten runs its JavaScript tools with node, which must find Debian's node
# modules (acorn) even when another node is first on PATH.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
