#include <linux/limits.h>
#include "callerid/call_record.h"
#include "settings/profile.h"
