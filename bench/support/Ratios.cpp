// Ratios between benchmark runs.

#include "Ratios.h"

#include <cstdio>
#include <map>
#include <vector>

namespace {

struct TRatio {
  std::string Label, Numerator, Denominator;
  double Limit;
};

// Built on first use, so AddRatio works even from a static initialiser in another source file.
std::vector<TRatio>& Ratios() {
  static std::vector<TRatio> R;
  return R;
}

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  // The base class still prints the normal table. Times are in each benchmark's own unit, so both
  // sides of a ratio must use the same one.
  void ReportRuns(const std::vector<Run>& AReports) override {
    // With repetitions the median stands for the run; a single run stands for itself.
    for (const Run& R : AReports) {
      if (R.error_occurred) continue;
      // Other aggregates, such as mean and standard deviation, match neither branch and are left
      // out.
      if (R.run_type == Run::RT_Aggregate && R.aggregate_name == "median")
        FMedians[R.run_name.str()] = R.GetAdjustedRealTime();
      else if (R.run_type == Run::RT_Iteration)
        FTimes[R.run_name.str()] = R.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(AReports);
  }
  void PrintRatios() const {
    for (const TRatio& R : Ratios()) {
      double N = TimeOf(R.Numerator), D = TimeOf(R.Denominator);
      // A side that did not run, filtered out for instance, has time 0 and its ratio is skipped.
      // Times of 50 and 10 give 5.00, which a limit of 5 reports as EXCEEDED: the limit itself is
      // already too much.
      if (N <= 0 || D <= 0) continue;
      double Value = N / D;
      std::printf("RATIO %-60s %8.2f  (limit %.2f: %s)\n", R.Label.c_str(), Value, R.Limit,
                  Value < R.Limit ? "ok" : "EXCEEDED");
    }
  }

 private:
  double TimeOf(const std::string& AName) const {
    if (auto It = FMedians.find(AName); It != FMedians.end()) return It->second;
    if (auto It = FTimes.find(AName); It != FTimes.end()) return It->second;
    return 0;
  }
  std::map<std::string, double> FTimes;
  std::map<std::string, double> FMedians;
};

}  // namespace

void AddRatio(const std::string& ALabel, const std::string& ANumerator,
              const std::string& ADenominator, double ALimit) {
  Ratios().push_back({ALabel, ANumerator, ADenominator, ALimit});
}

void RunBenchmarksWithRatios() {
  TRatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  Reporter.PrintRatios();
}
