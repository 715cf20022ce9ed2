// The entry point SDL's activity calls on its game thread: SDL_main, with C
// linkage, which runs the client's main() (built for Android as VantorqMain, see
// CMakeLists.txt here) with the arguments the activity gives. Not built here.
int VantorqMain(int argc, char** argv);

extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) {
  return VantorqMain(argc, argv);
}
