# Draws one SVG icon at the given sizes and packs the images into an icon
# file, at build time:
#   cmake -DRSVG_CONVERT=... -DZOPFLIPNG=... -DICOTOOL=... -DSVG=in.svg
#         -DICO=out.ico -DSIZES=24,30 [-DFORM=smaller|bitmap|png]
#         [-DDRAWN=drawn.ico] -P pack-icon.cmake
# Each image is drawn to out-SIZE.png beside the icon file and recompressed,
# without loss, to out-SIZE.min.png: rsvg-convert leaves zlib at its
# defaults, zopflipng takes a quarter off. FORM smaller (the default) stores
# each image as that PNG where it takes fewer bytes than the 32-bit bitmap
# with its AND mask, else as that bitmap; bitmap and png store every image so
# (the test programs' references). The mask marks only the fully transparent
# pixels; the images go in ascending size. DRAWN also gets the images as
# rsvg-convert wrote them, all PNG: what the tests hold the packed ones to.
cmake_minimum_required(VERSION 3.16)
if(NOT FORM)
  set(FORM smaller)
endif()
get_filename_component(dir ${ICO} DIRECTORY)
get_filename_component(stem ${ICO} NAME_WE)
file(MAKE_DIRECTORY ${dir})
string(REPLACE "," ";" sizes "${SIZES}")
list(SORT sizes COMPARE NATURAL)
set(pack)
set(drawnPack)
foreach(size ${sizes})
  set(drawn ${dir}/${stem}-${size}.png)
  execute_process(COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${drawn} ${SVG} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not draw ${SVG} at ${size} px")
  endif()
  list(APPEND drawnPack -r ${drawn})
  # A bitmap is made from the drawing itself; only a stored PNG needs recompressing.
  if(FORM STREQUAL "bitmap")
    list(APPEND pack ${drawn})
    continue()
  endif()
  set(small ${dir}/${stem}-${size}.min.png)
  # zopflipng keeps an older output that is smaller than its result.
  file(REMOVE ${small})
  execute_process(COMMAND ${ZOPFLIPNG} -y ${drawn} ${small} RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed OR NOT EXISTS ${small})
    message(FATAL_ERROR "zopflipng could not recompress ${drawn}")
  endif()
  # A bitmap image: its header, 4 bytes a pixel, and mask rows of whole dwords.
  math(EXPR bitmap "40 + ${size} * ${size} * 4 + (${size} + 31) / 32 * 4 * ${size}")
  file(SIZE ${small} bytes)
  if(FORM STREQUAL "png" OR bytes LESS bitmap)
    list(APPEND pack -r ${small})
  else()
    list(APPEND pack ${drawn})
  endif()
endforeach()
execute_process(COMMAND ${ICOTOOL} -c -t 0 -o ${ICO} ${pack} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "icotool could not pack ${ICO}")
endif()
if(DRAWN)
  get_filename_component(drawnDir ${DRAWN} DIRECTORY)
  file(MAKE_DIRECTORY ${drawnDir})
  execute_process(COMMAND ${ICOTOOL} -c -t 0 -o ${DRAWN} ${drawnPack} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "icotool could not pack ${DRAWN}")
  endif()
endif()
