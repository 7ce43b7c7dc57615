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
set_source_files_properties(${RC_FILE} PROPERTIES
  OBJECT_DEPENDS "${ICON_FILES};${CMAKE_SOURCE_DIR}/resources/ToolBtn.manifest")

# The program throws nothing and catches nothing: no unwind tables for it.
set(NO_EH -fno-exceptions -fno-asynchronous-unwind-tables -fno-unwind-tables)
target_compile_options(portable PRIVATE ${NO_EH})

# Our control library, the window element base and the elements: everything
# of the program that needs the platform, as one library the tests link too.
add_library(toolbtn_core STATIC
  ui/Handles.cpp
  ui/Control.cpp
  ui/Application.cpp
  ui/Form.cpp
  ui/Splitter.cpp
  ui/ImageList.cpp
  ui/Icon.cpp
  ui/Canvas.cpp
  ui/Toolbar.cpp
  ui/Menu.cpp
  ui/Bitmap.cpp
  ui/StdControls.cpp
  runtime/Win.cpp
  elements/zkToolBtn.cpp
  elements/zkBtnIconsManager.cpp
  elements/zkPopupMenu.cpp
  elements/zkButton.cpp
  elements/zkDoData.cpp
  elements/zkCheckBox.cpp
  elements/zkLabel.cpp
  elements/zkMainForm.cpp
  schemas/zkMainForm_5CA0380.cpp)
target_compile_options(toolbtn_core PRIVATE ${NO_EH})
target_link_libraries(toolbtn_core PUBLIC portable comctl32 gdi32 user32 advapi32 shell32)

add_executable(ToolBtn WIN32 app/main.cpp app/NoDemangler.cpp ${RC_FILE})
target_compile_options(ToolBtn PRIVATE ${NO_EH})
target_include_directories(ToolBtn PRIVATE ${ICON_DIR} ${CMAKE_SOURCE_DIR}/resources)
# Whole archive: the common controls start-up lives in a static object.
target_link_libraries(ToolBtn PRIVATE -Wl,--whole-archive toolbtn_core -Wl,--no-whole-archive
  portable comctl32 gdi32 user32 advapi32 shell32)
target_link_options(ToolBtn PRIVATE -s)
add_dependencies(ToolBtn icons)

add_executable(probe tools/probe/probe.cpp)
target_link_options(probe PRIVATE -s)

add_subdirectory(bench)

if(TOOLBTN_TESTS)
  add_subdirectory(tests/win)
  add_subdirectory(tests/e2e)
endif()
