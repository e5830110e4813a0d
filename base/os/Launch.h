#pragma once

#include <string>

namespace os {

// Starts the phone's messaging program ("\Windows\Tmail.exe", on OS 2
// "\Windows\pmail.exe") with the command line as it stands: callers build
// it from safe parts. Neither start waits or reports a failure.
void launch_mail(const std::wstring& command_line);
// The messaging program for an SMS to the number. Only dialable characters
// of the number are passed: digits, "+", "*", "#", "p", "w", blank, "-",
// "(" and ")".
void launch_sms(const std::wstring& number);
// The browser with the address, quoted, without quotation marks and
// control characters, so that the browser's command line splits into the
// address as one argument.
void open_url(const std::wstring& address);

bool is_os_version_5_or_later();

}
