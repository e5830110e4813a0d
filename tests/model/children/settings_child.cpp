// Loads the settings from the program's folder as the program does when it
// starts, for the tests of what ends it: no usable skin, no language.
#include "Settings.h"
#include "os/ComInit.h"

int main() {
    os::ComInit com;
    // The tests' skins hold one control of the main form, as in SettingsTest.
    Settings::main_skin_needs() = {{L"Main", L"Grid"}};
    Settings settings;
    return 0;
}
