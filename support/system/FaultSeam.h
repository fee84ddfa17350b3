// FaultSeam: for tests only. Ends the running program as a crash would, right
// after its step N, so that a test can show what the next start (an install
// run) or the next run (a removal) makes of the machine at every step
// boundary.
//
// An install run's steps are its journal's lines, counted as they are written
// (each after it has reached the system, or the disk where the journal
// flushes it), and then its commit (the journal's machine value gone). A
// removal's steps are its removals: each registry value, file and shortcut,
// the moments before and after the registration goes, before and after the
// uninstaller's original file goes.
//
// Two things arm it, and both must be there:
//   - the machine is marked for such tests: the DWORD value "Fault steps" = 1
//     under 'HKEY_LOCAL_MACHINE\Software\Quav Setup\Tests' (only an
//     administrator can write it, so a user without rights cannot arm the
//     seam of anyone's run, elevated or not);
//   - the environment variable QV_TEST_END_AT_STEP = "install:N" or
//     "removal:N" (N from 1) names the run and its step.
// The only thing it ever does is end the process (TerminateProcess of itself,
// exit code kFaultExitCode), after noting "<run>:<N>" as the value "Fault
// fired" of the marked key, where the test finds it: nothing from the
// environment reaches a path, a command or another value.
#pragma once
#include <cstdint>
#include <string>

// The exit code of a process the seam has ended.
const uint32_t kFaultExitCode = 0xFA57;

// The seam's reading of the variable: the run's name and its step; false
// unless the text is "<run>:<N>" with N a decimal from 1.
bool FaultSeamParse(const std::string& text, std::string& run, uint32_t& step);

// One more step of the run ("install" or "removal") is done: ends the
// process when the armed seam names this run and this step. Does nothing on
// an unmarked machine (or outside Windows).
void FaultStep(const char* run);
