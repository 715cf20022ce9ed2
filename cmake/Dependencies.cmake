# Third-party libraries, all from Debian packages (see scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)

# Bullet's CMake config is broken on Debian (relative include path); pkg-config is not.
pkg_check_modules(BULLET IMPORTED_TARGET bullet)
pkg_check_modules(ENET IMPORTED_TARGET libenet)
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
find_package(SQLite3)
pkg_check_modules(LIBPQ IMPORTED_TARGET libpq)
find_package(OpenSSL)
find_package(CLI11 CONFIG)
find_package(SDL2 CONFIG)

if(VANTORQ_TESTS)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
endif()
if(VANTORQ_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
