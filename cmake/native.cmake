# The native tree: the portable code of each layer under GoogleTest with
# sanitizers, and the benchmarks (built without sanitizers, optimised).
set(SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
set(TOOLBTN_SANITIZED ${TOOLBTN_TESTS})

foreach(layer base ui runtime elements app)
  add_subdirectory(${layer})
endforeach()

if(TOOLBTN_TESTS)
  add_subdirectory(tests/native)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_subdirectory(bench)
  endif()
endif()
