#include "callerid/call_record.h"
#include "settings/profile.h"
#include <linux/limits.h>
