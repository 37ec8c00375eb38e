/*
 * Finds the window module relative to the running executable's own folder, loads it and looks up
 * its entry by name; when either step fails, the caller gets nullptr and the reason in *error.
 */
#include "app/window_program.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

using namespace app;

namespace {

std::string ProgramFolder() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string below is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  const std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/'));
}

}  // namespace

WindowMainFunction app::LoadWindowProgram(std::string* error) {
  const std::string module = ProgramFolder() + "/" + VANTU_WINDOW_MODULE;
  // Loaded for good: nothing unloads it, and its symbols stay its own.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    *error = dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<WindowMainFunction>(dlsym(handle, kWindowMainSymbol));
  if (entry == nullptr) *error = module + " has no " + kWindowMainSymbol;
  return entry;
}
