// A page of sequence buttons built from its folder, as a page key of the
// wing, a tab and every save that refreshes the page build it: each button
// with its place, its group and its key read from the show's files, which
// the whole page shares: read once per build, only the look-up in them grows
// with the page. Compare the 25 and 200 rows: the window thread builds the
// page between two refresh ticks. Reading the files again for every button,
// 200 buttons took 60 ms here (300 us a button, 164 us at 25); read once per
// build, 8 ms (39 us a button, 22 us at 25).

#include "benchMain.h"
#include "shell/miscGlobalFunctions.h"
#include "shortcuts/shortcutPages.h"
#include "shortcutsTestSupport.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void buildPage(benchmark::State& state) {
    const int buttons = int(state.range(0));
    PagesShell t;
    QByteArray places;
    for (int i = 1; i <= buttons; ++i) {
        const QString name = QStringLiteral("Seq %1").arg(i);
        t.put(QStringLiteral("Big"), name + QStringLiteral(".YSQ"));
        places += "[" + name.toLatin1() + "]\r\nx=" + QByteArray::number(100 + (i % 20) * 700) +
                  "\r\ny=" + QByteArray::number(100 + (i / 20) * 500) + "\r\ngroup=0\r\n";
        // Every fourth button on a key of its own, as a show's are.
        if (i % 4 == 0)
            miscGlobalFunctions::writeIniValue(t.showFolder() + QStringLiteral("/keyboardShortcuts.ini"), name,
                                               QStringLiteral("Big"), QStringLiteral("%1,1").arg(i % 128));
    }
    t.put(QStringLiteral("Big"), QStringLiteral("pageSetting.ini"), places);
    ShortcutPages& pages = t.get().engine<ShortcutPages>();
    if (!pages.start()) {
        state.SkipWithError("the page did not load");
        return;
    }
    for (auto _ : state) pages.cmdPages_Click(1);
    if (pages.currentPageButtonCount != buttons) state.SkipWithError("the page lost buttons");
    // Seconds per button of the page.
    state.counters["per_button"] =
        benchmark::Counter(double(buttons), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(buildPage)->Arg(25)->Arg(200)->ArgName("buttons")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
