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

std::vector<TRatio>& Ratios() {
  static std::vector<TRatio> R;
  return R;
}

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& AReports) override {
    for (const Run& R : AReports)
      if (R.run_type == Run::RT_Iteration && !R.error_occurred)
        FTimes[R.benchmark_name()] = R.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(AReports);
  }
  void PrintRatios() const {
    for (const TRatio& R : Ratios()) {
      auto N = FTimes.find(R.Numerator), D = FTimes.find(R.Denominator);
      if (N == FTimes.end() || D == FTimes.end() || D->second == 0) continue;
      double Value = N->second / D->second;
      std::printf("RATIO %-60s %8.2f  (limit %.2f: %s)\n", R.Label.c_str(), Value, R.Limit,
                  Value < R.Limit ? "ok" : "EXCEEDED");
    }
  }

 private:
  std::map<std::string, double> FTimes;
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
