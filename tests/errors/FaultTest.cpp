/*
 * Follows a fault from its code to what the user sees. FaultCodeOfReal80 reduces a set of
 * arithmetic faults to one code, MakeFaultException turns a fault record into an exception by way
 * of the failure table, and RuntimeErrorNumberOfFault gives the number used when there is no error
 * layer. The first tests check these mappings separately; the last two run real Real80 operations
 * through the whole path, with the layer and without it.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "ExitTrap.h"
#include "FakeDevice.h"
#include "RaisedBy.h"
#include "Real80Values.h"
#include "errors/FailureTable.h"
#include "errors/FaultMapping.h"
#include "errors/NumberText.h"
#include "platform/Process.h"
#include "platform/Real80.h"

namespace rovnice {
namespace {

// Each named fault reaches its row: the row's class (as the row makes it), its text
// as the message, the record carried along, and its runtime error number.
TEST(MakeFaultException, GivesEachNamedFaultItsRow) {
  for (const FaultKind& kind : FaultKinds()) {
    FaultRecord fault;
    fault.code = kind.code;
    const std::unique_ptr<Exception> made(MakeFaultException(fault));
    // Made straight from the row with an empty text, as a reference for the class name alone.
    const std::unique_ptr<Exception> ofRow(kind.make(u"", fault));
    EXPECT_EQ(made->ClassName(), ofRow->ClassName()) << std::hex << kind.code;
    // Only a fixed row's text is the complete message; other forms are left out of this
    // comparison.
    if (kind.form == MessageForm::Fixed) {
      EXPECT_EQ(made->Message(), kind.text) << std::hex << kind.code;
    }
    // Stops the test here if the type is wrong, since the reference cast on the next line would
    // throw std::bad_cast.
    ASSERT_NE(dynamic_cast<EExternal*>(made.get()), nullptr) << std::hex << kind.code;
    EXPECT_EQ(dynamic_cast<EExternal&>(*made).Fault().code, kind.code);
    EXPECT_EQ(RuntimeErrorNumberOfFault(kind.code), kind.runtimeErrorNumber) << std::hex << kind.code;
  }
}

// A second row for a code would never be reached.
TEST(FailureTable, NamesEachFaultCodeOnce) {
  const std::span<const FaultKind> kinds = FaultKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // Starting at i + 1 compares each pair once and never a row with itself.
    for (std::size_t j = i + 1; j < kinds.size(); ++j) {
      EXPECT_NE(kinds[i].code, kinds[j].code) << std::hex << kinds[i].code;
    }
  }
}

TEST(MakeFaultException, AnUnnamedFaultIsAnExternalExceptionWithItsCode) {
  for (const std::uint32_t code : {0xC0000409u, 0x1u}) {
    FaultRecord fault;
    fault.code = code;
    const std::unique_ptr<Exception> made(MakeFaultException(fault));
    EXPECT_EQ(made->ClassName(), u"EExternalException");
    EXPECT_EQ(made->Message(), u"External exception " + HexText(code, 1));
    // A code without a row falls back to runtime error 255.
    EXPECT_EQ(RuntimeErrorNumberOfFault(code), 255);
  }
}

// One operation can raise more than one fault; one code is delivered, invalid
// operation before division by zero before overflow.
TEST(FaultCodeOfReal80, PicksOneCodeForAnOperationsFaults) {
  const struct {
    FaultSet faults;
    std::uint32_t code;
  } cases[] = {
      {0, 0},
      {kFaultInvalidOperation, kStatusFloatInvalidOperation},
      {kFaultZeroDivide, kStatusFloatDivideByZero},
      {kFaultOverflow, kStatusFloatOverflow},
      {kFaultInvalidOperation | kFaultZeroDivide | kFaultOverflow, kStatusFloatInvalidOperation},
      {kFaultZeroDivide | kFaultOverflow, kStatusFloatDivideByZero},
  };
  for (const auto& c : cases) EXPECT_EQ(FaultCodeOfReal80(c.faults), c.code) << int{c.faults};
}

TEST(MakeFaultException, MathFaultsShareTheirFamily) {
  FaultRecord fault;
  fault.code = kStatusFloatOverflow;
  const std::unique_ptr<Exception> made(MakeFaultException(fault));
  EXPECT_NE(dynamic_cast<EMathError*>(made.get()), nullptr);
  // Only the code changes in the reused record. Integer overflow belongs to the EIntError family,
  // so a handler for EMathError does not catch it.
  fault.code = kStatusIntegerOverflow;
  const std::unique_ptr<Exception> integer(MakeFaultException(fault));
  EXPECT_NE(dynamic_cast<EIntError*>(integer.get()), nullptr);
  EXPECT_EQ(dynamic_cast<EMathError*>(integer.get()), nullptr);
}

// The flag picks "Write" when true and "Read" when false. An empty module name drops the whole "in
// module" part, and both addresses are padded to eight digits, so 0x12 shows as 00000012.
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
  // The first parameter tells a write (1) from a read (0), and the second is the data address that
  // was touched.
  fault.parameters[0] = 1;
  fault.parameters[1] = 0x10;
  fault.codeAddress = reinterpret_cast<const void*>(&SomeCode);
  const std::unique_ptr<Exception> inModule(MakeFaultException(fault));
  EXPECT_EQ(inModule->ClassName(), u"EAccessViolation");
  const std::u16string module = u" in module '" + platform::ProgramFileName() + u"'. Write of address 00000010";
  // Only the tail of the message is compared, because the address of SomeCode depends on where the
  // program was loaded.
  EXPECT_NE(inModule->Message().find(module), std::u16string::npos);

  // No module holds address 0x20, so the message takes the form without a name and can be compared
  // whole.
  fault.codeAddress = reinterpret_cast<const void*>(std::uintptr_t{0x20});
  fault.parameters[0] = 0;
  const std::unique_ptr<Exception> outside(MakeFaultException(fault));
  EXPECT_EQ(outside->Message(), u"Access violation at address 00000020. Read of address 00000010");
}

// The exponent field 0x7FFE is the highest a finite value can have. Less the bias of 0x3FFF it
// gives 2^16383, far above the range of a double, which ends just below 2^1024, so narrowing it
// must overflow.
Real80 Huge() { return MakeReal80(false, 0x7FFE, 0x8000000000000000u); }

// The three faults our Real80 delivers, as the user meets them: with the error layer
// an exception raised at the operation, without it a runtime error.
struct DeliveryCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing.
  void (*operation)();
  const char16_t* className;
  const char16_t* message;
  std::int32_t runtimeError;
};
// The results are cast to void because only the fault matters. Infinity divided by minus infinity
// has no defined value and so is invalid, while one divided by zero is a division by zero.
const DeliveryCase kDeliveryCases[] = {
    {"overflow", [] { (void)CheckedNarrowToDouble(Huge()); }, u"EOverflow", u"Floating point overflow", 205},
    {"invalid operation", [] { (void)(testing::kInfinity / -testing::kInfinity); }, u"EInvalidOp",
     u"Invalid floating point operation", 207},
    {"division by zero", [] { (void)(testing::kOne / testing::kZero); }, u"EZeroDivide",
     u"Floating point division by zero", 200},
};

TEST(FaultDelivery, ArithmeticFaultsRaiseAtTheOperation) {
  testing::ExitTrap trap;
  for (const DeliveryCase& c : kDeliveryCases) {
    const testing::Raised raised = testing::RaisedBy(c.operation);
    ASSERT_NE(raised, nullptr) << "no " << c.name;
    EXPECT_EQ(raised->ClassName(), c.className) << c.name;
    EXPECT_EQ(raised->Message(), c.message) << c.name;
    // The fault record and the exception must agree on where the failure happened.
    EXPECT_EQ(dynamic_cast<EExternal&>(*raised).Fault().codeAddress, raised->RaiseAddress()) << c.name;
  }
}

TEST(FaultDelivery, WithoutTheLayerAFaultIsARuntimeError) {
  testing::FakeDevice device;
  testing::ExitTrap trap;
  RemoveErrorLayer();
  // The same operations now end the run, each with its runtime error number as the exit code: 205,
  // 207 and 200.
  for (const DeliveryCase& c : kDeliveryCases) EXPECT_EQ(testing::ExitCodeOf(c.operation), c.runtimeError) << c.name;
}

}  // namespace
}  // namespace rovnice
