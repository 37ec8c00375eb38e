#include "callerid/host.h"

namespace callerid {

namespace {
Host currentHost;
}

void SetHost(const Host& host) { currentHost = host; }

const Host& GetHost() { return currentHost; }

}  // namespace callerid
