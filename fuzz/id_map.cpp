// The profile's id maps (item states and counts) as stored text: whatever a stored text holds,
// the map read from it is stored and read again as the same map.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "profile/profile_lists.h"

using namespace tarvolo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IdMap map;
  DecodeIdMap(fuzz::AsText(data, size), map);
  const std::string stored = EncodeIdMap(map);
  IdMap again;
  DecodeIdMap(stored, again);
  fuzz::Require(again == map, "an id map read from any text survives being stored and read again");
  fuzz::Require(EncodeIdMap(again) == stored, "storing an id map twice gives one text");
  return 0;
}
