/*
 * Holds the one process-wide opener; it starts as the terminal functions, set by constant
 * initialization, so it is ready before any dynamic initializer runs.
 */
#include "serial/device_opener.h"

#include "serial/tty_device.h"

namespace serial {

namespace {
constinit DeviceOpener currentOpener{OpenTtyDevice, TtyPresence, IdentifyTerminal};
}  // namespace

DeviceOpener TerminalDevices() { return {OpenTtyDevice, TtyPresence, IdentifyTerminal}; }
void SetDeviceOpener(const DeviceOpener& opener) { currentOpener = opener; }
const DeviceOpener& GetDeviceOpener() { return currentOpener; }

}  // namespace serial
