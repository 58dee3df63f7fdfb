#pragma once
#include <QString>

#include <optional>

// A move of a motor by a typed distance at a typed speed (the Y and Z adjust
// groups): the texts checked and turned into the pulses the device library
// takes, and the Z rules that go with it.
class MotorMoveRequest
{
public:
    struct Move
    {
        int motor = 0;
        int direction = 0;
        double speed = 0;        // pulses per second
        double acceleration = 0; // pulses
        int pulses = 0;
        double speedMM = 0;      // as typed, mm/s
        double distanceMM = 0;   // as typed, mm
    };

    // Refuses (null, why set) a text that is no number, a negative or
    // non-finite value, or a distance whose pulses do not fit 32 bits.
    // Pulses are truncated toward zero. A typed speed of 0 (a fresh
    // install's) moves at the motor's speed stored in the record.
    static std::optional<Move> build(int motor, int direction, double gear, double accDistanceMM,
                                     double storedSpeedMM, const QString &speedText, const QString &distanceText,
                                     QString *why);

    // The direction sent for Z up (down sends the other): 1 on the axis
    // builds 2, 3, 4 and 8, else 0.
    static int zDirection(unsigned zMotorMode, bool up);
    // The Z margin after a Z move of distance in the direction sent.
    static double bookedZMargin(double margin, int direction, double distanceMM);
};
