/*
 * Holds the coefficients that ReadingStatement stores and RunDialogue passes to SolveLinear.
 */
#include "app/Coefficients.h"

namespace rovnice {

double CoefficientA = 0.0;
// Stays unchanged when storing CoefficientA raises.
double ConstantB = 0.0;

}  // namespace rovnice
