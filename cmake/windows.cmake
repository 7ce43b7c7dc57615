# The Windows tree: ToolBtn.exe, its tools and the tests that run under Wine.
enable_language(RC)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Small and self-contained: no runtime DLLs to ship, unused code dropped.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-static -Wl,--gc-sections)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)

# The icons are drawn from their SVG sources at build time, at 16, 24, 32 and
# 48 px, and each also at the sizes the bench shows it at on displays scaled
# to 125, 150 and 200%, so that no image list has to stretch one up: 30 and
# 36 for the icons of 24-px lists (48 is there), 60, 72 and 96 for those of
# 48-px lists, 40 and 64 for the program's own icon (the caption's and the
# taskbar's). An icon the bench does not show gets no more; a size between
# two is taken from the next larger one. 16 and 24 px stay classic bitmaps
# with an AND mask, which every loader reads; the other sizes are stored as
# PNG (read since Vista), at about a quarter of their bitmap size. The mask
# marks only the fully transparent pixels. The entries go in ascending size.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ICON_SCALED_24 30 36)
set(ICON_SCALED_48 60 72 96)
set(ICON_SCALED_0 40 64)
foreach(i 3 6 7 8 9 10)
  set(ICON_SCALED_${i} ${ICON_SCALED_24})
endforeach()
foreach(i 4 5)
  set(ICON_SCALED_${i} ${ICON_SCALED_48})
endforeach()
set(ICON_FILES)
foreach(i RANGE 0 12)
  set(svg ${CMAKE_SOURCE_DIR}/resources/icons/ICON${i}.svg)
  set(png ${ICON_DIR}/ICON${i})
  set(sizes 16 24 32 48 ${ICON_SCALED_${i}})
  list(SORT sizes COMPARE NATURAL)
  set(draw)
  set(pack)
  foreach(size ${sizes})
    list(APPEND draw COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png}-${size}.png ${svg})
    if(size EQUAL 16 OR size EQUAL 24)
      list(APPEND pack ${png}-${size}.png)
    else()
      list(APPEND pack -r ${png}-${size}.png)
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${ICON_DIR}/ICON${i}.ico
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}
    ${draw}
    COMMAND ${ICOTOOL} -c -t 0 -o ${ICON_DIR}/ICON${i}.ico ${pack}
    DEPENDS ${svg}
    COMMENT "Drawing ICON${i}"
    VERBATIM)
  list(APPEND ICON_FILES ${ICON_DIR}/ICON${i}.ico)
endforeach()
add_custom_target(icons DEPENDS ${ICON_FILES})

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
