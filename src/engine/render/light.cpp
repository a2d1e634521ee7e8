/*
 * Supplies the light component's method table, which holds no entries.
 */
#include "engine/render/light.h"

namespace tarvolo {

const MethodTable& Light::Methods() {
  static const MethodTable table;
  return table;
}

}  // namespace tarvolo
