#pragma once

#include "serial/SysfsPortList.h"

#include <QString>

#include <optional>

// Opens the window's port list, points at the first USB adapter in it so that its tooltip
// shows, and saves that corner of the screen. The ports come from the given sysfs and /dev
// trees, or from the machine when none are given. Returns the process's exit code.
int savePortListShot(const QString &output, const std::optional<SysfsPortSources> &sources);
