// Loads the settings from the program's folder as the program does when it
// starts, for the tests of what ends it: no usable skin, no language.
#include "Settings.h"
#include "os/ComInit.h"

int main() {
    os::ComInit com;
    Settings settings;
    return 0;
}
