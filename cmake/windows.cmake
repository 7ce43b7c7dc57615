# The Windows tree: ToolBtn.exe, its tools and the tests that run under Wine.
enable_language(RC)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Small and self-contained: no runtime DLLs to ship, unused code dropped.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-static -Wl,--gc-sections)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)

# The icon generator is a host program, built and run during the build.
find_program(HOST_CXX NAMES g++ c++ REQUIRED)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ICON_FILES)
foreach(i RANGE 0 12)
  list(APPEND ICON_FILES ${ICON_DIR}/ICON${i}.ico)
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/icongen
  COMMAND ${HOST_CXX} -std=c++17 -O2 -Wall -Wextra
          ${CMAKE_SOURCE_DIR}/tools/icongen/icongen.cpp -o ${CMAKE_BINARY_DIR}/icongen
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/icongen/icongen.cpp
  COMMENT "Building the icon generator")
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_DIR}
  COMMAND ${CMAKE_BINARY_DIR}/icongen ${ICON_DIR}
  DEPENDS ${CMAKE_BINARY_DIR}/icongen
  COMMENT "Drawing the icons")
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

# The program throws nothing and catches nothing: no unwind tables for it.
set(NO_EH -fno-exceptions -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-threadsafe-statics)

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
