// Builds a second instance of a singleton while the first exists: the
// fatal report must end the program before main returns.
#include "liba/Singleton.h"

namespace {
class Only : public liba::Singleton<Only> {};
}

int main() {
    Only first;
    Only second;
    return 0;
}
