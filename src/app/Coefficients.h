#pragma once
// The two numbers of a*x + b = 0, stored as doubles by the reading statement.

namespace rovnice {

extern double CoefficientA;
extern double ConstantB;

}  // namespace rovnice
