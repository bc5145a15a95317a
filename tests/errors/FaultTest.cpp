#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ExitTrap.h"
#include "FakeDevice.h"
#include "RaisedBy.h"
#include "errors/FaultMapping.h"
#include "platform/Process.h"
#include "platform/Real80.h"

namespace rovnice {
namespace {

struct FaultCase {
  std::uint32_t code;
  std::u16string className;
  std::u16string message;
  std::int32_t runtimeError;
};

TEST(MakeFaultException, GivesEachFaultItsClassMessageAndRuntimeNumber) {
  const FaultCase cases[] = {
      {kStatusFloatInvalidOperation, u"EInvalidOp", u"Invalid floating point operation", 207},
      {kStatusFloatStackCheck, u"EInvalidOp", u"Invalid floating point operation", 207},
      {kStatusFloatInexactResult, u"EInvalidOp", u"Invalid floating point operation", 207},
      {kStatusFloatDivideByZero, u"EZeroDivide", u"Floating point division by zero", 200},
      {kStatusFloatOverflow, u"EOverflow", u"Floating point overflow", 205},
      {kStatusFloatUnderflow, u"EUnderflow", u"Floating point underflow", 206},
      {kStatusFloatDenormalOperand, u"EUnderflow", u"Floating point underflow", 206},
      {kStatusIntegerDivideByZero, u"EDivByZero", u"Division by zero", 200},
      {kStatusIntegerOverflow, u"EIntOverflow", u"Integer overflow", 215},
      {kStatusArrayBoundsExceeded, u"ERangeError", u"Range check error", 201},
      {kStatusPrivilegedInstruction, u"EPrivilege", u"Privileged instruction", 218},
      {kStatusStackOverflow, u"EStackOverflow", u"Stack overflow", 202},
      {kStatusControlCExit, u"EControlC", u"Control-C hit", 217},
      {0xC0000409, u"EExternalException", u"External exception C0000409", 255},
      {0x1, u"EExternalException", u"External exception 1", 255},
  };
  for (const FaultCase& c : cases) {
    FaultRecord fault;
    fault.code = c.code;
    const std::unique_ptr<Exception> made(MakeFaultException(fault));
    EXPECT_EQ(made->ClassName(), c.className) << std::hex << c.code;
    EXPECT_EQ(made->Message(), c.message) << std::hex << c.code;
    ASSERT_NE(dynamic_cast<EExternal*>(made.get()), nullptr);
    EXPECT_EQ(dynamic_cast<EExternal&>(*made).Fault().code, c.code);
    EXPECT_EQ(RuntimeErrorNumberOfFault(c.code), c.runtimeError) << std::hex << c.code;
  }
  EXPECT_EQ(RuntimeErrorNumberOfFault(kStatusAccessViolation), 216);
}

TEST(MakeFaultException, MathFaultsShareTheirFamily) {
  FaultRecord fault;
  fault.code = kStatusFloatOverflow;
  const std::unique_ptr<Exception> made(MakeFaultException(fault));
  EXPECT_NE(dynamic_cast<EMathError*>(made.get()), nullptr);
  fault.code = kStatusIntegerOverflow;
  const std::unique_ptr<Exception> integer(MakeFaultException(fault));
  EXPECT_NE(dynamic_cast<EIntError*>(integer.get()), nullptr);
  EXPECT_EQ(dynamic_cast<EMathError*>(integer.get()), nullptr);
}

TEST(AccessViolation, BothFormsWithReadAndWrite) {
  EXPECT_EQ(AccessViolationMessage(0x0040ABCD, u"prog.exe", false, 0),
            u"Access violation at address 0040ABCD in module 'prog.exe'. Read of address 00000000");
  EXPECT_EQ(AccessViolationMessage(0x0040ABCD, u"", true, 0xFFFFFFFC),
            u"Access violation at address 0040ABCD. Write of address FFFFFFFC");
  EXPECT_EQ(AccessViolationMessage(0x12, u"", false, 0x7),
            u"Access violation at address 00000012. Read of address 00000007");
}

void SomeCode() {}

TEST(AccessViolation, NamesTheModuleThatHoldsTheCode) {
  FaultRecord fault;
  fault.code = kStatusAccessViolation;
  fault.parameterCount = 2;
  fault.parameters[0] = 1;
  fault.parameters[1] = 0x10;
  fault.codeAddress = reinterpret_cast<const void*>(&SomeCode);
  const std::unique_ptr<Exception> inModule(MakeFaultException(fault));
  EXPECT_EQ(inModule->ClassName(), u"EAccessViolation");
  const std::u16string module = u" in module '" + platform::ProgramFileName() + u"'. Write of address 00000010";
  EXPECT_NE(inModule->Message().find(module), std::u16string::npos);

  fault.codeAddress = reinterpret_cast<const void*>(std::uintptr_t{0x20});
  fault.parameters[0] = 0;
  const std::unique_ptr<Exception> outside(MakeFaultException(fault));
  EXPECT_EQ(outside->Message(), u"Access violation at address 00000020. Read of address 00000010");
}

Real80 Huge() { return MakeReal80(false, 0x7FFE, 0x8000000000000000u); }
Real80 Infinity() { return MakeReal80(false, 0x7FFF, 0x8000000000000000u); }

TEST(FaultDelivery, ArithmeticFaultsRaiseAtTheOperation) {
  testing::ExitTrap trap;
  const testing::Raised overflow = testing::RaisedBy([] { (void)CheckedNarrowToDouble(Huge()); });
  ASSERT_NE(overflow, nullptr) << "no overflow";
  EXPECT_EQ(overflow->ClassName(), u"EOverflow");
  EXPECT_EQ(overflow->Message(), u"Floating point overflow");
  EXPECT_EQ(dynamic_cast<EExternal&>(*overflow).Fault().codeAddress, overflow->RaiseAddress());
  const testing::Raised invalid = testing::RaisedBy([] { (void)(Infinity() / -Infinity()); });
  ASSERT_NE(invalid, nullptr) << "no invalid operation";
  EXPECT_EQ(invalid->ClassName(), u"EInvalidOp");
  const testing::Raised zeroDivide = testing::RaisedBy([] { (void)(Real80FromUint64(1) / Real80{}); });
  ASSERT_NE(zeroDivide, nullptr) << "no division by zero";
  EXPECT_EQ(zeroDivide->ClassName(), u"EZeroDivide");
}

TEST(FaultDelivery, WithoutTheLayerAFaultIsARuntimeError) {
  testing::FakeDevice device;
  testing::ExitTrap trap;
  RemoveErrorLayer();
  EXPECT_EQ(testing::ExitCodeOf([] { (void)CheckedNarrowToDouble(Huge()); }), 205);
  EXPECT_EQ(testing::ExitCodeOf([] { (void)(Infinity() / Infinity()); }), 207);
}

}  // namespace
}  // namespace rovnice
