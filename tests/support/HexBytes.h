#pragma once

#include <string>

// "3E 41 00 3B": bytes as the controller's side shows them, so a failed comparison reads well.
inline std::string hexBytes(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}
