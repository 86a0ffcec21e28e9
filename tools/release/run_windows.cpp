// run.exe, the Windows archive's launcher: starts demo.exe from the launcher's own folder, wherever
// it is started from, at 60 frames a second, the pace its motion is laid out for, and full screen
// at the monitor's own mode, which a party's projector keeps. Its own arguments follow on the demo's
// command line exactly as given (a --fps or --window there comes later and wins). It waits
// for the demo and exits with its status; the demo inherits its standard handles, so its messages
// reach whatever the launcher's output is redirected to. A window program: a double-click opens no
// console window.
#include <windows.h>

#include <string>

namespace {

// The command line after the program's name, as Windows splits it off: a quoted name ends at the
// next quote, an unquoted one at the first blank. Kept verbatim, quotes and all.
const wchar_t* argumentsOf(const wchar_t* commandLine)
{
    const wchar_t* p = commandLine;
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    return p;
}

std::wstring ownFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

bool usable(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

int fail(const std::wstring& message)
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (usable(error)) {
        std::string text(message.begin(), message.end());
        text += "\r\n";
        DWORD written = 0;
        WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    } else {
        MessageBoxW(nullptr, message.c_str(), L"demo", MB_OK | MB_ICONERROR);
    }
    return 127;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring folder = ownFolder();
    const std::wstring demo = folder + L"\\demo.exe";
    std::wstring commandLine = L"\"" + demo + L"\" --fps 60 --desktop" + argumentsOf(GetCommandLineW());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    const bool passHandles = usable(input) || usable(output) || usable(error);
    if (passHandles) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = error;
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(demo.c_str(), commandLine.data(), nullptr, nullptr, passHandles, 0, nullptr,
                        folder.c_str(), &startup, &process))
        return fail(L"run: cannot start " + demo);
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
