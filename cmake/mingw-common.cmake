# Shared part of the mingw-w64 toolchain files. SONARO_MINGW_TRIPLE is set by the caller.
set(CMAKE_SYSTEM_NAME Windows)
# The posix thread model is needed by GoogleTest (std::mutex); the program itself uses no threads of its own.
set(CMAKE_C_COMPILER   ${SONARO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SONARO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${SONARO_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SONARO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Everything is linked statically so that no mingw DLL has to travel with the executables.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
