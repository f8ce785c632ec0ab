# Libraries of the engine layer, all from Debian packages (scripts/setup).
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
find_package(pugixml REQUIRED)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
find_package(RapidJSON QUIET)
target_link_libraries(engine PUBLIC PNG::PNG ZLIB::ZLIB Freetype::Freetype pugixml::pugixml
                      PkgConfig::EGL PkgConfig::GLES2 ${CMAKE_DL_LIBS})
