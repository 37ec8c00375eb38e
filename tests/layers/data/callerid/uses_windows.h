#pragma once

#include "callerid/buffers.h"
#include "platform/window.h"
#include "settings/settings.h"
#include <QtCore/QString>
#include <sys/stat.h>
