# Cross-compiling for 64-bit ARM Linux with Debian's aarch64-linux-gnu compilers and
# the arm64 multiarch -dev packages, which sit beside the host's under /usr
# (scripts/build-arm64 installs both and uses this file).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries and CMake configs from the arm64 folders only; programs (protoc-like
# tools, xvfb-run) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_PREFIX_PATH /usr/lib/aarch64-linux-gnu/cmake)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake /lib/x86_64-linux-gnu)

# pkg-config reads the arm64 .pc files and the architecture-free ones, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# ctest (and the discovery of the GoogleTest cases) runs the binaries under qemu-user;
# -L points it at the cross loader and C library, the multiarch libraries are found
# at their own paths.
find_program(VANTORQ_QEMU_AARCH64 qemu-aarch64)
if(VANTORQ_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTORQ_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
endif()
