#pragma once
// Starting the resident copy for a copy that was given a command while none ran.
#include <windows.h>

#include "sys/handles.h"

namespace sonaro {

// Starts this program, without arguments and without this process's handles, as the resident
// copy, in the program's folder. It must not end up among this process's descendants where a
// caller waits for those (PowerShell's Start-Process -Wait and others wait for a job to empty):
// inside a job it leaves the job where the job allows that, else the desktop's shell starts it.
// `process` is the new process where the system gives one (the shell gives none). False when
// it could not be started.
bool StartResidentCopy(UniqueHandle& process);

}  // namespace sonaro
