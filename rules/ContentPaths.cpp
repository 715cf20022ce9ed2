// Content folder look-up.
#include "rules/ContentPaths.h"

#include <cstdlib>

#ifndef VANTORQ_CONTENT_DIR
#define VANTORQ_CONTENT_DIR "content"
#endif

std::filesystem::path ContentPath(std::string_view relative) {
  const char* overridden = std::getenv("VANTORQ_CONTENT_DIR");
  const std::filesystem::path root = overridden != nullptr && *overridden != '\0' ? overridden : VANTORQ_CONTENT_DIR;
  return root / relative;
}
