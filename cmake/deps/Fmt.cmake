find_package(fmt REQUIRED)  # fmt::fmt
