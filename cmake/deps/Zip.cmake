# pkg-config avoids libzip's CMake config, which insists on the zip command-line tools.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
add_library(plonkit::zip ALIAS PkgConfig::LIBZIP)
