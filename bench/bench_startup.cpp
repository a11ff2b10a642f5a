// Start-up of the whole process: 滴衡 against the floor program (a bare Qt
// main window showing what 滴衡's idle window shows: the same menu and the
// title in the same Kai face) and a bare window in the default font. Each program ends at its first
// expose; they are started in turn, round after round, so that a busy moment of the machine falls
// on all of them alike. Prints medians and the ratios to the floor; the goals are printed, never
// enforced.
//
//   bench_startup [runs]        (default 21; run with QT_QPA_PLATFORM=offscreen)

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Program {
    const char *name;
    std::string path;
    std::vector<std::string> arguments;
    std::vector<double> wallMs, cpuMs, peakMiB;
};

struct Run {
    double wallMs = 0, cpuMs = 0, peakMiB = 0;
    bool ok = false;
};

double millis(const timeval &t) {
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

Run runOnce(const Program &program) {
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.path.c_str()));
    for (const std::string &argument : program.arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0) {
        // The platform's warnings would only clutter the figures.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    const auto end = std::chrono::steady_clock::now();
    run.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    run.cpuMs = millis(usage.ru_utime) + millis(usage.ru_stime);
    run.peakMiB = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char *verdict(bool met) {
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char **argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();

    std::vector<Program> programs = {
        {"diheng", (here / "bench_start_diheng").string(), {}, {}, {}, {}},
        {"floor (idle window)", (here / "bench_start_floor").string(), {}, {}, {}, {}},
        {"bare (default font)", (here / "bench_start_floor").string(), {"bare"}, {}, {}, {}},
    };

    // One unmeasured start each brings the libraries and fonts into the page cache.
    for (const Program &program : programs) {
        if (!runOnce(program).ok) {
            std::fprintf(stderr, "%s did not start and end cleanly\n", program.path.c_str());
            return 1;
        }
    }
    for (int round = 0; round < runs; ++round) {
        for (size_t i = 0; i < programs.size(); ++i) {
            Program &program = programs[(i + size_t(round)) % programs.size()];
            const Run run = runOnce(program);
            if (!run.ok) {
                std::fprintf(stderr, "%s failed in round %d\n", program.name, round + 1);
                return 1;
            }
            program.wallMs.push_back(run.wallMs);
            program.cpuMs.push_back(run.cpuMs);
            program.peakMiB.push_back(run.peakMiB);
        }
    }

    std::printf("Start-up to the first expose, whole process, median of %d runs each, "
                "alternated\n",
                runs);
    std::printf("  %-22s %10s %10s %10s\n", "program", "wall ms", "cpu ms", "peak MiB");
    for (const Program &program : programs)
        std::printf("  %-22s %10.1f %10.1f %10.1f\n", program.name, median(program.wallMs),
                    median(program.cpuMs), median(program.peakMiB));

    const Program &diheng = programs[0];
    const Program &floor = programs[1];
    const double wallRatio = median(diheng.wallMs) / median(floor.wallMs);
    const double cpuRatio = median(diheng.cpuMs) / median(floor.cpuMs);
    const double extraMiB = median(diheng.peakMiB) - median(floor.peakMiB);
    std::printf("  diheng / floor: wall time %.2f, cpu time %.2f (goal <= 1.05: %s, %s); "
                "peak memory %+.2f MiB (goal <= 1.0 MiB: %s)\n",
                wallRatio, cpuRatio, verdict(wallRatio <= 1.05), verdict(cpuRatio <= 1.05),
                extraMiB, verdict(extraMiB <= 1.0));
    return 0;
}
