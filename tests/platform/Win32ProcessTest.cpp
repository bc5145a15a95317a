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

// The program reports its own failures: Windows must not show its "has stopped
// working" box, which would hold the report until someone clicks. Only real Windows
// shows the box; here the error mode that keeps it away is read back. The modes a
// parent set stay.
TEST(Win32Process, PreparationTurnsTheFailureDialogOffAndKeepsTheOtherModes) {
  const UINT before = GetErrorMode();
  for (const UINT inherited : {0u, static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)}) {
    SetErrorMode(inherited);
    PrepareProcess(nullptr);
    EXPECT_EQ(GetErrorMode(), inherited | SEM_NOGPFAULTERRORBOX) << "error mode before: " << inherited;
  }
  SetErrorMode(before);
}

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

// What a top-level filter is handed: the failure's code and address in the record,
// and a context that holds at least the control registers. A debugger that Windows
// starts reads the same two (JIT_DEBUG_INFO); here a filter of our own reads them.
struct Handed {
  DWORD code = 0;
  const void* address = nullptr;
  DWORD contextFlags = 0;
  std::uintptr_t programCounter = 0;
};
Handed gHanded;

LONG WINAPI RecordWhatIsHanded(EXCEPTION_POINTERS* pointers) {
  gHanded.code = pointers->ExceptionRecord->ExceptionCode;
  gHanded.address = pointers->ExceptionRecord->ExceptionAddress;
  gHanded.contextFlags = pointers->ContextRecord->ContextFlags;
#if defined(__i386__) || defined(_M_IX86)
  gHanded.programCounter = pointers->ContextRecord->Eip;
#endif
  return EXCEPTION_EXECUTE_HANDLER;
}

TEST(Win32Process, ATopLevelFilterIsHandedTheFailuresPlace) {
  // Some place in the program's code other than the caller's.
  const void* failure = reinterpret_cast<const char*>(&AnswerContinueExecution) + 1;
  gHanded = Handed{};
  const LPTOP_LEVEL_EXCEPTION_FILTER before = SetUnhandledExceptionFilter(RecordWhatIsHanded);
  LastChanceFilterGoesOn(kProgramException, failure);
  SetUnhandledExceptionFilter(before);
  EXPECT_EQ(gHanded.code, kProgramException);
  EXPECT_EQ(gHanded.address, failure);
  EXPECT_EQ(gHanded.contextFlags & CONTEXT_CONTROL, static_cast<DWORD>(CONTEXT_CONTROL)) << std::hex << gHanded.contextFlags;
#if defined(__i386__) || defined(_M_IX86)
  // The program users run: its context shows the failure's own place, not the caller's.
  EXPECT_EQ(gHanded.programCounter, reinterpret_cast<std::uintptr_t>(failure));
#endif
}

}  // namespace
}  // namespace rovnice::platform
