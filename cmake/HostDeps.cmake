# The desktop host's window: SDL2 from Debian's libsdl2-dev (scripts/setup).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(host PUBLIC PkgConfig::SDL2)
