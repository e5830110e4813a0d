// A grid whose column count changes without a refresh, painted: the fatal
// report, for the grid tests.
//   grid_child SKIN
#include <windows.h>

#include <shellapi.h>

#include "skinner/forms/Form.h"
#include "skinner/grids/ControlGrid.h"
#include "skinner/grids/GridSelectionStrategySingleRow.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"

namespace {

// A grid of two rows whose cells draw nothing; its column count is a public field that main can
// change between two calls.
class Columns : public skinner::ControlGrid, public skinner::GridSelectionStrategySingleRow {
public:
    explicit Columns(skinner::Container* parent) : ControlGrid(parent, L"List", skinner::SOURCE_FORM) {}
    int get_row_count() override { return 2; }
    int get_column_count() override { return columns; }
    void paint_cell(int, int, skinner::Canvas&, const skinner::Point&, const skinner::Point&, bool, bool) override {}

    // get_column_count reads this on each call, so a new value counts at once, with no call to
    // refresh.
    int columns = 1;
};

}

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 2;
    skinner::Properties skin;
    skin.load_checked_skin(argv[1], skinner::get_screen_size(), {});
    skinner::Form form(nullptr, &skin, L"Grids");
    Columns grid(&form);
    grid.refresh();
    // The refresh above ran with one column; from here the grid answers two.
    grid.columns = 2;
    form.invalidate_all();
    // UpdateWindow sends the pending WM_PAINT directly, which matters because main runs no message
    // loop. Exit code 1 means that this paint returned.
    UpdateWindow(form.get_window());
    return 1;
}
