# Registering GoogleTest binaries with CTest.
include(GoogleTest)

# plonkit_add_tests(<target> [gtest_discover_tests options...]): one CTest per case, named
# by the case's own name. Without NO_PRETTY_VALUES, discovery appends gtest's printing of
# the parameter (object bytes, pointers) to every case name that does not end in a number.
# The other options (DISCOVERY_TIMEOUT, PROPERTIES LABELS ...) pass through unchanged.
function(plonkit_add_tests target)
  gtest_discover_tests(${target} NO_PRETTY_VALUES ${ARGN})
endfunction()
