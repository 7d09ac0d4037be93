#pragma once
// The millisecond accuracy curve: full points for a near-perfect hit, falling along the error function
// to zero at the zero point, then linearly to the miss weight.
#include "framework/Reflect.h"

class EtternaFunctions {
 public:
  // Coefficients of the Abramowitz and Stegun 7.1.26 approximation of the error function.
  static inline double p = 0.3275911;
  static inline double a1 = 0.254829592;
  static inline double a2 = -0.284496736;
  static inline double a3 = 1.421413741;
  static inline double a4 = -1.453152027;
  static inline double a5 = 1.061405429;

  static double erf(double x);
  // Points (-5.5 to 1) for a time error of `maxms` ms (callers pass a value ≥ 0) at a timescale.
  static double wife3(double maxms, double ts);

  // Chart statistics of the current chart, reachable by name.
  static int getNotes();
  static int getHolds();
  static int getMapMaxScore();

  // The statics above by name.
  static const fw::PropertyTable& staticProperties();
};
