// Resource tables registered at start and looked up by name. Registering the
// same table again changes nothing; another table under a taken name, or a
// name that was never registered, is a programmer's mistake.
#include "platform/internal.h"

#include <map>
#include <string>

using namespace platform::internal;

namespace {

// Tables and menus are held by address, so what is registered must outlive every lookup. Window
// classes are copied in, but the strings they point to are not. std::map never moves its entries,
// so an address Lookup hands out stays good while more names are entered.
struct Registry {
  std::map<std::string, const DialogTemplate*> templates;
  std::map<std::string, const MenuBarTemplate*> menus;
  std::map<std::string, const AcceleratorTable*> accelerators;
  std::map<std::string, std::string> icons;
  std::map<std::string, WindowClass> classes;
};

// Built on the first call, so a registration run from another file's static initializer finds the
// maps ready whatever the order of initialization.
Registry& R() {
  static Registry registry;
  return registry;
}

// Two null strings match, and so do two equal texts at different addresses; a null never matches
// "". The name is not compared because it is already the key.
bool SameClass(const WindowClass& a, const WindowClass& b) {
  auto same = [](const char* x, const char* y) { return (!x && !y) || (x && y && std::string(x) == y); };
  return a.proc == b.proc && same(a.iconName, b.iconName) && same(a.menuName, b.menuName);
}

// Enters value under name; false (and said) when the name holds another one.
template <typename T, typename Same>
bool Enter(std::map<std::string, T>& table, const char* what, const char* name, const T& value, Same same) {
  // Checked before emplace, which would build a std::string from the null pointer.
  if (!name) {
    ProgrammerError(std::string(what) + " registered without a name");
    return false;
  }
  // emplace leaves an existing entry as it is, so the first registration stays in force even when
  // ProgrammerError returns.
  auto [it, added] = table.emplace(name, value);
  if (added || same(it->second, value)) return true;
  ProgrammerError(std::string(what) + " \"" + name + "\" registered twice");
  return false;
}

// For tables held by address this compares pointers: a second table with equal contents but its
// own address counts as a conflict.
template <typename T>
bool SameEntry(const T& a, const T& b) {
  return a == b;
}

// The entry under name; a name asked for but missing is said.
template <typename T>
const T* Lookup(const std::map<std::string, T>& table, const char* what, const char* name) {
  // A null name means nothing was asked for, so it is not reported, unlike a name that is missing
  // from the table.
  if (!name) return nullptr;
  auto it = table.find(name);
  if (it != table.end()) return &it->second;
  ProgrammerError(std::string("no ") + what + " \"" + name + "\" is registered");
  return nullptr;
}

}  // namespace

void RegisterDialogTemplate(const DialogTemplate& tpl) {
  Enter(R().templates, "dialog template", tpl.name, &tpl, SameEntry<const DialogTemplate*>);
}
void RegisterMenu(const MenuBarTemplate& menu) {
  Enter(R().menus, "menu", menu.name, &menu, SameEntry<const MenuBarTemplate*>);
}
void RegisterAccelerators(const AcceleratorTable& table) {
  Enter(R().accelerators, "accelerator table", table.name, &table, SameEntry<const AcceleratorTable*>);
}
void RegisterIcon(const char* name, const char* resourcePath) {
  // A null path is stored as an empty one, so registering null and later "" for one icon counts as
  // a repeat.
  Enter(R().icons, "icon", name, std::string(resourcePath ? resourcePath : ""), SameEntry<std::string>);
}

bool RegisterWindowClass(const WindowClass& wc) {
  if (!wc.proc) {
    ProgrammerError(std::string("window class \"") + (wc.name ? wc.name : "") + "\" has no procedure");
    return false;
  }
  return Enter(R().classes, "window class", wc.name, wc, SameClass);
}

// Unlike FindTemplateOrComplain, this asks the map directly, so a missing name gives nullptr
// without a report.
const DialogTemplate* FindDialogTemplate(const char* name) {
  if (!name) return nullptr;
  auto it = R().templates.find(name);
  return it == R().templates.end() ? nullptr : it->second;
}

HACCEL LoadAccelerators(const char* name) {
  // The map's values are themselves pointers, so Lookup returns the address of one, to be
  // dereferenced once more.
  const AcceleratorTable* const* table = Lookup(R().accelerators, "accelerator table", name);
  return table ? *table : nullptr;
}

namespace platform::internal {

const DialogTemplate* FindTemplateOrComplain(const char* name) {
  const DialogTemplate* const* tpl = Lookup(R().templates, "dialog template", name ? name : "(null)");
  return tpl ? *tpl : nullptr;
}

const WindowClass* FindWindowClass(const char* name) { return Lookup(R().classes, "window class", name); }

const MenuBarTemplate* FindMenu(const char* name) {
  const MenuBarTemplate* const* menu = Lookup(R().menus, "menu", name);
  return menu ? *menu : nullptr;
}

std::string FindIconPath(const char* name) {
  const std::string* path = Lookup(R().icons, "icon", name);
  return path ? *path : std::string();
}

}  // namespace platform::internal
