# The 64-bit twin of the program and its tests. The program ships as 32 bits (see
# mingw-i686.cmake), which runs only under an emulator where the kernel runs no 32-bit
# code; the twin runs natively there, for the benchmarks and for quick local runs.
#
# The run time carries a text's address in the low half of a property slot, as on the
# 32-bit target, so the twin keeps its image below 4 GB and its heap, which Windows
# allocates bottom-up, stays there too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
find_program(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,--image-base,0x400000 -Wl,--disable-dynamicbase -Wl,--disable-high-entropy-va")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--disable-high-entropy-va")
# Debian's wine wrapper starts the 32-bit loader first, which such a machine cannot run.
find_program(WINE_EXECUTABLE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT WINE_EXECUTABLE)
  find_program(WINE_EXECUTABLE wine REQUIRED)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_EXECUTABLE})
