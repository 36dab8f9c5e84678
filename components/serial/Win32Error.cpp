#include "Win32Error.h"

#include <windows.h>

#include <string>

namespace {

std::string toUtf8(const wchar_t *text, int length)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

class Win32Category final : public std::error_category {
public:
    const char *name() const noexcept override { return "win32"; }

    std::string message(int errorNumber) const override
    {
        wchar_t *text = nullptr;
        const DWORD length = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
            static_cast<DWORD>(errorNumber), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
            reinterpret_cast<wchar_t *>(&text), 0, nullptr);
        if (length == 0 || !text)
            return "Unknown error " + std::to_string(static_cast<DWORD>(errorNumber));
        std::string message = toUtf8(text, static_cast<int>(length));
        ::LocalFree(text);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
            message.pop_back();
        return message;
    }
};

} // namespace

std::error_code win32ErrorCode(unsigned long errorNumber)
{
    static const Win32Category category;
    return {static_cast<int>(errorNumber), category};
}

std::error_code lastWin32Error()
{
    return win32ErrorCode(::GetLastError());
}
