# Every third-party library comes from Debian packages that scripts/bootstrap installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# The sound tool's Ogg Vorbis encoder (the game itself decodes with stb_vorbis).
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
if(SPARK_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(SPARK_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Bullet's CMake package exposes variables, not targets.
if(NOT TARGET Spark::Bullet)
  add_library(Spark::Bullet INTERFACE IMPORTED)
  target_include_directories(Spark::Bullet INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(Spark::Bullet INTERFACE BulletDynamics BulletCollision LinearMath)
  if(BULLET_LIBRARY_DIRS)
    target_link_directories(Spark::Bullet INTERFACE ${BULLET_LIBRARY_DIRS})
  endif()
endif()

# The GL the renderer and the window draw with: libepoxy here, WebGL 2 in the web build.
add_library(Spark::GL INTERFACE IMPORTED)
target_link_libraries(Spark::GL INTERFACE PkgConfig::EPOXY)

# stb ships as headers under /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(Spark::stb INTERFACE IMPORTED)
target_include_directories(Spark::stb INTERFACE ${STB_INCLUDE_DIR})
