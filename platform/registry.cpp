// Resource tables registered at start and looked up by name.
#include "platform/internal.h"

#include <map>
#include <string>

namespace {

struct Registry {
  std::map<std::string, const DialogTemplate*> templates;
  std::map<std::string, const MenuBarTemplate*> menus;
  std::map<std::string, const AcceleratorTable*> accelerators;
  std::map<std::string, std::string> icons;
  std::map<std::string, WindowClass> classes;
};

Registry& R() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterDialogTemplate(const DialogTemplate& tpl) { R().templates[tpl.name] = &tpl; }
void RegisterMenu(const MenuBarTemplate& menu) { R().menus[menu.name] = &menu; }
void RegisterAccelerators(const AcceleratorTable& table) { R().accelerators[table.name] = &table; }
void RegisterIcon(const char* name, const char* resourcePath) { R().icons[name] = resourcePath; }

const DialogTemplate* FindDialogTemplate(const char* name) {
  if (!name) return nullptr;
  auto it = R().templates.find(name);
  return it == R().templates.end() ? nullptr : it->second;
}

HACCEL LoadAccelerators(const char* name) {
  if (!name) return nullptr;
  auto it = R().accelerators.find(name);
  return it == R().accelerators.end() ? nullptr : it->second;
}

bool RegisterWindowClass(const WindowClass& wc) {
  if (!wc.name || !wc.proc) return false;
  return R().classes.emplace(wc.name, wc).second;
}

namespace platform_internal {

const WindowClass* FindWindowClass(const char* name) {
  if (!name) return nullptr;
  auto it = R().classes.find(name);
  return it == R().classes.end() ? nullptr : &it->second;
}

const MenuBarTemplate* FindMenu(const char* name) {
  if (!name) return nullptr;
  auto it = R().menus.find(name);
  return it == R().menus.end() ? nullptr : it->second;
}

std::string FindIconPath(const char* name) {
  if (!name) return {};
  auto it = R().icons.find(name);
  return it == R().icons.end() ? std::string() : it->second;
}

}  // namespace platform_internal
