#pragma once
// main() of a benchmark: the registered benchmarks run under a Qt
// application. Engine benchmarks take a QCoreApplication; those that build
// widgets pass QApplication and run on the offscreen platform.

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <type_traits>

template <typename App = QCoreApplication>
int runBenchmarks(int argc, char** argv) {
    if constexpr (!std::is_same_v<App, QCoreApplication>) qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
