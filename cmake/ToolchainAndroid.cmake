# Building the native part of the game for Android from the command line (Gradle
# passes the NDK's toolchain itself; android/app/build.gradle sets the same
# choices). This file adds the project's choices to the NDK's own toolchain file:
# 64-bit ARM, API level 24, the shared C++ runtime, and the folder where the
# libraries that Android lacks were installed after building them for the NDK.
# Written from the NDK's documented variables; never run on these machines (see
# docs/android.md).
#
#   cmake -S . -B build/android -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/ToolchainAndroid.cmake \
#     -DVANTORQ_ANDROID_PREFIX=/path/to/prefix -DVANTORQ_TESTS=OFF -DVANTORQ_BENCH=OFF
if(DEFINED ENV{ANDROID_NDK_HOME})
  set(VANTORQ_ANDROID_NDK $ENV{ANDROID_NDK_HOME})
elseif(DEFINED ANDROID_NDK)
  set(VANTORQ_ANDROID_NDK ${ANDROID_NDK})
else()
  message(FATAL_ERROR "ToolchainAndroid.cmake: set ANDROID_NDK_HOME (or -DANDROID_NDK=) to the NDK's folder")
endif()

set(ANDROID_ABI arm64-v8a CACHE STRING "Android ABI")
set(ANDROID_PLATFORM android-24 CACHE STRING "Lowest Android API level")
set(ANDROID_STL c++_shared CACHE STRING "C++ runtime")
include(${VANTORQ_ANDROID_NDK}/build/cmake/android.toolchain.cmake)

# SDL2, Bullet, ENet, OpenSSL, cpp-httplib and Recast built for the same ABI and
# API level and installed under one prefix; the header-only libraries (glm,
# nlohmann-json, CLI11) copied there with their CMake configs.
set(VANTORQ_ANDROID_PREFIX "" CACHE PATH "Where the libraries built for the NDK are installed")
if(VANTORQ_ANDROID_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VANTORQ_ANDROID_PREFIX})
  set(ENV{PKG_CONFIG_LIBDIR} ${VANTORQ_ANDROID_PREFIX}/lib/pkgconfig:${VANTORQ_ANDROID_PREFIX}/share/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
