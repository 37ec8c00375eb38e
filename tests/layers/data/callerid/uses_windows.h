#pragma once

#include <sys/stat.h>
#include <QtCore/QString>
#include "callerid/buffers.h"
#include "platform/window.h"
#include "settings/settings.h"
