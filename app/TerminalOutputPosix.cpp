#include "TerminalOutput.h"

void attachToParentTerminal()
{
}
