// Scripted answers for boxes and file dialogs; active under the virtual clock.
#include "platform/internal.h"

namespace platform_internal {

Script& TheScript() {
  static Script script;
  return script;
}

bool Scripting() { return S().virtualClock; }

}  // namespace platform_internal
