#pragma once
// Decides a*x + b = 0 and writes the verdict as one checked line: "kazde x",
// "zadne x", or the root (-b)/a with 3 decimals in a field of 8. Infinite a and b
// raise EInvalidOp at the division, before anything is written.

namespace rovnice {

void SolveLinear(double a, double b);

}  // namespace rovnice
