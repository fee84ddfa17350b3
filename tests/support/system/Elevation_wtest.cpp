// The elevated restart: the program starts itself again with the elevation
// verb, passes its arguments behind the marker and ends with the exit code of
// the elevated instance. The test program is its own second instance: started
// with the marker it records the arguments it got and ends at once with a
// code of its own, before the tests run.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Elevation.h"
#include "FilesUt.h"

namespace {

const DWORD kSecondInstanceCode = 4242;

std::string RecordPath() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  return std::string(temp) + "qv_elevation_" + std::to_string(GetCurrentProcessId()) + ".txt";
}

// In the second instance: the arguments after the marker go into the file the
// first instance named, and the process ends with its own code.
const bool g_secondInstance = [] {
  std::string program, arguments;
  FsSplitOwnCommandLine(program, arguments);
  if (!TakeElevatedMarker(arguments)) return false;
  // The first argument names the record file; the rest is what was passed.
  size_t blank = arguments.find(' ');
  std::string file = arguments.substr(0, blank);
  std::string passed = blank == std::string::npos ? std::string() : arguments.substr(blank + 1);
  FsWriteAll(file, passed, fsModeReadWrite);
  ExitProcess(kSecondInstanceCode);
  return true;
}();

}  // namespace

TEST(Elevation, SecondInstanceGetsTheArgumentsAndGivesBackItsExitCode) {
  const std::string file = RecordPath();
  DeleteFileA(file.c_str());
  // The arguments travel as the system's wide command line and come back
  // as UTF-8 (GetCommandLineW): a folder and a value in any script, exact.
  for (const std::string passed :
       {std::string("/S /D=\"C:\\Program Files\\Q P\" /CURRENTUSER"),
        std::string("/DIR=C:\\\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B\\"
                    "\xE8\xA3\xBD\xE5\x93\x81 /SET:Name=\xCE\x96\xF0\x9F\x93\xA6")}) {
    DWORD code = 0, error = 0;
    ASSERT_TRUE(SysRunElevated(ElevatedArguments(file + " " + passed), code, error)) << error;
    EXPECT_EQ(code, kSecondInstanceCode);
    EXPECT_EQ(FsReadAll(file, fsModeRead), passed);
    DeleteFileA(file.c_str());
  }
}
