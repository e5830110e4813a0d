// Ends in the fatal report, for the test that presses its OK button.
#include "liba/Gluck.h"

int main() {
    liba::gluck(L"GluckChild::main", L"The skin has no form \"Main\"");
}
