#include "CheckRun.h"

#include <unistd.h>

#include <mutex>

#include "Jobs.h"
#include "Report.h"

namespace rovnice::conform {
namespace {

// A check cut short by the tool's interruption says nothing about the program.
bool Done(const Outcome& outcome) { return !outcome.result.interrupted; }

void Report(std::ostream& out, const Check& check, const Outcome& outcome) {
  if (outcome.retried) out << RetryNote(outcome) << "\n";
  if (!outcome.skipped && !outcome.Passed()) WriteDifference(out, check, outcome);
  out.flush();
}

// What the program wrote and was sent, once the report has shown it.
void Forget(Outcome& outcome) {
  for (std::string* bytes : {&outcome.result.stdoutBytes, &outcome.result.stderrBytes, &outcome.result.sent,
                             &outcome.emulatorStderr}) {
    std::string().swap(*bytes);
  }
}

}  // namespace

ChecksDone RunChecks(const std::vector<Check>& checks, const Settings& settings, unsigned jobs, std::ostream& out) {
  std::vector<Outcome> outcomes(checks.size());
  std::vector<bool> finished(checks.size());  // ran to its end, or was interrupted
  std::size_t reported = 0;                   // every check before this one is reported
  Progress progress(checks.size(), ::isatty(STDERR_FILENO) == 1);
  std::mutex lock;
  ForEachAtOnce(checks.size(), jobs, [&](std::size_t i) {
    const Check& check = checks[i];
    Outcome outcome = RunAndCompare(*check.c, settings, check.variant ? &*check.variant : nullptr);
    const std::lock_guard guard(lock);
    outcomes[i] = std::move(outcome);
    finished[i] = true;
    if (Done(outcomes[i])) progress.Done(outcomes[i]);
    progress.Clear();
    for (; reported < checks.size() && finished[reported]; ++reported) {
      if (Done(outcomes[reported])) Report(out, checks[reported], outcomes[reported]);
      Forget(outcomes[reported]);
    }
    progress.Show();
  });
  progress.Clear();

  ChecksDone done;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (!finished[i] || !Done(outcomes[i])) continue;
    // Those after a check that was interrupted are reported now.
    if (i >= reported) Report(out, checks[i], outcomes[i]);
    Forget(outcomes[i]);
    done.checks.push_back(checks[i]);
    done.outcomes.push_back(std::move(outcomes[i]));
  }
  return done;
}

}  // namespace rovnice::conform
