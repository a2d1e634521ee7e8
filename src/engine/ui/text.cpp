/*
 * Gives Text a method table with no entries of its own.
 */
#include "engine/ui/text.h"

namespace tarvolo {

const MethodTable& Text::Methods() {
  static const MethodTable table;
  return table;
}

}  // namespace tarvolo
