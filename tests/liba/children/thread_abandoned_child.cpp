// Destroys a Thread whose body still runs: must end in the fatal report.
#include "liba/Thread.h"

namespace {

class Sleeper : public liba::Thread {
public:
    Sleeper(liba::Event& entered, liba::Event& wake) : entered_(entered), wake_(wake) {}

private:
    int run() override {
        entered_.set();
        wake_.wait();
        return 0;
    }
    liba::Event& entered_;
    liba::Event& wake_;
};

}

int main() {
    liba::Event entered;
    liba::Event never;
    {
        Sleeper sleeper(entered, never);
        sleeper.start();
        entered.wait();
    }
    return 0;
}
