# Compiler, linker and cache settings shared by every target.

find_program(FW_CCACHE ccache)
if(FW_CCACHE)
  # ccache only caches compilations that use precompiled headers when told they are safe.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${FW_CCACHE})
endif()

find_program(FW_MOLD mold)
if(FW_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra)

if(FW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizer build is for finding faults, not for speed, but -O1 keeps the test run short.
  string(APPEND CMAKE_CXX_FLAGS_DEBUG " -O1")
endif()

if(FW_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
