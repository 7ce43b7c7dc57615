# The Windows tree: ToolBtn.exe, its tools and the tests that run under Wine.
enable_language(RC)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Small and self-contained: no runtime DLLs to ship, unused code dropped.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-static -Wl,--gc-sections)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)

# The icons are drawn from their SVG sources at build time, each at exactly
# the sizes something shows it at on displays of 96, 120, 144 and 192 DPI
# (100 to 200%): the edge it has at 96 DPI, scaled. ICON0 is the form's and
# the application window's icon, loaded at the system's icon size (32 px at
# 96 DPI); the caption and the taskbar draw it smaller from that one image.
# ICON3, 6, 7 and 8 to 10 (the icon set) fill 24-px lists, ICON4 and 5 48-px
# lists. ICON1, 2, 11 and 12 are named by buttons that show a shell icon or
# the icon set instead: nothing shows them, and they keep one 16-px image,
# the least an icon resource can have. pack-icon.cmake stores each image as
# PNG (read since Vista), recompressed by zopflipng, where that is smaller than
# the bitmap with its mask; icons/drawn/ICONn.ico keeps the drawings as drawn.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ZOPFLIPNG zopflipng REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ICON_PACK ${CMAKE_SOURCE_DIR}/cmake/pack-icon.cmake)
set(ICON_SHOWN_0 32)
foreach(i 3 6 7 8 9 10)
  set(ICON_SHOWN_${i} 24)
endforeach()
foreach(i 4 5)
  set(ICON_SHOWN_${i} 48)
endforeach()
set(ICON_FILES)
set(ICON_DRAWN_FILES)
foreach(i RANGE 0 12)
  set(sizes 16)
  if(ICON_SHOWN_${i})
    set(sizes)
    foreach(dpi 96 120 144 192)
      math(EXPR size "${ICON_SHOWN_${i}} * ${dpi} / 96")
      string(APPEND sizes ,${size})
    endforeach()
    string(SUBSTRING ${sizes} 1 -1 sizes)
  endif()
  set(svg ${CMAKE_SOURCE_DIR}/resources/icons/ICON${i}.svg)
  add_custom_command(
    OUTPUT ${ICON_DIR}/ICON${i}.ico ${ICON_DIR}/drawn/ICON${i}.ico
    COMMAND ${CMAKE_COMMAND} -DRSVG_CONVERT=${RSVG_CONVERT} -DZOPFLIPNG=${ZOPFLIPNG} -DICOTOOL=${ICOTOOL}
            -DSVG=${svg} -DICO=${ICON_DIR}/ICON${i}.ico -DSIZES=${sizes}
            -DDRAWN=${ICON_DIR}/drawn/ICON${i}.ico -P ${ICON_PACK}
    DEPENDS ${svg} ${ICON_PACK}
    COMMENT "Drawing ICON${i}"
    VERBATIM)
  list(APPEND ICON_FILES ${ICON_DIR}/ICON${i}.ico)
  list(APPEND ICON_DRAWN_FILES ${ICON_DIR}/drawn/ICON${i}.ico)
endforeach()
add_custom_target(icons DEPENDS ${ICON_FILES})

# For the tests: every icon's 16 and 24 px images drawn the same way, once
# all as bitmaps with their mask (SMALLBMPn) and once all as PNG (SMALLPNGn),
# and the program's images as rsvg-convert drew them (DRAWNn), beside the
# program's resources. One script for both: the resource compiler
# numbers the images of each script from 1.
set(ICON_REFERENCES_RC ${ICON_DIR}/references.rc)
set(ICON_REFERENCE_FILES)
set(rc "// Written by cmake/windows.cmake: the program's resources, and the icons' 16 and 24 px images in both forms.\n#include \"ToolBtn.rc\"\n")
foreach(i RANGE 0 12)
  set(svg ${CMAKE_SOURCE_DIR}/resources/icons/ICON${i}.svg)
  foreach(form bitmap png)
    set(ico ${ICON_DIR}/small-${form}/ICON${i}.ico)
    add_custom_command(
      OUTPUT ${ico}
      COMMAND ${CMAKE_COMMAND} -DRSVG_CONVERT=${RSVG_CONVERT} -DZOPFLIPNG=${ZOPFLIPNG} -DICOTOOL=${ICOTOOL}
              -DSVG=${svg} -DICO=${ico} -DSIZES=16,24 -DFORM=${form} -P ${ICON_PACK}
      DEPENDS ${svg} ${ICON_PACK}
      COMMENT "Drawing ICON${i} at 16 and 24 px as ${form}"
      VERBATIM)
    list(APPEND ICON_REFERENCE_FILES ${ico})
  endforeach()
  string(APPEND rc "SMALLBMP${i} ICON \"small-bitmap/ICON${i}.ico\"\nSMALLPNG${i} ICON \"small-png/ICON${i}.ico\"\n"
                  "DRAWN${i} ICON \"drawn/ICON${i}.ico\"\n")
endforeach()
file(CONFIGURE OUTPUT ${ICON_REFERENCES_RC} CONTENT "${rc}" @ONLY)
add_custom_target(icon_references DEPENDS ${ICON_REFERENCE_FILES})

set(RC_FILE ${CMAKE_SOURCE_DIR}/resources/ToolBtn.rc)

# toolbtn_resources(TARGET): the program's resources in TARGET, rebuilt when
# an icon or the manifest changes (source properties are per folder, hence
# set where the target is).
function(toolbtn_resources target)
  set_source_files_properties(${RC_FILE} PROPERTIES
    OBJECT_DEPENDS "${ICON_FILES};${CMAKE_SOURCE_DIR}/resources/ToolBtn.manifest")
  target_sources(${target} PRIVATE ${RC_FILE})
  target_include_directories(${target} PRIVATE ${ICON_DIR} ${CMAKE_SOURCE_DIR}/resources)
  add_dependencies(${target} icons)
endfunction()

# toolbtn_icon_references(TARGET): the program's resources and the tests'
# references above in TARGET, in place of toolbtn_resources.
function(toolbtn_icon_references target)
  set_source_files_properties(${ICON_REFERENCES_RC} PROPERTIES OBJECT_DEPENDS
    "${ICON_FILES};${ICON_DRAWN_FILES};${ICON_REFERENCE_FILES};${RC_FILE};${CMAKE_SOURCE_DIR}/resources/ToolBtn.manifest")
  target_sources(${target} PRIVATE ${ICON_REFERENCES_RC})
  target_include_directories(${target} PRIVATE ${ICON_DIR} ${CMAKE_SOURCE_DIR}/resources)
  add_dependencies(${target} icons icon_references)
endfunction()

# The program's libraries and ToolBtn itself: no exceptions and no unwind
# tables (nothing throws, nothing may unwind through a window procedure), no
# run-time type information (nothing asks for it), no locks around function
# statics (one UI thread; the lock pulls in the posix thread layer). The tests
# keep all three for themselves: GoogleTest needs them.
set(LEAN_CXX -fno-exceptions -fno-asynchronous-unwind-tables -fno-unwind-tables
             -fno-rtti -fno-threadsafe-statics)
# Their objects also carry the compiler's intermediate code, so that ToolBtn
# is optimised as one program at link time (LEAN_LINK): a sixth less code.
# Everything else links the objects' ordinary code (-fno-lto). One partition:
# split ones make this compiler fail.
list(APPEND LEAN_CXX -flto -ffat-lto-objects)
set(LEAN_LINK -flto -flto-partition=one)
add_link_options(-fno-lto)

# The layers, bottom up; the program's executable is built in app/.
foreach(layer base ui runtime elements schemas app)
  add_subdirectory(${layer})
endforeach()

add_executable(probe tools/probe/probe.cpp)
target_link_options(probe PRIVATE -s)

add_subdirectory(bench)

if(TOOLBTN_TESTS)
  add_subdirectory(tests/win)
  add_subdirectory(tests/e2e)
endif()
