find_package(GTest REQUIRED)  # GTest::gtest, GTest::gtest_main, GTest::gmock
