// Resident size after start and over many open-type-compute-close cycles of
// every panel and the standard-values screen: growth shows a panel that
// leaves something behind when it closes. The goal is printed, not enforced.
//
//   bench_memory [cycles]       (default 10000 cycles of every panel)

#include "driver.h"

#include <cstdio>
#include <cstdlib>

namespace {

double mebibytes(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv) {
    const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    bench::Driver driver(argc, argv);
    const qint64 atStart = bench::Driver::residentBytes();

    const auto cycleAll = [&driver] {
        for (const bench::PanelScript &script : bench::panelScripts()) {
            driver.open(script);
            driver.enter(script);
            driver.close(script);
        }
    };
    // The first cycle loads what every later one shares (font engines, glyph
    // caches, the style's pixmaps): counted apart from any growth.
    cycleAll();
    const qint64 warm = bench::Driver::residentBytes();

    std::printf("Resident size over %d open-type-compute-close cycles of every panel and "
                "the standard-values screen\n",
                cycles);
    std::printf("  after start             %8.2f MiB\n", mebibytes(atStart));
    std::printf("  after the first cycle   %8.2f MiB\n", mebibytes(warm));
    const int report = std::max(1, cycles / 5);
    for (int cycle = 2; cycle <= cycles; ++cycle) {
        cycleAll();
        if (cycle % report == 0 || cycle == cycles)
            std::printf("  after %6d cycles      %8.2f MiB\n", cycle,
                        mebibytes(bench::Driver::residentBytes()));
        std::fflush(stdout);
    }
    const double growth = mebibytes(bench::Driver::residentBytes() - warm);
    std::printf("  growth after the first cycle %+.2f MiB (goal <= 1 MiB: %s); since start "
                "%+.2f MiB\n",
                growth, growth <= 1.0 ? "met" : "MISSED",
                mebibytes(bench::Driver::residentBytes() - atStart));
    return 0;
}
