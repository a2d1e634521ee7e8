// The wire format's values, as every message is made of them: whatever the reader accepts,
// the writer turns back into the very bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "server/wire_format.h"

using namespace tarvolo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);

  // One list of values.
  {
    WireReader reader(input);
    std::vector<MethodArg> values;
    if (reader.ReadList(values) && reader.atEnd()) {
      WireWriter writer;
      writer.WriteList(values);
      fuzz::Require(writer.bytes() == std::vector<std::uint8_t>(input.begin(), input.end()),
                    "a list read from the wire is written back as the same bytes");
    }
  }

  // Values one after another, as the fields of a message: the accepted ones are a prefix of
  // the input, byte for byte.
  WireReader reader(input);
  WireWriter writer;
  MethodArg value;
  while (reader.ReadValue(value)) writer.WriteValue(value);
  const std::vector<std::uint8_t>& written = writer.bytes();
  fuzz::Require(written.size() <= size && std::equal(written.begin(), written.end(), data),
                "values read from the wire are written back as the bytes they came from");
  return 0;
}
