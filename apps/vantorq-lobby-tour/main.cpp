// vantorq-lobby-tour: presses through the lobby in a window and writes a picture
// of each window (the README's lobby pictures).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "LobbyTour.h"

namespace {

// True when the folder holds a picture already: the committed ones in docs/ are
// only replaced on purpose.
bool HoldsPictures(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".png") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "lobby-tour";
  bool overwrite = false;
  CLI::App app{"Vantorq lobby tour: a picture of each lobby window"};
  app.add_option("--out", out, "Folder the pictures are written to (created when missing)");
  app.add_flag("--overwrite", overwrite, "Replace the pictures already in --out (docs: the README's own)");
  CLI11_PARSE(app, argc, argv);
  if (!overwrite && HoldsPictures(out)) {
    std::fprintf(stderr,
                 "vantorq-lobby-tour: %s holds pictures already; give another --out, or --overwrite to replace "
                 "them\n",
                 out.c_str());
    return 2;
  }
  return LobbyTour(out).Run();
}
