/*
 * Holds one process-wide opener, initially the terminal functions; setting it overwrites the
 * object in place, so references returned earlier see the change.
 */
#include "serial/device_opener.h"

#include "serial/tty_device.h"

namespace serial {

namespace {
constinit DeviceOpener currentOpener{OpenTtyDevice, TtyPresence};
}  // namespace

DeviceOpener TerminalDevices() { return {OpenTtyDevice, TtyPresence}; }
void SetDeviceOpener(const DeviceOpener& opener) { currentOpener = opener; }
const DeviceOpener& GetDeviceOpener() { return currentOpener; }

}  // namespace serial
