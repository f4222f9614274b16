set(SONARO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Windows test executables run here through the 64-bit Wine loader (the 32-bit one cannot run on this host).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
