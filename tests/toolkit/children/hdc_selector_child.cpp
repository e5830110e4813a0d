// Selects one bitmap into two memory contexts at once, which the platform
// refuses: the second ends in the fatal report.
#include "skinner/drawing/HDCSelector.h"
#include "skinner/drawing/ScreenDC.h"

int main() {
    skinner::ScreenDC screen;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    skinner::HDCSelector first(screen, bitmap);
    skinner::HDCSelector second(screen, bitmap);
    return 0;
}
