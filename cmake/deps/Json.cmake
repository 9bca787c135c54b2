find_package(nlohmann_json 3.10 REQUIRED)  # nlohmann_json::nlohmann_json
