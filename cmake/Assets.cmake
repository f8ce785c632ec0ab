# The sample asset package: tools/ holds the packer, which turns assets/
# into ${CMAKE_BINARY_DIR}/assets/ (the desktop host's default asset root).
# The fonts come from Debian's DejaVu fonts (fonts-dejavu-core) at build time.

file(GLOB PACKER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
list(FILTER PACKER_SOURCES EXCLUDE REGEX "/tools/main\\.cpp$")
add_library(packer STATIC ${PACKER_SOURCES})
target_include_directories(packer PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(packer PUBLIC game host engine)

add_executable(holdline_pack ${CMAKE_SOURCE_DIR}/tools/main.cpp)
target_link_libraries(holdline_pack PRIVATE packer)

if(TARGET tools_tests)
  target_link_libraries(tools_tests PRIVATE packer)
endif()

set(HOLDLINE_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(HOLDLINE_PACKAGE_FONTS
    "fonts/title.ttf=${HOLDLINE_FONT_DIR}/DejaVuSans-Bold.ttf"
    "fonts/text.ttf=${HOLDLINE_FONT_DIR}/DejaVuSans.ttf"
    "fonts/04B_24__.TTF=${HOLDLINE_FONT_DIR}/DejaVuSansMono.ttf")
set(font_args)
set(font_sources)
foreach(entry ${HOLDLINE_PACKAGE_FONTS})
  list(APPEND font_args --file ${entry})
  string(REGEX REPLACE "^[^=]*=" "" source ${entry})
  list(APPEND font_sources ${source})
endforeach()

file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(assets_stamp ${CMAKE_BINARY_DIR}/assets.stamp)
add_custom_command(
  OUTPUT ${assets_stamp}
  COMMAND holdline_pack --assets ${CMAKE_SOURCE_DIR}/assets --out ${CMAKE_BINARY_DIR}/assets ${font_args}
  COMMAND ${CMAKE_COMMAND} -E touch ${assets_stamp}
  DEPENDS holdline_pack ${ASSET_FILES} ${font_sources}
  COMMENT "Packing the sample assets"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${assets_stamp})
