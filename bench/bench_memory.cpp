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
    const qint64 atEnd = bench::Driver::residentBytes();
    const double sinceStart = mebibytes(atEnd - atStart);
    const double afterFirst = mebibytes(atEnd - warm);
    const auto verdict = [](double growth) { return growth <= 1.0 ? "met" : "MISSED"; };
    std::printf("  growth over all %d cycles %+.2f MiB (goal <= 1 MiB: %s)\n", cycles, sinceStart,
                verdict(sinceStart));
    std::printf("    of which the first cycle %+.2f MiB, the other %d %+.2f MiB (%s)\n",
                mebibytes(warm - atStart), cycles - 1, afterFirst, verdict(afterFirst));
    return 0;
}
