#include "gameplay/EtternaFunctions.h"

#include <cmath>

double EtternaFunctions::erf(double x) {
  const double sign = x < 0 ? -1.0 : 1.0;
  const double y = std::fabs(x);
  const double t = 1.0 / (1.0 + p * y);
  const double poly = ((((a5 * t + a4) * t + a3) * t + a2) * t + a1) * t;
  return sign * (1.0 - poly * std::exp(-y * y));
}

double EtternaFunctions::wife3(double maxms, double ts) {
  constexpr double maxPoints = 1.0;
  constexpr double missWeight = -5.5;
  const double ridic = 5.0 * ts;
  const double scale075 = std::pow(ts, 0.75);
  const double zero = 65.0 * scale075;
  const double dev = 22.7 * scale075;
  const double maxBooWeight = 180.0 * ts;

  if (maxms <= ridic) return maxPoints;
  if (maxms <= zero) return maxPoints * erf((zero - maxms) / dev);
  if (maxms <= maxBooWeight) return (maxms - zero) * missWeight / (maxBooWeight - zero);
  return missWeight;
}
