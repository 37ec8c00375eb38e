/*
 * Keeps one shared set of calls, so a reference from CurrentFileCalls also sees what SetFileCalls
 * stores later.
 */
#include "settings/file_calls.h"

#include <unistd.h>

namespace settings {
namespace {

FileCalls Calls{::write, ::fsync, ::ftruncate};

}  // namespace

FileCalls SystemFileCalls() { return {::write, ::fsync, ::ftruncate}; }
const FileCalls& CurrentFileCalls() { return Calls; }
void SetFileCalls(const FileCalls& calls) { Calls = calls; }

}  // namespace settings
