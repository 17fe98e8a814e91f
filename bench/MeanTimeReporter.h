#pragma once
// The usual console table, plus the time each benchmark stands for (its mean under
// repetitions, its single run otherwise), so a program can say how our code compares with the
// bare library doing the same work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class MeanTimeReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Cpu, Real };
    explicit MeanTimeReporter(Clock now) : clock(now) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0 && (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean"))
                timeByName[NameOf(run)] = clock == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // "label: ours / bare = r (goal <= g)", when both ran. Names are the function name with its
    // arguments, e.g. "EngineFrame/540/960".
    void PrintRatio(const std::string& label, const std::string& ours, const std::string& bare, double goal) const {
        auto o = timeByName.find(ours);
        auto b = timeByName.find(bare);
        if (o == timeByName.end() || b == timeByName.end() || b->second <= 0) return;
        std::printf("%s: %s / %s = %.2f (goal <= %.1f)\n", label.c_str(), ours.c_str(), bare.c_str(),
                    o->second / b->second, goal);
    }

private:
    static std::string NameOf(const Run& run) {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    Clock clock;
    std::map<std::string, double> timeByName;
};

}  // namespace bench
