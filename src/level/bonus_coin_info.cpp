/*
 * Gives the coin's value component an empty table of named methods.
 */
#include "level/bonus_coin_info.h"

namespace tarvolo {

const MethodTable& BonusCoinInfo::Methods() {
  static const MethodTable table;
  return table;
}

}  // namespace tarvolo
