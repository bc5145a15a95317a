// The Win32 process services against the test program's own modules.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Process.h"

namespace rovnice::platform {
namespace {

// In the program's data, a section of its own behind its code.
int gInData = 1;

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

std::uintptr_t Base(HMODULE module) { return reinterpret_cast<std::uintptr_t>(module); }

TEST(Win32Process, TheProgramsOwnFileName) { EXPECT_EQ(Lower(ProgramFileName()), u"platform_tests.exe"); }

// The offset in a failure report is the address less the module's load address:
// the base of the whole image, not of the section or page that holds the address.
TEST(Win32Process, AnAddressInTheProgramNamesItAndItsLoadAddress) {
  const HMODULE program = GetModuleHandleW(nullptr);
  const void* addresses[] = {reinterpret_cast<const void*>(&ProgramFileName), &gInData};
  for (const void* address : addresses) {
    ModuleInfo module;
    ASSERT_TRUE(FindModule(address, module)) << address;
    EXPECT_EQ(Lower(module.fileName), u"platform_tests.exe");
    EXPECT_EQ(module.loadAddress, Base(program)) << address;
  }
}

TEST(Win32Process, AnAddressInALibraryNamesTheLibrary) {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  ASSERT_NE(kernel, nullptr);
  const void* address = reinterpret_cast<const void*>(GetProcAddress(kernel, "GetTickCount"));
  ASSERT_NE(address, nullptr);
  ModuleInfo module;
  ASSERT_TRUE(FindModule(address, module));
  EXPECT_EQ(Lower(module.fileName), u"kernel32.dll");
  EXPECT_EQ(module.loadAddress, Base(kernel));
}

// Memory of no module, committed or only reserved, and no memory at all.
TEST(Win32Process, AnAddressOutsideEveryModuleHasNone) {
  void* committed = VirtualAlloc(nullptr, 65536, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  void* reserved = VirtualAlloc(nullptr, 65536, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(committed, nullptr);
  ASSERT_NE(reserved, nullptr);
  ModuleInfo module;
  EXPECT_FALSE(FindModule(committed, module));
  EXPECT_FALSE(FindModule(static_cast<char*>(reserved) + 4096, module));
  EXPECT_FALSE(FindModule(nullptr, module));
  VirtualFree(committed, 0, MEM_RELEASE);
  VirtualFree(reserved, 0, MEM_RELEASE);
}

// The last-chance question asks the process's top-level filter first. Only "continue
// the search" (a debugger wants the failure) declines the report; a filter that
// handles the failure or would continue execution lets it go on.
// A program's own exception code, as the error layer raises it.
constexpr std::uint32_t kProgramException = 0xE0524F56;

LONG WINAPI AnswerExecuteHandler(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }
LONG WINAPI AnswerContinueExecution(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_EXECUTION; }

TEST(Win32Process, TheReportGoesOnWhateverATopLevelFilterAnswersButContinueSearch) {
  struct Case {
    const char* answer;
    LPTOP_LEVEL_EXCEPTION_FILTER filter;
  };
  for (const Case c : {Case{"EXCEPTION_EXECUTE_HANDLER", AnswerExecuteHandler},
                       Case{"EXCEPTION_CONTINUE_EXECUTION", AnswerContinueExecution}}) {
    const LPTOP_LEVEL_EXCEPTION_FILTER before = SetUnhandledExceptionFilter(c.filter);
    const bool goesOn = LastChanceFilterGoesOn(kProgramException, reinterpret_cast<const void*>(&AnswerExecuteHandler));
    SetUnhandledExceptionFilter(before);
    EXPECT_TRUE(goesOn) << "a top-level filter answering " << c.answer;
  }
}

}  // namespace
}  // namespace rovnice::platform
