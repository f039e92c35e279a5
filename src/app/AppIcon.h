#pragma once

#include <QIcon>

// The program's icon, the same pictures the desktop entry names.
QIcon AppIcon();
