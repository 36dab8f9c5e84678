#include "link/MotorCommands.h"

#include "link/RecordDecoder.h"

void sendStart(const MessageWriter &write, const SetpointSource &positions)
{
    sendSetpointBurst(write, positions, 3);
    write(CommandMessages::apply());
}

void sendStop(const MessageWriter &write)
{
    sendZeroBurst(write);
    write(CommandMessages::apply());
}

void sendSliderChange(const MessageWriter &write, const SetpointSource &positions, bool applyContinuously)
{
    sendSetpointBurst(write, positions, 3);
    if (applyContinuously)
        write(CommandMessages::apply());
}

void startMeasurement(const MessageWriter &write, const SetpointSource &positions, SampleStore &store)
{
    sendSetpointBurst(write, positions, 4);
    write(CommandMessages::measure());
    // Only after both writes succeeded: a failed trigger leaves the receiver as it was.
    resetReceiver(store);
}
