/*
 * Plays a script of input events and logs writes behind a table of plain functions. Those
 * functions carry no object pointer, so they reach the current fake through the static active_,
 * which the constructor sets and the destructor hands back to previous_. Fakes must therefore end
 * in the reverse order of their making.
 */
#include "FakeDevice.h"

#include <algorithm>

#include "console/ConsoleInput.h"
#include "console/ConsoleOutput.h"
#include "console/PendingIoError.h"

namespace rovnice::testing {

FakeDevice* FakeDevice::active_ = nullptr;

FakeDevice::FakeDevice() : previous_(active_), table_{&StandardHandle, &Kind, &Read, &Write, &Close} {
  CloseConsoleInput();
  CloseConsoleOutput();
  active_ = this;
  platform::UseDevices(&table_);
  PendingIoError = 0;
}

FakeDevice::~FakeDevice() {
  CloseConsoleInput();
  // Closing the output channel writes what is pending; let it reach this fake.
  CloseConsoleOutput();
  PendingIoError = 0;
  active_ = previous_;
  platform::UseDevices(previous_ != nullptr ? &previous_->table_ : nullptr);
}

void FakeDevice::AddInput(std::string_view bytes, std::uint32_t blockSize) {
  // A block size of 0 is raised to 1: otherwise Read would take 0 bytes, which means end of input,
  // and the event would never leave the queue.
  input_.push_back(InputEvent{std::string(bytes), std::max<std::uint32_t>(blockSize, 1), 0});
}

void FakeDevice::AddReadFailure(std::int32_t error) { input_.push_back(InputEvent{{}, 0, error}); }

void FakeDevice::FailWrite(std::size_t writeIndex, std::int32_t error) {
  writeFailures_.emplace_back(writeIndex, error);
}

std::string FakeDevice::Unread() const {
  std::string bytes;
  for (const InputEvent& event : input_) bytes += event.bytes;
  return bytes;
}

std::string FakeDevice::Written() const {
  std::string all;
  for (const auto& w : writes_) all += w;
  return all;
}

platform::Handle FakeDevice::StandardHandle(platform::StandardStream stream) {
  switch (stream) {
    case platform::StandardStream::Input: return active_->inputHandle;
    case platform::StandardStream::Output: return active_->outputHandle;
    case platform::StandardStream::Error: return active_->errorHandle;
  }
  return platform::kInvalidHandle;
}

platform::DeviceKind FakeDevice::Kind(platform::Handle handle) {
  // Any usable handle gets outputKind, the input handle included.
  if (!platform::IsUsable(handle)) return platform::DeviceKind::Unknown;
  return active_->outputKind;
}

platform::ReadResult FakeDevice::Read(platform::Handle, std::uint8_t* buffer, std::uint32_t capacity) {
  FakeDevice& self = *active_;
  ++self.reads;
  if (self.input_.empty()) return {};
  InputEvent& next = self.input_.front();
  if (next.error != 0) {
    const std::int32_t error = next.error;
    self.input_.pop_front();
    return {0, error};
  }
  // One read never joins two events. With 300 bytes in blocks of 128 and a capacity of 256, the
  // reads give 128, 128 and 44.
  const auto count = static_cast<std::uint32_t>(
      std::min<std::size_t>({next.bytes.size(), next.blockSize, capacity}));
  std::copy_n(next.bytes.begin(), count, buffer);
  next.bytes.erase(0, count);
  if (next.bytes.empty()) self.input_.pop_front();
  return {count, 0};
}

std::int32_t FakeDevice::Write(platform::Handle, const std::uint8_t* bytes, std::uint32_t count) {
  FakeDevice& self = *active_;
  // Failed calls count too: with a failure set at index 1, three writes log the first and the
  // third.
  const std::size_t index = self.writeCalls_++;
  for (const auto& [failIndex, error] : self.writeFailures_) {
    if (failIndex == index) return error;
  }
  self.writes_.emplace_back(reinterpret_cast<const char*>(bytes), count);
  return 0;
}

void FakeDevice::Close(platform::Handle) { ++active_->closes; }

}  // namespace rovnice::testing
