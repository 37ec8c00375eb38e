/*
 * Keeps one process-wide copy of the callbacks, null until set.
 */
#include "serial/ui_seam.h"

namespace serial {

namespace {
Ui currentUi;
}

void SetUi(const Ui& ui) { currentUi = ui; }
const Ui& GetUi() { return currentUi; }

}  // namespace serial
