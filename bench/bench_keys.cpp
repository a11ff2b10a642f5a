// The time from a key press to the end of its handling (change rule, focus
// move, leave rule), typed into every panel and the standard-values screen
// entry after entry, and the time of one "计 算" click with its report. The
// paint that follows each event is timed apart. Prints medians and 99th
// percentiles against the goals; nothing is enforced.
//
//   bench_keys [entries]        (default 200 entries a panel)

#include "driver.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv) {
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    bench::Driver driver(argc, argv);

    std::vector<qint64> allKeys;
    double worstCompute = 0;
    double worstKey = 0;
    std::printf("Keystrokes and computations, %d entries a panel (microseconds)\n", entries);
    std::printf("  %-16s %6s %9s %9s %11s %9s %9s %11s\n", "panel", "keys", "median", "p99",
                "paint p99", "compute", "p99", "paint p99");
    for (const bench::PanelScript &script : bench::panelScripts()) {
        std::vector<qint64> keys, keyPaints, computes, computePaints;
        driver.open(script);
        for (int entry = 0; entry < entries; ++entry) {
            driver.enter(script, [&](const bench::Driver::Timing &timing) {
                if (timing.computeClick) {
                    computes.push_back(timing.handlingNs);
                    computePaints.push_back(timing.paintNs);
                } else {
                    keys.push_back(timing.handlingNs);
                    keyPaints.push_back(timing.paintNs);
                }
            });
            if (script.nextEntry.isEmpty()) {
                if (entry + 1 < entries)
                    driver.open(script);
            } else {
                driver.nextEntry(script);
            }
        }
        driver.close(script);

        const bench::Spread key = bench::spreadOf(keys);
        const bench::Spread keyPaint = bench::spreadOf(keyPaints);
        allKeys.insert(allKeys.end(), keys.begin(), keys.end());
        worstKey = std::max(worstKey, key.p99Us);
        if (computes.empty()) {
            std::printf("  %-16s %6zu %9.1f %9.1f %11.1f %9s %9s %11s\n", qPrintable(script.name),
                        keys.size(), key.medianUs, key.p99Us, keyPaint.p99Us, "-", "-", "-");
            continue;
        }
        const bench::Spread compute = bench::spreadOf(computes);
        const bench::Spread computePaint = bench::spreadOf(computePaints);
        worstCompute = std::max(worstCompute, compute.p99Us);
        std::printf("  %-16s %6zu %9.1f %9.1f %11.1f %9.1f %9.1f %11.1f\n", qPrintable(script.name),
                    keys.size(), key.medianUs, key.p99Us, keyPaint.p99Us, compute.medianUs,
                    compute.p99Us, computePaint.p99Us);
    }
    const bench::Spread all = bench::spreadOf(allKeys);
    std::printf("  all keys: median %.1f us, p99 %.1f us; worst panel's p99 %.3f ms "
                "(goal < 0.5 ms: %s)\n",
                all.medianUs, all.p99Us, worstKey / 1e3, worstKey < 500 ? "met" : "MISSED");
    std::printf("  computation with its report: worst panel's p99 %.3f ms (goal < 1 ms: %s)\n",
                worstCompute / 1e3, worstCompute < 1000 ? "met" : "MISSED");
    return 0;
}
