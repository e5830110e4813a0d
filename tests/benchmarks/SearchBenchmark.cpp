// The cost of a key press in the search (a rebuild of the results over the
// whole entry list) against one plain pass that upper-cases and scans every
// name, and the cost of building the list from the sources at start-up.
// Run by hand: benchmark_model.exe under tools/wine-run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Document.h"
#include "MatchRule.h"
#include "SearchResults.h"
#include "SkinBuild.h"
#include "os/Path.h"
#include "skinner/forms/Form.h"
#include "skinner/grids/ControlGridFilter.h"
#include "skinner/skin/Properties.h"
#include "support/BmpFile.h"
#include "support/Layouts.h"
#include "support/ProgramHost.h"
#include "support/TempFolder.h"

namespace {

const wchar_t* const first_names[] = {
    L"Anna", L"Bernd", L"Carla", L"David", L"Émile", L"Fatima", L"Georg", L"Hanna", L"Ivan", L"Jürgen",
    L"Katrin", L"Lars", L"Maria", L"Nils", L"Olga", L"Peter", L"Quentin", L"Rosa", L"Søren", L"Tanja",
    L"Ulrich", L"Vera", L"Walter", L"Xenia", L"Yusuf", L"Zoë", L"Иван", L"Ольга", L"Сергей", L"Наталья",
    L"", L"Jean-Luc", L"Ana María", L"Björn", L"Çelik", L"Dmitri", L"Łukasz", L"Ines", L"Oskar", L"Paula"};
const wchar_t* const last_names[] = {
    L"Müller", L"Schmidt", L"Schneider", L"Fischer", L"Weber", L"Meyer", L"Wagner", L"Becker", L"Schulz",
    L"Hoffmann", L"Dubois", L"Lefèvre", L"García", L"Rossi", L"Novák", L"Kowalski", L"Jensen", L"O'Brien",
    L"van der Berg", L"Иванов", L"Петрова", L"Смирнов", L"Andersen", L"Nguyen", L"Öztürk", L"Ång", L"Brown",
    L"", L"Smith", L"Lindqvist", L"Moreau", L"Costa", L"Horváth", L"Papadopoulos", L"Tanaka", L"Silva"};
const wchar_t* const companies[] = {L"Acme", L"Nordbank", L"Stadtwerke", L"Taxi 2000", L"Praxis Dr. Weber",
                                    L"Pizzeria Roma", L"ООО Вектор", L"Hotel Élysée"};

template <class T, std::size_t N>
const T& pick(const T (&list)[N], unsigned i) {
    return list[i % N];
}

Contact made_up_contact(unsigned i) {
    Contact c;
    c.id = static_cast<int>(i + 1);
    c.firstname = pick(first_names, i * 7 + i / 40);
    c.lastname = pick(last_names, i * 13 + i / 36);
    if (i % 5 == 0) c.company = pick(companies, i / 5);
    c.mobile_phone = L"+49170" + std::to_wstring(1000000 + i * 7919 % 9000000);
    return c;
}

CallRecord made_up_call(unsigned i) {
    CallRecord r;
    r.number = L"+49301" + std::to_wstring(100000 + i * 104729 % 900000);
    if (i % 3) r.name = pick(first_names, i) + std::wstring(L" ") + pick(last_names, i);
    r.status = i % 4 == 0 ? L"Missed" : i % 4 == 1 ? L"Outgoing" : L"Incoming";
    return r;
}

// A Document of 50 calls and contacts up to the count, sorted once.
struct Filled {
    explicit Filled(int count) {
        for (unsigned i = 0; i < Document::max_calls; ++i) document.on_call(document.call_log, made_up_call(i));
        for (int i = Document::max_calls; i < count; ++i) {
            ContactEntry entry(made_up_contact(static_cast<unsigned>(i)));
            entry.group = ContactEntry::contact;
            entry.kind = kind_outlook;
            document.entries.push_back(entry);
        }
        document.resort();
    }
    ProgramHost host;
    Document document;
};

const Keyboard latin = latin_layout();
const Keyboard cyrillic = cyrillic_layout();

// The key press that narrows "2" to "26" with the row of the former
// results selected: what the visible keypad panel does on every key.
void RebuildOnKeyPress(benchmark::State& state) {
    Filled filled(static_cast<int>(state.range(0)));
    Document& document = filled.document;
    rebuild_results(document.entries, KeypadRule(L"2", &latin, &cyrillic), -1, document.results);
    const int selected = static_cast<int>(document.results.size() / 2);
    std::vector<FilterResult> narrowed = document.results;
    for (auto _ : state) {
        KeypadRule rule(L"26", &latin, &cyrillic);
        int row = rebuild_results(document.entries, rule, selected, narrowed);
        benchmark::DoNotOptimize(row);
        state.PauseTiming();
        narrowed = document.results;
        state.ResumeTiming();
    }
    rebuild_results(document.entries, KeypadRule(L"26", &latin, &cyrillic), -1, document.results);
    state.counters["listed"] = static_cast<double>(document.results.size());
}
BENCHMARK(RebuildOnKeyPress)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The first key of a search, which lists far more entries.
void RebuildOnFirstKey(benchmark::State& state) {
    Filled filled(static_cast<int>(state.range(0)));
    Document& document = filled.document;
    for (auto _ : state) {
        KeypadRule rule(L"2", &latin, &cyrillic);
        benchmark::DoNotOptimize(rebuild_results(document.entries, rule, -1, document.results));
    }
    state.counters["listed"] = static_cast<double>(document.results.size());
}
BENCHMARK(RebuildOnFirstKey)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The yardstick: one pass that upper-cases every name and scans it.
void PlainUpperCaseScan(benchmark::State& state) {
    Filled filled(static_cast<int>(state.range(0)));
    const std::vector<ContactEntry>& entries = filled.document.entries;
    for (auto _ : state) {
        std::size_t blanks = 0;
        for (const ContactEntry& entry : entries) {
            std::wstring name = os::to_upper(entry.display_name);
            blanks += static_cast<std::size_t>(std::count(name.begin(), name.end(), L' '));
        }
        benchmark::DoNotOptimize(blanks);
    }
}
BENCHMARK(PlainUpperCaseScan)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A whole 240 x 320 screen of result rows, 20 pixels high, matched letters
// on boxes.
const char result_screen[] = R"(kind "Telvaro_2.0"
screen 240 320
form Results
  point Size 240 266
  control List Grid
    point Position 0 0
    point Size 240 320
    int ItemHeight 20
    int ScrollWidth 10
    picture ItemNormal back 0 0 0 0 16 16 16 16 stretch
    font ItemNormal "9 0 0 0 Tahoma"
    color ItemNormal 255 255 255
    picture ItemFiltered button 0 0 4 4 12 12 16 16 stretch
    font ItemFiltered "9 1 0 0 Tahoma"
  end
end
)";

// One key press as the user sees it: the rebuild that narrows "2" to "26",
// then the result grid laid out for the new count and painted whole into
// the form's back buffer. Goal: at most twice PlainUpperCaseScan.
void KeyPressWithPaint(benchmark::State& state) {
    Filled filled(static_cast<int>(state.range(0)));
    Document& document = filled.document;
    TempFolder folder;
    folder.write(L"back.bmp", bmp_file(TestImage(16, 16, 0x336699)));
    folder.write(L"button.bmp", bmp_file(TestImage(16, 16, 0xCC0000)));
    const skinwriter::SkinBuild built = skinwriter::build_skin(result_screen, folder.path(), L"results.skin", false);
    folder.write(L"results.skin", std::string(built.file.begin(), built.file.end()));
    skinner::Properties skin;
    skin.load_checked_skin(folder.file(L"results.skin"), skinner::Point(240, 320), {});
    skinner::Form form(nullptr, &skin, L"Results");
    skinner::ControlGridFilter grid(&form, L"List", skinner::SOURCE_FORM);
    // The whole screen, not the work area the form is chosen for.
    form.move(skinner::Point(0, 0), skinner::Point(240, 320));
    grid.set_rect(skinner::Point(0, 0), skinner::Point(240, 320));
    rebuild_results(document.entries, KeypadRule(L"2", &latin, &cyrillic), -1, document.results);
    const std::vector<FilterResult> before = document.results;
    const int selected = static_cast<int>(before.size() / 2);
    grid.set_filter(&document);
    state.counters["rows"] = grid.get_page();
    for (auto _ : state) {
        KeypadRule rule(L"26", &latin, &cyrillic);
        const int row = rebuild_results(document.entries, rule, selected, document.results);
        grid.refresh();
        grid.set_selected_row(row);
        form.invalidate_all();
        UpdateWindow(form.get_window());
        state.PauseTiming();
        document.results = before;
        grid.refresh();
        state.ResumeTiming();
    }
    grid.set_filter(nullptr);
}
BENCHMARK(KeyPressWithPaint)->Arg(10000)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
