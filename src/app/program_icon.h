// The program's icon, the one the menu entry installs, built into the program
// (:/icons/NxN/revororer.png in every installed size).
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

namespace revo::app {

// The sizes the icon is rendered in, smallest first.
inline constexpr int kProgramIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The size a window's icon is given to the desktop in: the one rendering decoded at start-up.
// The desktop scales it for its task bar and switcher.
inline constexpr int kWindowIconSize = 48;

// The icon: each rendering is decoded only when its size is first asked for (a size between two
// renderings is the next larger one scaled down), and decoded once for the whole program.
// Nothing is looked up in the icon themes, which would try each size and folder of every theme
// on the disk at start-up. Its available size is the window icon's alone, so that a window
// hands the desktop that one rendering rather than decoding all eight.
QIcon ProgramIcon();

}  // namespace revo::app
