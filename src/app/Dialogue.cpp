#include "app/Dialogue.h"

#include "app/Coefficients.h"
#include "app/SolveLinear.h"
#include "console/ConsoleInput.h"
#include "console/ConsoleOutput.h"
#include "errors/CheckIo.h"
#include "errors/Exceptions.h"
#include "platform/Real80.h"

namespace rovnice {
namespace {

// Releases the handled exception when the report ends, also when the report
// itself raises and a new failure goes on in its place.
class HandledFailure {
 public:
  explicit HandledFailure(Exception* failure) : failure_(failure) {}
  ~HandledFailure() { ReleaseException(failure_); }
  HandledFailure(const HandledFailure&) = delete;
  HandledFailure& operator=(const HandledFailure&) = delete;

 private:
  Exception* failure_;
};

void ReportStatement(const Exception& failure) {
  WriteText(failure.ClassName());
  WriteText(u": ");
  WriteText(failure.Message());
  WriteLineEnd();
  CheckIo();
}

}  // namespace

void PromptStatement() {
  WriteText(u"Zadejte a,b:");
  FlushOutput();
  CheckIo();
}

void ReadingStatement() {
  // A failed read only records its code; an overflow at a store raises at once,
  // and nothing after it in the statement runs.
  CoefficientA = CheckedNarrowToDouble(ReadReal());
  ConstantB = CheckedNarrowToDouble(ReadReal());
  SkipLine();
  CheckIo();
}

void WaitStatement() {
  SkipLine();
  CheckIo();
}

void RunDialogue() {
  try {
    PromptStatement();
    ReadingStatement();
    SolveLinear(CoefficientA, ConstantB);
    WaitStatement();
  } catch (Exception* failure) {
    const HandledFailure handled(failure);
    ReportStatement(*failure);
  }
}

}  // namespace rovnice
