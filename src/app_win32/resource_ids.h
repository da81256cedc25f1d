// The resources of the Windows program (revororer.rc): shared by the resource script and the
// window, so it holds preprocessor definitions only.
#pragma once

// The program's icon: the first icon of the file, which the shell shows for it.
#define kProgramIconId 1
