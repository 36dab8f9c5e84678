#include "Options.h"
#include "SimLoop.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const motorsim::ParsedCommandLine parsed = motorsim::parseCommandLine(args);
    switch (parsed.action) {
    case motorsim::ParsedCommandLine::Action::Help:
        std::fputs(motorsim::usageText().c_str(), stdout);
        return 0;
    case motorsim::ParsedCommandLine::Action::Version:
        std::fputs(motorsim::versionText().c_str(), stdout);
        return 0;
    case motorsim::ParsedCommandLine::Action::Error:
        std::fprintf(stderr, "motor-sim: %s\n\n%s", parsed.error.c_str(), motorsim::usageText().c_str());
        return 2;
    case motorsim::ParsedCommandLine::Action::Run:
        break;
    }
    return motorsim::runSimulator(parsed.options);
}
