find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# Imported targets: SDL2::SDL2, SDL2_image::SDL2_image, SDL2_ttf::SDL2_ttf, SDL2_mixer::SDL2_mixer
