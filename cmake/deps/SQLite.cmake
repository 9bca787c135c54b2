find_package(SQLite3 REQUIRED)  # SQLite::SQLite3
