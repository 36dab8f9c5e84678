#include "appcore/TerminalOutput.h"

#include <cstdio>

void attachToParentTerminal()
{
}

void writeToTerminal(TerminalStream stream, const QString &text)
{
    std::FILE *file = stream == TerminalStream::Error ? stderr : stdout;
    std::fputs(text.toUtf8().constData(), file);
    std::fflush(file);
}
