# Every switch of the build, in one place.
option(PLONKIT_BUILD_TESTS "Build the GoogleTest suites" ON)
option(PLONKIT_BUILD_BENCHMARKS "Build the Google Benchmark programs" ON)
option(PLONKIT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PLONKIT_TSAN "Build with ThreadSanitizer" OFF)
option(PLONKIT_FUZZ "Build libFuzzer targets (needs clang)" OFF)
# Off for users, so that a newer or older compiler's new warning never stops their build;
# the test script (and so CI) turns it on.
option(PLONKIT_WARNINGS_AS_ERRORS "Treat warnings in our own code as errors" OFF)
# A built web page's folder (scripts/web/build.sh makes build/web/game/site): the suite then
# runs the browser tests against it (label "web").
set(PLONKIT_WEB_SITE "" CACHE PATH "Web page folder for the browser tests (empty: none)")

# Build-time configuration values: identifiers of outside accounts and the bundle
# scrambling key. They are settings of the build, never literals in the code.
set(PLONKIT_ENCRYPT_KEY "Pk7vQ2mW9xL4cR8tY1bN6hJ3sD5fG0aZ-eU2iO7pK9lM4nB6q" CACHE STRING "49-character bundle scrambling key")
set(PLONKIT_BUNDLE_ID "com.plonkit.game" CACHE STRING "Application package name")
set(PLONKIT_APP_ID "1000000001" CACHE STRING "Numeric store application id")
set(PLONKIT_STORE_URL "https://play.google.com/store/apps/details?id=com.plonkit.game" CACHE STRING "Store page address")
set(PLONKIT_SUPPORT_EMAIL "support@plonkit.invalid" CACHE STRING "Support mail address")
set(PLONKIT_PRIVACY_EMAIL "privacy@plonkit.invalid" CACHE STRING "Privacy mail address")
set(PLONKIT_TERMS_URL "https://plonkit.invalid/terms.html" CACHE STRING "Terms-of-service page address")
set(PLONKIT_PRIVACY_URL "https://plonkit.invalid/privacy.html" CACHE STRING "Privacy-policy page address")
set(PLONKIT_VERSION_CODE "100" CACHE STRING "Integer version code")
set(PLONKIT_VERSION_NAME "${PROJECT_VERSION}" CACHE STRING "Version name")
# Native services accounts (leaderboards, analytics, advertising): placeholder ids; a build
# for the stores sets the real ones with -D options.
set(PLONKIT_RANK_SCORE_ANDROID "plonkit_rank_bestscore" CACHE STRING "Leaderboard id: best score")
set(PLONKIT_RANK_20COUNT_ANDROID "plonkit_rank_best20" CACHE STRING "Leaderboard id: most 20s in a game")
set(PLONKIT_RANK_DAILY_ANDROID "plonkit_rank_daily" CACHE STRING "Leaderboard id: daily challenges completed")
set(PLONKIT_RANK_SCORE_IOS "plonkit.rank.bestscore" CACHE STRING "Leaderboard id: best score (iOS)")
set(PLONKIT_RANK_20COUNT_IOS "plonkit.rank.best20" CACHE STRING "Leaderboard id: most 20s (iOS)")
set(PLONKIT_RANK_DAILY_IOS "plonkit.rank.daily" CACHE STRING "Leaderboard id: daily challenges (iOS)")
set(PLONKIT_TGA_ID "plonkit-analytics-app" CACHE STRING "Event-analytics application id")
set(PLONKIT_FACEBOOK_APP_ID "0" CACHE STRING "Social-network application id")
set(PLONKIT_AD_BANNER_ID "plonkit-banner" CACHE STRING "Banner ad-unit id")
set(PLONKIT_AD_INTERSTITIAL_ID "plonkit-interstitial" CACHE STRING "Interstitial ad-unit id")
set(PLONKIT_AD_REWARD_ID "plonkit-rewarded" CACHE STRING "Rewarded-video ad-unit id")
set(PLONKIT_ADMOB_ID_ANDROID "plonkit-admob-android" CACHE STRING "Ad-network account id (Android)")
set(PLONKIT_ADMOB_ID_IOS "plonkit-admob-ios" CACHE STRING "Ad-network account id (iOS)")
set(PLONKIT_AMAZON_APP_ID "plonkit-amazon-app" CACHE STRING "Amazon ads application id")
set(PLONKIT_AMAZON_BANNER_SLOT_ID "plonkit-amazon-banner" CACHE STRING "Amazon ads banner slot id")
set(PLONKIT_AMAZON_INTERSTITIAL_SLOT_ID "plonkit-amazon-interstitial" CACHE STRING "Amazon ads interstitial slot id")
