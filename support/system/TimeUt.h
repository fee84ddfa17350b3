// TimeUt: the date-time texts of the install log: reading a text such as
// '2001/01/15 10:00:00' into a system time, and writing the current local time
// or a file time in the user's date and time formats.
#pragma once
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
typedef SYSTEMTIME TTimeFields;
#else
// The host build has no SYSTEMTIME; this record has its fields in its order.
struct TTimeFields {
  uint16_t wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
#endif

// Reads decimal numbers one after the other into year, month, day, hour,
// minute, second and millisecond; later numbers are ignored, missing ones are 0.
TTimeFields TimeParse(const std::string& text);

#ifdef _WIN32
std::string TimeNowText();
std::string TimeFileText(const FILETIME& time);
#endif
