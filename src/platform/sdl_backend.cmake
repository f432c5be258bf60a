# The SDL backend: window or headless surface, drawing, OpenAL sound, picture codecs, archives.
# Included by CMakeLists.txt in this folder.


add_library(qel_platform_sdl STATIC
  audio.cpp
  image_codec.cpp
  picture_decoder.cpp
  sdl_canvas.cpp
  sdl_font.cpp
  sdl_keymap.cpp
  sdl_mask.cpp
  sdl_platform.cpp
  soft_blend.cpp)
target_link_libraries(qel_platform_sdl
  PUBLIC qel_platform_api
  PRIVATE Threads::Threads PkgConfig::SDL2 PkgConfig::PIXMAN PkgConfig::OPENAL PkgConfig::VORBISFILE PkgConfig::LIBPNG JPEG::JPEG)
target_compile_definitions(qel_platform_sdl PRIVATE QEL_ARCHIVE_KEY="${QEL_ARCHIVE_KEY}")

# The Ogg Vorbis writer: sound fixtures for tests and benchmarks, and the sample game's sounds.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbisfile vorbis ogg)
add_library(qel_platform_sdl_testkit STATIC sdl_tone_writer.cpp)
target_link_libraries(qel_platform_sdl_testkit PUBLIC qel_platform_api PRIVATE PkgConfig::VORBISENC)
