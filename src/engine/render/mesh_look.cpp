/*
 * Supplies the look component's method table, which holds no entries.
 */
#include "engine/render/mesh_look.h"

namespace tarvolo {

const MethodTable& MeshLook::Methods() {
  static const MethodTable table;
  return table;
}

}  // namespace tarvolo
