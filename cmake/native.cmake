# The native tree: portable code under GoogleTest with sanitizers, and the
# benchmarks (built without sanitizers, optimised).
set(SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)

if(TOOLBTN_TESTS)
  add_library(portable_san STATIC ${PORTABLE_SOURCES})
  target_compile_options(portable_san PRIVATE ${SANITIZE} -O1 -g)
  add_subdirectory(tests/native)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_subdirectory(bench)
  endif()
endif()
