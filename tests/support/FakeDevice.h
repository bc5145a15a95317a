#pragma once
// A scripted stand-in for the standard handles: reads come from a script of byte
// blocks and failures, writes go to a log and can be made to fail. Making one closes
// both channels (pending output goes to the device in use until then) and swaps in
// its device table; its end closes them again, writing what is pending to this fake,
// and gives the table back to the device that was in use before, the native one or
// an enclosing fake. So fakes nest: an inner one serves until it goes, and the outer
// one then goes on with both channels at their start-up state.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Devices.h"

namespace rovnice::testing {

class FakeDevice {
 public:
  FakeDevice();
  ~FakeDevice();
  FakeDevice(const FakeDevice&) = delete;
  FakeDevice& operator=(const FakeDevice&) = delete;

  // Input: bytes delivered in reads of at most `blockSize` bytes (and at most the
  // reader's capacity); a failure delivers its error number on the read that meets it.
  // When the script is used up every read returns 0 bytes (end of input).
  void AddInput(std::string_view bytes, std::uint32_t blockSize = 128);
  void AddReadFailure(std::int32_t error);
  // The input bytes no read has taken yet: where a process that shares the open
  // file afterwards would start.
  std::string Unread() const;

  // Output: every write call is logged; a write whose index (0-based) has a failure
  // set returns that error number and logs nothing.
  void FailWrite(std::size_t writeIndex, std::int32_t error);
  std::string Written() const;  // all logged bytes, joined
  const std::vector<std::string>& Writes() const { return writes_; }

  platform::Handle inputHandle = 10;
  platform::Handle outputHandle = 11;
  platform::Handle errorHandle = 12;
  platform::DeviceKind outputKind = platform::DeviceKind::Other;
  std::size_t reads = 0;   // read calls made
  std::size_t closes = 0;  // close calls made

 private:
  struct InputEvent {
    std::string bytes;
    std::uint32_t blockSize;
    std::int32_t error;
  };
  static FakeDevice* active_;
  FakeDevice* previous_;  // the fake in use before this one, null for the native devices
  static platform::Handle StandardHandle(platform::StandardStream stream);
  static platform::DeviceKind Kind(platform::Handle handle);
  static platform::ReadResult Read(platform::Handle handle, std::uint8_t* buffer, std::uint32_t capacity);
  static std::int32_t Write(platform::Handle handle, const std::uint8_t* bytes, std::uint32_t count);
  static void Close(platform::Handle handle);

  std::deque<InputEvent> input_;
  std::vector<std::string> writes_;
  std::vector<std::pair<std::size_t, std::int32_t>> writeFailures_;
  std::size_t writeCalls_ = 0;
  platform::DeviceServices table_;
};

}  // namespace rovnice::testing
