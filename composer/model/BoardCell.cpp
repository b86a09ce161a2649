#include <cmath>

#include "model/MouseState.h"

namespace orvane::composer {

int BoardCellAt(double pixel) {
  constexpr double kLimit = 100000.0;  // far beyond any screen, well inside a board cell's int16
  if (std::isnan(pixel)) return 0;
  pixel = std::fmax(-kLimit, std::fmin(kLimit, pixel));
  double whole = std::floor(pixel);
  const double fraction = pixel - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<int>(whole) / 16;
}

}  // namespace orvane::composer
