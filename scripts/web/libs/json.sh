# nlohmann-json is headers only: Debian's own package (installed by the set-up) is copied
# with its CMake files, which find the headers relative to themselves.
rm -rf "$PREFIX/include/nlohmann" "$PREFIX/share/cmake/nlohmann_json"
mkdir -p "$PREFIX/share/cmake"
cp -r /usr/include/nlohmann "$PREFIX/include/"
cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
