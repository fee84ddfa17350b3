// Record values: fields key=value joined by the two bytes 0xF7 0xF7 on one
// line ('Name=C:\a.dat' F7 F7 'Time=2001/01/15 10:00:00'). The script's list
// items, the install log's records and the visual-property strings are record
// values; both programs read their fields through this one function.
#pragma once
#include <string>

// The key's value in a record value, as stored; empty when the key is missing.
std::string RecordText(const std::string& record, const std::string& key);
