// Loads one language file, for the tests of files that are no disk files:
//   language_read_child PATH     exit code 1 when it loaded, 0 when it did not
#include <windows.h>

#include <shellapi.h>

#include "liba/StringTranslator.h"

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) return 2;
    liba::StringTranslator language;
    return language.load(argv[1]) ? 1 : 0;
}
