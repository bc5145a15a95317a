#pragma once
// The failure classes. Every class answers its own name as text (the name the
// report line prints); every exception carries its message and the code address it
// was raised at. Exceptions travel as pointers: the handler that takes one releases
// it with ReleaseException, which leaves the two single heap exceptions alive.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "errors/FaultRecord.h"

namespace rovnice {

class Exception {
 public:
  explicit Exception(std::u16string message) : message_(std::move(message)) {}
  virtual ~Exception() = default;
  Exception(const Exception&) = delete;
  Exception& operator=(const Exception&) = delete;

  virtual std::u16string_view ClassName() const { return u"Exception"; }
  const std::u16string& Message() const { return message_; }
  const void* RaiseAddress() const { return raiseAddress_; }
  void SetRaiseAddress(const void* address) { raiseAddress_ = address; }
  // False only for a single instance that must outlive its handler.
  virtual bool ReleasedByHandler() const { return true; }

 private:
  std::u16string message_;
  const void* raiseAddress_ = nullptr;
};

// Raises `exception`, attributed to `address`.
[[noreturn]] void Raise(Exception* exception, const void* address);
// Called by the handler that is done with `exception` (null is allowed).
void ReleaseException(Exception* exception);

class EInOutError : public Exception {
 public:
  EInOutError(std::u16string message, std::int32_t code) : Exception(std::move(message)), code_(code) {}
  std::u16string_view ClassName() const override { return u"EInOutError"; }
  std::int32_t Code() const { return code_; }

 private:
  std::int32_t code_;
};

class EHeapException : public Exception {
 public:
  using Exception::Exception;
  bool ReleasedByHandler() const override { return releaseFlag_; }
  void AllowRelease() { releaseFlag_ = true; }

 private:
  bool releaseFlag_ = false;
};

class EOutOfMemory : public EHeapException {
 public:
  using EHeapException::EHeapException;
  std::u16string_view ClassName() const override { return u"EOutOfMemory"; }
};

class EInvalidPointer : public EHeapException {
 public:
  using EHeapException::EHeapException;
  std::u16string_view ClassName() const override { return u"EInvalidPointer"; }
};

class EExternal : public Exception {
 public:
  EExternal(std::u16string message, const FaultRecord& fault) : Exception(std::move(message)), fault_(fault) {}
  std::u16string_view ClassName() const override { return u"EExternal"; }
  const FaultRecord& Fault() const { return fault_; }

 private:
  FaultRecord fault_;
};

// The classes of the fault table.
class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
  std::u16string_view ClassName() const override { return u"EMathError"; }
};

class EInvalidOp : public EMathError {
 public:
  using EMathError::EMathError;
  std::u16string_view ClassName() const override { return u"EInvalidOp"; }
};

class EZeroDivide : public EMathError {
 public:
  using EMathError::EMathError;
  std::u16string_view ClassName() const override { return u"EZeroDivide"; }
};

class EOverflow : public EMathError {
 public:
  using EMathError::EMathError;
  std::u16string_view ClassName() const override { return u"EOverflow"; }
};

class EUnderflow : public EMathError {
 public:
  using EMathError::EMathError;
  std::u16string_view ClassName() const override { return u"EUnderflow"; }
};

class EIntError : public EExternal {
 public:
  using EExternal::EExternal;
  std::u16string_view ClassName() const override { return u"EIntError"; }
};

class EDivByZero : public EIntError {
 public:
  using EIntError::EIntError;
  std::u16string_view ClassName() const override { return u"EDivByZero"; }
};

class ERangeError : public EIntError {
 public:
  using EIntError::EIntError;
  std::u16string_view ClassName() const override { return u"ERangeError"; }
};

class EIntOverflow : public EIntError {
 public:
  using EIntError::EIntError;
  std::u16string_view ClassName() const override { return u"EIntOverflow"; }
};

class EAccessViolation : public EExternal {
 public:
  using EExternal::EExternal;
  std::u16string_view ClassName() const override { return u"EAccessViolation"; }
};

class EPrivilege : public EExternal {
 public:
  using EExternal::EExternal;
  std::u16string_view ClassName() const override { return u"EPrivilege"; }
};

class EStackOverflow : public EExternal {
 public:
  using EExternal::EExternal;
  std::u16string_view ClassName() const override { return u"EStackOverflow"; }
};

class EControlC : public EExternal {
 public:
  using EExternal::EExternal;
  std::u16string_view ClassName() const override { return u"EControlC"; }
};

class EExternalException : public EExternal {
 public:
  using EExternal::EExternal;
  std::u16string_view ClassName() const override { return u"EExternalException"; }
};

}  // namespace rovnice
