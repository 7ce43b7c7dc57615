# Draws one SVG icon at the given sizes and packs the images into an icon
# file, at build time:
#   cmake -DRSVG_CONVERT=... -DICOTOOL=... -DSVG=in.svg -DICO=out.ico
#         -DSIZES=24,30 [-DFORM=smaller|bitmap|png] -P pack-icon.cmake
# Each image is drawn to out-SIZE.png beside the icon file. FORM smaller (the
# default) stores each image as PNG where that takes fewer bytes than the
# 32-bit bitmap with its AND mask, else as that bitmap; bitmap and png store
# every image so (the test programs' references). The mask marks only the
# fully transparent pixels; the images go in ascending size.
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
foreach(size ${sizes})
  set(drawn ${dir}/${stem}-${size}.png)
  execute_process(COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${drawn} ${SVG} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not draw ${SVG} at ${size} px")
  endif()
  # A bitmap image: its header, 4 bytes a pixel, and mask rows of whole dwords.
  math(EXPR bitmap "40 + ${size} * ${size} * 4 + (${size} + 31) / 32 * 4 * ${size}")
  file(SIZE ${drawn} bytes)
  if(FORM STREQUAL "png" OR (FORM STREQUAL "smaller" AND bytes LESS bitmap))
    list(APPEND pack -r ${drawn})
  else()
    list(APPEND pack ${drawn})
  endif()
endforeach()
execute_process(COMMAND ${ICOTOOL} -c -t 0 -o ${ICO} ${pack} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "icotool could not pack ${ICO}")
endif()
