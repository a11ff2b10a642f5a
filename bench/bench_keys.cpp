// The time from a key press to the end of its handling (change rule, focus
// move, leave rule), typed into every panel and the standard-values screen
// entry after entry, and the time of one "计 算" click with its report.
// Prints medians and 99th percentiles against the goals; nothing is
// enforced.
//
//   bench_keys [entries]        (default 200 entries a panel)

#include "driver.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One column pair of the table: wall-clock and thread processor time.
struct Sample {
    std::vector<qint64> wall, cpu;
    void add(const bench::Driver::Timing &timing) {
        wall.push_back(timing.wallNs);
        cpu.push_back(timing.cpuNs);
    }
};

} // namespace

int main(int argc, char **argv) {
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    bench::Driver driver(argc, argv);

    Sample allKeys;
    double worstKey = 0, worstKeyCpu = 0, worstCompute = 0, worstComputeCpu = 0;
    std::printf("Keystrokes and computations, %d entries a panel, in microseconds "
                "(wall clock; cpu: this thread's processor time)\n",
                entries);
    std::printf("  %-16s %6s %8s %8s %8s %9s %8s %8s\n", "panel", "keys", "median", "p99",
                "p99 cpu", "compute", "p99", "p99 cpu");
    for (const bench::PanelScript &script : bench::panelScripts()) {
        Sample keys, computes;
        driver.open(script);
        for (int entry = 0; entry < entries; ++entry) {
            driver.enter(script, [&](const bench::Driver::Timing &timing) {
                (timing.computeClick ? computes : keys).add(timing);
            });
            if (script.nextEntry.isEmpty()) {
                if (entry + 1 < entries)
                    driver.open(script);
            } else {
                driver.nextEntry(script);
            }
        }
        driver.close(script);

        const bench::Spread key = bench::spreadOf(keys.wall);
        const bench::Spread keyCpu = bench::spreadOf(keys.cpu);
        allKeys.wall.insert(allKeys.wall.end(), keys.wall.begin(), keys.wall.end());
        allKeys.cpu.insert(allKeys.cpu.end(), keys.cpu.begin(), keys.cpu.end());
        worstKey = std::max(worstKey, key.p99Us);
        worstKeyCpu = std::max(worstKeyCpu, keyCpu.p99Us);
        std::printf("  %-16s %6zu %8.1f %8.1f %8.1f", qPrintable(script.name), keys.wall.size(),
                    key.medianUs, key.p99Us, keyCpu.p99Us);
        if (computes.wall.empty()) {
            std::printf(" %9s %8s %8s\n", "-", "-", "-");
            continue;
        }
        const bench::Spread compute = bench::spreadOf(computes.wall);
        const bench::Spread computeCpu = bench::spreadOf(computes.cpu);
        worstCompute = std::max(worstCompute, compute.p99Us);
        worstComputeCpu = std::max(worstComputeCpu, computeCpu.p99Us);
        std::printf(" %9.1f %8.1f %8.1f\n", compute.medianUs, compute.p99Us, computeCpu.p99Us);
    }
    const bench::Spread all = bench::spreadOf(allKeys.wall);
    const auto verdict = [](double us, double boundUs) { return us < boundUs ? "met" : "MISSED"; };
    std::printf("  all keys: median %.1f us, p99 %.1f us\n", all.medianUs, all.p99Us);
    std::printf("  keystroke p99, worst panel: %.3f ms wall, %.3f ms cpu (goal < 0.5 ms: %s, %s)\n",
                worstKey / 1e3, worstKeyCpu / 1e3, verdict(worstKey, 500),
                verdict(worstKeyCpu, 500));
    std::printf("  computation with its report p99, worst panel: %.3f ms wall, %.3f ms cpu "
                "(goal < 1 ms: %s, %s)\n",
                worstCompute / 1e3, worstComputeCpu / 1e3, verdict(worstCompute, 1000),
                verdict(worstComputeCpu, 1000));
    return 0;
}
