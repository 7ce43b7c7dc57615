# One static library per folder. A library sees its own folder's headers and
# those of the libraries it links, through an include root of its own under
# the build tree; so an include of a layer above it does not build.
#
#   toolbtn_layer(NAME
#     PORTABLE sources...        built in both trees
#     WINDOWS  sources...        only in the Windows tree
#     DEPS     layers...         layers below, whose headers ours include
#     WINDOWS_DEPS layers...     the same, for the Windows tree only
#     SYSTEM   libraries...      Win32 import libraries our sources call)
#
# With TOOLBTN_SANITIZED set, each layer also gets a copy NAME_san built with
# ${SANITIZE}, linking the _san copies of its layers.
function(toolbtn_layer name)
  cmake_parse_arguments(L "" "" "PORTABLE;WINDOWS;DEPS;WINDOWS_DEPS;SYSTEM" ${ARGN})
  set(sources ${L_PORTABLE})
  set(deps ${L_DEPS})
  if(WIN32)
    list(APPEND sources ${L_WINDOWS})
    list(APPEND deps ${L_WINDOWS_DEPS})
  endif()

  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)

  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${deps})
  if(WIN32)
    target_compile_options(${name} PRIVATE ${LEAN_CXX})
    target_link_libraries(${name} PRIVATE ${L_SYSTEM})
  endif()

  if(TOOLBTN_SANITIZED)
    list(TRANSFORM deps APPEND _san OUTPUT_VARIABLE san_deps)
    add_library(${name}_san STATIC ${sources})
    target_include_directories(${name}_san PUBLIC ${root})
    target_link_libraries(${name}_san PUBLIC ${san_deps})
    target_compile_options(${name}_san PRIVATE ${SANITIZE} -O1 -g)
  endif()
endfunction()
