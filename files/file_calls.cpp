/*
 * Keeps one process-wide table of call pointers, starting with the system's own.
 */
#include "files/file_calls.h"

#include <unistd.h>

namespace files {
namespace {

FileCalls Calls{::write, ::fsync, ::ftruncate};

}  // namespace

FileCalls SystemFileCalls() { return {::write, ::fsync, ::ftruncate}; }
// Returns a reference, so a later SetFileCalls also changes what an earlier caller still holds.
const FileCalls& CurrentFileCalls() { return Calls; }
void SetFileCalls(const FileCalls& calls) { Calls = calls; }

}  // namespace files
