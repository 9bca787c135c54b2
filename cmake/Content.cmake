# Helpers for the content pipeline are defined in content/CMakeLists.txt.
