# Every switch of the build, in one place.
option(PLONKIT_BUILD_TESTS "Build the GoogleTest suites" ON)
option(PLONKIT_BUILD_BENCHMARKS "Build the Google Benchmark programs" ON)
option(PLONKIT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PLONKIT_TSAN "Build with ThreadSanitizer" OFF)
option(PLONKIT_FUZZ "Build libFuzzer targets (needs clang)" OFF)
option(PLONKIT_WARNINGS_AS_ERRORS "Treat warnings in our own code as errors" ON)

# Build-time configuration values: identifiers of outside accounts and the bundle
# scrambling key. They are settings of the build, never literals in the code.
set(PLONKIT_ENCRYPT_KEY "Pk7vQ2mW9xL4cR8tY1bN6hJ3sD5fG0aZ-eU2iO7pK9lM4nB6q" CACHE STRING "49-character bundle scrambling key")
set(PLONKIT_BUNDLE_ID "com.plonkit.game" CACHE STRING "Application package name")
set(PLONKIT_APP_ID "1000000001" CACHE STRING "Numeric store application id")
set(PLONKIT_STORE_URL "https://play.google.com/store/apps/details?id=com.plonkit.game" CACHE STRING "Store page address")
set(PLONKIT_SUPPORT_EMAIL "support@plonkit.invalid" CACHE STRING "Support mail address")
set(PLONKIT_PRIVACY_EMAIL "privacy@plonkit.invalid" CACHE STRING "Privacy mail address")
set(PLONKIT_VERSION_CODE "100" CACHE STRING "Integer version code")
set(PLONKIT_VERSION_NAME "${PROJECT_VERSION}" CACHE STRING "Version name")
