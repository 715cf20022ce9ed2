// vantorq-lobby-tour: presses through the lobby in a window and writes a picture
// of each window (the README's lobby pictures).
#include <CLI/CLI.hpp>

#include "LobbyTour.h"

int main(int argc, char** argv) {
  std::string out = "docs";
  CLI::App app{"Vantorq lobby tour: a picture of each lobby window"};
  app.add_option("--out", out, "Folder the pictures are written to");
  CLI11_PARSE(app, argc, argv);
  return LobbyTour(out).Run();
}
